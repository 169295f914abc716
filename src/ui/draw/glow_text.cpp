#include "ui/draw/glow_text.h"

#include "ui/draw/geometry.h"
#include "ui/draw/paint_buffer.h"
#include "ui/draw/pixel.h"
#include "ui/draw/text_compositor.h"

namespace ostrel::ui {
namespace {

constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
constexpr BYTE kWhiteGlowAlpha = 250;

RECT Grown(const RECT& rect, int by) { return PaddedRect(rect, UniformMargins(-by)); }

HRESULT MeasureWithGlow(HDC dc, HGDIOBJ font, const wchar_t* text, int length, RECT* rect,
                        UINT format, int glow_size) {
  const win::UniqueDc scratch(CreateCompatibleDC(dc));
  if (!scratch) return E_OUTOFMEMORY;
  const win::Selection selection(scratch.Get(), font);
  RECT inner = Grown(*rect, -glow_size);
  DrawTextW(scratch.Get(), text, length, &inner, format);
  *rect = Grown(inner, glow_size);
  return S_OK;
}

POINT DeviceOrigin(HDC dc) {
  POINT origin = {};
  if (!(GetLayout(dc) & LAYOUT_RTL)) LPtoDP(dc, &origin, 1);
  return origin;
}

}  // namespace

HRESULT DrawGlowText(HDC dc, const wchar_t* text, int length, RECT* rect, UINT format,
                     COLORREF color, COLORREF glow_color, int glow_size, BYTE glow_alpha,
                     bool premultiplied) {
  if (!rect) return E_INVALIDARG;
  // Formats come from layouts, and the text is not ours to write to.
  format &= ~DT_MODIFYSTRING;
  glow_size = std::max(glow_size, 0);
  if (!(format & DT_CALCRECT) && IsRectEmpty(rect)) return S_OK;
  const HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
  if (!font) return E_FAIL;
  if (!text) return E_INVALIDARG;
  if (format & DT_CALCRECT) return MeasureWithGlow(dc, font, text, length, rect, format, glow_size);

  const auto dib = util::GetDib32(static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP)));
  const RECT with_glow = Grown(*rect, glow_size);
  if (!dib || !util::IsDrawable(with_glow)) return E_INVALIDARG;
  const PixelView target = {static_cast<uint32_t*>(dib->bmBits), dib->bmWidth, dib->bmHeight};

  // Only text on the target, or near enough to glow onto it, needs rasterising.
  const POINT origin = DeviceOrigin(dc);
  const RECT bounds = RectAt({-origin.x, -origin.y}, {target.width, target.height});
  const RECT area = Intersection(with_glow, Grown(bounds, glow_size));
  if (IsRectEmpty(&area)) return S_OK;
  const PaintBuffer buffer(dc, area);
  if (!buffer.IsValid()) return E_OUTOFMEMORY;

  const DibSurface& surface = buffer.GetSurface();
  std::ranges::fill(surface.GetPixels(), kColorMask);
  const win::Selection selection(buffer.GetDC(), font);
  SetBkMode(buffer.GetDC(), TRANSPARENT);
  RECT text_rect = *rect;
  DrawTextW(buffer.GetDC(), text, length, &text_rect, format);

  const PixelView drawn = {surface.GetPixels().data(), surface.GetWidth(), surface.GetHeight()};
  const POINT position = {origin.x + area.left, origin.y + area.top};
  if (glow_size > 0) {
    ApplyTextGlow(target, position, drawn, {glow_color, glow_size, glow_alpha, premultiplied});
  }
  ComposeTextPixels(target, position, drawn, color);
  return S_OK;
}

HRESULT DrawGlowTextWhite(HDC dc, const wchar_t* text, int length, RECT* rect, UINT format,
                          COLORREF color, int glow_size) {
  return DrawGlowText(dc, text, length, rect, format, color, kWhite, glow_size, kWhiteGlowAlpha,
                      true);
}

}  // namespace ostrel::ui
