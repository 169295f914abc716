#include "download/response_headers.h"

#include "download/url_record.h"
#include "util/text.h"
#include "util/url.h"

namespace ostrel::download {
namespace {

std::optional<std::wstring> QueryText(HINTERNET request, DWORD header, size_t capacity = MAX_PATH) {
  std::wstring text(capacity, L'\0');
  DWORD size = capacity * sizeof(wchar_t);
  if (!HttpQueryInfoW(request, header, text.data(), &size, nullptr)) return std::nullopt;
  text.resize(size / sizeof(wchar_t));
  return text;
}

template <typename Value>
std::optional<Value> QueryValue(HINTERNET request, DWORD header) {
  Value value{};
  DWORD size = sizeof(value);
  if (!HttpQueryInfoW(request, header, &value, &size, nullptr)) return std::nullopt;
  return value;
}

/// The number that the text begins with. Nothing for a negative one, or for no digits.
std::optional<uint64_t> ParseOffset(const wchar_t* text) {
  wchar_t* end = nullptr;
  const int64_t number = _wcstoi64(text, &end, 10);
  if (end == text || number < 0) return std::nullopt;
  return number;
}

std::wstring QueryEncoding(HINTERNET request) {
  return QueryText(request, HTTP_QUERY_CONTENT_ENCODING).value_or(std::wstring());
}

/// WinINet decodes a body of these encodings alone, and then the length counts bytes that are
/// never read. A body of any other encoding is read as it came, and its length holds.
bool IsDecodedByWinInet(HINTERNET request) {
  const std::wstring encoding = QueryEncoding(request);
  return util::EqualsNoCase(encoding, L"gzip") || util::EqualsNoCase(encoding, L"deflate");
}

}  // namespace

bool IsContentEncoded(HINTERNET request) {
  const std::wstring encoding = QueryEncoding(request);
  return !encoding.empty() && !util::EqualsNoCase(encoding, L"identity");
}

int QueryStatusCode(HINTERNET request) {
  return QueryValue<DWORD>(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER).value_or(0);
}

std::optional<uint64_t> QueryContentLength(HINTERNET request) {
  if (IsDecodedByWinInet(request)) return std::nullopt;
  return ParseOffset(
      QueryText(request, HTTP_QUERY_CONTENT_LENGTH).value_or(std::wstring()).c_str());
}

std::optional<uint64_t> QueryContentRangeStart(HINTERNET request) {
  constexpr std::wstring_view kUnit = L"bytes ";
  const std::wstring range = QueryText(request, HTTP_QUERY_CONTENT_RANGE).value_or(std::wstring());
  if (!util::EqualsNoCase(range.substr(0, kUnit.size()), kUnit)) return std::nullopt;
  return ParseOffset(range.c_str() + kUnit.size());
}

std::wstring QueryContentType(HINTERNET request) {
  return QueryText(request, HTTP_QUERY_CONTENT_TYPE).value_or(std::wstring());
}

std::optional<FILETIME> QueryLastModified(HINTERNET request) {
  const auto time =
      QueryValue<SYSTEMTIME>(request, HTTP_QUERY_LAST_MODIFIED | HTTP_QUERY_FLAG_SYSTEMTIME);
  FILETIME file_time;
  if (!time || !SystemTimeToFileTime(&*time, &file_time)) return std::nullopt;
  return file_time;
}

std::string QueryLocation(HINTERNET request) {
  // The wide form would widen each byte through the ANSI code page.
  std::string location(kUrlCapacity, '\0');
  DWORD size = location.size();
  if (!HttpQueryInfoA(request, HTTP_QUERY_LOCATION, location.data(), &size, nullptr)) return {};
  location.resize(size);
  return location;
}

bool IsMetalinkResponse(HINTERNET request) {
  return QueryContentType(request) == L"application/metalink+xml";
}

bool CheckRangeSupport(HINTERNET request) {
  const std::optional<std::wstring> units = QueryText(request, HTTP_QUERY_ACCEPT_RANGES);
  return units && !util::EqualsNoCase(*units, L"none") && !IsContentEncoded(request) &&
         QueryContentLength(request) && QueryText(request, HTTP_QUERY_VERSION) == L"HTTP/1.1";
}

std::wstring QueryServerFileName(HINTERNET request) {
  const std::wstring header =
      QueryText(request, HTTP_QUERY_CONTENT_DISPOSITION).value_or(std::wstring());
  return ParseContentDisposition(header).value_or(std::wstring());
}

std::optional<std::wstring> ParseContentDisposition(std::wstring_view text) {
  constexpr std::wstring_view kKey = L"filename=";
  const size_t key = text.find(kKey);
  if (key == std::wstring_view::npos) return std::nullopt;
  std::wstring_view value = text.substr(key + kKey.size());
  const bool quoted = value.starts_with(L'"');
  if (quoted) value.remove_prefix(1);
  value = value.substr(0, value.find(quoted ? L'"' : L';'));

  // WinINet decodes whole addresses only. A "#" there would begin a fragment, and an address may
  // hold no control character, which a header's value may: both go in escaped.
  std::wstring address = L"http://127.0.0.1/";
  for (const wchar_t c : value) {
    if (c == L'#' || c < L' ' || c == 0x7F) {
      address += util::EscapeUrlByte(static_cast<uint8_t>(c));
    } else {
      address += c;
    }
  }
  const auto decoded = CrackUrl(util::CutText(address, kUrlCapacity), ICU_DECODE);
  if (!decoded) return std::nullopt;
  std::wstring name = decoded->path + decoded->extra;
  return name.erase(0, 1).substr(0, text.size());
}

}  // namespace ostrel::download
