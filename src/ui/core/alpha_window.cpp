#include "ui/core/alpha_window.h"

#include "ui/core/control_host.h"
#include "ui/core/layered_image.h"
#include "win/gdi.h"

namespace ostrel::ui {
namespace {

bool HasTrueColorDisplay() {
  constexpr DWORD kTrueColorBits = 32;
  DEVMODEW mode{.dmSize = sizeof(mode)};
  return EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) &&
         mode.dmBitsPerPel == kTrueColorBits;
}

}  // namespace

bool DSAlphaWindow::ProcessWindowMessage(HWND window, UINT message, WPARAM /*wparam*/,
                                         LPARAM lparam, LRESULT& result, DWORD map_id) {
  if (map_id != 0) return false;
  result = 0;
  switch (message) {
    case WM_CREATE:
      can_blend_ = HasTrueColorDisplay();
      if (can_blend_) PostMessage(kRepaintRequestMessage, 0, kOpaquePercent);
      return false;
    case kRepaintRequestMessage:
      if (can_blend_) {
        ShowLayeredImage(window, AlphaFromPercent(static_cast<int>(lparam)),
                         [this](HDC dc) { PaintBoth(dc); });
      } else {
        InvalidateRect(window, nullptr, TRUE);
      }
      return true;
    case WM_PAINT:
      PaintBoth(win::PaintDc(window).Get());
      return true;
    default:
      return false;
  }
}

void DSAlphaWindow::PaintBoth(HDC dc) {
  const Weak self(this);
  PaintContent(dc);
  if (self) PaintOverlay(dc);
}

}  // namespace ostrel::ui
