/*
 * Draws and measures tagged text, all through the `DrawRichText` that takes a span. It prepares
 * the clip, the alignment and the hot state, lets `RichTextRenderer` do the layout, and stores the
 * link rectangles for the next paint. Measuring is the same pass with DT_CALCRECT. Aligning a line
 * measures it first and so calls back into `DrawRichText`, which ends there because a measuring
 * pass does not align.
 */
#include "ui/core/rich_text.h"

#include <algorithm>

#include "ui/core/control.h"
#include "ui/core/control_host.h"
#include "ui/core/rich_text_renderer.h"
#include "ui/draw/clip_scope.h"
#include "ui/draw/skin_text.h"

namespace ostrel::ui {
namespace {

using win::Height;
using win::Width;

// The width is unbounded so that the line cannot wrap and its measured right edge is where the
// text ends.
constexpr RECT kLineBounds = {0, 0, kUnboundedExtent, 100};

void AlignLine(HDC dc, RECT* rect, const wchar_t* text, const DSControlHost* host,
               const RichTextStyle& style) {
  const UINT format = style.format;
  if (!(format & DT_SINGLELINE) || !(format & (DT_VCENTER | DT_CENTER | DT_RIGHT))) return;
  // In the fonts that will draw it, scaled or not, or its end could fall outside the rectangle.
  const SIZE line = MeasureRichText(
      dc, text, host, {.format = format, .font = style.font, .dpi_scaled = style.dpi_scaled},
      kLineBounds);
  if (format & DT_VCENTER) {
    rect->top += Height(*rect) / 2 - line.cy / 2;
    rect->bottom = rect->top + line.cy;
  }
  if (format & DT_CENTER) OffsetRect(rect, Width(*rect) / 2 - line.cx / 2, 0);
  if (format & DT_RIGHT) rect->left = rect->right - line.cx;
}

bool IsOverLink(const DSControlHost* host, const RECT& rect, std::span<const RECT> links) {
  if (!host) return false;
  const auto holds_mouse = [host](const RECT& area) {
    return PtInRect(&area, host->GetMousePoint());
  };
  // A zeroed link rectangle contains no point, so unused entries never make a link hot.
  return holds_mouse(rect) && std::ranges::any_of(links, holds_mouse);
}

}  // namespace

int DrawRichText(HDC dc, RECT* rect, const wchar_t* text, const DSControlHost* host,
                 const RichTextStyle& style, std::span<RECT> links) {
  if (!rect || !util::IsDrawable(*rect)) {
    // Nothing is shown, so no old link may stay behind to react to the mouse.
    std::ranges::fill(links, RECT{});
    return 0;
  }
  if (!text) text = L"";
  const bool drawing = !(style.format & DT_CALCRECT);
  // Takes the caller's rectangle before `AlignLine` moves it, so aligned text is still cut at the
  // original edges.
  const ClipRectScope clip(dc, *rect, drawing);
  if (drawing) AlignLine(dc, rect, text, host, style);

  // `links` still holds the last paint's rectangles here. The hot state has to be read before they
  // are overwritten below.
  RichTextRenderer renderer(dc, *rect, host ? host->GetSkin() : nullptr, style,
                            IsOverLink(host, *rect, links));
  const RichTextRenderer::Result result = renderer.Render(text);
  if (!drawing) {
    rect->bottom = result.end.y;
    // A bounded right edge stays, since it is the width at which the text was laid out.
    if (rect->right >= kUnboundedExtent) rect->right = result.end.x;
  }
  const size_t stored = std::min(result.links.size(), links.size());
  // With room for three, five links store the first three, and one link is followed by two zero
  // rectangles.
  std::fill(std::copy_n(result.links.begin(), stored, links.begin()), links.end(), RECT{});
  return static_cast<int>(stored);
}

void DrawRichText(HDC dc, RECT* rect, const wchar_t* text, COLORREF text_color,
                  COLORREF /*link_color*/, RECT* links, int* link_count, UINT format,
                  const DSControlHost* host, HFONT font, int line_spacing,
                  RichTextSelector selector, bool dpi_scaled) {
  // A null pointer or a negative count gives no room. The count is overwritten with the number
  // stored, so the caller sets it to the capacity again before the next call.
  const size_t capacity = links && link_count ? std::max(*link_count, 0) : 0;
  const int stored = DrawRichText(dc, rect, text, host,
                                  {text_color, format, font, line_spacing, selector, dpi_scaled},
                                  {links, capacity});
  if (link_count) *link_count = stored;
}

SIZE MeasureRichText(HDC dc, const wchar_t* text, const DSControlHost* host, RichTextStyle style,
                     RECT bounds) {
  // Style and bounds are copies, so the caller's own stay unchanged.
  style.format |= DT_CALCRECT;
  DrawRichText(dc, &bounds, text, host, style);
  return SizeOf(bounds);
}

int MeasureControlTextWidth(const DSControl& control, HWND window) {
  const HFONT font = control.GetUnscaledSkinFont(control.GetAttributeStore().GetFontNormal());
  // The temporary DC lives until the end of the statement, long enough for the measurement.
  return MeasureSkinText(win::ClientDc(window).Get(), control.GetText().c_str(), 0, font).cx;
}

}  // namespace ostrel::ui
