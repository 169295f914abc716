/*
 * Draws three kinds of image button and measures them for layout. Each Paint first asks
 * NeedsPaint, then places mask or logo by the control's position or padded rectangle. Each
 * EstimateSize gives MeasureOnce a function that works the size out from one mask frame or from
 * the padded logo. State, clicks and fades come from DSButton.
 */
#include "ui/controls/buttons/bitmap_buttons.h"

#include "ui/controls/buttons/button_geometry.h"
#include "ui/core/cursor.h"
#include "ui/draw/clip_scope.h"

namespace ostrel::ui {
namespace {

SIZE PaddedLogoSize(const DSAttributeStore& store) {
  return PaddedSize(store.GetLogo().GetSize(), store.GetPadding());
}

}  // namespace

void DSBitmapButton::Paint(HDC dc, const RECT& paint_area) {
  const SkinImage& mask = GetAttributeStore().GetMask();
  if (!NeedsPaint(paint_area) || !mask) return;
  const PaintState state = IsDisabled() ? PaintState::kDisabled : PaintStateOf(GetState());
  const RECT area = GetPaddedRect();
  // The smooth path draws a single frame, so a fade under way goes to DrawState, which blends.
  const RECT unscaled = RectAt({area.left, area.top}, FrameSize(mask, kStateFrameCount));
  // Interpolation is slow, and has nothing to add at the frame's own size.
  if (EqualRect(&area, &unscaled) || GetFade().IsBlending(state)) return DrawState(dc, area, state);
  GetAttributeStore().GetMaskImage()->DrawFrameHQ(dc, area, FrameOf(state), kStateFrameCount);
}

SIZE DSBitmapButton::EstimateSize(SIZE /*available*/) {
  return MeasureOnce([this] { return FrameSize(GetAttributeStore().GetMask(), kStateFrameCount); });
}

void DSSimpleBmpButton::Paint(HDC dc, const RECT& paint_area) {
  if (!NeedsPaint(paint_area)) return;
  PaintBackground(dc);
  const SkinImage& logo = GetAttributeStore().GetLogo();
  const RECT area = GetPaddedRect();
  if (IsRectEmpty(&area)) return;
  // Keeps a logo larger than the padded area from painting over the padding.
  const ClipRectScope clip(dc, area);
  logo.DrawNineGrid(dc, CenteredRect(area, logo.GetSize()));
}

SIZE DSSimpleBmpButton::EstimateSize(SIZE /*available*/) {
  return MeasureOnce([this] { return PaddedLogoSize(GetAttributeStore()); });
}

EventFlow DSBitmapMaskButton::OnEvent(const ControlEvent& event) {
  // The base still handles the move. For a framed button without `hand_cursor_` its UpdateCursor
  // returns early, so the hand stays.
  if (event.message == WM_MOUSEMOVE && Contains(event.Point())) ShowSystemCursor(IDC_HAND);
  return DSButton::OnEvent(event);
}

void DSBitmapMaskButton::Paint(HDC dc, const RECT& paint_area) {
  if (!NeedsPaint(paint_area)) return;
  DrawState(dc, GetPos(), GetPaintStateUnderCursor());
  GetAttributeStore().GetLogo().DrawNineGrid(dc, GetPaddedRect());
}

SIZE DSBitmapMaskButton::EstimateSize(SIZE /*available*/) {
  return MeasureOnce([this] { return PaddedLogoSize(GetAttributeStore()); });
}

}  // namespace ostrel::ui
