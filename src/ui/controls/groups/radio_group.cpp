#include "ui/controls/groups/radio_group.h"

#include "ui/controls/buttons/button_geometry.h"
#include "ui/controls/buttons/option_button.h"
#include "ui/controls/groups/child_check.h"
#include "ui/controls/groups/row_layout.h"
#include "ui/core/attribute_table.h"

namespace ostrel::ui {

void* DSRadioGroup::GetInterfaceByName(const wchar_t* name) {
  return NamesInterface(name, L"dsradiogroup") ? this : DSContainerUI::GetInterfaceByName(name);
}

void DSRadioGroup::SetAttribute(const wchar_t* name, const wchar_t* value) {
  static constexpr AttributeRule<DSRadioGroup> kRules[] = {
      {L"vertical",
       [](auto& self, auto text) { self.SetVertical(!util::EqualsNoCase(text, L"false")); }},
  };
  if (!ApplyAttribute(*this, kRules, name, value)) DSContainerUI::SetAttribute(name, value);
}

std::wstring DSRadioGroup::Serialize() const {
  return DSContainerUI::Serialize() + L" vertical=" + BoolText(vertical_);
}

void DSRadioGroup::SetPos(const RECT& rect) {
  if (vertical_) return DSContainerUI::SetPos(rect);
  BeginLayout(rect);
  LayOutRow(*this, [](DSControl& child, const RECT& rest) {
    return AtLeftMiddle(rest, child.EstimateSize({}));
  });
}

bool DSRadioGroup::SetOptionChecked(int index, bool checked) {
  return SetChildChecked<DSOptionButton>(*this, index, kOptionButtonInterface, checked);
}

void DSRadioGroup::OnNotify(NotifyMessage& message) {
  if (!message.Is(L"click") || message.sender == GetCheckedItem()) return;
  if (SetOptionChecked(checked_index_, false)) checked_index_ = IndexOf(message.sender);
}

void DSRadioGroup::SetCheckedIndex(int index) {
  if (index == checked_index_) return;
  if (SetOptionChecked(checked_index_, false) && SetOptionChecked(index, true)) {
    checked_index_ =
        InterfaceOf<DSOptionButton>(GetItemAt(index), kOptionButtonInterface) ? index : -1;
  }
}

}  // namespace ostrel::ui
