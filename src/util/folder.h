#pragma once

#include <string>

namespace ostrel::util {

// Paths reach the system whole: one that is too long fails, and never names another folder.

/// True also when the name is already taken.
bool CreateDirectoryOne(const std::wstring& path);

/// Creates every folder that a separator follows, so the last component only when the path ends
/// with one. The result is that of the last creation; true for a drive's root, false for more
/// than 260 characters.
bool CreateDirectoryPath(const std::wstring& path);

/// Removes a folder with all it holds, or a file of that name, through the shell. Failures are
/// neither shown nor reported.
void DeleteDirectoryTree(const std::wstring& folder);

/// Removes a folder file by file with `DeleteFileRobust`; true when it is gone. A link to
/// another folder is removed, not followed.
bool DeleteFolderRecursive(const std::wstring& folder);

/// Whether no file can be created in the folder. False for an empty text.
bool IsFolderReadOnly(const std::wstring& folder);

/// Copies the files directly in `source`, but not hidden ones or `skip_name`, over those in
/// `target`, even when they are in use.
void CopyFolderFiles(const std::wstring& target, const std::wstring& source,
                     const std::wstring& skip_name);

/// Copies a tree without the folders whose names begin with "."; files that exist are replaced
/// only with `overwrite`. `target` is created as by `CreateDirectoryPath`. False when anything
/// could not be copied; the rest is copied all the same.
bool CopyFolderTree(const std::wstring& source, const std::wstring& target, bool overwrite);

}  // namespace ostrel::util
