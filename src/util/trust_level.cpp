#include "util/trust_level.h"

namespace ostrel::util {

bool QueryTrustLevel(const std::wstring& /*path*/, TrustLevel& level) {
  level = TrustLevel::kUnknown;
  return false;
}

bool IsTrustLevelAcceptable(const std::wstring& path) {
  TrustLevel level{};
  return QueryTrustLevel(path, level) && level != TrustLevel::kDoubtful &&
         level != TrustLevel::kUnknown;
}

bool IsTrustLevelTop(const std::wstring& path) {
  TrustLevel level{};
  return QueryTrustLevel(path, level) && IsTopLevel(level);
}

}  // namespace ostrel::util
