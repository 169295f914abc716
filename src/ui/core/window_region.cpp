#include "ui/core/window_region.h"

#include <functional>

#include "win/rect.h"

namespace ostrel::ui {
namespace {

constexpr int kNoCut = -1;

/// The union of the opaque runs of each row, each where `place` moves it. A run that begins at or
/// before `cut_column` ends there.
win::UniqueRegion UniteRuns(HBITMAP mask, int cut_column, const std::function<void(RECT&)>& place) {
  BITMAP bitmap{};
  const win::MemoryDc dc(nullptr, mask);
  win::UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
  if (!dc || !region || !GetObjectW(mask, sizeof(bitmap), &bitmap)) return {};

  const COLORREF transparent = GetPixel(dc.Get(), 0, 0);
  for (int y = 0; y < bitmap.bmHeight; ++y) {
    for (int x = 0; x < bitmap.bmWidth;) {
      const int start = x;
      const int limit = start <= cut_column ? std::min<int>(cut_column, bitmap.bmWidth)
                                            : static_cast<int>(bitmap.bmWidth);
      while (x < limit && GetPixel(dc.Get(), x, y) != transparent) {
        ++x;
      }
      if (x == start) {
        ++x;
        continue;
      }
      RECT run{start, y, x, y + 1};
      place(run);
      win::AddRectToRegion(region.Get(), run);
    }
  }
  return region;
}

}  // namespace

win::UniqueRegion CreateSkinWindowRegion(HBITMAP mask, const RECT& margins, const RECT& target) {
  const int width = win::Width(target);
  const int height = win::Height(target);
  const int extra_width = width - margins.left - margins.right;
  const int extra_height = height - margins.top - margins.bottom;
  if (width == 0 || height == 0 || extra_width < 0 || extra_height < 0) return {};

  win::UniqueRegion region = UniteRuns(mask, margins.left, [&](RECT& run) {
    OffsetRect(&run, run.right > margins.left ? extra_width : 0,
               run.top > margins.top ? extra_height : 0);
  });
  if (!region) return {};
  // Each band overlaps its neighbours by a pixel, in place of the mask's cut row and column.
  const int band_bottom = height - margins.bottom + 1;
  win::AddRectToRegion(region.Get(), {0, margins.top, margins.left, band_bottom});
  win::AddRectToRegion(region.Get(), {margins.left, 0, width - margins.right + 1, height});
  win::AddRectToRegion(region.Get(), {width - margins.right, margins.top, width, band_bottom});
  return region;
}

win::UniqueRegion CreateBitmapRegion(HBITMAP mask, int x, int y) {
  return UniteRuns(mask, kNoCut, [&](RECT& run) { OffsetRect(&run, x, y); });
}

}  // namespace ostrel::ui
