#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench.h"
#include "ui/draw/pixel_runs.h"

namespace ostrel::bench {
namespace {

using ui::PixelRun;
using Ops = const ui::PixelOperations&;

constexpr size_t kSide = 1024;
constexpr int kRounds = 41;
constexpr uint32_t kValue = 0x80C04020;
constexpr double kMemcpyAllowance = 1.5;

struct Operation {
  const char* name;
  /// Whether it has so little to compute that it should keep up with memcpy.
  bool memory_bound;
  void (*apply)(Ops ops, PixelRun image, PixelRun other);
};

PixelRun Row(PixelRun image, size_t y) { return image.subspan(y * kSide, kSide); }

void FlipHorizontally(Ops ops, PixelRun image, PixelRun) {
  for (size_t y = 0; y < kSide; ++y) {
    ops.reverse(Row(image, y));
  }
}

void FlipVertically(Ops ops, PixelRun image, PixelRun) {
  for (size_t y = 0; y < kSide / 2; ++y) {
    ops.exchange(Row(image, y), Row(image, kSide - 1 - y));
  }
}

void Stretch(Ops ops, PixelRun image, PixelRun other) {
  for (size_t y = 0; y < kSide; ++y) {
    ops.stretch(Row(image, y), Row(other, y).first(kSide * 2 / 3));
  }
}

constexpr Operation kOperations[] = {
    {"fill", true, [](Ops ops, PixelRun image, PixelRun) { ops.fill(image, kValue); }},
    {"copy", true, [](Ops ops, PixelRun image, PixelRun other) { ops.copy(image, other); }},
    {"OR", true, [](Ops ops, PixelRun image, PixelRun) { ops.or_with(image, kValue); }},
    {"AND", true, [](Ops ops, PixelRun image, PixelRun) { ops.and_with(image, kValue); }},
    {"XOR", true, [](Ops ops, PixelRun image, PixelRun) { ops.xor_with(image, kValue); }},
    {"grey", false, [](Ops ops, PixelRun image, PixelRun) { ops.grey(image); }},
    {"alpha swap", false, [](Ops ops, PixelRun image, PixelRun) { ops.swap_alpha(image); }},
    {"colour key", false, [](Ops ops, PixelRun image, PixelRun) { ops.color_key(image, kValue); }},
    {"premultiply", false, [](Ops ops, PixelRun image, PixelRun) { ops.premultiply(image); }},
    {"HSL", false,
     [](Ops ops, PixelRun image, PixelRun) {
       ops.adjust_hsl(image, {40, 20, 10});
     }},
    {"horizontal flip", false, FlipHorizontally},
    {"vertical flip", false, FlipVertically},
    {"stretch", false, Stretch},
};

void Measure() {
  std::vector<uint32_t> original(kSide * kSide);
  std::ranges::generate(original, std::mt19937());
  std::vector<uint32_t> image(original.size());
  const auto restore = [&] {
    std::memcpy(image.data(), original.data(), std::span(original).size_bytes());
  };

  for (const Operation& operation : kOperations) {
    // Every run starts from the same pixels: most operations leave little to do for a second.
    const auto time = [&](Ops ops) {
      restore();
      return Time([&] { operation.apply(ops, image, original); });
    };
    std::vector<double> sse2, scalar, copy;
    for (int round = 0; round < kRounds; ++round) {
      sse2.push_back(time(ui::kSse2PixelOperations));
      scalar.push_back(time(ui::kScalarPixelOperations));
      restore();
      copy.push_back(Time(restore));
    }
    const std::string what = std::string(operation.name) + ", SSE2, 1024 x 1024";
    Report({what, Median(sse2), "scalar", Median(scalar), AtMost(1)});
    Report({what, Median(sse2), "memcpy", Median(copy),
            operation.memory_bound ? AtMost(kMemcpyAllowance) : kNoTarget});
  }
}

const Group group("pixels", Measure);

}  // namespace
}  // namespace ostrel::bench
