#include "ui/controls/containers/scroll_bar.h"

namespace ostrel::ui {
namespace {

constexpr RECT kTrackCorners{0, 10, 0, 10};
constexpr RECT kArrowCorners = UniformMargins(2);
constexpr RECT kThumbCorners{3, 5, 3, 5};

SIZE FrameSize(const SkinImage& image) {
  return {image.GetSize().cx, image.GetSize().cy / kStateFrameCount};
}

void DrawStackedFrame(HDC dc, const RECT& target, const SkinImage& image, PaintState state,
                      const RECT& corners) {
  if (!image) return;
  const SIZE frame = FrameSize(image);
  image.GetImageObject()->DrawPart(dc, target, RectAt({0, frame.cy * FrameOf(state)}, frame),
                                   corners);
}

void DrawArrow(HDC dc, const RECT& button, const SkinImage& image, PaintState state) {
  const RECT target = Intersection(CenteredRect(button, FrameSize(image)), button);
  DrawStackedFrame(dc, target, image, state, kArrowCorners);
}

}  // namespace

void DSScroll::Paint(HDC dc, const RECT& /*paint_area*/) {
  if (!IsVisible() || horizontal_) return;
  LoadMissingImages();
  DrawParts(dc);
}

void DSScroll::LoadMissingImages() {
  const std::pair<SkinImage&, const wchar_t*> images[] = {{images_.track, L"SCROLLHOZBG"},
                                                          {images_.thumb, L"SCROLLHOZSCROLL"},
                                                          {images_.up_arrow, L"SCROLLUPARROW"},
                                                          {images_.down_arrow, L"SCROLLDOWNARROW"},
                                                          {images_.grip, L"SCROLLHOZFG"}};
  for (const auto& [image, name] : images) {
    if (!image) image = LoadSkinImage(name);
  }
}

PaintState DSScroll::StateOf(Element element) const {
  const bool hovered = hovered_ == element;
  return ChoosePaintState(hovered, hovered && pressed_, !IsEnabled());
}

void DSScroll::DrawParts(HDC dc) const {
  const RECT bar = GetPos();
  images_.track.DrawNineGrid(dc, CenteredRect(bar, {images_.track.GetSize().cx, SizeOf(bar).cy}),
                             kTrackCorners);
  DrawArrow(dc, up_arrow_, images_.up_arrow, StateOf(Element::kUpArrow));
  DrawArrow(dc, down_arrow_, images_.down_arrow, StateOf(Element::kDownArrow));
  if (!IsEnabled() || !images_.thumb) return;

  DrawStackedFrame(dc, thumb_, images_.thumb, StateOf(Element::kThumb), kThumbCorners);
  const SIZE grip = images_.grip.GetSize();
  if (SizeOf(thumb_).cx > grip.cx && SizeOf(thumb_).cy > grip.cy) {
    images_.grip.DrawNineGrid(dc, CenteredRect(thumb_, grip));
  }
}

}  // namespace ostrel::ui
