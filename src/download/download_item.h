#pragma once

#include <cstdint>
#include <string>

namespace ostrel::download {

/// When a request may go out. Any other value counts as `kAlways`.
enum class ReportMode : uint32_t { kNever = 0, kAlways = 1, kFollowPrivacyOption = 2 };

/// How the privacy gate came to its answer.
enum class ReportReason : uint32_t {
  kUndecided = 0,
  kEmptyUrl = 101,
  kDecidedByMode = 201,
  kLibraryLacksFunction = 203,
};

/// A request as the privacy gate sees it. A new one is refused.
struct DownloadItem {
  std::wstring url;
  uint32_t type = 0;
  ReportMode report_mode = ReportMode::kNever;
  ReportReason reason = ReportReason::kUndecided;
};

}  // namespace ostrel::download
