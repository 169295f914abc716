#pragma once

#include "win/windows.h"

#include <functional>

#include "rig/pixels.h"
#include "ui/draw/dib_surface.h"

namespace ostrel::ui {

/// What `paint` leaves on a top-down surface that was filled with the background.
inline rig::Picture Painted(int width, int height, const std::function<void(HDC)>& paint,
                            uint32_t background = rig::kClear) {
  DibSurface surface(nullptr, width, -height);
  surface.Fill(background);
  paint(surface.GetDC());
  return rig::ReadPicture(surface.GetBitmap());
}

}  // namespace ostrel::ui
