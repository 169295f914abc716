#include "ui/controls/lists/table.h"

#include <algorithm>
#include <vector>

#include "ui/controls/containers/layout_flags.h"
#include "ui/controls/indicators/line.h"
#include "ui/core/attribute_table.h"
#include "ui/core/control_painting.h"
#include "ui/draw/bitmap_drawing.h"

namespace ostrel::ui {
namespace {

bool IsLine(const DSControl* control) {
  return control && std::wstring_view(control->GetClassName()) == L"dsline";
}

void SetColumnWidthText(DSTable& table, const wchar_t* text) {
  const auto [column, width] = ParseSizeList(text);
  table.SetColumnWidth(column, width);
}

}  // namespace

DSTable::DSTable() { GetAttributeStore().SetBoolAttribute(L"scroll", true); }

void* DSTable::GetInterfaceByName(const wchar_t* name) {
  return NamesInterface(name, kTableInterface) ? this : DSContainerUI::GetInterfaceByName(name);
}

void DSTable::SetAttribute(const wchar_t* name, const wchar_t* value) {
  static constexpr AttributeRule<DSTable> kRules[] = {
      {L"col_count", [](auto& self, auto text) { self.SetColCount(ParseIntAttr(text)); }},
      {L"col_witdh", SetColumnWidthText},
      {L"border_width", [](auto& self, auto text) { self.border_.width = ParseIntAttr(text); }},
      {L"border_color", [](auto& self, auto text) { self.border_.color = ParseColorAttr(text); }},
      {L"row_border_width",
       [](auto& self, auto text) { self.row_line_.width = ParseIntAttr(text); }},
      {L"row_border_color",
       [](auto& self, auto text) { self.row_line_.color = ParseColorAttr(text); }},
  };
  if (value && !ApplyAttribute(*this, kRules, name, value)) {
    DSContainerUI::SetAttribute(name, value);
  }
}

void DSTable::SetBorders(int width, COLORREF color, int row_line_width, COLORREF row_line_color) {
  border_ = {width, color};
  row_line_ = {row_line_width, row_line_color};
}

void DSTable::SetColCount(int count) { column_count_ = std::clamp(count, 0, kMaxColumns); }

void DSTable::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= kMaxColumns) return;
  if (width > 0) {
    column_widths_[column] = ClampCoordinate(width);
  } else {
    column_widths_.erase(column);
  }
}

int DSTable::GetColumnWidth(int column) const {
  const auto found = column_widths_.find(column);
  return found == column_widths_.end() ? 0 : found->second;
}

void DSTable::ShareOutWidth(int room) {
  std::vector<int> flexible;
  int rest = room;
  for (int column = 0; column < column_count_; ++column) {
    const int width = GetColumnWidth(column);
    if (width == 0) flexible.push_back(column);
    rest = AddClamped(rest, -width);
  }
  if (flexible.empty() || rest <= 0) return;
  const int count = static_cast<int>(flexible.size());
  for (const int column : flexible) {
    SetColumnWidth(column, rest / count + (column == flexible.back() ? rest % count : 0));
  }
}

int DSTable::AddRow(const wchar_t* name) {
  const Weak self(this);
  const int index = GetCount();
  auto row = std::make_unique<DSTableRow>(this);
  row->SetName(name);
  Add(std::move(row));
  if (self && add_row_lines_) {
    auto line = std::make_unique<DSLine>();
    line->GetAttributeStore().Colors().normal = row_line_.color;
    line->SetPos({0, 0, 0, row_line_.width});
    Add(std::move(line));
  }
  return index;
}

DSTableRow* DSTable::GetRow(int index) const {
  return InterfaceOf<DSTableRow>(GetItemAt(index), kTableRowInterface);
}

void DSTable::SetCell(int row_index, int column, std::unique_ptr<TableCell> cell, int row_height) {
  DSTableRow* const row = GetRow(row_index);
  if (!row || !HasColumn(column)) return;
  row->SetRowHeight(row_height);
  SetLayoutDirty(true);
  row->SetCell(column, std::move(cell));
}

void DSTable::SetRowSeparator(int row_index, int width, COLORREF color, int user_value) {
  if (DSTableRow* const row = GetRow(row_index)) row->SetSeparator({width, color, user_value});
}

void DSTable::RemoveRowAt(int index) {
  DSControl* const row = GetItemAt(index);
  if (!row || row == GetScrollBar() || IsLine(row)) return;
  const Weak neighbour(GetItemAt(IsLine(GetItemAt(index - 1)) ? index - 1 : index + 1));
  Remove(row);
  // A listener that has destroyed the table has destroyed the neighbour with it.
  if (IsLine(neighbour.Get())) Remove(neighbour.Get());
}

SIZE DSTable::EstimateSize(SIZE available) {
  const DSAttributeStore& store = GetAttributeStore();
  const LayoutFlags flags = GetLayoutFlags(store);
  if (FillsBothWays(flags)) return DSContainerUI::EstimateSize(available);
  if (const auto band = GetBandSize(store, available)) return *band;
  if (!(flags & (kLayoutWrapWidth | kLayoutWrapHeight))) return GetFixedLayoutSize(store);
  return PaddedSize(MeasureContent(available), store.GetPadding());
}

SIZE DSTable::MeasureContent(SIZE available) {
  SIZE content{};
  for (const auto& [column, width] : column_widths_) {
    content.cx = AddClamped(content.cx, width);
  }
  ForEachChild([&](DSControl& child) {
    if (&child == GetScrollBar()) return;
    content.cy = AddClamped(content.cy, child.EstimateSize(available).cy);
  });
  return content;
}

void DSTable::PaintBackground(HDC dc) {
  const DSAttributeStore& store = GetAttributeStore();
  if (store.GetBkColor() == kNoColor) {
    store.GetBackground().DrawNineGrid(dc, GetPos(), kDefaultBackgroundCorners);
  } else {
    PaintBackgroundColor(dc, *this);
  }
  PaintBorder(dc);
}

void DSTable::PaintBorder(HDC dc) const {
  if (border_.width < 1) return;
  const RECT outer = GetPos();
  const RECT inner = PaddedRect(outer, UniformMargins(border_.width));
  for (const RECT& strip : {RECT{outer.left, outer.top, outer.right, inner.top},
                            RECT{inner.right, inner.top, outer.right, outer.bottom},
                            RECT{outer.left, inner.bottom, inner.right, outer.bottom},
                            RECT{outer.left, inner.top, inner.left, inner.bottom}}) {
    FillOpaque(dc, Intersection(strip, outer), border_.color);
  }
}

}  // namespace ostrel::ui
