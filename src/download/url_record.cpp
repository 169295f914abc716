#include "download/url_record.h"

#include "util/text.h"

namespace ostrel::download {
namespace {

constexpr size_t kSchemeCapacity = 32;
constexpr size_t kHostCapacity = 256;

/// The system's cracking faults on some texts of other schemes, such as "file:?".
bool HasSpokenScheme(std::wstring_view url) {
  for (const std::wstring_view scheme : {L"http://", L"https://", L"ftp://"}) {
    if (util::EqualsNoCase(url.substr(0, scheme.size()), scheme)) return true;
  }
  return false;
}

}  // namespace

std::optional<UrlRecord> CrackUrl(const std::wstring& url, DWORD flags) {
  if (!HasSpokenScheme(url)) return std::nullopt;
  UrlRecord record{.address = url};
  URL_COMPONENTSW parts{.dwStructSize = sizeof(parts)};
  const struct {
    std::wstring& text;
    size_t capacity;
    wchar_t*& buffer;
    DWORD& length;
  } fields[] = {
      {record.scheme_text, kSchemeCapacity, parts.lpszScheme, parts.dwSchemeLength},
      {record.user, kCredentialCapacity, parts.lpszUserName, parts.dwUserNameLength},
      {record.password, kCredentialCapacity, parts.lpszPassword, parts.dwPasswordLength},
      {record.host, kHostCapacity, parts.lpszHostName, parts.dwHostNameLength},
      {record.path, kUrlPathCapacity, parts.lpszUrlPath, parts.dwUrlPathLength},
      {record.extra, kUrlPathCapacity, parts.lpszExtraInfo, parts.dwExtraInfoLength},
  };
  for (const auto& field : fields) {
    field.text.resize(field.capacity);
    field.buffer = field.text.data();
    field.length = field.capacity;
  }
  if (!InternetCrackUrlW(url.c_str(), 0, flags, &parts)) return std::nullopt;
  for (const auto& field : fields) {
    field.text = std::wstring(field.buffer);
    if (field.text.find_first_of(L"\r\n") != std::wstring::npos) return std::nullopt;
  }

  record.scheme = parts.nScheme;
  record.port = parts.nPort;
  const bool spoken = record.scheme == INTERNET_SCHEME_FTP ||
                      record.scheme == INTERNET_SCHEME_HTTP ||
                      record.scheme == INTERNET_SCHEME_HTTPS;
  if (!spoken || record.host.empty()) return std::nullopt;
  return record;
}

std::optional<UrlRecord> CrackRedirect(const std::wstring& base, const std::wstring& location) {
  if (location.empty()) return std::nullopt;
  std::wstring target(kUrlCapacity, L'\0');
  DWORD length = target.size();
  if (!InternetCombineUrlW(base.c_str(), location.c_str(), target.data(), &length, 0)) {
    return std::nullopt;
  }
  target.resize(wcsnlen(target.c_str(), length));
  return CrackUrl(target);
}

UrlRecord* TakeBestMirror(std::vector<UrlRecord>& mirrors) {
  UrlRecord* best = nullptr;
  for (UrlRecord& mirror : mirrors) {
    const DWORD time_to_beat = best ? best->response_time : UrlRecord::kBeingMeasured;
    if (!mirror.failed && mirror.response_time < time_to_beat) best = &mirror;
  }
  if (best && best->response_time == UrlRecord::kNotTried) {
    best->response_time = UrlRecord::kBeingMeasured;
  }
  return best;
}

}  // namespace ostrel::download
