#include "download/url_record.h"

#include <algorithm>

#include "util/text.h"
#include "util/url.h"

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

/// A server may send what has no place in an address, a space or a byte above 0x7F for one. Each
/// such byte goes on escaped, once, as the system would have sent it, and as a browser does; an
/// escape that the server wrote stays as it is.
std::wstring EscapeUnsafe(std::string_view location) {
  constexpr std::string_view kUnsafe = "\"<>^`{|}";
  std::wstring escaped;
  for (const char byte : location) {
    const auto code = static_cast<unsigned char>(byte);
    if (code <= ' ' || code >= 0x7F || kUnsafe.find(byte) != std::string_view::npos) {
      escaped += util::EscapeUrlByte(code);
    } else {
      escaped += static_cast<wchar_t>(code);
    }
  }
  return escaped;
}

/// Only "See Other" asks for a GET; after the others a POST stays a POST.
bool KeepsBody(int status) { return status != HTTP_STATUS_REDIRECT_METHOD; }

INTERNET_PORT DefaultPort(INTERNET_SCHEME scheme) {
  switch (scheme) {
    case INTERNET_SCHEME_FTP:
      return INTERNET_DEFAULT_FTP_PORT;
    case INTERNET_SCHEME_HTTPS:
      return INTERNET_DEFAULT_HTTPS_PORT;
    default:
      return INTERNET_DEFAULT_HTTP_PORT;
  }
}

/// The port that the digits name; nothing for any other character, and for a number that names
/// no port. The system would read digits up to another character and wrap a number above 65535.
std::optional<INTERNET_PORT> ParsePort(std::wstring_view digits) {
  constexpr uint32_t kMaxPort = 65535;
  uint32_t port = 0;
  for (const wchar_t digit : digits) {
    if (digit < L'0' || digit > L'9') return std::nullopt;
    port = port * 10 + (digit - L'0');
    if (port > kMaxPort) return std::nullopt;
  }
  // The system would take 0 for the scheme's own port.
  if (port == 0) return std::nullopt;
  return static_cast<INTERNET_PORT>(port);
}

/// Takes the host and the port from the address itself. The system may crack an IPv6 literal
/// without a port as host "[:" and port 1, so a valid literal is taken as it is written; any
/// other host must be the one that the system found, unless that one was decoded.
bool TakeAuthority(std::wstring_view url, DWORD flags, UrlRecord& record) {
  const std::optional<util::UrlAuthority> authority = util::SplitUrlAuthority(url);
  if (!authority || authority->host.empty()) return false;
  if (authority->host.starts_with(L'[')) {
    if (!util::IsIpv6Literal(authority->host)) return false;
    record.host = authority->host;
  } else if (authority->host.find_first_of(L"[]") != std::wstring_view::npos ||
             (!(flags & ICU_DECODE) && record.host != authority->host)) {
    return false;
  }
  if (!authority->port || authority->port->empty()) {
    record.port = DefaultPort(record.scheme);
    return true;
  }
  const std::optional<INTERNET_PORT> port = ParsePort(*authority->port);
  if (port) record.port = *port;
  return port.has_value();
}

/// The system would end the address, or a part of it, at some of these, and fetch what stands
/// before; a line break would reach the server as a command or a header of its own.
bool HasControlCharacter(std::wstring_view url) {
  constexpr wchar_t kDelete = 0x7F;
  return std::ranges::any_of(url,
                             [](wchar_t letter) { return letter < L' ' || letter == kDelete; });
}

/// Where a mirror stands in the walk: the lower first, and the first listed of equals.
using WalkPlace = std::pair<bool, DWORD>;

/// Nothing for a mirror that is not to be taken: one that failed, or one being measured.
std::optional<WalkPlace> PlaceInWalk(const UrlRecord& mirror) {
  if (mirror.failed) return std::nullopt;
  if (mirror.left_for_silence) return WalkPlace(true, UrlRecord::kNotTried);
  if (mirror.response_time == UrlRecord::kBeingMeasured) return std::nullopt;
  return WalkPlace(false, mirror.response_time);
}

}  // namespace

