#pragma once

#include <memory>

namespace ostrel::ui {

/// Base of the objects that a `Weak` can point to.
class Watchable {
 public:
  Watchable(const Watchable&) = delete;
  Watchable& operator=(const Watchable&) = delete;

 protected:
  Watchable() = default;
  ~Watchable() = default;

 private:
  template <typename T>
  friend class Weak;

  const std::shared_ptr<const void> life_ = std::make_shared<char>();
};

/// A pointer that turns null when its object is destroyed. Whoever receives a notification may
/// remove controls or close the window, so code that goes on after one looks first:
///
///     const Weak self(this);
///     child->SetFocus(true);
///     if (self) Invalidate();
template <typename T>
class Weak {
 public:
  Weak() = default;
  Weak(T* object) : object_(object) {
    if (object) life_ = static_cast<const Watchable*>(object)->life_;
  }

  T* Get() const { return life_.expired() ? nullptr : object_; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return !life_.expired(); }

 private:
  T* object_ = nullptr;
  std::weak_ptr<const void> life_;
};

}  // namespace ostrel::ui
