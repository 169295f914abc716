#pragma once

#include "win/windows.h"

#include <optional>
#include <string>
#include <string_view>

namespace ostrel::util {

// A version resource of more than 16383 bytes counts as absent. A reader that fails leaves the
// caller's buffer alone.

std::optional<VS_FIXEDFILEINFO> GetFixedFileInfo(const std::wstring& path);

/// The file version as "6.9.2.1000"; empty when it cannot be read.
std::wstring GetFileVersionString(const std::wstring& path);

/// `GetFileVersionString` of the module's file; empty for a null module.
std::wstring GetModuleVersionString(HMODULE module);

/// `GetFileVersionString`, cut to the caller's buffer.
bool GetFileVersionText(const wchar_t* path, wchar_t* out, size_t capacity);
inline bool QueryFileVersionText(const wchar_t* path, wchar_t* out, size_t capacity) {
  return GetFileVersionText(path, out, capacity);
}

bool ReadFileVersion(const std::wstring& path, std::wstring& version);

/// A value such as "ProductName", in the first language that the file lists.
std::optional<std::wstring> GetVersionInfoString(const std::wstring& path,
                                                 const std::wstring& name);

/// 1, 0 or -1 as `a` is above, equal to or below `b`.
constexpr int CompareInt(int a, int b) { return (a > b) - (a < b); }

/// Compares number by number: 1.10 is above 1.9, and 1.2.0 above 1.2. The notifier's versions
/// are not compared this way but as text.
int CompareVersionStrings(std::wstring_view a, std::wstring_view b);

/// `CompareVersionStrings`, with a null text below every other.
int CompareVersionNumbers(const wchar_t* a, const wchar_t* b);

}  // namespace ostrel::util