bool FitsAddress(std::wstring_view url) {
  const size_t fragment = std::min(url.find(L'#'), url.size());
  return fragment < kUrlCapacity && url.size() - fragment < kUrlCapacity;
}

std::optional<UrlRecord> CrackUrl(const std::wstring& url, DWORD flags) {
  if (!HasSpokenScheme(url) || !FitsAddress(url) || HasControlCharacter(url)) return std::nullopt;
  // The fragment is for the client alone: no server sees it, in a request line or in a path. The
  // system would leave it in the path when a "?" follows it.
  const std::wstring sent = url.substr(0, url.find(L'#'));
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
  if (!InternetCrackUrlW(sent.c_str(), 0, flags, &parts)) return std::nullopt;
  for (const auto& field : fields) {
    field.text = std::wstring(field.buffer);
    // Decoded, an escape may stand for a line break.
    if (field.text.find_first_of(L"\r\n") != std::wstring::npos) return std::nullopt;
  }

  record.scheme = parts.nScheme;
  const bool is_http =
      record.scheme == INTERNET_SCHEME_HTTP || record.scheme == INTERNET_SCHEME_HTTPS;
  if (!is_http && record.scheme != INTERNET_SCHEME_FTP) return std::nullopt;
  if (!TakeAuthority(sent, flags, record)) return std::nullopt;
  // Cut, the request would ask for another file.
  if (is_http && record.path.size() + record.extra.size() >= kRequestObjectCapacity) {
    return std::nullopt;
  }
  return record;
}

std::optional<UrlRecord> CrackRedirect(const UrlRecord& source, std::string_view location,
                                       int status) {
  // WinINet cuts a longer header without a word, so a Location is measured whole.
  if (location.empty() || location.size() >= kUrlCapacity || source.redirects >= kMaxRedirects) {
    return std::nullopt;
  }
  std::optional<std::wstring> address =
      util::ResolveUrlReference(source.address, EscapeUnsafe(location));
  if (!address) return std::nullopt;
  // The target keeps the fragment of the address asked for, unless the Location names its own.
  if (const size_t fragment = source.address.find(L'#');
      fragment != std::wstring::npos && location.find('#') == std::string_view::npos) {
    *address += source.address.substr(fragment);
  }

  std::optional<UrlRecord> target = CrackUrl(*address);
  // What was asked for over TLS must not come back in the clear.
  if (!target ||
      (source.scheme == INTERNET_SCHEME_HTTPS && target->scheme != INTERNET_SCHEME_HTTPS)) {
    return std::nullopt;
  }
  target->redirects = source.redirects + 1;
  target->sends_body = source.sends_body && KeepsBody(status);
  return target;
}

const UrlRecord* FindBestMirror(const std::vector<UrlRecord>& mirrors, const MirrorFilter& usable) {
  const UrlRecord* best = nullptr;
  std::optional<WalkPlace> best_place;
  for (const UrlRecord& mirror : mirrors) {
    const std::optional<WalkPlace> place = PlaceInWalk(mirror);
    if (place && (!best_place || *place < *best_place) && (!usable || usable(mirror))) {
      best = &mirror;
      best_place = place;
    }
  }
  return best;
}

UrlRecord* TakeBestMirror(std::vector<UrlRecord>& mirrors, const MirrorFilter& usable) {
  const UrlRecord* found = FindBestMirror(mirrors, usable);
  if (!found) return nullptr;
  UrlRecord& best = mirrors[found - mirrors.data()];
  if (best.response_time == UrlRecord::kNotTried || best.left_for_silence) {
    best.left_for_silence = false;
    best.response_time = UrlRecord::kBeingMeasured;
  }
  return &best;
}

}  // namespace ostrel::download
