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

/// An address or a reference in the five parts of RFC 3986; a part that is absent is not one that
/// is empty.
struct UrlParts {
  std::optional<std::wstring_view> scheme;
  std::optional<std::wstring_view> authority;
  std::wstring_view path;
  std::optional<std::wstring_view> query;
  std::optional<std::wstring_view> fragment;
};

/// Splits as the regular expression of the standard's appendix B does.
UrlParts SplitUrl(std::wstring_view text) {
  UrlParts parts;
  if (const size_t colon = text.find_first_of(L":/?#");
      colon != 0 && colon != std::wstring_view::npos && text[colon] == L':') {
    parts.scheme = text.substr(0, colon);
    text.remove_prefix(colon + 1);
  }
  if (text.starts_with(L"//")) {
    text.remove_prefix(2);
    parts.authority = text.substr(0, text.find_first_of(L"/?#"));
    text.remove_prefix(parts.authority->size());
  }
  parts.path = text.substr(0, text.find_first_of(L"?#"));
  text.remove_prefix(parts.path.size());
  if (text.starts_with(L'?')) {
    text.remove_prefix(1);
    parts.query = text.substr(0, text.find(L'#'));
    text.remove_prefix(parts.query->size());
  }
  if (text.starts_with(L'#')) parts.fragment = text.substr(1);
  return parts;
}

/// Section 5.2.4: "." and ".." are taken as steps, and the path that they lead to is left.
std::wstring RemoveDotSegments(std::wstring_view input) {
  std::wstring output;
  const auto drop_last_segment = [&] {
    const size_t slash = output.rfind(L'/');
    output.resize(slash == std::wstring::npos ? 0 : slash);
  };
  while (!input.empty()) {
    if (input.starts_with(L"../")) {
      input.remove_prefix(3);
    } else if (input.starts_with(L"./") || input.starts_with(L"/./")) {
      input.remove_prefix(2);
    } else if (input == L"/.") {
      input = L"/";
    } else if (input.starts_with(L"/../")) {
      input.remove_prefix(3);
      drop_last_segment();
    } else if (input == L"/..") {
      input = L"/";
      drop_last_segment();
    } else if (input == L"." || input == L"..") {
      input = {};
    } else {
      const size_t end = input.find(L'/', 1);
      const std::wstring_view segment = input.substr(0, end);
      output += segment;
      input.remove_prefix(segment.size());
    }
  }
  return output;
}

/// Section 5.2.3: the reference takes the place of the base's last segment.
std::wstring MergePaths(const UrlParts& base, std::wstring_view reference_path) {
  if (base.authority && base.path.empty()) return L"/" + std::wstring(reference_path);
  const size_t slash = base.path.rfind(L'/');
  const std::wstring_view directory =
      slash == std::wstring_view::npos ? std::wstring_view() : base.path.substr(0, slash + 1);
  return std::wstring(directory) + std::wstring(reference_path);
}

constexpr bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

