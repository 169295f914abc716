#include "util/folder.h"

#include "win/windows.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <optional>
#include <vector>

#include "util/file.h"
#include "util/path.h"
#include "util/text.h"

namespace ostrel::util {
namespace {

constexpr wchar_t kEverything[] = L"*.*";

struct Entry {
  std::wstring name;
  DWORD attributes;

  bool IsFolder() const { return attributes & FILE_ATTRIBUTE_DIRECTORY; }
};

/// Without "." and "..". Nothing when the folder cannot be listed.
std::optional<std::vector<Entry>> ListFolder(const std::wstring& folder) {
  // Joined to a name, an empty text would mean the root of the current drive.
  if (folder.empty()) return std::nullopt;
  WIN32_FIND_DATAW found;
  const auto search = win::AdoptHandle<win::UniqueFind>(
      FindFirstFileW(JoinPath(folder, kEverything).c_str(), &found));
  if (!search) return std::nullopt;
  std::vector<Entry> entries;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") entries.push_back({name, found.dwFileAttributes});
  } while (FindNextFileW(search.Get(), &found));
  return entries;
}

bool CopyEntry(const Entry& entry, const std::wstring& source, const std::wstring& target,
               bool overwrite) {
  const std::wstring from = JoinPath(source, entry.name);
  const std::wstring to = JoinPath(target, entry.name);
  if (entry.IsFolder()) {
    return entry.name.starts_with(L'.') || CopyFolderTree(from, to + L'\\', overwrite);
  }
  if (overwrite) return ReplaceFileByCopy(from, to);
  return PathExists(to) || CopyFileW(from.c_str(), to.c_str(), TRUE);
}

}  // namespace

bool CreateDirectoryOne(const std::wstring& path) {
  return !path.empty() &&
         (CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
}

bool CreateDirectoryPath(const std::wstring& path) {
  if (path.empty() || path.size() > MAX_PATH) return false;
  if (PathIsRootW(path.c_str())) return true;
  bool created = false;
  for (size_t at = 0; (at = path.find_first_of(kPathSeparators, at + 1)) != std::wstring::npos;) {
    created = CreateDirectoryOne(path.substr(0, at));
  }
  return created;
}

void DeleteDirectoryTree(const std::wstring& folder) {
  if (!PathExists(folder) || DeleteFileW(folder.c_str())) return;
  // The shell takes a list that ends with a second NUL, and has no room for longer names.
  const std::wstring contents = JoinPath(folder, kEverything) + L'\0';
  if (contents.size() <= MAX_PATH) {
    SHFILEOPSTRUCTW operation{.wFunc = FO_DELETE,
                              .pFrom = contents.c_str(),
                              .fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI};
    SHFileOperationW(&operation);
  }
  RemoveDirectoryW(folder.c_str());
}

bool DeleteFolderRecursive(const std::wstring& folder) {
  const auto entries = ListFolder(folder);
  if (!entries) return false;
  for (const Entry& entry : *entries) {
    const std::wstring path = JoinPath(folder, entry.name);
    if (!entry.IsFolder()) {
      DeleteFileRobust(path);
    } else if (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      RemoveDirectoryW(path.c_str());
    } else {
      DeleteFolderRecursive(path);
    }
  }
  SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_ARCHIVE);
  return RemoveDirectoryW(folder.c_str());
}

bool IsFolderReadOnly(const std::wstring& folder) {
  if (folder.empty()) return false;
  for (DWORD number = GetTickCount();; ++number) {
    const std::wstring probe = JoinPath(folder, FormatWide(L"%d.txt", number));
    if (PathExists(probe)) continue;
    if (!OpenFileHandle(probe, GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW)) return true;
    DeleteFileW(probe.c_str());
    return false;
  }
}

void CopyFolderFiles(const std::wstring& target, const std::wstring& source,
                     const std::wstring& skip_name) {
  if (target.empty() || source.empty()) return;
  CreateDirectoryPath(target);
  for (const Entry& entry : ListFolder(source).value_or(std::vector<Entry>())) {
    const bool skipped = entry.IsFolder() || (entry.attributes & FILE_ATTRIBUTE_HIDDEN) ||
                         EqualsNoCase(entry.name, skip_name);
    if (!skipped) CopyEntry(entry, source, target, true);
  }
}

bool CopyFolderTree(const std::wstring& source, const std::wstring& target, bool overwrite) {
  if (!PathExists(target) && !CreateDirectoryPath(target)) return false;
  const auto entries = ListFolder(source);
  if (!entries) return false;
  bool copied = true;
  for (const Entry& entry : *entries) {
    copied &= CopyEntry(entry, source, target, overwrite);
  }
  return copied;
}

}  // namespace ostrel::util
