#pragma once

#include "win/windows.h"

#include "ui/core/state_flags.h"
#include "ui/draw/skin_image.h"

namespace ostrel::ui {

/// The control timer that advances a `CrossFade`.
constexpr UINT kCrossFadeTimerId = 6666;

/// Blends one frame of a state image into the next, a step for each tick of its owner's timer.
class CrossFade {
 public:
  bool IsRunning() const { return step_ != kIdle; }
  /// Whether the new frame has begun to show.
  bool IsPastFirstStep() const { return step_ > 0; }
  /// Whether `Draw` would show two frames.
  bool IsBlending(PaintState state) const { return IsRunning() && previous_ != state; }

  /// The state that fades out.
  void SetPrevious(PaintState state) { previous_ = state; }
  /// Takes the next step, or the first. False when that ended the fade.
  bool Advance();
  void Stop() { step_ = kIdle; }

  /// The frame of `state`; opaque, unless the previous state's is still fading out under it.
  void Draw(HDC dc, const SkinImage& strip, const RECT& target, const RECT& corners,
            PaintState state) const;

 private:
  static constexpr int kIdle = -1;

  int step_ = kIdle;
  PaintState previous_ = PaintState::kNormal;
};

}  // namespace ostrel::ui
