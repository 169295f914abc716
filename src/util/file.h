#pragma once

#include "win/windows.h"

#include <climits>
#include <string>
#include <string_view>

#include "win/unique.h"

namespace ostrel::util {

// Paths reach the system whole: one that is too long fails, and never names another file.

/// Whether there is a file or a folder of that name.
bool PathExists(const std::wstring& path);
bool IsFolder(const std::wstring& path);

/// CreateFileW with an owner; no handle on failure, and the last error tells why.
win::UniqueHandle OpenFileHandle(const std::wstring& path, DWORD access, DWORD sharing,
                                 DWORD disposition);

/// Empty when the file cannot be read whole, or holds more than `size_limit` bytes (at most
/// 2 GiB less one). Meanwhile the file may be replaced or deleted.
std::string ReadWholeFile(const std::wstring& path, size_t size_limit = INT_MAX);

/// False unless every byte was written.
bool WriteToFile(HANDLE file, std::string_view bytes);

/// Deletes a file even when it is read-only. True also when there is none, and for a folder,
/// which is left alone. For a file in use the result is false: where the system allows, it is
/// renamed to its name with ".tmp", out of the way of a new one, and goes at the next restart.
bool DeleteFileRobust(const std::wstring& path);

/// Puts `staged` in the place of `target`, also of one that is read-only, is a running program,
/// or is being read (by a reader that shares deletion): such a target is renamed aside with
/// ".tmp" and goes once it is closed, or at the next restart. False when it cannot be replaced:
/// both files then stay where they were.
bool MoveIntoPlace(const std::wstring& staged, const std::wstring& target);

/// Makes `target` a copy of `source`, creating its folder and moving a target in use aside as
/// `DeleteFileRobust` does. False when both are the same path or the copy fails; the old target
/// is then still in place.
bool ReplaceFileByCopy(const std::wstring& source, const std::wstring& target);

/// Creates the file and its folders, or empties the file that is there.
bool CreateEmptyFile(const std::wstring& path);

/// True when the file does not exist or can be opened for sole use.
bool IsFileUnlocked(const std::wstring& path);

/// Whether the file exists and has the extension `list`, or one of a list such as ".exe|.dll|".
bool HasExtensionInList(const std::wstring& path, const std::wstring& list);

/// Whether the file exists and has the extension of a program, or begins like one.
bool IsExecutableFile(const std::wstring& path);

}  // namespace ostrel::util
