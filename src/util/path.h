#pragma once

#include "win/windows.h"

#include <string>
#include <string_view>

namespace ostrel::util {

// Paths as texts. Nothing here changes the disk; see file.h and folder.h for that.

constexpr wchar_t kPathSeparators[] = L"\\/";

constexpr bool EndsWithSeparator(std::wstring_view path) {
  return path.ends_with(L'\\') || path.ends_with(L'/');
}

/// Up to and including the last separator; empty without one.
std::wstring GetDirectoryPart(std::wstring_view path);

/// What follows the last separator; the whole text without one.
std::wstring GetFileNamePart(std::wstring_view path);

/// The last component without a ".": one with a "." counts as a file name.
std::wstring GetLastFolderName(std::wstring_view path);

/// The folder that holds the file or folder, with a trailing backslash.
std::wstring GetParentFolder(std::wstring_view path);

/// The folder and the name, with a backslash between them unless the folder ends in a separator.
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);

/// An empty path stays empty. The result is cut to 259 characters.
void AddTrailingBackslash(std::wstring& path);

/// The first 260 characters with backslashes only and without "." and "..". Empty on failure.
std::wstring CanonicalizePath(std::wstring_view path);

bool PathsEqualNoCase(std::wstring_view a, std::wstring_view b);

/// For a bare name without extension: not empty, and none of . \ / : ? " * < > | %
bool IsValidFileName(std::wstring_view name);

/// Not empty, and none of / ? " * < > | % before the extension.
bool IsValidPathName(std::wstring_view path);

/// Whether the path is the folder or lies below it, once both are canonical. False when either
/// is not a valid path name or is too long to be judged whole.
bool IsPathInside(std::wstring_view folder, std::wstring_view path);

/// The module's file; null means the host program. Empty on failure.
std::wstring GetModulePath(HMODULE module);

/// The module's folder in long names, a backslash and `name`. Empty on failure.
std::wstring GetModuleFolderPath(HMODULE module, std::wstring_view name = {});

/// With a trailing backslash.
std::wstring GetHostProgramFolder();

/// A CSIDL folder without a trailing backslash. It is not created; empty on failure.
std::wstring GetSpecialFolder(int csidl);

/// The user's roaming application-data folder, as `GetSpecialFolder` gives it.
std::wstring GetAppDataFolder();

}  // namespace ostrel::util
