#pragma once

#include "win/windows.h"

#include "ui/draw/text_format.h"

// GDI's own text leaves alpha at 0, which a layered window shows as a hole. These draw text with
// a correct alpha channel onto any device context. A length of -1 means up to the NUL.

namespace ostrel::ui {

/// DrawTextW in the given font and colour; with DT_CALCRECT it measures into `rect`.
void DrawSkinText(HDC dc, const wchar_t* text, int length, RECT* rect, UINT format, HFONT font,
                  COLORREF color);

/// The drawing form for a rectangle that is not wanted back.
inline void DrawSkinText(HDC dc, const wchar_t* text, int length, RECT rect, UINT format,
                         HFONT font, COLORREF color) {
  DrawSkinText(dc, text, length, &rect, format, font, color);
}

/// The size that `DrawSkinText` measures within `bounds`.
SIZE MeasureSkinText(HDC dc, const wchar_t* text, UINT format, HFONT font,
                     RECT bounds = kUnboundedRect);

/// Characters as they stand, from a top-left corner, in the context's font and text colour.
void DrawTextRun(HDC dc, int x, int y, const wchar_t* text, int count);

}  // namespace ostrel::ui
