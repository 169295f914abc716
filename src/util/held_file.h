#pragma once

#include "win/windows.h"

#include <functional>
#include <string>
#include <vector>

#include "util/listed_handle.h"
#include "win/unique.h"

namespace ostrel::util {

/// How one folder of a path is opened to be held.
enum class FolderHold {
  /// Whatever stands under the name, a link or a folder, without following a link. Others may
  /// still write into it.
  kEntry,
  /// A link as itself, so that nobody can delete it or write it to lead elsewhere.
  kLink,
  /// The folder that a link leads to.
  kTarget,
};

/// A folder of a path as it was opened: a handle, or the system's error when it refused.
struct OpenFolder {
  ListedHandle handle;
  DWORD error = ERROR_SUCCESS;
  /// Whether the handle is that of a link (a junction or a symbolic link) to another folder.
  bool is_link = false;
};

/// The opening that holds a folder against being renamed, deleted or re-pointed.
OpenFolder OpenFolderToHold(const std::wstring& folder, FolderHold hold);

/// `OpenFolderToHold`, or a stand-in through which a test plays a folder that refuses.
using FolderOpener = std::function<OpenFolder(const std::wstring& folder, FolderHold hold)>;

/// A file that nobody can change, replace, delete or move, nor any folder on its path that could
/// be held, for as long as this lives: its path names the very file that was opened. Made by
/// `HoldFile`. Its handles are listed, so that a thread that is terminated while it holds them
/// does not hold the file for the rest of the process.
class HeldFile {
 public:
  HeldFile() = default;

  explicit operator bool() const { return static_cast<bool>(file_); }
  const std::wstring& Path() const { return path_; }
  HANDLE Handle() const { return file_.Get(); }

  /// For the thread that it has been handed to: see `ListedHandle::HoldOnThisThread`.
  void HoldOnThisThread();

 private:
  friend HeldFile HoldFile(const std::wstring& path, const std::wstring& own_folder,
                           const FolderOpener& open);

  std::wstring path_;
  std::vector<ListedHandle> folders_;
  ListedHandle file_;
};

/// Holds a file with an absolute path, so that the file that is checked is the one that runs.
///
/// `own_folder` is the topmost folder on the path that belongs to the caller. It and the folders
/// below it must be held. Those above it are held too, but one that denies the user access is
/// passed over: a roaming profile may let the user through a folder above their own without
/// letting them open it. One that refuses for another reason, such as somebody keeping it open
/// to delete it, is not. When `own_folder` is not on the path, every folder must be held.
///
/// A folder that is a link is held as the link itself and as the folder that it leads to.
/// Nothing is held when the file is missing, is being written, or a folder that must be held
/// cannot be.
HeldFile HoldFile(const std::wstring& path, const std::wstring& own_folder,
                  const FolderOpener& open = OpenFolderToHold);

}  // namespace ostrel::util
