#include "ui/controls/groups/box.h"

#include <algorithm>

#include "ui/core/attribute_table.h"
#include "ui/draw/skin_text.h"

namespace ostrel::ui {
namespace {

constexpr RECT kTextMargins = {5, 10, 5, 0};
constexpr UINT kTextFormat = DT_CENTER | DT_WORDBREAK;
constexpr int kTextFont = 2;
constexpr COLORREF kTextColor = RGB(147, 175, 203);

}  // namespace

void* DSBox::GetInterfaceByName(const wchar_t* name) {
  return NamesInterface(name, L"BoxUI") ? this : DSContainerUI::GetInterfaceByName(name);
}

void DSBox::SetAttribute(const wchar_t* name, const wchar_t* value) {
  static constexpr AttributeRule<DSBox> kRules[] = {
      {L"default_item_size",
       [](auto& self, auto text) { self.SetDefaultItemSize(ParseSizeList(text)); }},
      {L"item_space", [](auto& self, auto text) { self.SetItemSpace(ParseSizeList(text)); },
       NameMatch::kExact},
  };
  ApplyAttribute(*this, kRules, name, value);
  DSContainerUI::SetAttribute(name, value);
}

void DSBox::SetDefaultItemSize(SIZE size) {
  item_size_ = size;
  fixed_item_size_ = true;
}

int DSBox::Flow(std::vector<Item>& items, int width) const {
  // An item must keep the right padding free once more, inside the padded area.
  const int limit = AddClamped(width, -int64_t{GetAttributeStore().GetPadding().right});
  POINT pen{};
  LONG row_height = 0;
  int height = 0;
  for (Item& item : items) {
    if (AddClamped(pen.x, item.size.cx) > limit) {
      pen = {0, AddClamped(pen.y, int64_t{item_space_.cy} + std::exchange(row_height, 0))};
    }
    item.offset = pen;
    pen.x = AddClamped(pen.x, int64_t{item_space_.cx} + item.size.cx);
    row_height = std::max(row_height, item.size.cy);
    height = std::max(height, AddClamped(pen.y, item.size.cy));
  }
  return ClampCoordinate(height);
}

void DSBox::SetPos(const RECT& rect) {
  BeginLayout(rect);
  std::vector<Item> items;
  ForEachChild([&](DSControl& child) {
    if (&child == GetScrollBar()) return;
    items.push_back({&child, fixed_item_size_ ? item_size_ : child.EstimateSize(item_size_), {}});
  });

  const RECT view = GetPaddedRect();
  int width = SizeOf(view).cx;
  if (IsScrollEnabled()) width = AddClamped(width, -GetScrollBarSize(Flow(items, width), view).cx);
  const int height = Flow(items, width);

  const Weak self(this);
  const int top = AddClamped(view.top, -GetScrollPos());
  for (const auto& [control, size, offset] : items) {
    if (!control) continue;
    control->SetPos(RectAt({AddClamped(view.left, offset.x), AddClamped(top, offset.y)}, size));
  }
  if (self) UpdateScrollBar(view, height);
}

void DSBox::Paint(HDC dc, const RECT& paint_area) {
  const std::wstring text = GetText();
  if (text.empty()) return DSContainerUI::Paint(dc, paint_area);
  if (!IsVisible() || !UpdateLayout()) return;
  PaintBackground(dc);
  DrawSkinText(dc, text.c_str(), -1, PaddedRect(GetPos(), kTextMargins), kTextFormat,
               GetUnscaledSkinFont(kTextFont), kTextColor);
}

}  // namespace ostrel::ui
