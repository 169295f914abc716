/*
 * Lets a callback draw onto an off-screen surface, then gives position, size and pixels to the
 * system in one call. The rectangle is read before the callback runs, and if that destroys the
 * window the last call fails and gives false.
 */
#include "ui/core/layered_image.h"

#include "ui/draw/dib_surface.h"
#include "ui/draw/geometry.h"
#include "win/gdi.h"

namespace ostrel::ui {

bool ShowLayeredImage(HWND window, BYTE alpha, const std::function<void(HDC)>& paint) {
  RECT rect;
  if (!GetWindowRect(window, &rect)) return false;
  const LONG style = GetWindowLongW(window, GWL_EXSTYLE);
  // `UpdateLayeredWindow` fails on a window without this style.
  if (!(style & WS_EX_LAYERED)) SetWindowLongW(window, GWL_EXSTYLE, style | WS_EX_LAYERED);

  SIZE size = SizeOf(rect);
  const DibSurface surface(nullptr, size.cx, -size.cy);
  if (!surface.IsValid()) return false;
  paint(surface.GetDC());

  POINT position{rect.left, rect.top};
  POINT source{};
  // The constant alpha multiplies the per-pixel one, and the colours must be premultiplied.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
  return UpdateLayeredWindow(window, nullptr, &position, &size, surface.GetDC(), &source, 0, &blend,
                             ULW_ALPHA);
}

}  // namespace ostrel::ui
