#include "download/privacy_gate.h"

#include <shlwapi.h>

#include "util/code_page.h"
#include "util/text.h"

namespace ostrel::download {
namespace {

constexpr wchar_t kOptionKey[] = L"Software\\Vexa\\Lumora5\\default\\option";
constexpr wchar_t kOptOutValue[] = L"NotJoinPrivate";

template <typename Open, typename... Arguments>
win::UniqueInternet OpenIfAllowed(DownloadItem& item, Open open, Arguments... arguments) {
  if (CheckDownloadItem(item)) return win::UniqueInternet(open(arguments...));
  SetLastError(ERROR_INTERNET_CANNOT_CONNECT);
  return {};
}

}  // namespace

bool ReadPrivacyOptIn() {
  DWORD opted_out = 0;
  DWORD size = sizeof(opted_out);
  SHGetValueW(HKEY_CURRENT_USER, kOptionKey, kOptOutValue, nullptr, &opted_out, &size);
  return opted_out == 0;
}

bool CanReportByMode(ReportMode mode) {
  return mode == ReportMode::kFollowPrivacyOption ? ReadPrivacyOptIn() : mode != ReportMode::kNever;
}

bool CheckReportUrl(const wchar_t* url, uint32_t /*type*/, ReportMode mode, ReportReason* reason) {
  const bool has_url = !util::TextOrEmpty(url).empty();
  if (reason) *reason = has_url ? ReportReason::kDecidedByMode : ReportReason::kEmptyUrl;
  return has_url && CanReportByMode(mode);
}

bool CheckDownloadItem(DownloadItem& item) {
  return !item.url.empty() &&
         CheckReportUrl(item.url.c_str(), item.type, item.report_mode, &item.reason);
}

win::UniqueInternet GatedInternetOpen(DownloadItem& item, const wchar_t* agent, DWORD access_type,
                                      const wchar_t* proxy, const wchar_t* proxy_bypass,
                                      DWORD flags) {
  return OpenIfAllowed(item, InternetOpenW, agent, access_type, proxy, proxy_bypass, flags);
}

win::UniqueInternet GatedInternetOpenA(DownloadItem& item, const char* agent, DWORD access_type,
                                       const char* proxy, const char* proxy_bypass, DWORD flags) {
  return OpenIfAllowed(item, InternetOpenA, agent, access_type, proxy, proxy_bypass, flags);
}

bool SetInternetProxy(const std::wstring& proxy) {
  // The header declares this record with wide texts only; the 8-bit call reads 8-bit ones.
  struct ProxyInfo {
    DWORD access_type;
    const char* proxy;
    const char* bypass;
  };
  static_assert(sizeof(ProxyInfo) == sizeof(INTERNET_PROXY_INFO));

  const std::string text = util::WideToAnsi(proxy);
  ProxyInfo info{INTERNET_OPEN_TYPE_PROXY, text.c_str(), nullptr};
  return !text.empty() && InternetSetOptionA(nullptr, INTERNET_OPTION_PROXY, &info, sizeof(info));
}

}  // namespace ostrel::download
