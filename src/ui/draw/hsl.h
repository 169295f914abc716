#pragma once

#include <algorithm>

#include "ui/draw/pixel.h"
#include "ui/draw/pixel_runs.h"

namespace ostrel::ui {

/// Takes colours to hue, saturation and lightness, adjusts those, and comes back. `Value` is a
/// float or a vector of floats: one text for both keeps their results equal to the last bit.
template <typename Value>
class HslAdjuster {
 public:
  /// From 0 to 255.
  struct Channels {
    Value alpha, red, green, blue;
  };

  explicit HslAdjuster(const HslAdjustment& adjustment)
      : turn_((adjustment.hue % kFullTurn + kFullTurn) % kFullTurn),
        saturation_factor_(std::max(1 + adjustment.saturation / 100.0F, 0.0F)),
        lightness_share_(adjustment.lightness / float{kChannelMax}),
        premultiplied_(adjustment.premultiplied) {}

  /// The colours come back with a half added, so that truncating rounds them.
  Channels Adjust(const Channels& pixel) const {
    const auto& [alpha, red, green, blue] = pixel;
    const Value high = Max(Max(red, green), blue);
    const Value low = Min(Min(red, green), blue);
    const Value white = premultiplied_ ? Max(alpha, high) : All(kChannelMax);
    const Value chroma = high - low;

    // A grey has no chroma, and so neither hue nor saturation: any divisor will do for it.
    const Value lean = high == red ? green - blue : (high == green ? blue - red : red - green);
    const Value primary = high == red ? All(0) : (high == green ? All(kGreen) : All(kBlue));
    Value hue = primary + lean * kSector / Max(chroma, All(1)) + turn_;
    hue = hue >= All(kFullTurn) ? hue - All(kFullTurn) : hue;
    Value lightness = (high + low) * 0.5F;
    Value saturation = chroma / Max(ChromaRoom(lightness, white), All(1));

    saturation = Min(saturation * saturation_factor_, All(1));
    lightness = Clamp(lightness + white * lightness_share_, white);

    const Value new_chroma = saturation * ChromaRoom(lightness, white);
    const Value base = lightness - new_chroma * 0.5F + 0.5F;
    return {alpha, base + new_chroma * Share(hue), base + new_chroma * Share(hue - kGreen),
            base + new_chroma * Share(hue - kBlue)};
  }

 private:
  static constexpr int kFullTurn = 360;
  static constexpr float kSector = 60;
  static constexpr float kGreen = 120;
  static constexpr float kBlue = 240;

  static Value All(float number) { return number - Value{}; }
  static Value Min(Value a, Value b) { return a < b ? a : b; }
  static Value Max(Value a, Value b) { return a > b ? a : b; }
  static Value Abs(Value value) { return Max(value, -value); }
  static Value Clamp(Value value, Value limit) { return Min(Max(value, All(0)), limit); }

  /// The chroma of a fully saturated colour of that lightness.
  static Value ChromaRoom(Value lightness, Value white) {
    return white - Abs(lightness + lightness - white);
  }

  /// How much of a primary there is in a hue that lies `offset` degrees from it: all of it
  /// within one sector, none beyond two.
  static Value Share(Value offset) {
    const Value distance = Min(Abs(offset), Abs(All(kFullTurn) - Abs(offset)));
    return Clamp(2.0F - distance * (1 / kSector), All(1));
  }

  float turn_;
  float saturation_factor_;
  float lightness_share_;
  bool premultiplied_;
};

}  // namespace ostrel::ui
