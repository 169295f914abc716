#pragma once

#include <string>

#include "download/download_item.h"
#include "win/internet.h"

namespace ostrel::download {

/// False only when the user has opted out in the browser's options.
bool ReadPrivacyOptIn();

bool CanReportByMode(ReportMode mode);

/// Refuses a null or empty address; otherwise the mode decides. `reason` may be null.
bool CheckReportUrl(const wchar_t* url, uint32_t type, ReportMode mode, ReportReason* reason);

/// `CheckReportUrl` for an item. One without an address is refused and keeps its reason.
bool CheckDownloadItem(DownloadItem& item);
inline bool CheckDownloadItemCopy(DownloadItem& item) { return CheckDownloadItem(item); }

/// InternetOpen for an item that passes the gate. For one that does not there is no session, and
/// the last error is ERROR_INTERNET_CANNOT_CONNECT.
win::UniqueInternet GatedInternetOpen(DownloadItem& item, const wchar_t* agent, DWORD access_type,
                                      const wchar_t* proxy, const wchar_t* proxy_bypass,
                                      DWORD flags);
win::UniqueInternet GatedInternetOpenA(DownloadItem& item, const char* agent, DWORD access_type,
                                       const char* proxy, const char* proxy_bypass, DWORD flags);

/// Sets the proxy of the whole process. False for an empty text.
bool SetInternetProxy(const std::wstring& proxy);

}  // namespace ostrel::download
