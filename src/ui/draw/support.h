#pragma once

#include "win/windows.h"

#include "util/dpi.h"

namespace ostrel::ui {

using util::ScaleForDpi;

/// Whether a file or folder of that path exists.
bool CheckFileExists(const wchar_t* path);

/// Asks for one WM_MOUSELEAVE when the mouse leaves the window.
bool TrackMouseLeave(HWND window);

}  // namespace ostrel::ui
