#include "ui/controls/groups/tab.h"

#include "ui/controls/buttons/tab_button.h"
#include "ui/controls/groups/child_check.h"
#include "ui/controls/groups/row_layout.h"
#include "ui/core/attribute_table.h"

namespace ostrel::ui {
namespace {

constexpr int kDefaultTabSpace = 5;
constexpr wchar_t kDefaultTabMask[] = L"CONTROL_TABMASK";

}  // namespace

DSTab::DSTab() { DSContainerUI::SetItemSpace(kDefaultTabSpace); }

void* DSTab::GetInterfaceByName(const wchar_t* name) {
  return NamesInterface(name, kTabInterface) ? this : DSContainerUI::GetInterfaceByName(name);
}

void DSTab::SetAttribute(const wchar_t* name, const wchar_t* value) {
  static constexpr AttributeRule<DSTab> kRules[] = {
      {L"tabsize", [](auto& self, auto text) { self.SetTabSize(ParseSizeList(text)); },
       NameMatch::kExact},
  };
  if (!ApplyAttribute(*this, kRules, name, value)) DSContainerUI::SetAttribute(name, value);
}

void DSTab::SetTabTextColors(COLORREF normal, COLORREF hot, COLORREF check) {
  TextColors& colors = GetAttributeStore().Colors();
  colors = {normal, hot, check, colors.disable};
}

void DSTab::SetTabFonts(int normal, int check) {
  GetAttributeStore().SetIntAttribute(L"font_normal", normal);
  GetAttributeStore().SetIntAttribute(L"font_check", check);
}

DSTabButton* DSTab::AppendTab(const wchar_t* text, const wchar_t* tip, const wchar_t* name) {
  const DSAttributeStore& store = GetAttributeStore();
  auto tab = std::make_unique<DSTabButton>();
  tab->SetText(text);
  tab->SetToolTip(tip);
  tab->SetName(name);
  tab->SetTextColors(store.Colors().normal, store.Colors().hot, store.Colors().check);
  tab->SetFonts(store.GetFontNormal(), store.GetFontCheck());
  return static_cast<DSTabButton*>(Add(std::move(tab)));
}

int DSTab::AddTab(const wchar_t* text, const wchar_t* tip, const wchar_t* name, SkinImage mask) {
  const int index = GetCount();
  if (DSTabButton* const tab = AppendTab(text, tip, name)) {
    tab->SetMaskBitmap(mask ? std::move(mask) : LoadSkinImage(kDefaultTabMask));
  }
  return index;
}

int DSTab::AddTabByMaskName(const wchar_t* text, const wchar_t* tip, const wchar_t* name,
                            const wchar_t* mask_name) {
  const int index = GetCount();
  if (DSTabButton* const tab = AppendTab(text, tip, name)) tab->SetMask(mask_name);
  return index;
}

SIZE DSTab::GetTabSize(DSControl& tab) const {
  return tab_size_.cx != 0 ? tab_size_ : tab.EstimateSize(tab_size_);
}

void DSTab::SetPos(const RECT& rect) {
  const Weak self(this);
  DSContainerUI::SetPos(rect);
  if (!self) return;
  LayOutRow(*this, [this](DSControl& tab, const RECT& rest) {
    return RectAt({rest.left, rest.top}, GetTabSize(tab));
  });
}

SIZE DSTab::EstimateSize(SIZE /*available*/) {
  const int space = GetAttributeStore().GetCoordinateAttribute(L"itemspace");
  int width = GetAttributeStore().GetPaddingSum().cx;
  int gap = 0;
  ForEachChild([&](DSControl& tab) {
    if (&tab == GetScrollBar()) return;
    width = AddClamped(width, int64_t{GetTabSize(tab).cx} + std::exchange(gap, space));
  });
  return {width, 0};
}

bool DSTab::SetTabChecked(int index, bool checked) {
  return SetChildChecked<DSTabButton>(*this, index, kTabButtonInterface, checked);
}

bool DSTab::AnnounceSelection(int index) { return SendNotify(L"selectchange", selection_, index); }

void DSTab::OnNotify(NotifyMessage& message) {
  if (!message.Is(L"checkchange") || message.wparam != 1) return;
  const int index = IndexOf(message.sender);
  if (index == selection_ || !SetTabChecked(selection_, false)) return;
  if (index >= 0 && AnnounceSelection(index)) selection_ = index;
}

void DSTab::SelectTab(int index) {
  if (GetItemAt(index) && AnnounceSelection(index) && SetTabChecked(selection_, false) &&
      SetTabChecked(index, true)) {
    selection_ = index;
  }
}

}  // namespace ostrel::ui
