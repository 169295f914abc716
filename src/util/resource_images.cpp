#include "util/resource_images.h"

#include "util/compositing.h"
#include "util/image_loading.h"
#include "win/rect.h"

namespace ostrel::util {
namespace {

void BlendAt(HDC dc, POINT point, HBITMAP image) {
  const RECT source = GetBitmapRect(image);
  RECT target = source;
  OffsetRect(&target, point.x, point.y);
  AlphaBlendBitmap(dc, image, target, source);
}

}  // namespace

win::UniqueBitmap ComposeResourceImages(const wchar_t* base_name, const wchar_t* overlay_name) {
  win::UniqueBitmap base = LoadPngFromResource(base_name);
  OverlayResourceImage(base.Get(), overlay_name, 0, GetBitmapSize(base.Get()).cx);
  return base;
}

HBITMAP OverlayResourceImage(HBITMAP base, const wchar_t* name, int left, int right) {
  if (const win::MemoryDc canvas(nullptr, base); canvas) {
    const win::UniqueBitmap image = LoadPngFromResource(name);
    AlphaBlendBitmap(canvas.Get(), image.Get(), {left, 0, right, GetBitmapSize(base).cy},
                     GetBitmapRect(image.Get()));
  }
  return base;
}

void DrawResourceImage(HDC dc, POINT point, const wchar_t* name, const wchar_t* type) {
  BlendAt(dc, point, LoadPngFromResource(name, type).Get());
}

win::UniqueBitmap CutResourceImage(const wchar_t* name, const RECT& part) {
  const win::UniqueBitmap image = LoadPngFromResource(name);
  if (!image || !IsDrawable(part)) return {};
  win::UniqueBitmap cut = CreateDib32(nullptr, win::Width(part), win::Height(part), nullptr);
  if (const win::MemoryDc canvas(nullptr, cut.Get()); canvas) {
    // Shifting the whole image leaves a part that reaches beyond it transparent there.
    BlendAt(canvas.Get(), {-part.left, -part.top}, image.Get());
  }
  return cut;
}

}  // namespace ostrel::util
