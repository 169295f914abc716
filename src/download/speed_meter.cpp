#include "download/speed_meter.h"

#include <algorithm>
#include <ratio>
#include <utility>

namespace ostrel::download {

void SpeedMeter::Sample(uint32_t tick) {
  constexpr uint32_t kShortestSampleMilliseconds = 500;
  const uint32_t passed = tick - sample_tick_;
  if (passed < kShortestSampleMilliseconds) return;
  sample_tick_ = tick;
  samples_[samples_taken_++ % kWindow] = {std::exchange(bytes_since_sample_, 0), passed};
  if (samples_taken_ < kWindow) return;

  double bytes = 0;
  double milliseconds = 0;
  for (const SpeedSample& sample : samples_) {
    bytes += sample.bytes;
    milliseconds += sample.milliseconds;
  }
  speed_ = std::min<double>(bytes / milliseconds * std::milli::den, UINT32_MAX);
}

}  // namespace ostrel::download
