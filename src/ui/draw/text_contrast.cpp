#include "ui/draw/text_contrast.h"

#include "ui/draw/pixel.h"

namespace ostrel::ui {
namespace {

constexpr int kKnots = 5;
using Curve = std::array<double, kKnots>;

constexpr Curve kKnotCoverage = {0, 64, 128, 192, 255};

/// The darkest, the middle and the brightest class at each knot.
constexpr TextContrast kSamples[3][kKnots] = {
    {{0, 0}, {59, 11}, {121, 15}, {186, 11}, {255, 0}},
    {{0, 0}, {45, 49}, {95, 67}, {161, 51}, {255, 0}},
    {{0, 0}, {36, 80}, {74, 108}, {140, 83}, {255, 0}},
};

/// A row's values at the knots, on the parabola through the three sampled rows. `slope_share` is
/// 0 for the bases and 1 for base plus slope.
constexpr Curve KnotsOfRow(int row, int slope_share) {
  constexpr double kMiddleRow = (kBrightnessClasses - 1) / 2.0;
  const double t = (row - kMiddleRow) / kMiddleRow;
  const double weights[] = {t * (t - 1) / 2, 1 - t * t, t * (t + 1) / 2};
  Curve curve = {};
  for (int knot = 0; knot < kKnots; ++knot) {
    for (size_t sampled = 0; sampled < std::size(kSamples); ++sampled) {
      const TextContrast sample = kSamples[sampled][knot];
      curve[knot] += weights[sampled] * (sample.base + slope_share * sample.slope);
    }
  }
  return curve;
}

constexpr double Secant(const Curve& curve, int knot) {
  return (curve[knot + 1] - curve[knot]) / (kKnotCoverage[knot + 1] - kKnotCoverage[knot]);
}

/// The harmonic mean of the secants on both sides keeps a cubic through rising knots rising.
constexpr double Tangent(const Curve& curve, int knot) {
  const double before = Secant(curve, std::max(knot - 1, 0));
  const double after = Secant(curve, std::min(knot, kKnots - 2));
  return 2 * before * after / (before + after);
}

constexpr int Interpolate(const Curve& curve, int coverage) {
  int knot = 0;
  while (coverage > kKnotCoverage[knot + 1]) {
    ++knot;
  }
  const double span = kKnotCoverage[knot + 1] - kKnotCoverage[knot];
  const double t = (coverage - kKnotCoverage[knot]) / span;
  const double rise = (curve[knot + 1] - curve[knot]) * t * t * (3 - 2 * t);
  const double bend = t * (1 - t) * ((1 - t) * Tangent(curve, knot) - t * Tangent(curve, knot + 1));
  const double value = curve[knot] + rise + span * bend;
  return static_cast<int>(2 * value + 1) / 2;
}

/// A corrected coverage lies between base and base plus slope. Both of those rise from 0 to 255,
/// so it does too, and cannot wrap.
constexpr TextContrastRow MakeRow(int row) {
  const Curve bases = KnotsOfRow(row, 0);
  const Curve tops = KnotsOfRow(row, 1);
  TextContrastRow entries = {};
  for (int coverage = 0; coverage <= kChannelMax; ++coverage) {
    const int base = Interpolate(bases, coverage);
    entries[coverage] = {ClampToByte(base), ClampToByte(Interpolate(tops, coverage) - base)};
  }
  return entries;
}

// Compilers limit the work for one constant, so each row is its own.
template <int Row>
constexpr TextContrastRow kRow = MakeRow(Row);

constexpr TextContrastTable kTable = {kRow<0>, kRow<1>, kRow<2>, kRow<3>, kRow<4>,
                                      kRow<5>, kRow<6>, kRow<7>, kRow<8>};

}  // namespace

const TextContrastTable& GetTextContrastTable() { return kTable; }

int CorrectCoverage(int coverage, int brightness) {
  const int brightness_class = brightness * kBrightnessClasses / kChannelMax;
  if (brightness_class == 0) return coverage;
  const TextContrast entry = kTable[brightness_class - 1][coverage];
  return entry.base + entry.slope * brightness / (kChannelMax + 1);
}

}  // namespace ostrel::ui
