#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "win/internet.h"

namespace ostrel::download {

// What the response to an HTTP request says. A header that is absent or too long is empty.

/// 0 when there is no response.
int QueryStatusCode(HINTERNET request);

/// Nothing for a response that WinINet decodes too: its header counts the encoded bytes.
std::optional<uint64_t> QueryContentLength(HINTERNET request);

/// The offset of the first byte of a partial response.
std::optional<uint64_t> QueryContentRangeStart(HINTERNET request);

std::wstring QueryContentType(HINTERNET request);
std::optional<FILETIME> QueryLastModified(HINTERNET request);
/// The bytes of the Location header, as they came.
std::string QueryLocation(HINTERNET request);
bool IsMetalinkResponse(HINTERNET request);

/// Whether the body comes in an encoding other than "identity", decoded or not.
bool IsContentEncoded(HINTERNET request);

/// Whether an HTTP/1.1 response of known length, not encoded, offers byte ranges.
bool CheckRangeSupport(HINTERNET request);

/// The name that the Content-Disposition header suggests. Never use it as a path unchecked.
std::wstring QueryServerFileName(HINTERNET request);

/// The URL-decoded value of "filename=" in such a header.
std::optional<std::wstring> ParseContentDisposition(std::wstring_view text);

}  // namespace ostrel::download
