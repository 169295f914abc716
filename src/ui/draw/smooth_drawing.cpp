#include "ui/draw/smooth_drawing.h"

#include <vector>

#include "util/compositing.h"
#include "win/rect.h"

namespace ostrel::ui {
namespace {

namespace flat = Gdiplus::DllExports;

using win::Height;
using win::Width;

}  // namespace

util::GdiplusBitmap DibToGdiplusBitmap(HBITMAP bitmap) {
  util::GdiplusBitmap result;
  const std::optional<BITMAP> dib = util::GetDib32(bitmap);
  if (!dib || !result.use) return result;
  const SIZE size = {dib->bmWidth, dib->bmHeight};
  std::vector<uint32_t> pixels(static_cast<size_t>(size.cx) * size.cy);
  if (!util::ReadBitmapPixels(bitmap, size, pixels.data())) return result;

  flat::GdipCreateBitmapFromScan0(size.cx, size.cy, 0, PixelFormat32bppARGB, nullptr,
                                  result.image.Put());
  const Gdiplus::Rect whole(0, 0, size.cx, size.cy);
  Gdiplus::BitmapData rows = {static_cast<UINT>(size.cx), static_cast<UINT>(size.cy),
                              dib->bmWidthBytes, PixelFormat32bppARGB, pixels.data()};
  constexpr UINT kWriteOwnBuffer = Gdiplus::ImageLockModeWrite | Gdiplus::ImageLockModeUserInputBuf;
  if (flat::GdipBitmapLockBits(result.image.Get(), &whole, kWriteOwnBuffer, PixelFormat32bppARGB,
                               &rows) != Gdiplus::Ok ||
      flat::GdipBitmapUnlockBits(result.image.Get(), &rows) != Gdiplus::Ok) {
    result.image.Reset();
  }
  return result;
}

void DrawGdiplusBitmapHQ(HDC dc, const RECT& target, HBITMAP bitmap, const RECT& source) {
  if (!util::IsDrawable(target) || !util::IsDrawable(source)) return;
  const util::GdiplusBitmap converted = DibToGdiplusBitmap(bitmap);
  win::Unique<Gdiplus::GpGraphics*, flat::GdipDeleteGraphics> graphics;
  if (!converted || flat::GdipCreateFromHDC(dc, graphics.Put()) != Gdiplus::Ok) return;
  flat::GdipSetSmoothingMode(graphics.Get(), Gdiplus::SmoothingModeHighQuality);
  flat::GdipSetInterpolationMode(graphics.Get(), Gdiplus::InterpolationModeHighQualityBicubic);
  flat::GdipDrawImageRectRectI(graphics.Get(), converted.image.Get(), target.left, target.top,
                               Width(target), Height(target), source.left, source.top,
                               Width(source), Height(source), Gdiplus::UnitPixel, nullptr, nullptr,
                               nullptr);
}

}  // namespace ostrel::ui
