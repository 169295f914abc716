#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win/internet.h"

namespace ostrel::download {

/// Characters of an address, with its NUL.
constexpr size_t kUrlCapacity = 2084;
constexpr size_t kUrlPathCapacity = 2048;
/// Characters of what an HTTP request asks for, the path and the query, with a NUL.
constexpr size_t kRequestObjectCapacity = 2048;
constexpr size_t kCredentialCapacity = 128;

constexpr int kNoHttpStatus = -1;

/// Redirects followed from an address given to a download; one more fails it.
constexpr uint32_t kMaxRedirects = 5;

/// An FTP, HTTP or HTTPS address in its parts, and what a download has learnt about it.
struct UrlRecord {
  static constexpr DWORD kNotTried = 0;
  static constexpr DWORD kBeingMeasured = 0xFFFFFFFF;

  /// As given, with its fragment.
  std::wstring address;
  INTERNET_SCHEME scheme = INTERNET_SCHEME_UNKNOWN;
  std::wstring scheme_text;
  std::wstring user;
  std::wstring password;
  /// With the brackets of an IPv6 literal.
  std::wstring host;
  INTERNET_PORT port = 0;
  std::wstring path;
  /// The query; the fragment is in the address alone.
  std::wstring extra;

  /// Milliseconds from opening a connection to its accepted response.
  DWORD response_time = kNotTried;
  /// It answered 404, or with another size than the expected one.
  bool failed = false;
  /// It kept silent past its share of a download's limit. Unlike a failed source it is asked
  /// again, as a new one, once no other mirror can be taken.
  bool left_for_silence = false;
  int http_status = kNoHttpStatus;
  /// Redirects followed to reach this address.
  uint32_t redirects = 0;
  /// Whether a request to it carries the caller's body, if there is one: a "See Other" redirect
  /// turns the POST into a GET.
  bool sends_body = true;
};

/// Whether an address is short enough to be cracked: measured without its fragment, which is never
/// sent, and its fragment by itself. Every reader of an address asks this.
bool FitsAddress(std::wstring_view url);

/// Nothing for an address that does not begin with "http://", "https://" or "ftp://" in any
/// letter case, which the system is never asked to crack; for an address that does not
/// `FitsAddress`, or has a part too long, and for an HTTP address whose path and query do not fit
/// a request together; for an address with a control character (below U+0020, or U+007F)
/// anywhere, and for a decoded part with a line break, which would reach the server as a command
/// or header of its own; for a port that is not a number from 1 to 65535, and for a host in
/// brackets that is not an IPv6 literal. `flags` is 0 or ICU_DECODE; a decoded record serves for
/// its path and query alone.
std::optional<UrlRecord> CrackUrl(const std::wstring& url, DWORD flags = 0);

/// Where a response of redirect `status` to a request for `source` leads, resolved as HTTP
/// resolves a Location, whose bytes are given as they came. Only 303 makes a GET of a POST.
/// Nothing for an empty Location, for one or a result that does not fit an address, for a
/// redirect past `kMaxRedirects`, for one from HTTPS to another scheme, and as for `CrackUrl`.
std::optional<UrlRecord> CrackRedirect(const UrlRecord& source, std::string_view location,
                                       int status);

using MirrorFilter = std::function<bool(const UrlRecord&)>;

/// The mirror that the walk takes next: the first not yet tried; otherwise the one that answered
/// fastest; otherwise, once none of those is left, the first left for its silence. Null when all
/// have failed or are being measured. Mirrors that are not `usable` now are passed over as if they
/// were not listed.
const UrlRecord* FindBestMirror(const std::vector<UrlRecord>& mirrors,
                                const MirrorFilter& usable = nullptr);

/// Takes the mirror that `FindBestMirror` gives. One not yet tried, or left for its silence, is
/// from then on being measured; the others keep what is known of them.
UrlRecord* TakeBestMirror(std::vector<UrlRecord>& mirrors, const MirrorFilter& usable = nullptr);

}  // namespace ostrel::download
