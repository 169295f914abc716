#pragma once

#include "win/windows.h"

namespace ostrel::win {

constexpr int Width(const RECT& rect) { return rect.right - rect.left; }
constexpr int Height(const RECT& rect) { return rect.bottom - rect.top; }

/// The point that a mouse message carries; either coordinate may be negative.
constexpr POINT PointFromParam(LPARAM lparam) {
  return {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
}

}  // namespace ostrel::win
