#include "ui/controls/buttons/cross_fade.h"

namespace ostrel::ui {
namespace {

constexpr int kLastStep = 5;
constexpr int kAlphaPerStep = kOpaque / kLastStep;

}  // namespace

bool CrossFade::Advance() {
  if (++step_ > kLastStep) Stop();
  return IsRunning();
}

void CrossFade::Draw(HDC dc, const SkinImage& strip, const RECT& target, const RECT& corners,
                     PaintState state) const {
  BYTE alpha = kOpaque;
  if (IsBlending(state)) {
    alpha = static_cast<BYTE>(step_ * kAlphaPerStep);
    strip.DrawFrame(dc, target, corners, FrameOf(previous_), kStateFrameCount, kOpaque - alpha);
  }
  strip.DrawFrame(dc, target, corners, FrameOf(state), kStateFrameCount, alpha);
}

}  // namespace ostrel::ui
