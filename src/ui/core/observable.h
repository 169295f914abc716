#pragma once

#include "win/windows.h"

#include <algorithm>
#include <vector>

namespace ostrel::ui {

class DSDragListener;

/// What the drag window needs of the thing that it drags: a picture, and those who follow it.
class DSObservable {
 public:
  virtual int Reserved1() = 0;
  virtual void Reserved2() = 0;
  virtual int Reserved3() = 0;
  virtual int Reserved4() = 0;
  virtual int Reserved5() = 0;
  virtual void DrawContent(HDC dc, const RECT& rect) = 0;

  /// Listeners are not owned, and each stands in the list once.
  virtual void AddListener(DSDragListener* listener) {
    if (std::ranges::find(listeners_, listener) == listeners_.end()) listeners_.push_back(listener);
  }
  virtual void RemoveListener(DSDragListener* listener) { std::erase(listeners_, listener); }

  const std::vector<DSDragListener*>& GetListeners() const { return listeners_; }

 protected:
  ~DSObservable() = default;

 private:
  std::vector<DSDragListener*> listeners_;
};

}  // namespace ostrel::ui
