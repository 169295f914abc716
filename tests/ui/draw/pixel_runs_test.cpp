/*
 * Runs each pixel operation in a scalar and an SSE2 form. One table feeds two tests: the first
 * compares a fixed run with expected values, the second lets both forms work on the same random
 * memory and requires identical results. A third test checks properties of the HSL adjustment that
 * hold without a table. A new operation needs one entry in the table to be covered by the first
 * two.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "ui/draw/pixel_runs.h"

namespace ostrel::ui {
namespace {

using Values = std::vector<uint32_t>;
using Ops = const PixelOperations&;

// An empty `expected` keeps a case out of the value test, and it is then checked only for
// agreement between the forms.
struct Case {
  const char* name;
  std::function<void(Ops, PixelRun run, PixelRun other)> apply;
  Values expected;
};

// One whole block and a tail.
const Values kRun = {0xFFFF0000, 0x80204060, 0x00FF0000, 0xFEFFFFFF, 0x01030201};
// Shorter than kRun, so copy and exchange have to leave the last two pixels alone, and stretch has
// to spread three pixels over five.
const Values kOther = {1, 2, 3};

// Some rules the values pin down: grey is the mean of the channels, (0x20 + 0x40 + 0x60) / 3 =
// 0x40. Swapping alpha makes pixels of alpha 0 opaque and clears the others. The colour key
// ignores the top byte, so 0x11FF0000 removes red at alpha 0xFF and at 0. Premultiplying gives
// 0xFF * 0xFE / 256 = 0xFD but leaves opaque pixels unchanged.
const Case kCases[] = {
    {"fill", [](Ops ops, auto run, auto) { ops.fill(run, 7); }, {7, 7, 7, 7, 7}},
    {"copy",
     [](Ops ops, auto run, auto other) { ops.copy(run, other); },
     {1, 2, 3, 0xFEFFFFFF, 0x01030201}},
    {"xor",
     [](Ops ops, auto run, auto) { ops.xor_with(run, 0x0F0000FF); },
     {0xF0FF00FF, 0x8F20409F, 0x0FFF00FF, 0xF1FFFF00, 0x0E0302FE}},
    {"or",
     [](Ops ops, auto run, auto) { ops.or_with(run, 0x80000001); },
     {0xFFFF0001, 0x80204061, 0x80FF0001, 0xFEFFFFFF, 0x81030201}},
    {"and",
     [](Ops ops, auto run, auto) { ops.and_with(run, 0x00FFFF0F); },
     {0xFF0000, 0x204000, 0xFF0000, 0xFFFF0F, 0x030201}},
    {"grey",
     [](Ops ops, auto run, auto) { ops.grey(run); },
     {0xFF555555, 0x80404040, 0x00555555, 0xFEFFFFFF, 0x01020202}},
    {"swap alpha", [](Ops ops, auto run, auto) { ops.swap_alpha(run); }, {0, 0, 0xFFFF0000, 0, 0}},
    {"colour key",
     [](Ops ops, auto run, auto) { ops.color_key(run, 0x11FF0000); },
     {0, 0x80204060, 0, 0xFEFFFFFF, 0x01030201}},
    {"premultiply",
     [](Ops ops, auto run, auto) { ops.premultiply(run); },
     {0xFFFF0000, 0x80102030, 0, 0xFEFDFDFD, 0x01000000}},
    {"hue",
     [](Ops ops, auto run, auto) { ops.adjust_hsl(run, {.hue = -240}); },
     {0xFF00FF00, 0x80602040, 0x0000FF00, 0xFEFFFFFF, 0x01010302}},
    {"saturation",
     [](Ops ops, auto run, auto) { ops.adjust_hsl(run, {.saturation = -100}); },
     {0xFF808080, 0x80404040, 0x00808080, 0xFEFFFFFF, 0x01020202}},
    {"lightness",
     [](Ops ops, auto run, auto) { ops.adjust_hsl(run, {.lightness = -64}); },
     {0xFF7F0000, 0x80000000, 0x007F0000, 0xFEBFBFBF, 0x01000000}},
    {"all of HSL",
     [](Ops ops, auto run, auto) {
       ops.adjust_hsl(run, {77, 35, 20, true});
     },
     {}},
    {"reverse", [](Ops ops, auto run, auto) { ops.reverse(run); }, {kRun.rbegin(), kRun.rend()}},
    {"exchange",
     [](Ops ops, auto run, auto other) { ops.exchange(other, run); },
     {1, 2, 3, 0xFEFFFFFF, 0x01030201}},
    {"stretch", [](Ops ops, auto run, auto other) { ops.stretch(run, other); }, {1, 1, 2, 2, 3}},
};

/// Every fourth pixel or so is one that an operation treats specially.
Values RandomPixels(size_t count, std::mt19937& random) {
  Values pixels(count);
  for (uint32_t& pixel : pixels) {
    pixel = random() % 4 ? random() : kRun[random() % kRun.size()];
  }
  return pixels;
}

TEST(PixelRuns, EachOperationGivesItsPixelsInBothForms) {
  for (const Case& test : kCases) {
    if (test.expected.empty()) continue;
    for (const PixelOperations* ops : {&kScalarPixelOperations, &kSse2PixelOperations}) {
      // Fresh copies for each form, because the operations write in place and exchange changes
      // both runs.
      Values run = kRun, other = kOther;
      test.apply(*ops, run, other);
      EXPECT_EQ(run, test.expected) << test.name;
    }
  }
}

TEST(PixelRuns, TheFormsAgreeAtEveryLengthAndAlignmentAndStayInsideTheRun) {
  // Default-seeded, so each run of the test sees the same pixels and a failure can be repeated.
  std::mt19937 random;
  for (const Case& test : kCases) {
    for (const size_t length : {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 18, 35, 5003}) {
      // Four offsets of one pixel each cover the positions a 4-byte pixel can have within a
      // 16-byte block.
      for (size_t offset = 0; offset < 4; ++offset) {
        // The first run ends at length + 4 at most, before the second starts at length + 9. That
        // one ends at 2 * length + 18 at most, so both stay inside and never overlap.
        const Values start = RandomPixels(2 * length + 24, random);
        const auto after = [&](Ops ops) {
          Values memory = start;
          test.apply(ops, PixelRun(memory).subspan(offset + 1, length),
                     PixelRun(memory).subspan(length + 9, length + offset * 3));
          return memory;
        };
        const Values vectored = after(kSse2PixelOperations);
        ASSERT_EQ(vectored, after(kScalarPixelOperations)) << test.name << ' ' << length;
        // Both forms could overrun in the same way and still agree, so the pixels just before and
        // after the run are compared with the start.
        ASSERT_EQ(vectored[offset], start[offset]);
        ASSERT_EQ(vectored[offset + 1 + length], start[offset + 1 + length]);
      }
    }
  }
}

TEST(PixelRuns, HslLosesNothingAndKeepsPremultipliedPixelsValid) {
  std::mt19937 random;
  const Values original = RandomPixels(50'000, random);
  Values run = original;
  // Two full turns of the hue have to give back each pixel exactly, including those with alpha 0.
  Pixels().adjust_hsl(run, {.hue = 720});
  EXPECT_EQ(run, original);

  run = {0x80402010, 0, 0xFF102030, 0x01000000};
  // In a premultiplied pixel no channel may exceed alpha, so full lightness stops there:
  // 0x80402010 becomes 0x80808080, not 0x80FFFFFF.
  Pixels().adjust_hsl(run, {.lightness = 255, .premultiplied = true});
  EXPECT_EQ(run, (Values{0x80808080, 0, 0xFFFFFFFF, 0x01010101}));
}

}  // namespace
}  // namespace ostrel::ui
