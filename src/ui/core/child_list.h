#pragma once

#include <memory>
#include <utility>

#include "ui/core/control.h"

namespace ostrel::ui {

/// The children of a container, in painting order. The container owns them, and every change
/// has it laid out again at the next paint.
class DSChildList {
 public:
  /// Null when out of range. Takes constant time.
  virtual DSControl* GetItemAt(int index) const = 0;
  /// A scroll bar counts.
  virtual int GetCount() const = 0;
  /// Appends the child and gives it the container's host. Returns it; null is ignored.
  virtual DSControl* Add(std::unique_ptr<DSControl> child) = 0;
  /// Destroys the child; the host forgets it and all below it. Ignores any other control.
  virtual void Remove(DSControl* child) = 0;
  /// Inserts before the child at `index`, or at the end. A negative index drops the child and
  /// gives null.
  virtual DSControl* AddAt(std::unique_ptr<DSControl> child, int index) = 0;
  /// Destroys every child. The host is left without a capture, hot or focus control.
  virtual void RemoveAll() = 0;
  /// -1 when it is no child.
  virtual int IndexOf(const DSControl* child) const = 0;
  /// Among the direct children only.
  virtual DSControl* FindItemByName(const wchar_t* name) const = 0;

  /// Makes a control and appends it.
  template <typename Control, typename... Arguments>
  Control* AddNew(Arguments&&... arguments) {
    return static_cast<Control*>(
        Add(std::make_unique<Control>(std::forward<Arguments>(arguments)...)));
  }

 protected:
  ~DSChildList() = default;
};

constexpr wchar_t kChildListInterface[] = L"Container";

/// Null for null, and for a control that is no container.
inline DSChildList* ChildListOf(DSControl* control) {
  return InterfaceOf<DSChildList>(control, kChildListInterface);
}

}  // namespace ostrel::ui
