#pragma once

#include "win/windows.h"

#include <functional>

namespace ostrel::ui {

/// An opacity as a constant alpha. A percentage outside 0 to 100 counts as 100.
constexpr BYTE AlphaFromPercent(int percent, double alpha_per_percent = 2.551) {
  return static_cast<BYTE>((percent < 0 || percent > 100 ? 100 : percent) * alpha_per_percent);
}

/// Makes the window a layered one, and shows what `paint` draws onto a transparent surface of the
/// window's size. `paint` may destroy the window. False when nothing was shown.
bool ShowLayeredImage(HWND window, BYTE alpha, const std::function<void(HDC)>& paint);

}  // namespace ostrel::ui
