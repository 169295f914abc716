#include "util/text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace ostrel::util {
namespace {

template <typename Char, typename Count, typename Print>
std::basic_string<Char> Format(const Char* format, va_list arguments, Count count, Print print) {
  if (!format) return {};
  va_list counted;
  va_copy(counted, arguments);
  const int length = count(format, counted);
  va_end(counted);
  if (length < 0) return format;
  std::basic_string<Char> text(length, Char{});
  return print(text.data(), text.size(), format, arguments) == length ? text : format;
}

}  // namespace

std::wstring CutText(std::wstring_view text, size_t capacity) {
  return std::wstring(text.substr(0, capacity > 0 ? capacity - 1 : 0));
}

void CopyText(std::wstring_view text, wchar_t* buffer, size_t capacity) {
  if (buffer && capacity > 0) buffer[text.copy(buffer, capacity - 1)] = L'\0';
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  // Between texts of ASCII that comes down to the case of ASCII letters, which is cheaper to
  // compare here than to ask the system about; a letter beyond may take an ASCII one's case.
  const auto ascii = [](std::wstring_view text) {
    return std::ranges::all_of(text, [](wchar_t letter) { return letter < 0x80; });
  };
  if (ascii(a) && ascii(b)) {
    const auto folded = [](wchar_t letter) {
      return letter >= L'A' && letter <= L'Z' ? letter - L'A' + L'a' : letter;
    };
    return std::ranges::equal(a, b, {}, folded, folded);
  }
  const int length = static_cast<int>(a.size());
  return CompareStringOrdinal(a.data(), length, b.data(), length, TRUE) == CSTR_EQUAL;
}

std::wstring FormatWide(const wchar_t* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::wstring text = Format(format, arguments, _vscwprintf, _vsnwprintf);
  va_end(arguments);
  return text;
}

std::string FormatNarrow(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string text = Format(format, arguments, _vscprintf, _vsnprintf);
  va_end(arguments);
  return text;
}

}  // namespace ostrel::util
