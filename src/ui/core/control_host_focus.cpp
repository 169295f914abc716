#include <algorithm>

#include "ui/core/control_host.h"

namespace ostrel::ui {

void DSControlHost::MoveFocusTo(DSControl* control) {
  const Weak self(this);
  const Weak target(control);
  if (focus_) focus_->SetFocus(false);
  if (!self || !target) return;
  focus_ = target;
  target->SetFocus(true);
}

void DSControlHost::FocusDefaultControl() {
  DSControl* const control = FindControlByName(default_control_name_.c_str());
  if (control && control != focus_.Get()) MoveFocusTo(control);
}

void DSControlHost::OnTab() {
  if (focus_) {
    const std::wstring name = focus_->GetName();
    const auto is_focus = [&](const auto& stop) { return stop.second == name; };
    if (!name.empty() && std::ranges::any_of(tab_order_, is_focus)) default_control_name_ = name;
  }
  const std::wstring next = FindNextTabStop(default_control_name_);
  if (next == default_control_name_) return;
  default_control_name_ = next;

  const Weak self(this);
  MoveFocusTo(FindControlByName(next.c_str()));
  if (self) SendNotify(GetRoot(), L"defaultcontrolchange");
}

std::wstring DSControlHost::FindNextTabStop(const std::wstring& current) const {
  const auto is_eligible = [this](const auto& stop) {
    const DSControl* const control = FindControlByName(stop.second.c_str());
    return control && control->IsEnabledInTree() && control->IsVisibleInTree();
  };
  const auto at =
      std::ranges::find_if(tab_order_, [&](const auto& stop) { return stop.second == current; });
  if (at == tab_order_.end()) return current;
  const auto later = std::find_if(std::next(at), tab_order_.end(), is_eligible);
  // The search from the start gives `at` itself when there is nothing before it.
  return (later != tab_order_.end() ? later : std::find_if(tab_order_.begin(), at, is_eligible))
      ->second;
}

}  // namespace ostrel::ui
