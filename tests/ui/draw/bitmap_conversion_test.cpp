/*
 * Converts small bitmaps and icons and compares the pixels of the result with sketches or exact
 * values. The cases cover scaling, copying between formats, giving icons an alpha channel and
 * finding marker pixels. Two tests also count GDI objects before and after, so temporary bitmaps
 * have to be gone by the final count.
 */
#include <gtest/gtest.h>

#include "rig/leaks.h"
#include "rig/pixels.h"
#include "ui/draw/bitmap_conversion.h"
#include "ui/draw/memory_bitmap.h"
#include "ui/draw/skin_provider.h"
#include "ui/draw/smooth_drawing.h"

namespace ostrel::ui {
namespace {

using namespace rig;

/// An icon of one row, whose mask hides the pixels of the set bits, from the highest down.
UniqueIcon MakeIcon(const std::vector<uint32_t>& row, BYTE hidden) {
  const int width = static_cast<int>(row.size());
  // CreateBitmap expects rows padded to 16 bits, so one byte of mask needs a second one behind it.
  const BYTE mask_row[2] = {hidden};
  const win::UniqueBitmap mask(CreateBitmap(width, 1, 1, 1, mask_row));
  const win::UniqueBitmap color = MakeBitmap({width, 1, row});
  ICONINFO info = {TRUE, 0, 0, mask.Get(), color.Get()};
  // CreateIconIndirect copies both bitmaps, so they may be freed on return.
  return UniqueIcon(CreateIconIndirect(&info));
}

TEST(BitmapConversion, ScalesByTruncationAndKeepsAlpha) {
  const win::UniqueBitmap source = MakeBitmap(SolidPicture(15, 15, 0x80400000));
  // 15 * 1.25 = 18.75, which truncates to 18.
  EXPECT_EQ(ReadPicture(ScaleBitmap(source.Get(), 1.25F).Get()), SolidPicture(18, 18, 0x80400000));
  for (const float factor : {0.0F, -1.0F, 1e20F}) {
    EXPECT_FALSE(ScaleBitmap(source.Get(), factor)) << factor;
  }
}

TEST(BitmapConversion, CopiesInEitherFormatEvenWhileTheSourceIsHeld) {
  const win::UniqueBitmap source = MakeBitmap(SketchedPicture("R. GB"));
  const MemoryBitmap holder(source.Get());
  const int objects = CountGdiObjects();
  // A zero in one extent discards the other as well: {0, 9} gives the source's 2 x 2.
  EXPECT_EQ(ReadPicture(CopyBitmap(source.Get(), {0, 9}, true).Get()).Sketch(), "R. GB");
  EXPECT_EQ(ReadPicture(CopyBitmap(source.Get(), {4, 2}, true).Get()).Sketch(), "RR.. GGBB");
  {
    const win::UniqueBitmap narrow = CopyBitmap(source.Get(), {}, false);
    BITMAP info = {};
    GetObjectW(narrow.Get(), sizeof(info), &info);
    EXPECT_EQ(info.bmBitsPixel, 16);
    EXPECT_EQ(ReadPicture(narrow.Get()).At(0, 1), 0x00FF00u);
    EXPECT_FALSE(DibToGdiplusBitmap(narrow.Get()));
  }
  EXPECT_FALSE(CopyBitmap(nullptr, {2, 2}, true));
  EXPECT_EQ(CountGdiObjects(), objects);
}

TEST(BitmapConversion, GivesIconsAnAlphaChannel) {
  // The mask bit hides the second pixel. The third is magenta without alpha and turns transparent
  // too, whereas the icon below has alpha and keeps its magenta.
  const UniqueIcon masked = MakeIcon({0xFF0000, 0x000000, 0xFF00FF, 0x000000}, 0b0100'0000);
  const UniqueIcon translucent = MakeIcon({kMagenta, 0x80FF0000, kClear}, 0);
  const int objects = CountGdiObjects();
  EXPECT_EQ(ReadPicture(IconToArgbBitmap(masked.Get(), 0, 0).Get()).Sketch(), "R..K");
  EXPECT_EQ(ReadPicture(IconToArgbBitmap(masked.Get(), 0, 2).Get()).Sketch(), "R..K R..K");
  // The colour comes out premultiplied: 0xFF at alpha 0x80 becomes 0x80.
  EXPECT_EQ(ReadPicture(IconToArgbBitmap(translucent.Get(), 3, 1).Get()).pixels,
            (std::vector<uint32_t>{kMagenta, 0x80800000, kClear}));
  EXPECT_FALSE(LoadIconBitmap(4711, 16, 16));
  EXPECT_EQ(CountGdiObjects(), objects);
}

TEST(BitmapConversion, FindsMarkersInTheTopRowAndLeftColumn) {
  const win::UniqueBitmap bitmap = MakeBitmap(SketchedPicture(".R.RR G.... R.... R...."));
  // The first two red pixels count on each axis: x = 1 and 3 in the top row, where 4 is ignored,
  // and y = 2 and 3 in the left column. Green has none in the top row, so nothing is found.
  EXPECT_EQ(ToText(FindMarkerPixels(bitmap.Get(), RGB(255, 0, 0)).value_or(RECT{})), "1 2 3 3");
  EXPECT_FALSE(FindMarkerPixels(bitmap.Get(), RGB(0, 255, 0)));
}

}  // namespace
}  // namespace ostrel::ui
