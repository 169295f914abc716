#include "util/scramble.h"

#include "win/windows.h"

#include <atomic>

#include "util/code_page.h"
#include "util/hex.h"

namespace ostrel::util {
namespace {

constexpr uint8_t kMask = 0x5A;
constexpr uint8_t kOffset = 0x2F;
constexpr uint32_t kFallbackSeed = 0x4F737472;

std::atomic<uint32_t> machine_seed;

/// Draws the numbers that rand gives after srand, without reseeding the host's generator.
class KeyStream {
 public:
  explicit KeyStream(uint32_t seed) : state_(seed) {}

  uint8_t Apply(uint8_t byte) {
    state_ = state_ * kMultiplier + kIncrement;
    return byte ^ kMask ^ (HIWORD(state_) + kOffset);
  }

 private:
  static constexpr uint32_t kMultiplier = 214013;
  static constexpr uint32_t kIncrement = 2531011;
  uint32_t state_;
};

}  // namespace

std::string ScrambleText(std::string_view text, uint32_t seed) {
  KeyStream stream(seed);
  std::string hex;
  for (const char byte : text) {
    hex += ByteToHex(stream.Apply(byte));
  }
  return hex;
}

std::string UnscrambleText(std::string_view hex, uint32_t seed) {
  KeyStream stream(seed);
  std::string text;
  for (size_t at = 0; at + 1 < hex.size(); at += 2) {
    text += static_cast<char>(stream.Apply(HexToByte(hex[at], hex[at + 1])));
  }
  return text;
}

uint32_t GetScrambleSeed() {
  if (machine_seed == 0) {
    DWORD serial = 0;
    const bool read =
        GetVolumeInformationW(L"C:\\", nullptr, 0, &serial, nullptr, nullptr, nullptr, 0);
    machine_seed = read && serial != 0 ? serial : kFallbackSeed;
  }
  return machine_seed;
}

std::wstring ScrambleText(std::wstring_view text) {
  return MultiByteToWide(ScrambleText(WideToAnsi(text), GetScrambleSeed()), CP_ACP);
}

std::wstring UnscrambleText(std::wstring_view hex) {
  return MultiByteToWide(UnscrambleText(WideToAnsi(hex), GetScrambleSeed()), CP_ACP);
}

}  // namespace ostrel::util
