#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ostrel::util {

inline std::wstring AppendChar(const std::wstring& text, wchar_t last) { return text + last; }
inline std::string AppendChar(const std::string& text, char last) { return text + last; }

/// Appends the suffix to the buffer's text unless that ends with it in any letter case. False,
/// with the buffer unchanged, when the result and its NUL would not fit.
bool AppendIfMissing(std::span<wchar_t> buffer, std::wstring_view suffix);

/// Removes blanks, and no other white space, from both ends.
void TrimSpaces(std::wstring& text);

/// A replacement is not searched again. An empty `search` changes nothing.
void ReplaceAll(std::wstring& text, std::wstring_view search, std::wstring_view replacement);

/// Lower-cases as the C runtime does.
void ToLowerInPlace(std::wstring& text);

/// The position of `part` in `text` when both are lower-cased; -1 when it is absent.
int FindNoCase(std::wstring text, std::wstring part);

}  // namespace ostrel::util
