#include "util/split.h"

#include <algorithm>

namespace ostrel::util {
namespace {

template <typename Char>
auto Split(std::basic_string_view<Char> text, std::basic_string_view<Char> separators,
           size_t maximum) {
  std::vector<std::basic_string<Char>> pieces;
  for (size_t start = 0; start <= text.size() && pieces.size() < maximum;) {
    const size_t end = std::min(text.find_first_of(separators, start), text.size());
    pieces.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

template <typename View, typename Text>
bool Between(View source, View begin, View end, Text& out) {
  const size_t start = source.find(begin);
  if (start == View::npos) return false;
  const View rest = source.substr(start + begin.size());
  const size_t length = end.empty() ? rest.size() : rest.find(end);
  if (length == View::npos) return false;
  out = rest.substr(0, length);
  return !end.empty() || !out.empty();
}

}  // namespace

std::vector<std::wstring> SplitAtChar(std::wstring_view text, wchar_t separator, size_t maximum) {
  return Split(text, {&separator, 1}, maximum);
}

std::vector<std::string> SplitAtCharA(std::string_view text, char separator, size_t maximum) {
  return Split(text, {&separator, 1}, maximum);
}

std::vector<std::wstring> SplitAtDelimiters(std::wstring_view text, std::wstring_view delimiters) {
  std::vector<std::wstring> pieces = Split(text, delimiters, SIZE_MAX);
  std::erase(pieces, L"");
  return pieces;
}

bool TextBetween(std::wstring_view source, std::wstring_view begin, std::wstring_view end,
                 std::wstring& out) {
  return Between(source, begin, end, out);
}

bool TextBetween(std::string_view source, std::string_view begin, std::string_view end,
                 std::string& out) {
  return Between(source, begin, end, out);
}

}  // namespace ostrel::util
