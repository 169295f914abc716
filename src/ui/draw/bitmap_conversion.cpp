#include "ui/draw/bitmap_conversion.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "ui/draw/bitmap_drawing.h"
#include "ui/draw/dib_surface.h"
#include "ui/draw/pixel.h"
#include "win/module.h"

namespace ostrel::ui {
namespace {

/// What an icon without alpha leaves showing through its mask.
constexpr uint32_t kMagentaKey = 0x00FF00FF;

win::UniqueBitmap CreateDib555(SIZE size) {
  struct {
    BITMAPINFOHEADER header;
    DWORD masks[3];
  } info = {{.biSize = sizeof(BITMAPINFOHEADER),
             .biWidth = size.cx,
             .biHeight = size.cy,
             .biPlanes = 1,
             .biBitCount = 16,
             .biCompression = BI_BITFIELDS,
             .biClrUsed = 3},
            {0x7C00, 0x03E0, 0x001F}};
  void* bits = nullptr;
  return win::UniqueBitmap(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info),
                                            DIB_RGB_COLORS, &bits, nullptr, 0));
}

/// 0 x 0 for a monochrome icon.
SIZE GetIconSize(HICON icon) {
  ICONINFO info;
  if (!GetIconInfo(icon, &info)) return {};
  const win::UniqueBitmap color(info.hbmColor);
  const win::UniqueBitmap mask(info.hbmMask);
  return GetBitmapSize(color.Get());
}

/// Where the first two pixels of the colour lie among `count` that are `stride` apart.
std::optional<std::pair<int, int>> FindPair(std::span<const uint32_t> pixels, int count, int stride,
                                            uint32_t color) {
  std::optional<int> first;
  for (int i = 0; i < count; ++i) {
    if ((pixels[static_cast<size_t>(i) * stride] & kColorMask) != color) continue;
    if (first) return std::pair(*first, i);
    first = i;
  }
  return std::nullopt;
}

}  // namespace

int ScaleExtent(int extent, float factor) {
  const float scaled = static_cast<float>(extent) * factor;
  return std::abs(scaled) < static_cast<float>(INT_MAX) ? static_cast<int>(scaled) : 0;
}

win::UniqueBitmap ScaleBitmap(HBITMAP source, float factor) {
  const SIZE size = GetBitmapSize(source);
  DibSurface scaled(nullptr, ScaleExtent(size.cx, factor), -ScaleExtent(size.cy, factor));
  DrawBitmapInRect(scaled.GetDC(), RectOfSize(scaled.GetSize()), source);
  return scaled.Detach();
}

win::UniqueBitmap CopyBitmap(HBITMAP source, SIZE size, bool compatible) {
  const MemoryBitmap from(source);
  const SIZE own = from.GetSize();
  if (size.cx == 0 || size.cy == 0) size = own;
  if (!from.IsValid() || size.cx < 0 || size.cy < 0) return {};

  win::UniqueBitmap copy =
      compatible ? win::UniqueBitmap(CreateCompatibleBitmap(from.GetDC(), size.cx, size.cy))
                 : CreateDib555(size);
  const win::MemoryDc to(nullptr, copy.Get());
  if (!to ||
      !StretchBlt(to.Get(), 0, 0, size.cx, size.cy, from.GetDC(), 0, 0, own.cx, own.cy, SRCCOPY)) {
    return {};
  }
  return copy;
}

win::UniqueBitmap IconToArgbBitmap(HICON icon, int width, int height) {
  if (width == 0 || height == 0) {
    const SIZE own = GetIconSize(icon);
    if (width == 0) width = own.cx;
    if (height == 0) height = own.cy;
  }
  DibSurface surface;
  if (height < 0 || !surface.Create(nullptr, width, -height)) return {};
  const auto draw_over = [&](uint32_t background) {
    surface.Fill(background);
    return DrawIconEx(surface.GetDC(), 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
  };
  if (!draw_over(kMagentaKey)) return {};

  const std::span<uint32_t> pixels = surface.GetPixels();
  if (std::ranges::any_of(pixels, AlphaOf)) {
    draw_over(0);
  } else {
    for (uint32_t& pixel : pixels) {
      pixel = pixel == kMagentaKey ? 0 : pixel | kAlphaMask;
    }
  }
  return surface.Detach();
}

win::UniqueBitmap LoadIconBitmap(WORD resource_id, int width, int height) {
  // The system shares and keeps the icons that LoadIconW hands out.
  return IconToArgbBitmap(LoadIconW(win::GetResourceModule(), MAKEINTRESOURCEW(resource_id)), width,
                          height);
}

std::optional<RECT> FindMarkerPixels(HBITMAP bitmap, COLORREF marker) {
  const SIZE size = GetBitmapSize(bitmap);
  std::vector<uint32_t> pixels(static_cast<size_t>(size.cx) * size.cy);
  if (pixels.empty() || !util::ReadBitmapPixels(bitmap, size, pixels.data())) return std::nullopt;
  const uint32_t color = PixelFromColor(marker, 0);
  const auto columns = FindPair(pixels, size.cx, 1, color);
  const auto rows = FindPair(pixels, size.cy, size.cx, color);
  if (!columns || !rows) return std::nullopt;
  return RECT{columns->first, rows->first, columns->second, rows->second};
}

}  // namespace ostrel::ui
