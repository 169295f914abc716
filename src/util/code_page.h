#pragma once

#include "win/windows.h"

#include <string>
#include <string_view>

namespace ostrel::util {

// A conversion that fails gives an empty text, and so does a null one.

std::wstring MultiByteToWide(std::string_view text, UINT code_page);
std::string WideToMultiByte(std::wstring_view text, UINT code_page);

std::wstring Utf8ToWideString(std::string_view text);
std::wstring Utf8ToWideString(const char* text);

/// Without the byte-order mark that the text may begin with.
std::wstring AnsiToWideStringNoBom(std::string_view text);
std::wstring AnsiToWideStringNoBom(const char* text);

std::string WideToUtf8String(std::wstring_view text);
std::string WideToUtf8String(const wchar_t* text);

std::string WideToAnsi(std::wstring_view text);
std::string WideToAnsiString(const wchar_t* text);

std::string AnsiToUtf8String(std::string_view text);
std::string Utf8ToAnsiString(std::string_view text);

/// Converts into the caller's buffer and returns it. Null for a null argument, and when the text
/// cannot be converted or does not fit; the buffer then holds an empty text.
wchar_t* MultiByteToWideBuffer(wchar_t* out, const char* text, int capacity, UINT code_page);

}  // namespace ostrel::util
