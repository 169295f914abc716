#include "util/file_dialog.h"

#include <commdlg.h>

#include "util/text.h"
#include "win/rect.h"

namespace ostrel::util {
namespace {

static_assert(sizeof(OPENFILENAMEW) == 152);

OPENFILENAMEW DescribeDialog(HWND owner, const wchar_t* filter, PathBuffer file,
                             const wchar_t* default_extension, DWORD flags) {
  return {.lStructSize = sizeof(OPENFILENAMEW),
          .hwndOwner = owner,
          .lpstrFilter = filter,
          .lpstrFile = file.data(),
          .nMaxFile = MAX_PATH,
          .Flags = flags,
          .lpstrDefExt = default_extension};
}

}  // namespace

bool ShowOpenFileDialog(PathBuffer file, PathBuffer file_title, HWND owner, const wchar_t* filter,
                        const wchar_t* default_extension) {
  OPENFILENAMEW dialog =
      DescribeDialog(owner, filter, file, default_extension,
                     OFN_HIDEREADONLY | OFN_CREATEPROMPT | OFN_NODEREFERENCELINKS);
  dialog.lpstrFileTitle = file_title.data();
  dialog.nMaxFileTitle = MAX_PATH;
  return GetOpenFileNameW(&dialog);
}

bool ShowSaveFileDialog(HINSTANCE instance, HWND owner, const wchar_t* title, const wchar_t* filter,
                        PathBuffer path, const wchar_t* default_extension, DWORD flags,
                        DWORD* filter_index, const wchar_t* initial_folder) {
  wchar_t chosen[MAX_PATH];
  CopyText({path.data(), wcsnlen(path.data(), path.size())}, chosen, MAX_PATH);
  OPENFILENAMEW dialog = DescribeDialog(owner, filter, chosen, default_extension, flags);
  dialog.hInstance = instance;
  dialog.nFilterIndex = filter_index ? *filter_index : 1;
  dialog.lpstrInitialDir = initial_folder;
  dialog.lpstrTitle = title;
  dialog.lpfnHook = CenterDialogHookProc;
  if (!GetSaveFileNameW(&dialog)) return false;
  CopyText(chosen, path.data(), path.size());
  if (filter_index) *filter_index = dialog.nFilterIndex;
  return true;
}

UINT_PTR CALLBACK CenterDialogHookProc(HWND dialog, UINT message, WPARAM /*wparam*/,
                                       LPARAM lparam) {
  // The hook's window has no size of its own, so it may never be told of a new position.
  const bool laid_out =
      message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lparam)->code == CDN_INITDONE;
  if (message != WM_WINDOWPOSCHANGED && !laid_out) return 0;
  const HWND frame = GetParent(dialog);
  if (RECT bounds; GetWindowRect(frame, &bounds)) {
    const int x = (GetSystemMetrics(SM_CXSCREEN) - win::Width(bounds)) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - win::Height(bounds)) / 2;
    SetWindowPos(frame, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return 0;
}

}  // namespace ostrel::util
