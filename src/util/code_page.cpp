#include "util/code_page.h"

#include <algorithm>

#include "util/text.h"

namespace ostrel::util {
namespace {

constexpr wchar_t kByteOrderMark = 0xFEFF;

/// `convert` fills a buffer and returns the length; without a buffer it only measures.
template <typename Text, typename Convert>
Text MeasureAndConvert(Convert convert) {
  Text text(convert(nullptr, 0), 0);
  if (!text.empty()) text.resize(convert(text.data(), static_cast<int>(text.size())));
  return text;
}

}  // namespace

std::wstring MultiByteToWide(std::string_view text, UINT code_page) {
  return MeasureAndConvert<std::wstring>([&](wchar_t* out, int capacity) {
    return MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), out,
                               capacity);
  });
}

std::string WideToMultiByte(std::wstring_view text, UINT code_page) {
  return MeasureAndConvert<std::string>([&](char* out, int capacity) {
    return WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()), out,
                               capacity, nullptr, nullptr);
  });
}

std::wstring Utf8ToWideString(std::string_view text) {
  // ASCII is its own UTF-16, and widened here at a fraction of the system's cost.
  if (std::ranges::all_of(text, [](char letter) { return letter >= 0; })) {
    return std::wstring(text.begin(), text.end());
  }
  return MultiByteToWide(text, CP_UTF8);
}

std::wstring Utf8ToWideString(const char* text) {
  return Utf8ToWideString(std::string_view(text ? text : ""));
}

std::wstring AnsiToWideStringNoBom(std::string_view text) {
  std::wstring wide = MultiByteToWide(text, CP_ACP);
  if (wide.starts_with(kByteOrderMark)) wide.erase(0, 1);
  return wide;
}

std::wstring AnsiToWideStringNoBom(const char* text) {
  return AnsiToWideStringNoBom(std::string_view(text ? text : ""));
}

std::string WideToUtf8String(std::wstring_view text) { return WideToMultiByte(text, CP_UTF8); }

std::string WideToUtf8String(const wchar_t* text) { return WideToUtf8String(TextOrEmpty(text)); }

std::string WideToAnsi(std::wstring_view text) { return WideToMultiByte(text, CP_ACP); }

std::string WideToAnsiString(const wchar_t* text) { return WideToAnsi(TextOrEmpty(text)); }

std::string AnsiToUtf8String(std::string_view text) {
  return WideToUtf8String(MultiByteToWide(text, CP_ACP));
}

std::string Utf8ToAnsiString(std::string_view text) { return WideToAnsi(Utf8ToWideString(text)); }

wchar_t* MultiByteToWideBuffer(wchar_t* out, const char* text, int capacity, UINT code_page) {
  if (!out || capacity < 1) return nullptr;
  if (text && MultiByteToWideChar(code_page, 0, text, -1, out, capacity) > 0) return out;
  *out = L'\0';
  return nullptr;
}

}  // namespace ostrel::util
