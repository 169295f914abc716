#pragma once

#include "win/windows.h"

#include <atomic>

namespace ostrel::util {

/// The DPI at which sizes are written.
constexpr int kDefaultDpi = 96;

/// The display's DPI over the default, measured once; 1.0 while the display reports none.
double GetDpiScale();

/// The product, truncated toward zero and kept within the range of the type.
int ScaleBy(int value, double factor);

int ScaleForDpi(int value);
RECT ScaleRectForDpi(const RECT& rect);

/// The screen's DPI in both directions, read on first use; the default without a screen.
class DpiInfo {
 public:
  void Load();
  int GetDpiX();
  int GetDpiY();

 private:
  std::atomic<bool> loaded_ = false;
  std::atomic<int> dpi_x_ = kDefaultDpi;
  std::atomic<int> dpi_y_ = kDefaultDpi;
};

DpiInfo& GetDpiInfo();
int GetScreenDpiX();
int GetScreenDpiY();

}  // namespace ostrel::util
