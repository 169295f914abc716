#include <algorithm>

#include "ui/controls/containers/container.h"
#include "ui/core/control_host.h"

namespace ostrel::ui {

DSControl* DSContainerUI::GetItemAt(int index) const {
  return index >= 0 && index < GetCount() ? children_[index].get() : nullptr;
}

int DSContainerUI::IndexOf(const DSControl* child) const {
  const auto found = std::ranges::find(children_, child, &std::unique_ptr<DSControl>::get);
  return found == children_.end() ? -1 : static_cast<int>(found - children_.begin());
}

DSControl* DSContainerUI::FindItemByName(const wchar_t* name) const {
  const auto found =
      std::ranges::find_if(children_, [name](const auto& child) { return child->IsNamed(name); });
  return found == children_.end() ? nullptr : found->get();
}

bool DSContainerUI::ContainsControl(const DSControl* control) const {
  return std::ranges::any_of(children_, [control](const auto& child) {
    return child.get() == control || child->ContainsControl(control);
  });
}

std::vector<Weak<DSControl>> DSContainerUI::WatchChildren() const {
  std::vector<Weak<DSControl>> watched;
  watched.reserve(children_.size());
  for (const auto& child : children_) {
    watched.emplace_back(child.get());
  }
  return watched;
}

DSControl* DSContainerUI::Add(std::unique_ptr<DSControl> child) {
  return DSContainerUI::AddAt(std::move(child), GetCount());
}

DSControl* DSContainerUI::AddAt(std::unique_ptr<DSControl> child, int index) {
  if (!child || index < 0) return nullptr;
  const Weak added(child.get());
  children_.insert(children_.begin() + std::min(index, GetCount()), std::move(child));
  added->SetParent(this);
  added->SetHost(GetHost(), this);
  RequestLayout();
  return added.Get();
}

void DSContainerUI::Remove(DSControl* child) {
  const int index = IndexOf(child);
  if (index < 0) return;
  std::unique_ptr<DSControl> removed = std::move(children_[index]);
  children_.erase(children_.begin() + index);
  if (child == scroll_bar_) {
    scroll_bar_ = nullptr;
    scroll_position_ = 0;
  }
  fades_.erase(child);
  StopIdleFadeTimer();

  const Weak self(this);
  if (GetHost()) GetHost()->ForgetControl(child);
  removed.reset();
  if (self) RequestLayout();
}

void DSContainerUI::RemoveAll() {
  const Weak self(this);
  fades_.clear();
  StopIdleFadeTimer();
  if (DSControlHost* const host = GetHost()) {
    host->KillTimersBelow(this);
    host->ForgetControl(nullptr);
  }
  if (self) DestroyChildren();
  if (self) RequestLayout();
}

void DSContainerUI::DestroyChildren() {
  scroll_bar_ = nullptr;
  scroll_position_ = 0;
  // The list is empty before the first destructor runs, so none of them can meet a dead sibling.
  std::exchange(children_, {}).clear();
}

}  // namespace ostrel::ui
