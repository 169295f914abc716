#pragma once

#include "win/windows.h"

#include <string>
#include <string_view>

namespace ostrel::util {

/// A null text counts as empty.
constexpr std::wstring_view TextOrEmpty(const wchar_t* text) { return text ? text : L""; }

/// What a buffer of `capacity` characters keeps of the text beside its NUL.
std::wstring CutText(std::wstring_view text, size_t capacity);

/// Fills a caller's buffer with `CutText` and a NUL. Nothing happens without a buffer or room.
void CopyText(std::wstring_view text, wchar_t* buffer, size_t capacity);

/// For names and keywords: the user's language has no say in what is equal.
bool EqualsNoCase(std::wstring_view a, std::wstring_view b);

/// Formats as Windows does: "%s" takes a text of the format's own width. When formatting fails
/// the result is the format itself.
std::wstring FormatWide(const wchar_t* format, ...);
std::string FormatNarrow(const char* format, ...);

/// Takes what `FormatWide` takes and produces no output.
inline void TraceMessage(const wchar_t* /*format*/, ...) {}

}  // namespace ostrel::util
