#pragma once

#include "win/windows.h"

#include "win/gdi.h"

namespace ostrel::ui {

/// Confines drawing to a rectangle, in the context's logical coordinates, until the scope ends.
/// Without `apply` it does nothing.
class ClipRectScope {
 public:
  ClipRectScope(HDC dc, const RECT& rect, bool apply = true);
  ClipRectScope(const ClipRectScope&) = delete;
  ClipRectScope& operator=(const ClipRectScope&) = delete;
  ~ClipRectScope();

 private:
  HDC clipped_ = nullptr;
  win::UniqueRegion previous_;
};

/// The part of the rectangle that drawing on the context can change; all zero when there is none.
RECT VisiblePart(HDC dc, const RECT& rect);

}  // namespace ostrel::ui
