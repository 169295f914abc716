#include "util/url.h"

#include <shlwapi.h>
#include <wininet.h>

#include <algorithm>

#include "util/hex.h"
#include "util/settings.h"
#include "util/text.h"

namespace ostrel::util {
namespace {

constexpr size_t kEscapeLength = 3;

constexpr bool IsAsciiLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string UrlDecode(std::string_view text) {
  std::string decoded;
  while (!text.empty()) {
    if (text[0] != '%') {
      decoded += text[0] == '+' ? ' ' : text[0];
      text.remove_prefix(1);
    } else if (text.size() >= kEscapeLength) {
      decoded += static_cast<char>(HexToByte(text[1], text[2]));
      text.remove_prefix(kEscapeLength);
    } else {
      break;
    }
  }
  return decoded;
}

int UrlEncodeBytes(const char* bytes, int length, char* out, int capacity) {
  if (!bytes || !out || length < 1 || capacity < 1) return 0;
  *out = '\0';
  std::string encoded;
  for (const char byte : std::string_view(bytes, length)) {
    const bool plain = IsAsciiLetterOrDigit(byte);
    const std::string piece = plain ? std::string(1, byte) : '%' + ByteToHex(byte);
    if (encoded.size() + piece.size() >= static_cast<size_t>(capacity)) {
      if (!plain) return 0;
      break;
    }
    encoded += piece;
  }
  out[encoded.copy(out, encoded.size())] = '\0';
  return static_cast<int>(encoded.size());
}

std::wstring BuildUrl(const wchar_t* host, const wchar_t* path, const wchar_t* scheme, int port) {
  if (!host || !path || !scheme) return {};
  const std::wstring number = port != 0 ? FormatWide(L"%d", port) : std::wstring();
  return FormatWide(L"%s://%s:%s%s%s", scheme, host, number.c_str(), *path == L'/' ? L"" : L"/",
                    path);
}

std::wstring GetUrlHostName(const std::wstring& url, DWORD capacity) {
  if (url.empty() || capacity == 0) return {};
  std::wstring host(capacity, L'\0');
  URL_COMPONENTSW parts{
      .dwStructSize = sizeof parts, .lpszHostName = host.data(), .dwHostNameLength = capacity};
  if (!InternetCrackUrlW(url.c_str(), url.size(), ICU_DECODE, &parts)) return {};
  return host.substr(0, host.find(L'\0'));
}

std::wstring GetUrlHost(const std::wstring& url, DWORD capacity) {
  const std::wstring host = GetUrlHostName(url, capacity);
  return host.substr(0, host.find(L'\\'));
}

bool UrlHostMatches(const std::wstring& url, const std::wstring& pattern) {
  if (pattern.empty() || !(url.starts_with(L"http://") || url.starts_with(L"https://"))) {
    return false;
  }
  return PathMatchSpecW(GetUrlHostName(url).c_str(), pattern.c_str());
}

bool IsKnownDownloadUrl(const std::wstring& url) {
  const auto matches = [&](const std::wstring& pattern) { return UrlHostMatches(url, pattern); };
  return url.empty() || std::ranges::any_of(GetSettings().download_hosts, matches);
}

std::wstring GetUrlFileName(std::wstring_view url) {
  return std::wstring(url.substr(url.rfind(L'/') + 1));
}

std::wstring GetUrlBase(std::wstring_view url) {
  const size_t slash = url.rfind(L'/');
  return slash == std::wstring_view::npos ? std::wstring() : std::wstring(url.substr(0, slash));
}

}  // namespace ostrel::util
