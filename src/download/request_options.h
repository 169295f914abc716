#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ostrel::download {

/// What a caller may add to the requests of a download. An empty text is not sent.
struct RequestOptions {
  /// With a body the request is a POST.
  std::optional<std::string> body;
  std::wstring content_type;
  std::wstring referer;
  /// Sent in place of the system's cookies.
  std::wstring cookie;
  /// Replaces the built User-Agent.
  std::wstring user_agent;
  /// For an address that names none.
  std::wstring default_user;
  std::wstring default_password;
  /// A proxy server list in place of the system's settings.
  std::wstring proxy;
};

/// Cuts each text to its limit, and at its first line break, which would start another header.
RequestOptions LimitRequestOptions(RequestOptions options);

/// The header lines to add to an HTTP request, for options that have been limited.
std::wstring BuildRequestHeaders(const RequestOptions& options, std::optional<uint64_t> range_start,
                                 bool decoding_accepted);

}  // namespace ostrel::download
