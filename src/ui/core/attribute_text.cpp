#include "ui/core/attribute_text.h"

#include <algorithm>
#include <climits>

#include "util/text.h"

namespace ostrel::ui {
namespace {

/// Takes the integer at the start off the text; one too large for an int stops at its limit.
/// Without an integer the text stays as it is.
int TakeInt(std::wstring_view& text) {
  size_t at = std::min(text.find_first_not_of(L" \t\r\n"), text.size());
  const bool negative = text.substr(at).starts_with(L'-');
  if (negative || text.substr(at).starts_with(L'+')) ++at;
  const size_t end = std::min(text.find_first_not_of(L"0123456789", at), text.size());
  if (end == at) return 0;

  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  long long value = 0;
  for (const wchar_t digit : text.substr(at, end - at)) {
    value = std::min(value * 10 + (digit - L'0'), limit);
  }
  text.remove_prefix(end);
  return static_cast<int>(negative ? -value : value);
}

int TakeListItem(std::wstring_view& text) {
  const int value = ClampCoordinate(TakeInt(text));
  if (!text.empty()) text.remove_prefix(1);
  return value;
}

std::vector<int> ParseCoordinates(std::wstring_view text) {
  std::vector<int> numbers;
  for (const std::wstring& piece : SplitString(text, L" ", true)) {
    numbers.push_back(ParseCoordinateAttr(piece));
  }
  return numbers;
}

int HexDigitValue(wchar_t digit) {
  if (digit >= L'0' && digit <= L'9') return digit - L'0';
  if (digit >= L'a' && digit <= L'f') return digit - L'a' + 10;
  if (digit >= L'A' && digit <= L'F') return digit - L'A' + 10;
  return -1;
}

}  // namespace

int ParseIntAttr(std::wstring_view text) { return TakeInt(text); }

bool IsTrueAttr(std::wstring_view text) { return text == BoolText(true); }

bool IsTrueNoCase(std::wstring_view text) { return util::EqualsNoCase(text, BoolText(true)); }

COLORREF ParseColorAttr(std::wstring_view text) {
  constexpr size_t kMostDigits = 258;
  if (!text.starts_with(L'#')) return kNoColor;
  DWORD rgb = 0;
  for (const wchar_t digit : text.substr(1, kMostDigits)) {
    const int value = HexDigitValue(digit);
    if (value < 0) break;
    rgb = rgb << 4 | value;
  }
  return RGB(rgb >> 16, rgb >> 8, rgb);
}

RECT ParseRect(std::wstring_view text) {
  const std::vector<int> n = ParseCoordinates(text);
  switch (n.size()) {
    case 1:
      return {n[0], n[0], n[0], n[0]};
    case 2:
      return {n[0], n[1], n[0], n[1]};
    case 4:
      return {n[0], n[1], n[2], n[3]};
    default:
      return {};
  }
}

SIZE ParseSize(std::wstring_view text) {
  const std::vector<int> n = ParseCoordinates(text);
  return n.size() == 2 ? SIZE{n[0], n[1]} : SIZE{};
}

RECT ParseRectList(std::wstring_view text) {
  return {TakeListItem(text), TakeListItem(text), TakeListItem(text), TakeListItem(text)};
}

SIZE ParseSizeList(std::wstring_view text) { return {TakeListItem(text), TakeListItem(text)}; }

std::wstring RectText(const RECT& rect) {
  return util::FormatWide(L"%d %d %d %d", rect.left, rect.top, rect.right, rect.bottom);
}

std::vector<std::wstring> SplitString(std::wstring_view text, std::wstring_view delimiter,
                                      bool skip_empty) {
  std::vector<std::wstring> pieces;
  while (!delimiter.empty()) {
    const size_t end = text.find(delimiter);
    if (end == std::wstring_view::npos) break;
    if (end > 0 || !skip_empty) pieces.emplace_back(text.substr(0, end));
    text.remove_prefix(end + delimiter.size());
  }
  if (!text.empty()) pieces.emplace_back(text);
  return pieces;
}

void SetMapAttribute(AttributeMap& map, const wchar_t* name, const wchar_t* value) {
  if (name && *name && value && *value) map[name] = value;
}

void SetMapBoolAttribute(AttributeMap& map, const wchar_t* name, bool value) {
  SetMapAttribute(map, name, BoolText(value));
}

void SetMapIntAttribute(AttributeMap& map, const wchar_t* name, int value) {
  SetMapAttribute(map, name, std::to_wstring(value).c_str());
}

}  // namespace ostrel::ui
