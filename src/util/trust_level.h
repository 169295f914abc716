#pragma once

#include <cstdint>
#include <string>

namespace ostrel::util {

/// How a file is rated. The numbers are the trust library's own.
enum class TrustLevel : uint32_t {
  kTrusted = 1,
  kDoubtful = 3,
  kVouchedFor = 4,
  kUnknown = 0xFFFFFFFF,
};

constexpr bool IsTopLevel(TrustLevel level) {
  return level == TrustLevel::kTrusted || level == TrustLevel::kVouchedFor;
}

/// Rates a library before it is loaded. No provider of such ratings exists, so the answer is
/// always false with `kUnknown`, and the two questions below are false too.
bool QueryTrustLevel(const std::wstring& path, TrustLevel& level);
bool IsTrustLevelAcceptable(const std::wstring& path);
bool IsTrustLevelTop(const std::wstring& path);

}  // namespace ostrel::util
