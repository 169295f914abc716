#include <emmintrin.h>

#include <algorithm>
#include <utility>

#include "ui/draw/hsl.h"
#include "ui/draw/pixel.h"
#include "ui/draw/pixel_runs.h"

// Each operation takes the whole blocks of 16 bytes and leaves the rest to its scalar form.

namespace ostrel::ui {
namespace {

using Block = __m128i;
using FloatBlock = float __attribute__((vector_size(sizeof(Block))));

constexpr size_t kBlockPixels = sizeof(Block) / sizeof(uint32_t);
constexpr int kGreenShift = 8;
constexpr int kRedShift = 16;
constexpr int kAlphaShift = 24;

constexpr const PixelOperations& kScalar = kScalarPixelOperations;

Block Load(const uint32_t* pixels) {
  return _mm_loadu_si128(reinterpret_cast<const Block*>(pixels));
}
void Store(uint32_t* pixels, Block block) {
  _mm_storeu_si128(reinterpret_cast<Block*>(pixels), block);
}
Block Repeat(uint32_t value) { return _mm_set1_epi32(static_cast<int>(value)); }

/// One channel of each pixel, as a number.
Block Channel(Block block, int shift) { return _mm_srli_epi32(block, shift) & Repeat(kChannelMax); }

Block WithColors(Block block, Block red, Block green, Block blue) {
  return (block & Repeat(kAlphaMask)) | _mm_slli_epi32(red, kRedShift) |
         _mm_slli_epi32(green, kGreenShift) | blue;
}

/// Gives `visit` the index at which each whole block starts. Returns the first index left over.
size_t ForEachBlock(size_t count, auto visit) {
  const size_t whole = count - count % kBlockPixels;
#pragma GCC unroll 4
  for (size_t i = 0; i < whole; i += kBlockPixels) {
    visit(i);
  }
  return whole;
}

/// Replaces each whole block by what `change` makes of it. Returns the rest of the run.
PixelRun ChangeBlocks(PixelRun run, auto change) {
  return run.subspan(
      ForEachBlock(run.size(), [&](size_t i) { Store(&run[i], change(Load(&run[i]))); }));
}

void Fill(PixelRun run, uint32_t value) {
  kScalar.fill(ChangeBlocks(run, [=](Block) { return Repeat(value); }), value);
}

void Copy(PixelRun target, ConstPixelRun source) {
  const size_t done = ForEachBlock(std::min(target.size(), source.size()),
                                   [=](size_t i) { Store(&target[i], Load(&source[i])); });
  kScalar.copy(target.subspan(done), source.subspan(done));
}

void XorWith(PixelRun run, uint32_t value) {
  kScalar.xor_with(ChangeBlocks(run, [=](Block block) { return block ^ Repeat(value); }), value);
}

void OrWith(PixelRun run, uint32_t value) {
  kScalar.or_with(ChangeBlocks(run, [=](Block block) { return block | Repeat(value); }), value);
}

void AndWith(PixelRun run, uint32_t value) {
  kScalar.and_with(ChangeBlocks(run, [=](Block block) { return block & Repeat(value); }), value);
}

void Grey(PixelRun run) {
  // In 65536ths, rounded up: exact for every sum of three bytes.
  constexpr uint32_t kThird = 21846;
  kScalar.grey(ChangeBlocks(run, [](Block block) {
    const Block sum = _mm_add_epi32(
        _mm_add_epi32(Channel(block, kRedShift), Channel(block, kGreenShift)), Channel(block, 0));
    const Block average = _mm_mulhi_epu16(sum, Repeat(kThird));
    return WithColors(block, average, average, average);
  }));
}

void SwapAlpha(PixelRun run) {
  kScalar.swap_alpha(ChangeBlocks(run, [](Block block) {
    const Block transparent = _mm_cmpeq_epi32(block & Repeat(kAlphaMask), Repeat(0));
    return (block | Repeat(kAlphaMask)) & transparent;
  }));
}

void ColorKey(PixelRun run, uint32_t key) {
  const auto clear_matches = [=](Block block) {
    return block & ~_mm_cmpeq_epi32(block & Repeat(kColorMask), Repeat(key & kColorMask));
  };
  kScalar.color_key(ChangeBlocks(run, clear_matches), key);
}

void Premultiply(PixelRun run) {
  kScalar.premultiply(ChangeBlocks(run, [](Block block) {
    // A true comparison is -1: an opaque pixel gets the factor 256, which changes nothing.
    const Block alpha = Channel(block, kAlphaShift);
    const Block factor = _mm_sub_epi32(alpha, _mm_cmpeq_epi32(alpha, Repeat(kChannelMax)));
    const auto scaled = [=](int shift) {
      return _mm_srli_epi32(_mm_mullo_epi16(Channel(block, shift), factor), 8);
    };
    return WithColors(block, scaled(kRedShift), scaled(kGreenShift), scaled(0));
  }));
}

void AdjustHsl(PixelRun run, const HslAdjustment& adjustment) {
  const auto adjust = [adjuster = HslAdjuster<FloatBlock>(adjustment)](Block block) {
    const auto number = [=](int shift) { return _mm_cvtepi32_ps(Channel(block, shift)); };
    const auto [alpha, red, green, blue] =
        adjuster.Adjust({number(kAlphaShift), number(kRedShift), number(kGreenShift), number(0)});
    return WithColors(block, _mm_cvttps_epi32(red), _mm_cvttps_epi32(green),
                      _mm_cvttps_epi32(blue));
  };
  kScalar.adjust_hsl(ChangeBlocks(run, adjust), adjustment);
}

void Reverse(PixelRun run) {
  const auto reversed = [](Block block) {
    return _mm_shuffle_epi32(block, _MM_SHUFFLE(0, 1, 2, 3));
  };
  const size_t done = ForEachBlock(run.size() / 2, [=](size_t i) {
    uint32_t* mirror = &run[run.size() - kBlockPixels - i];
    const Block front = Load(&run[i]);
    Store(&run[i], reversed(Load(mirror)));
    Store(mirror, reversed(front));
  });
  kScalar.reverse(run.subspan(done, run.size() - 2 * done));
}

void Exchange(PixelRun a, PixelRun b) {
  const size_t done = ForEachBlock(std::min(a.size(), b.size()), [=](size_t i) {
    const Block kept = Load(&a[i]);
    Store(&a[i], Load(&b[i]));
    Store(&b[i], kept);
  });
  kScalar.exchange(a.subspan(done), b.subspan(done));
}

void Stretch(PixelRun target, ConstPixelRun source) {
  if (source.empty()) return;
  const uint64_t step = StretchStep(source.size(), target.size());
  uint64_t position = 0;
  const auto next = [&] {
    return _mm_cvtsi32_si128(
        static_cast<int>(source[std::exchange(position, position + step) >> kFixedPointBits]));
  };
  const size_t done = ForEachBlock(target.size(), [&](size_t i) {
    const Block pixels[] = {next(), next(), next(), next()};
    Store(&target[i], _mm_unpacklo_epi64(_mm_unpacklo_epi32(pixels[0], pixels[1]),
                                         _mm_unpacklo_epi32(pixels[2], pixels[3])));
  });
  StretchFrom(target.subspan(done), source, position, step);
}

}  // namespace

const PixelOperations kSse2PixelOperations = {Fill,    Copy,      XorWith,  OrWith,      AndWith,
                                              Grey,    SwapAlpha, ColorKey, Premultiply, AdjustHsl,
                                              Reverse, Exchange,  Stretch};

}  // namespace ostrel::ui
