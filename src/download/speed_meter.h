#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace ostrel::download {

/// The speed over the last six samples of at least half a second each.
class SpeedMeter {
 public:
  SpeedMeter() = default;
  explicit SpeedMeter(uint32_t start_tick) : sample_tick_(start_tick) {}

  void Count(uint32_t bytes) { bytes_since_sample_ += bytes; }

  /// Takes a sample if one is due at that tick count.
  void Sample(uint32_t tick);

  /// 0 until there are six samples.
  uint32_t BytesPerSecond() const { return speed_; }

 private:
  struct SpeedSample {
    uint64_t bytes;
    uint32_t milliseconds;
  };
  static constexpr size_t kWindow = 6;

  std::array<SpeedSample, kWindow> samples_{};
  size_t samples_taken_ = 0;
  uint32_t sample_tick_ = 0;
  uint64_t bytes_since_sample_ = 0;
  uint32_t speed_ = 0;
};

}  // namespace ostrel::download
