#include "util/gdi_plus.h"

namespace ostrel::util {

GdiplusUse EnsureGdiplus() {
  // Shutting down would wait for the background thread, which cannot end while another thread
  // holds the loader lock. All it does is watch for display changes, which a short use can miss.
  Gdiplus::GdiplusStartupInput input;
  input.SuppressBackgroundThread = TRUE;
  Gdiplus::GdiplusStartupOutput hooks;
  ULONG_PTR token = 0;
  return GdiplusUse(Gdiplus::GdiplusStartup(&token, &input, &hooks) == Gdiplus::Ok ? token : 0);
}

}  // namespace ostrel::util
