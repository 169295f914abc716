#include "util/server_probe.h"

#include <optional>

#include "util/code_page.h"
#include "util/settings.h"
#include "util/split.h"
#include "util/text.h"
#include "win/internet.h"

namespace ostrel::util {
namespace {

constexpr wchar_t kUserAgent[] =
    L"Mozilla//4.0 (compatible; MSIE 7.0; Windows NT 5.1; Trident/4.0; .NET CLR 2.0.50727; "
    L"Lumora)";
constexpr wchar_t kHeaders[] =
    L"Pragma: no-cache\r\nCache-Control: no-cache\r\nDPUName:%s\r\nConnection: Keep-Alive\r\n";
constexpr size_t kLongestHeaders = 2084;
constexpr DWORD kLongestBody = 2084;

bool HasStatusOk(HINTERNET request) {
  DWORD status = 0;
  DWORD size = sizeof status;
  return HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                        nullptr) &&
         status == HTTP_STATUS_OK;
}

/// The text that the body begins with; nothing when a read fails.
std::optional<std::string> ReadBody(HINTERNET request) {
  char body[kLongestBody + 1] = {};
  for (DWORD length = 0; length < kLongestBody;) {
    DWORD read = 0;
    if (!InternetReadFile(request, body + length, kLongestBody - length, &read)) {
      return std::nullopt;
    }
    if (read == 0) break;
    length += read;
  }
  return body;
}

std::optional<std::string> Fetch(const std::wstring& url, const std::wstring& headers) {
  const win::UniqueInternet internet(
      InternetOpenW(kUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!internet) return std::nullopt;
  const win::UniqueInternet request(InternetOpenUrlW(internet.Get(), url.c_str(), headers.c_str(),
                                                     headers.size(), INTERNET_FLAG_RELOAD, 0));
  return request && HasStatusOk(request.Get()) ? ReadBody(request.Get()) : std::nullopt;
}

}  // namespace

bool ProbeServerList(const std::wstring& name, std::vector<std::wstring>& servers) {
  if (name.empty() || name.find_first_of(L"\r\n") != std::wstring::npos) return false;
  const std::wstring headers = FormatWide(kHeaders, name.c_str());
  if (headers.size() > kLongestHeaders) return false;
  const std::optional<std::string> body =
      Fetch(L"http://" + GetSettings().probe_server + L"/index.html", headers);
  std::string list;
  if (!body || !TextBetween(*body, "Servers:", "", list)) return false;
  servers = SplitAtChar(MultiByteToWide(list, CP_THREAD_ACP), L',');
  return true;
}

}  // namespace ostrel::util
