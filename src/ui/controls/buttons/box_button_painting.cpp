/*
 * Draws the tile in layers: state image, icon, overlays, then caption. Paint uses the box's own
 * position and the skin's normal colour. DrawContent repeats tile and caption in a rectangle given
 * by the caller, so the helpers take their areas as parameters.
 */
#include "ui/controls/buttons/box_button.h"
#include "ui/controls/buttons/button_geometry.h"
#include "ui/core/rich_text.h"

namespace ostrel::ui {
namespace {

constexpr COLORREF kDraggedTextColor = RGB(0, 0, 0);

// For an area ending at (100, 80) and a 16 by 16 image, the origin is (84, 64).
RECT InBottomRight(const RECT& area, SIZE size) {
  return RectAt({AddClamped(area.right, -size.cx), AddClamped(area.bottom, -size.cy)}, size);
}

}  // namespace

RECT DSBoxButton::GetIconRectIn(const RECT& box) const {
  return RectAt({AddClamped(box.left, icon_offset_.cx), AddClamped(box.top, icon_offset_.cy)},
                icon_size_);
}

void DSBoxButton::Paint(HDC dc, const RECT& paint_area) {
  if (!NeedsPaint(paint_area)) return;
  DrawTile(dc, GetIconRect());
  DrawOverlays(dc, GetIconRect());
  DrawCaption(dc, GetPos(), GetAttributeStore().Colors().normal);
}

void DSBoxButton::DrawContent(HDC dc, const RECT& rect) {
  // The area is computed from `rect`, not from GetIconRect, which would give a place in the box's
  // own position.
  DrawTile(dc, GetIconRectIn(rect));
  DrawCaption(dc, rect, kDraggedTextColor);
}

void DSBoxButton::DrawTile(HDC dc, const RECT& icon_area) const {
  const DSAttributeStore& store = GetAttributeStore();
  store.GetMask().DrawFrame(dc, icon_area, kStateCorners, FrameOf(PaintStateOf(store.GetState())),
                            kStateFrameCount);
  const SkinImage& icon = store.GetLogo();
  if (!icon) return;
  // A 64-pixel icon in a 48-pixel area gets a 48-pixel target, so it does not cover the caption.
  const RECT target = Intersection(CenteredRect(icon_area, icon.GetSize()), icon_area);
  if (alpha_) return icon.DrawNineGrid(dc, target);
  icon.GetImageObject()->Draw(dc, target);
}

void DSBoxButton::DrawOverlays(HDC dc, const RECT& icon_area) const {
  if (animating_) {
    const SIZE frame = FrameSize(animation_, frame_count_);
    animation_.DrawFrame(dc, InBottomRight(icon_area, frame), kNoMargins, current_frame_,
                         frame_count_);
  }
  // The map runs by ascending id and ids are handed out in rising order, so later images cover
  // earlier ones.
  for (const auto& [id, image] : timed_images_) {
    image.DrawNineGrid(dc, InBottomRight(icon_area, image.GetSize()));
  }
}

void DSBoxButton::DrawCaption(HDC dc, const RECT& box, COLORREF color) const {
  const std::wstring text = GetText();
  if (!show_text_ || text.empty()) return;
  RichTextStyle style{.color = color, .format = kLeftLine, .dpi_scaled = IsFontScaled()};
  RECT band = PaddedRect(box, {0, text_offset_, 0, 0});
  const SIZE line{MeasureRichText(dc, text.c_str(), GetHost(), style).cx, SizeOf(band).cy};
  // A text 60 wide in a band 80 wide gets a rectangle of its own width, 10 from the left. A longer
  // one keeps the whole band and the centred format.
  if (line.cx <= SizeOf(band).cx) {
    band = CenteredRect(band, line);
  } else {
    style.format = kCentredLine;
  }
  DrawRichText(dc, &band, text.c_str(), GetHost(), style);
}

}  // namespace ostrel::ui
