#pragma once

#include "win/windows.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel::util {

/// Undoes "+" and "%XX". An escape that the end of the text cuts short ends the decoding.
std::string UrlDecode(std::string_view text);

/// Writes ASCII letters and digits as they are and every other byte as "%XX", then a NUL, and
/// returns the length. Letters and digits that do not fit are cut off; an escape that does not
/// fit, like a missing argument, makes the result 0.
int UrlEncodeBytes(const char* bytes, int length, char* out, int capacity);

/// The byte as an address escapes it: "%XX", in upper-case digits.
std::wstring EscapeUrlByte(uint8_t byte);

/// Where `reference` leads from the absolute address `base`, by RFC 3986, section 5.2: a relative
/// reference is merged with the base's path and its dot segments removed; the authority stays as
/// written, brackets of an IPv6 literal included. Nothing when the base has no scheme.
std::optional<std::wstring> ResolveUrlReference(std::wstring_view base,
                                                std::wstring_view reference);

/// The host and the port of an absolute address, as RFC 3986 reads its authority: the user
/// information ends at the first "@", and a host in brackets at its "]". Both are views of `url`.
struct UrlAuthority {
  std::wstring_view host;
  /// What follows the host's ":", which may be empty; nothing without a ":".
  std::optional<std::wstring_view> port;
};

/// Nothing for an address without an authority, and for one whose bracketed host is not closed,
/// or is followed by something else than a port.
std::optional<UrlAuthority> SplitUrlAuthority(std::wstring_view url);

/// Whether the host is an IPv6 address in brackets, as RFC 3986 writes it in an address: a zone
/// or an address of another version is not one.
bool IsIpv6Literal(std::wstring_view host);

/// "scheme://host:port/path", without the number when the port is 0. Empty when a text is null.
std::wstring BuildUrl(const wchar_t* host, const wchar_t* path, const wchar_t* scheme, int port);

/// Empty when the address has no host, or one that `capacity` characters cannot hold.
std::wstring GetUrlHostName(const std::wstring& url, DWORD capacity = MAX_PATH);

/// `GetUrlHostName` up to its first backslash.
std::wstring GetUrlHost(const std::wstring& url, DWORD capacity = MAX_PATH);

/// Whether the host of an "http://" or "https://" address fits a pattern with wildcards.
bool UrlHostMatches(const std::wstring& url, const std::wstring& pattern);

/// True for an address on one of the download hosts of the settings, and for an empty one.
bool IsKnownDownloadUrl(const std::wstring& url);

/// What follows the last "/"; the whole text without one.
std::wstring GetUrlFileName(std::wstring_view url);

/// What precedes the last "/"; empty without one.
std::wstring GetUrlBase(std::wstring_view url);

}  // namespace ostrel::util
