/*
 * Checks the pixel surface and the two scopes that work on a device context, the clip and the
 * paint buffer. Surfaces are created, refused, backed up, recreated, moved and detached, with GDI
 * object counts to show that each replaced bitmap is freed. The scopes act through their lifetime,
 * so the tests nest blocks and look at the result after a destructor has run.
 */
#include <gtest/gtest.h>

#include "rig/leaks.h"
#include "ui/draw/clip_scope.h"
#include "ui/draw/dib_surface.h"
#include "ui/draw/paint_buffer.h"
#include "ui/draw/painted.h"

namespace ostrel::ui {
namespace {

using namespace rig;

TEST(DibSurface, CountsRowsFromTheTopHoweverTheyAreStored) {
  for (const int height : {2, -2}) {
    const DibSurface surface(nullptr, 3, height);
    surface.GetRow(0)[2] = kRed;
    EXPECT_EQ(ReadPicture(surface.GetDC()).Sketch(), "..R ...");
    // Row 0, column 2 is pixel 2 when stored top-down; with a positive height the rows are stored
    // bottom-up and it is pixel (2 - 1) * 3 + 2 = 5.
    EXPECT_EQ(surface.GetPixels()[height > 0 ? 5 : 2], kRed);
    EXPECT_EQ(surface.GetBufferSize(), 24u);
    EXPECT_TRUE(surface.GetRow(2).empty());
  }
}

TEST(DibSurface, RefusesImpossibleSizesAndASecondCreation) {
  const int objects = CountGdiObjects();
  DibSurface surface;
  // 65536 squared at 4 bytes is 2^34, more than 32 bits hold, and INT_MIN has no positive
  // counterpart.
  for (const SIZE size : {SIZE{0, 4}, {4, 0}, {-4, -4}, {65536, 65536}, {1, INT_MIN}}) {
    EXPECT_FALSE(surface.Create(nullptr, size.cx, size.cy)) << ToText(size);
  }
  EXPECT_EQ(CountGdiObjects(), objects);
  ASSERT_TRUE(surface.Create(nullptr, 2, 2));
  EXPECT_FALSE(surface.Create(nullptr, 3, 3));
  // A failed Recreate has to leave the existing surface as it was.
  EXPECT_FALSE(surface.Recreate(0, 3));
  EXPECT_EQ(ToText(surface.GetSize()), "2 x 2");
}

TEST(DibSurface, BacksUpRecreatesMovesAndDetachesWithoutALeak) {
  const int objects = CountGdiObjects();
  {
    DibSurface surface(nullptr, 2, 1);
    EXPECT_FALSE(surface.RestoreBackup());
    surface.Fill(kRed);
    ASSERT_TRUE(surface.SaveBackup());
    surface.Fill(kBlue);
    ASSERT_TRUE(surface.RestoreBackup());

    win::UniqueBitmap previous;
    // The old bitmap goes to the caller, and its red proves that the backup was restored. The next
    // call asks for nothing back, so the surface has to free the old bitmap itself.
    ASSERT_TRUE(surface.Recreate(1, 2, &previous));
    EXPECT_FALSE(surface.HasBackup());
    EXPECT_EQ(ReadPicture(previous.Get()).Sketch(), "RR");
    ASSERT_TRUE(surface.Recreate(3, 1));
    surface.Fill(kGreen);

    DibSurface other(nullptr, 5, 5);
    other = std::move(surface);
    const win::UniqueBitmap detached = other.Detach();
    EXPECT_FALSE(other.IsValid());
    // GDI lets a bitmap be selected into one device context at a time, so this works only if
    // Detach has released it.
    const win::MemoryDc holder(nullptr, detached.Get());
    EXPECT_EQ(ReadPicture(holder.Get()).Sketch(), "GGG");
  }
  EXPECT_EQ(CountGdiObjects(), objects);
}

TEST(ClipRectScope, NestsInLogicalCoordinatesAndGivesTheClipBack) {
  Painted(10, 10, [](HDC dc) {
    const auto visible = [dc] { return ToText(VisiblePart(dc, {0, 0, 999, 999})); };
    // Logical (100, 200) is now device (0, 0). Clip regions are kept in device units, so a scope
    // that forgot to convert would clip everything away.
    SetViewportOrgEx(dc, -100, -200, nullptr);
    {
      const ClipRectScope outer(dc, {102, 202, 108, 208});
      {
        const ClipRectScope inner(dc, {0, 0, 105, 205});
        const ClipRectScope not_applied(dc, {}, false);
        EXPECT_EQ(visible(), "102 202 105 205");
        // An inverted rectangle clips everything; it is not turned round.
        const ClipRectScope inverted(dc, {105, 205, 102, 202});
        EXPECT_EQ(visible(), "0 0 0 0");
      }
      EXPECT_EQ(visible(), "102 202 108 208");
    }
    EXPECT_EQ(visible(), "100 200 110 210");
  });
}

TEST(PaintBuffer, GoesBackOntoItsRectangleOnlyWhenAskedTo) {
  const auto result = [](bool flush, BYTE alpha, bool per_pixel) {
    const auto paint = [&](HDC dc) {
      // The dot is placed in the target's coordinates, not relative to the buffer. The flush
      // happens when the buffer goes out of scope, before Painted reads the surface.
      const PaintBuffer buffer(dc, {1, 0, 3, 1}, 0, flush, alpha, per_pixel);
      const win::UniqueBitmap dot = MakeBitmap(SketchedPicture("R"));
      util::AlphaBlendBitmap(buffer.GetDC(), dot.Get(), {2, 0, 3, 1}, {0, 0, 1, 1});
    };
    return Painted(4, 1, paint, kBlue);
  };
  EXPECT_EQ(result(false, 255, false).Sketch(), "BBBB");
  // The untouched pixel 1 overwrites the blue, unless blending goes by the alpha of each pixel.
  EXPECT_EQ(result(true, 255, false).Sketch(), "B.RB");
  EXPECT_EQ(result(true, 255, true).Sketch(), "BBRB");
  EXPECT_EQ(result(true, 51, false).At(2, 0), 0xFF3300CC);
  EXPECT_FALSE(PaintBuffer(nullptr, {1, 1, 1, 5}).IsValid());
}

}  // namespace
}  // namespace ostrel::ui
