#pragma once

#include "win/windows.h"

#include <span>

#include "ui/core/rich_text_style.h"

// Rich text is text with tags. Numbers in brackets are optional.
//
//   <a [#colour [#hot]]> </a>   a link              <b> </b>   bold
//   <c #colour> </c>            a colour            <f N> </f> skin font N
//   <p>                         a new paragraph     <h>        a rule
//   <x N>                       a column stop       <i N [size]> skin icon N
//   <d name [w h dx dy flat advance]>               a skin image
//   <t image text [left right h before after flat]> a badge: text on a nine-grid
//
// A "flat" picture does not raise its line. "&" underlines the next character.

namespace ostrel::ui {

class DSControl;
class DSControlHost;

/// Draws the text into `rect`, which single-line alignment moves. With DT_CALCRECT it measures
/// instead: the bottom becomes that of the text, and a right edge of `kUnboundedExtent` or more
/// becomes the end of the last line.
///
/// `links` comes with the link rectangles of the last paint, which with the host's mouse point
/// decide whether links show as hot. It receives the new ones, as many as fit and then zeros, and
/// the result is their number. The host may be null: there is no skin then.
int DrawRichText(HDC dc, RECT* rect, const wchar_t* text, const DSControlHost* host,
                 const RichTextStyle& style, std::span<RECT> links = {});

/// The same with the style spelt out. `*link_count` gives the capacity of `links` and receives the
/// number stored; either may be null. Links take their colours from their tags, not `link_color`.
void DrawRichText(HDC dc, RECT* rect, const wchar_t* text, COLORREF text_color, COLORREF link_color,
                  RECT* links, int* link_count, UINT format, const DSControlHost* host, HFONT font,
                  int line_spacing, RichTextSelector selector, bool dpi_scaled);

/// The size that `DrawRichText` measures within `bounds`.
SIZE MeasureRichText(HDC dc, const wchar_t* text, const DSControlHost* host, RichTextStyle style,
                     RECT bounds = kUnboundedRect);

/// The width of the control's text, taken as plain text in its unscaled normal font.
int MeasureControlTextWidth(const DSControl& control, HWND window);

}  // namespace ostrel::ui
