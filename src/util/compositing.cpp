#include "util/compositing.h"

#include <algorithm>
#include <array>
#include <climits>

#include "win/rect.h"

namespace ostrel::util {
namespace {

using win::Height;
using win::Width;

/// The four lines of one direction of a nine-slice. A negative margin counts as 0.
std::array<GridLine, 4> SliceLines(GridLine first, GridLine last, int before, int after) {
  const int longest = std::max(last.target - first.target, last.source - first.source);
  before = std::clamp(before, 0, longest);
  after = std::clamp(after, 0, longest);
  return {first, GridLine{first.target + before, first.source + before},
          GridLine{last.target - after, last.source - after}, last};
}

}  // namespace

SIZE GetBitmapSize(HBITMAP bitmap) {
  BITMAP info;
  if (GetObjectType(bitmap) != OBJ_BITMAP || !GetObjectW(bitmap, sizeof(info), &info)) return {};
  return {info.bmWidth, info.bmHeight};
}

win::UniqueBitmap CreateDib32(HDC dc, int width, int height, uint32_t** bits) {
  constexpr int64_t kMaxPixels = INT_MAX / sizeof(uint32_t);
  const int64_t pixel_count = width * std::abs(int64_t{height});
  void* pixels = nullptr;
  win::UniqueBitmap bitmap;
  if (pixel_count > 0 && pixel_count <= kMaxPixels) {
    const BITMAPINFO info = Dib32Info(width, height);
    bitmap.Reset(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
  }
  if (bits) *bits = static_cast<uint32_t*>(pixels);
  return bitmap;
}

std::optional<BITMAP> GetDib32(HBITMAP bitmap) {
  DIBSECTION dib;
  if (GetObjectW(bitmap, sizeof(dib), &dib) != sizeof(dib) || dib.dsBm.bmBitsPixel != 32 ||
      !dib.dsBm.bmBits) {
    return std::nullopt;
  }
  return dib.dsBm;
}

bool ReadBitmapPixels(HBITMAP bitmap, SIZE size, uint32_t* pixels) {
  const win::UniqueDc dc(CreateCompatibleDC(nullptr));
  BITMAPINFO info = Dib32Info(size.cx, -size.cy);
  return GetDIBits(dc.Get(), bitmap, 0, size.cy, pixels, &info, DIB_RGB_COLORS) > 0;
}

bool BlendRect(HDC dc, const RECT& target, HDC source_dc, const RECT& source, BYTE alpha) {
  return IsDrawable(target) && IsDrawable(source) &&
         GdiAlphaBlend(dc, target.left, target.top, Width(target), Height(target), source_dc,
                       source.left, source.top, Width(source), Height(source),
                       {AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA});
}

bool BlendGrid(HDC dc, HDC source_dc, std::span<const GridLine> columns,
               std::span<const GridLine> rows, BYTE alpha) {
  bool drawn = false;
  for (size_t row = 1; row < rows.size(); ++row) {
    for (size_t column = 1; column < columns.size(); ++column) {
      const GridLine left = columns[column - 1];
      const GridLine top = rows[row - 1];
      const GridLine right = columns[column];
      const GridLine bottom = rows[row];
      drawn |= BlendRect(dc, {left.target, top.target, right.target, bottom.target}, source_dc,
                         {left.source, top.source, right.source, bottom.source}, alpha);
    }
  }
  return drawn;
}

bool DrawNineSlice(HDC dc, const RECT& target, HDC source_dc, const RECT& source, BYTE alpha,
                   const RECT& margins) {
  if (!IsDrawable(target) || !IsDrawable(source)) return false;
  const auto columns = SliceLines({target.left, source.left}, {target.right, source.right},
                                  margins.left, margins.right);
  const auto rows = SliceLines({target.top, source.top}, {target.bottom, source.bottom},
                               margins.top, margins.bottom);
  return BlendGrid(dc, source_dc, columns, rows, alpha);
}

void DrawStripFrameNineSlice(HDC dc, const RECT& target, HBITMAP strip, const RECT& margins,
                             int frame_index, int frame_count, BYTE alpha) {
  const win::MemoryDc source(dc, strip);
  if (!source) return;
  DrawNineSlice(dc, target, source.Get(),
                StripFrame(GetBitmapSize(strip), frame_index, frame_count), alpha, margins);
}

void AlphaBlendBitmap(HDC dc, HBITMAP bitmap, const RECT& target, const RECT& source) {
  if (!dc) return;
  if (const win::MemoryDc holder(dc, bitmap); holder) BlendRect(dc, target, holder.Get(), source);
}

HBITMAP OverlayBitmap(HBITMAP base, win::UniqueBitmap overlay) {
  if (const win::MemoryDc canvas(nullptr, base); canvas) {
    const RECT whole = GetBitmapRect(overlay.Get());
    AlphaBlendBitmap(canvas.Get(), overlay.Get(), whole, whole);
  }
  return base;
}

win::UniqueBrush CaptureParentBackgroundBrush(HWND child, HWND parent) {
  RECT whole;
  RECT part;
  if (!GetWindowRect(parent, &whole) || !GetWindowRect(child, &part)) return {};
  MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&part), 2);

  const win::ClientDc parent_dc(parent);
  const HDC like = parent_dc.Get();
  const win::UniqueBitmap background(CreateCompatibleBitmap(like, Width(whole), Height(whole)));
  const win::UniqueBitmap pattern(CreateCompatibleBitmap(like, Width(part), Height(part)));
  {
    const win::MemoryDc from(like, background.Get());
    const win::MemoryDc to(like, pattern.Get());
    if (!from || !to) return {};
    const auto canvas = reinterpret_cast<WPARAM>(from.Get());
    SendMessageW(parent, WM_ERASEBKGND, canvas, 0);
    SendMessageW(parent, WM_PRINTCLIENT, canvas, PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
    BitBlt(to.Get(), 0, 0, Width(part), Height(part), from.Get(), part.left, part.top, SRCCOPY);
  }
  return win::UniqueBrush(CreatePatternBrush(pattern.Get()));
}

}  // namespace ostrel::util