constexpr bool IsHexDigit(wchar_t c) {
  return IsDigit(c) || (c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f');
}

/// How many of the first characters, up to `limit`, satisfy `test`.
template <typename Test>
size_t CountLeading(std::wstring_view text, size_t limit, Test test) {
  size_t count = 0;
  while (count < text.size() && count < limit && test(text[count])) ++count;
  return count;
}

/// Four numbers from 0 to 255, with dots between, and no zero before another digit.
bool IsIpv4Address(std::wstring_view text) {
  constexpr size_t kOctets = 4;
  constexpr size_t kMaxDigits = 3;
  constexpr int kMaxOctet = 255;
  for (size_t octet = 0; octet < kOctets; ++octet) {
    if (octet > 0) {
      if (!text.starts_with(L'.')) return false;
      text.remove_prefix(1);
    }
    const size_t digits = CountLeading(text, kMaxDigits + 1, IsDigit);
    if (digits == 0 || digits > kMaxDigits || (digits > 1 && text[0] == L'0')) return false;
    int value = 0;
    for (const wchar_t digit : text.substr(0, digits)) value = value * 10 + (digit - L'0');
    if (value > kMaxOctet) return false;
    text.remove_prefix(digits);
  }
  return text.empty();
}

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

std::wstring EscapeUrlByte(uint8_t byte) {
  const std::string hex = ByteToHex(byte);
  return {L'%', static_cast<wchar_t>(hex[0]), static_cast<wchar_t>(hex[1])};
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

std::optional<std::wstring> ResolveUrlReference(std::wstring_view base,
                                                std::wstring_view reference) {
  const UrlParts from = SplitUrl(base);
  const UrlParts to = SplitUrl(reference);
  if (!from.scheme) return std::nullopt;

  UrlParts target{.scheme = to.scheme ? to.scheme : from.scheme, .fragment = to.fragment};
  std::wstring path;
  if (to.scheme || to.authority) {
    target.authority = to.authority;
    path = RemoveDotSegments(to.path);
    target.query = to.query;
  } else {
    target.authority = from.authority;
    if (to.path.empty()) {
      path = from.path;
      target.query = to.query ? to.query : from.query;
    } else {
      path = RemoveDotSegments(to.path.starts_with(L'/') ? std::wstring(to.path)
                                                         : MergePaths(from, to.path));
      target.query = to.query;
    }
  }

  std::wstring resolved = std::wstring(*target.scheme) + L':';
  if (target.authority) resolved += L"//" + std::wstring(*target.authority);
  resolved += path;
  if (target.query) resolved += L'?' + std::wstring(*target.query);
  if (target.fragment) resolved += L'#' + std::wstring(*target.fragment);
  return resolved;
}

std::optional<UrlAuthority> SplitUrlAuthority(std::wstring_view url) {
  const UrlParts parts = SplitUrl(url);
  if (!parts.authority) return std::nullopt;
  std::wstring_view rest = *parts.authority;
  if (const size_t at = rest.find(L'@'); at != std::wstring_view::npos) rest.remove_prefix(at + 1);
  size_t host_end = std::min(rest.find(L':'), rest.size());
  if (rest.starts_with(L'[')) {
    const size_t close = rest.find(L']');
    if (close == std::wstring_view::npos) return std::nullopt;
    host_end = close + 1;
  }
  UrlAuthority authority{.host = rest.substr(0, host_end)};
  rest.remove_prefix(host_end);
  if (rest.starts_with(L':')) {
    authority.port = rest.substr(1);
  } else if (!rest.empty()) {
    return std::nullopt;
  }
  return authority;
}

bool IsIpv6Literal(std::wstring_view host) {
  if (host.size() < 2 || !host.starts_with(L'[') || !host.ends_with(L']')) return false;
  std::wstring_view text = host.substr(1, host.size() - 2);
  // Eight groups of up to four hexadecimal digits. One "::" stands for one group of zeros or
  // more, and the last two groups may be written as an IPv4 address.
  constexpr size_t kGroups = 8;
  constexpr size_t kMaxDigits = 4;
  constexpr std::wstring_view kElision = L"::";
  size_t groups = 0;
  bool elided = text.starts_with(kElision);
  if (elided) text.remove_prefix(kElision.size());
  while (!text.empty()) {
    const size_t digits = CountLeading(text, kMaxDigits + 1, IsHexDigit);
    if (digits < text.size() && text[digits] == L'.') {
      if (!IsIpv4Address(text)) return false;
      groups += 2;
      break;
    }
    if (digits == 0 || digits > kMaxDigits) return false;
    ++groups;
    text.remove_prefix(digits);
    if (text.starts_with(kElision)) {
      if (elided) return false;
      elided = true;
      text.remove_prefix(kElision.size());
    } else if (text.starts_with(L':')) {
      text.remove_prefix(1);
      if (text.empty()) return false;
    } else if (!text.empty()) {
      return false;
    }
  }
  return elided ? groups < kGroups : groups == kGroups;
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
