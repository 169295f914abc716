#include "util/dpi.h"

#include <algorithm>
#include <climits>

#include "win/gdi.h"

namespace ostrel::util {

double GetDpiScale() {
  static constinit std::atomic<int> dpi = 0;
  if (dpi == 0) dpi = GetDeviceCaps(win::ClientDc().Get(), LOGPIXELSX);
  return dpi == 0 ? 1.0 : static_cast<double>(dpi) / kDefaultDpi;
}

int ScaleBy(int value, double factor) {
  return static_cast<int>(std::clamp<double>(value * factor, INT_MIN, INT_MAX));
}

int ScaleForDpi(int value) { return ScaleBy(value, GetDpiScale()); }

RECT ScaleRectForDpi(const RECT& rect) {
  return {ScaleForDpi(rect.left), ScaleForDpi(rect.top), ScaleForDpi(rect.right),
          ScaleForDpi(rect.bottom)};
}

void DpiInfo::Load() {
  if (loaded_) return;
  if (const win::ClientDc screen; screen) {
    dpi_x_ = GetDeviceCaps(screen.Get(), LOGPIXELSX);
    dpi_y_ = GetDeviceCaps(screen.Get(), LOGPIXELSY);
  }
  loaded_ = true;
}

int DpiInfo::GetDpiX() {
  Load();
  return dpi_x_;
}

int DpiInfo::GetDpiY() {
  Load();
  return dpi_y_;
}

DpiInfo& GetDpiInfo() {
  static constinit DpiInfo info;
  return info;
}

int GetScreenDpiX() { return GetDpiInfo().GetDpiX(); }
int GetScreenDpiY() { return GetDpiInfo().GetDpiY(); }

}  // namespace ostrel::util
