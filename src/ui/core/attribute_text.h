#pragma once

#include "win/windows.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// How the text of an attribute turns into a value. No parser fails: each has its default.

namespace ostrel::ui {

constexpr COLORREF kNoColor = 0xFFFFFFFF;

/// Rectangles and sizes are read within this limit, which is GDI's own, so that sums of a few
/// coordinates cannot overflow.
constexpr int kMaxCoordinate = 1 << 27;

constexpr int ClampCoordinate(long long value) {
  if (value < -kMaxCoordinate) return -kMaxCoordinate;
  return value > kMaxCoordinate ? kMaxCoordinate : static_cast<int>(value);
}

/// The decimal integer at the start, after blanks and with a sign; 0 when there is none.
int ParseIntAttr(std::wstring_view text);

/// The same for a number that goes into a position or a size.
inline int ParseCoordinateAttr(std::wstring_view text) {
  return ClampCoordinate(ParseIntAttr(text));
}

/// Exactly "true".
bool IsTrueAttr(std::wstring_view text);

/// "true" in any case, as the controls' own switches take it.
bool IsTrueNoCase(std::wstring_view text);

/// "#RRGGBB"; `kNoColor` without the "#".
COLORREF ParseColorAttr(std::wstring_view text);

/// Leaves the colour as it is for a text that is none.
inline void AssignColor(COLORREF& color, std::wstring_view text) {
  if (const COLORREF parsed = ParseColorAttr(text); parsed != kNoColor) color = parsed;
}

/// Blank-separated: "left top right bottom", "horizontal vertical" or "all"; else all zero.
RECT ParseRect(std::wstring_view text);

/// Exactly two blank-separated numbers; else zero.
SIZE ParseSize(std::wstring_view text);

/// Four, or two, numbers with any one character after each, as in "0,0,100,30". Those missing at
/// the end are 0.
RECT ParseRectList(std::wstring_view text);
SIZE ParseSizeList(std::wstring_view text);

/// "left top right bottom".
std::wstring RectText(const RECT& rect);

/// Never yields an empty last piece. An empty delimiter splits nothing.
std::vector<std::wstring> SplitString(std::wstring_view text, std::wstring_view delimiter,
                                      bool skip_empty);

using AttributeMap = std::map<std::wstring, std::wstring, std::less<>>;

/// These ignore a name or a value that is null or empty.
void SetMapAttribute(AttributeMap& map, const wchar_t* name, const wchar_t* value);
void SetMapBoolAttribute(AttributeMap& map, const wchar_t* name, bool value);
void SetMapIntAttribute(AttributeMap& map, const wchar_t* name, int value);

constexpr const wchar_t* BoolText(bool value) { return value ? L"true" : L"false"; }

}  // namespace ostrel::ui
