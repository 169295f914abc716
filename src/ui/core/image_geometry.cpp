/*
 * Moves pixels to new places, and turns their colours into window regions. The flips work in
 * place, while `Resize` and `Rotate` fill a new surface from the old one and hand it to
 * `ReplacePixels` at the end. Rotation runs backwards, from each target pixel to the source pixel
 * that it shows, in fixed point with a sine table built by the compiler. `CreateRegion` only
 * reads, and collects runs of matching pixels row by row.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "ui/core/image.h"
#include "ui/draw/geometry.h"
#include "ui/draw/pixel.h"
#include "ui/draw/pixel_runs.h"

namespace ostrel::ui {
namespace {

constexpr int kFullTurn = 360;
constexpr int kQuarterTurn = 90;
constexpr int kFixedOne = 1 << kFixedPointBits;

/// Rounded half away from zero. A power series, because std::sin cannot run in the compiler.
constexpr int FixedSine(int degrees) {
  // The largest angle asked for is 450 degrees, about 7.85 radians, where the first term left out
  // is far too small to affect the rounding.
  constexpr int kLastPower = 51;
  const double angle = 2 * std::numbers::pi * degrees / kFullTurn;
  double sum = 0;
  double term = angle;
  for (int power = 1; power <= kLastPower; power += 2) {
    sum += term;
    // Turns the term for one odd power into the next: two more factors of the angle, two more of
    // the factorial, and the opposite sign.
    term *= -angle * angle / ((power + 1) * (power + 2));
  }
  // The cast cuts towards zero, so the half has to carry the sign of the sum.
  return static_cast<int>(sum * kFixedOne + (sum < 0 ? -0.5 : 0.5));
}

struct Turn {
  int sine;
  int cosine;
};

constexpr auto kTurns = [] {
  std::array<Turn, kFullTurn + 1> turns{};
  for (int degrees = 0; degrees <= kFullTurn; ++degrees) {
    // A cosine is the sine a quarter turn further on, which is why angles run past 360.
    turns[degrees] = {FixedSine(degrees), FixedSine(degrees + kQuarterTurn)};
  }
  return turns;
}();
static_assert(kTurns[210].sine == -512 && kTurns[315].cosine == 724 && kTurns[360].cosine == 1024);

/// One side of the rotated picture's bounding box, from the sides that contribute to it.
int RotatedExtent(int along, int across, const Turn& turn) {
  // The factor 1.0 makes the products doubles, which keeps large sides from overflowing an int. At
  // 90 degrees a 100 by 50 picture gets the width 50: 100 * 0 + 50 * 1024, divided by 1024.
  const double fixed = std::abs(1.0 * along * turn.cosine) + std::abs(1.0 * across * turn.sine);
  return static_cast<int>(std::ceil(fixed / kFixedOne));
}

}  // namespace

void DSImage::FlipHorizontal() {
  for (int y = 0; y < GetHeight(); ++y) {
    Pixels().reverse(surface_.GetRow(y));
  }
}

void DSImage::FlipVertical() {
  // Stops at half the height, or the rows would be swapped back. Of five rows the middle one
  // stays.
  for (int y = 0; y < GetHeight() / 2; ++y) {
    Pixels().exchange(surface_.GetRow(y), surface_.GetRow(GetHeight() - 1 - y));
  }
}

bool DSImage::Resize(int cx, int cy) {
  if (!IsValid()) return false;
  if (cx == GetWidth() && cy == GetHeight()) return true;
  const DibSurface resized = NewSurface({cx, cy});
  const uint64_t step = StretchStep(GetHeight(), resized.GetHeight());
  for (int y = 0; y < resized.GetHeight(); ++y) {
    // The product is a source row in fixed point, and the shift drops its fraction: a step of 2048
    // takes row 3 from row 6.
    const int source_y = static_cast<int>(y * step >> kFixedPointBits);
    Pixels().stretch(resized.GetRow(y), surface_.GetRow(source_y));
  }
  return ReplacePixels(resized);
}

bool DSImage::Scale(int cx, int cy) { return Resize(cx ? cx : GetWidth(), cy ? cy : GetHeight()); }

bool DSImage::Rotate(int degrees, SIZE* size) {
  // The remainder keeps the sign of `degrees`, so a turn is added and reduced again: -90 becomes
  // 270.
  const Turn& turn = kTurns[(degrees % kFullTurn + kFullTurn) % kFullTurn];
  const int64_t width = GetWidth();
  const int64_t height = GetHeight();
  const ConstPixelRun source = surface_.GetPixels();
  const DibSurface rotated = NewSurface(
      {RotatedExtent(GetWidth(), GetHeight(), turn), RotatedExtent(GetHeight(), GetWidth(), turn)});
  // Distances from the middle count in half pixels, so that a pixel's centre is a whole number.
  for (int y = 0; y < rotated.GetHeight(); ++y) {
    // For a height of 4 the rows lie at -3, -1, 1 and 3 from the middle.
    const int64_t down = 2 * y + 1 - rotated.GetHeight();
    int64_t right = 1 - rotated.GetWidth();
    for (uint32_t& pixel : rotated.GetRow(y)) {
      // Adding the width moves the origin from the middle to the left edge, and the extra bit of
      // the shift turns half pixels into whole ones. Unrotated and 4 wide, the first pixel gives
      // (-3 + 4) * 1024 >> 11, which is 0. The shift rounds down, so a point just left of the
      // image becomes -1 and not 0.
      const int64_t from_x =
          (right * turn.cosine + down * turn.sine + width * kFixedOne) >> (kFixedPointBits + 1);
      const int64_t from_y =
          (down * turn.cosine - right * turn.sine + height * kFixedOne) >> (kFixedPointBits + 1);
      if (from_x >= 0 && from_x < width && from_y >= 0 && from_y < height) {
        // `from_y` counts from the top, but the pixel run begins with the bottom row.
        pixel = source[(height - 1 - from_y) * width + from_x];
      }
      right += 2;
    }
  }
  const bool replaced = ReplacePixels(rotated);
  // Read after the replacement, so it is the new size, or the old one if that failed.
  if (size) *size = GetSize();
  return replaced;
}

win::UniqueRegion DSImage::CreateRegion(uint32_t color, int x, int y, const RECT* part,
                                        bool invert) const {
  if (!IsValid()) return {};
  const RECT asked = part ? *part : RectOfSize(GetSize());
  const RECT area = Intersection(asked, RectOfSize(GetSize()));
  const auto is_kept = [&](uint32_t pixel) {
    // The mask removes alpha from the comparison. Comparing the match with `invert` keeps equal
    // pixels when it is true and different ones when it is false.
    return (((pixel ^ color) & kColorMask) == 0) == invert;
  };
  win::UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
  for (int top = area.top; top < area.bottom; ++top) {
    const ConstPixelRun row = surface_.GetRow(top).first(area.right);
    // Each pass finds one run of kept pixels and adds it as a rectangle one row high: kept columns
    // 2, 3 and 6 give 2 to 4 and 6 to 7. A search that finds nothing ends the row.
    for (auto end = row.begin() + area.left; end != row.end();) {
      const auto start = std::find_if(end, row.end(), is_kept);
      end = std::find_if_not(start, row.end(), is_kept);
      win::AddRectToRegion(region.Get(), {static_cast<int>(start - row.begin()), top,
                                          static_cast<int>(end - row.begin()), top + 1});
    }
  }
  // Uses the corner as asked for, not the clipped one: with a left of -5 and an x of 10, column 0
  // lands at 15.
  OffsetRgn(region.Get(), AddClamped(x, -int64_t{asked.left}), AddClamped(y, -int64_t{asked.top}));
  return region;
}

}  // namespace ostrel::ui
