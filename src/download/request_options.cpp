#include "download/request_options.h"

#include "download/url_record.h"
#include "util/text.h"

namespace ostrel::download {
namespace {

constexpr size_t kLongestHeaderLine = 6251;
constexpr size_t kCookieCapacity =
    kLongestHeaderLine - std::wstring_view(L"Cookie: \r\n").size() + 1;

constexpr struct {
  std::wstring RequestOptions::*text;
  size_t capacity;
} kLimits[] = {
    {&RequestOptions::content_type, MAX_PATH},
    {&RequestOptions::referer, kUrlCapacity},
    {&RequestOptions::cookie, kCookieCapacity},
    {&RequestOptions::user_agent, kUrlCapacity},
    {&RequestOptions::default_user, kCredentialCapacity},
    {&RequestOptions::default_password, kCredentialCapacity},
    {&RequestOptions::proxy, kUrlCapacity},
};

}  // namespace

RequestOptions LimitRequestOptions(RequestOptions options) {
  for (const auto& limit : kLimits) {
    std::wstring& text = options.*limit.text;
    text = util::CutText(text.substr(0, wcscspn(text.c_str(), L"\r\n")), limit.capacity);
  }
  return options;
}

std::wstring BuildRequestHeaders(const RequestOptions& options, std::optional<uint64_t> range_start,
                                 bool decoding_accepted) {
  std::wstring headers;
  const auto add = [&](const wchar_t* name, const std::wstring& value) {
    if (!value.empty()) headers += util::FormatWide(L"%s: %s\r\n", name, value.c_str());
  };
  if (range_start) add(L"Range", util::FormatWide(L"bytes=%I64u-", *range_start));
  add(L"Referer", options.referer);
  add(L"Pragma", L"no-cache");
  add(L"Cache-Control", L"no-cache");
  add(L"Connection", L"close");
  if (decoding_accepted) add(L"Accept-Encoding", L"gzip, deflate");
  add(L"Cookie", options.cookie);
  if (options.body && !options.body->empty()) {
    add(L"Content-Length", util::FormatWide(L"%I64u", options.body->size()));
  }
  add(L"Content-Type", options.content_type);
  return headers;
}

}  // namespace ostrel::download
