#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace ostrel::ui {

/// Pixels that lie side by side, each 0xAARRGGBB.
using PixelRun = std::span<uint32_t>;
using ConstPixelRun = std::span<const uint32_t>;

/// Stretching and rotating count in 1024ths of a pixel.
constexpr int kFixedPointBits = 10;

/// How far a nearest-neighbour stretch moves in the source for each pixel of the target.
constexpr uint64_t StretchStep(size_t source, size_t target) {
  return target == 0 ? 0 : (uint64_t{source} << kFixedPointBits) / target;
}

/// All zero changes nothing.
struct HslAdjustment {
  /// Degrees by which the hue turns.
  int hue = 0;
  /// Per cent by which the saturation grows; -100 leaves grey.
  int saturation = 0;
  /// Added to the lightness, which runs from 0 to 255.
  int lightness = 0;
  /// No channel then rises above its pixel's alpha.
  bool premultiplied = false;
};

/// The operations on runs of any length and alignment. Two runs of one call must not overlap;
/// where they should be equally long, the shorter one counts.
struct PixelOperations {
  void (*fill)(PixelRun run, uint32_t value);
  void (*copy)(PixelRun target, ConstPixelRun source);
  void (*xor_with)(PixelRun run, uint32_t value);
  void (*or_with)(PixelRun run, uint32_t value);
  void (*and_with)(PixelRun run, uint32_t value);
  /// The three colour bytes become their average.
  void (*grey)(PixelRun run);
  /// A transparent pixel turns opaque, and any other becomes 0.
  void (*swap_alpha)(PixelRun run);
  /// Pixels of the key's colour become 0. Neither alpha counts.
  void (*color_key)(PixelRun run, uint32_t key);
  /// Colour bytes times alpha / 256, except in opaque pixels.
  void (*premultiply)(PixelRun run);
  void (*adjust_hsl)(PixelRun run, const HslAdjustment& adjustment);
  void (*reverse)(PixelRun run);
  void (*exchange)(PixelRun a, PixelRun b);
  /// Fills the target from the nearest pixels of the source, in steps of `StretchStep`.
  void (*stretch)(PixelRun target, ConstPixelRun source);
};

/// Both forms give the same pixels.
extern const PixelOperations kScalarPixelOperations;
extern const PixelOperations kSse2PixelOperations;

/// The form that suits this processor.
const PixelOperations& Pixels();

/// The scalar stretch from a given fixed-point position on, for what whole blocks leave over.
void StretchFrom(PixelRun target, ConstPixelRun source, uint64_t position, uint64_t step);

}  // namespace ostrel::ui
