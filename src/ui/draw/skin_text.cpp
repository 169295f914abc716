#include "ui/draw/skin_text.h"

#include "ui/draw/clip_scope.h"
#include "ui/draw/dib_surface.h"
#include "ui/draw/geometry.h"
#include "ui/draw/glow_text.h"
#include "util/compositing.h"

namespace ostrel::ui {
namespace {

using win::Height;
using win::Width;

/// Up to this many pixels, a surface costs less than finding out how much of it the text needs.
constexpr int64_t kSmallArea = 8192;

constexpr SIZE kRunBounds = {1000, kUnboundedExtent};

void Measure(HDC dc, const wchar_t* text, int length, RECT* rect, UINT format, HFONT font) {
  const win::Selection selection(dc, font);
  DrawTextW(dc, text, length, rect, (format | DT_CALCRECT) & ~DT_MODIFYSTRING);
}

/// Where in `rect` the text can leave ink.
RECT InkBounds(HDC dc, const wchar_t* text, int length, const RECT& rect, UINT format, HFONT font) {
  const win::Selection selection(dc, font);
  TEXTMETRICW metrics;
  if (!GetTextMetricsW(dc, &metrics)) return rect;
  RECT ink = rect;
  Measure(dc, text, length, &ink, format & ~(DT_VCENTER | DT_BOTTOM), nullptr);

  const auto shift = [](int spare, bool centred, bool at_end) {
    if (centred) return spare / 2;
    return at_end ? spare : 0;
  };
  const bool one_line = format & DT_SINGLELINE;
  OffsetRect(
      &ink, shift(Width(rect) - Width(ink), format & DT_CENTER, format & DT_RIGHT),
      one_line ? shift(Height(rect) - Height(ink), format & DT_VCENTER, format & DT_BOTTOM) : 0);
  // Glyphs may overhang their cells.
  InflateRect(&ink, metrics.tmHeight / 2, metrics.tmHeight / 2);
  return ink;
}

}  // namespace

void DrawSkinText(HDC dc, const wchar_t* text, int length, RECT* rect, UINT format, HFONT font,
                  COLORREF color) {
  if (!text || !rect) return;
  if (format & DT_CALCRECT) {
    Measure(dc, text, length, rect, format, font);
    return;
  }
  if (length == 0 || !*text || !util::IsDrawable(*rect)) return;
  if (!font) font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));

  RECT area = VisiblePart(dc, *rect);
  if (int64_t{Width(area)} * Height(area) > kSmallArea) {
    area = Intersection(area, InkBounds(dc, text, length, *rect, format, font));
  }
  const DibSurface surface(dc, Width(area), -Height(area));
  if (!surface.IsValid()) return;
  const win::Selection selection(surface.GetDC(), font);
  RECT on_surface = *rect;
  OffsetRect(&on_surface, -area.left, -area.top);
  DrawGlowTextWhite(surface.GetDC(), text, length, &on_surface, format, color, 0);
  util::BlendRect(dc, area, surface.GetDC(), RectOfSize(surface.GetSize()));
}

SIZE MeasureSkinText(HDC dc, const wchar_t* text, UINT format, HFONT font, RECT bounds) {
  Measure(dc, text ? text : L"", -1, &bounds, format, font);
  return SizeOf(bounds);
}

void DrawTextRun(HDC dc, int x, int y, const wchar_t* text, int count) {
  const auto font = static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT));
  RECT rect = RectAt({x, y}, kRunBounds);
  DrawSkinText(dc, text, count, &rect, DT_NOPREFIX | DT_CALCRECT, nullptr, 0);
  DrawSkinText(dc, text, count, &rect, DT_NOPREFIX, font, GetTextColor(dc));
}

}  // namespace ostrel::ui
