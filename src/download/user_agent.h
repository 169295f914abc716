#pragma once

#include <optional>
#include <string>

namespace ostrel::download {

/// A browser's User-Agent text with our token added to its closing comment, unless it is already
/// there. Nothing for a text that does not end in ")".
std::optional<std::wstring> AddUserAgentToken(const std::wstring& text);

/// The system's text with our token, built once per process. May be empty.
std::wstring GetDefaultUserAgent();

}  // namespace ostrel::download
