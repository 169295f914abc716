#pragma once

#include "win/windows.h"

namespace ostrel::ui {

/// Draws text with a correct alpha channel, in the context's font, over a glow that reaches
/// `glow_size` pixels beyond it. The context must hold a top-down 32-bit DIB section (else
/// E_INVALIDARG), whose pixels are written directly: its clipping does not apply.
///
/// With DT_CALCRECT any context will do, and `rect` receives the text's extent with the glow.
HRESULT DrawGlowText(HDC dc, const wchar_t* text, int length, RECT* rect, UINT format,
                     COLORREF color, COLORREF glow_color, int glow_size, BYTE glow_alpha,
                     bool premultiplied);

/// With a white, nearly opaque glow, onto premultiplied pixels.
HRESULT DrawGlowTextWhite(HDC dc, const wchar_t* text, int length, RECT* rect, UINT format,
                          COLORREF color, int glow_size);

}  // namespace ostrel::ui
