#include "ui/draw/clip_scope.h"

#include "ui/draw/geometry.h"

namespace ostrel::ui {

ClipRectScope::ClipRectScope(HDC dc, const RECT& rect, bool apply) {
  if (!apply) return;
  clipped_ = dc;
  previous_.Reset(CreateRectRgn(0, 0, 0, 0));
  if (GetClipRgn(dc, previous_.Get()) != 1) previous_.Reset();
  const RECT visible = VisiblePart(dc, rect);
  IntersectClipRect(dc, visible.left, visible.top, visible.right, visible.bottom);
}

ClipRectScope::~ClipRectScope() {
  if (clipped_) SelectClipRgn(clipped_, previous_.Get());
}

RECT VisiblePart(HDC dc, const RECT& rect) {
  RECT box;
  return GetClipBox(dc, &box) == ERROR ? RECT{} : Intersection(box, rect);
}

}  // namespace ostrel::ui
