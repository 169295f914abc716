#include "util/held_file.h"

#include <shlwapi.h>

#include "util/file.h"
#include "util/path.h"
#include "util/text.h"

namespace ostrel::util {
namespace {

/// Renaming or deleting a folder needs delete access, which a handle that does not share it
/// refuses. Traverse is the least access that takes part in sharing, and the one that a path
/// needs anyway, so that a folder that lets the user pass without listing it can still be held.
constexpr DWORD kFolderHoldAccess = FILE_TRAVERSE;
/// A rename into the folder opens it for writing, which stays allowed.
constexpr DWORD kFolderSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
/// Whoever would point a link elsewhere or take it away must open the link itself for writing.
constexpr DWORD kLinkSharing = FILE_SHARE_READ;

bool IsLink(HANDLE folder) {
  BY_HANDLE_FILE_INFORMATION information;
  return GetFileInformationByHandle(folder, &information) &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

/// Where the folders that must be held begin: the length of `own_folder` without its trailing
/// separators, or 0 when the path does not lie below it.
size_t OwnFolderEnd(const std::wstring& path, std::wstring_view own_folder) {
  while (EndsWithSeparator(own_folder)) own_folder.remove_suffix(1);
  const size_t end = own_folder.size();
  const bool below =
      end > 0 && end < path.size() &&
      std::wstring_view(kPathSeparators).find(path[end]) != std::wstring_view::npos &&
      EqualsNoCase(std::wstring_view(path).substr(0, end), own_folder);
  return below ? end : 0;
}

/// Adds the handles that hold the folder to `held`. The error with which it refused otherwise.
DWORD HoldFolder(const std::wstring& folder, const FolderOpener& open,
                 std::vector<ListedHandle>& held) {
  OpenFolder entry = open(folder, FolderHold::kEntry);
  if (!entry.handle) return entry.error;
  if (!entry.is_link) {
    held.push_back(std::move(entry.handle));
    return ERROR_SUCCESS;
  }
  // The link first: the folder that it leads to can then no longer change before that is held.
  for (const FolderHold hold : {FolderHold::kLink, FolderHold::kTarget}) {
    OpenFolder opened = open(folder, hold);
    if (!opened.handle) return opened.error;
    held.push_back(std::move(opened.handle));
  }
  return ERROR_SUCCESS;
}

}  // namespace

OpenFolder OpenFolderToHold(const std::wstring& folder, FolderHold hold) {
  const DWORD sharing = hold == FolderHold::kLink ? kLinkSharing : kFolderSharing;
  const DWORD flags =
      FILE_FLAG_BACKUP_SEMANTICS | (hold == FolderHold::kTarget ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  OpenFolder opened{
      .handle = win::AdoptHandle<ListedHandle>(CreateFileW(
          folder.c_str(), kFolderHoldAccess, sharing, nullptr, OPEN_EXISTING, flags, nullptr))};
  if (!opened.handle) {
    opened.error = GetLastError();
  } else {
    opened.is_link = IsLink(opened.handle.Get());
  }
  return opened;
}

HeldFile HoldFile(const std::wstring& path, const std::wstring& own_folder,
                  const FolderOpener& open) {
  const wchar_t* const below_root = PathSkipRootW(path.c_str());
  if (!below_root) return {};
  const size_t own_folder_end = OwnFolderEnd(path, own_folder);
  HeldFile held;
  // From the top down, so that each folder is held before anything below it is looked up.
  for (size_t end = path.find_first_of(kPathSeparators, below_root - path.c_str());
       end != std::wstring::npos; end = path.find_first_of(kPathSeparators, end + 1)) {
    const DWORD error = HoldFolder(path.substr(0, end), open, held.folders_);
    const bool may_pass = end < own_folder_end && error == ERROR_ACCESS_DENIED;
    if (error != ERROR_SUCCESS && !may_pass) return {};
  }
  held.file_ =
      ListedHandle(OpenFileHandle(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING).Release());
  if (!held.file_) return {};
  held.path_ = path;
  return held;
}

void HeldFile::HoldOnThisThread() {
  for (ListedHandle& folder : folders_) folder.HoldOnThisThread();
  file_.HoldOnThisThread();
}

}  // namespace ostrel::util
