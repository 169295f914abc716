#pragma once

#include "win/windows.h"

#include <span>

namespace ostrel::util {

// The dialogs are modal. Cancelling and failing both give false.

using PathBuffer = std::span<wchar_t, MAX_PATH>;

/// `file` brings the name to suggest and takes the chosen path; `file_title` takes its name.
bool ShowOpenFileDialog(PathBuffer file, PathBuffer file_title, HWND owner, const wchar_t* filter,
                        const wchar_t* default_extension);

/// `path` and `filter_index`, which may be null for the first filter, change only on success.
/// With OFN_ENABLEHOOK | OFN_EXPLORER among the flags the dialog is centred on the screen.
bool ShowSaveFileDialog(HINSTANCE instance, HWND owner, const wchar_t* title, const wchar_t* filter,
                        PathBuffer path, const wchar_t* default_extension, DWORD flags,
                        DWORD* filter_index, const wchar_t* initial_folder);

/// The save dialog's hook: centres the visible dialog, the hook window's parent.
UINT_PTR CALLBACK CenterDialogHookProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace ostrel::util
