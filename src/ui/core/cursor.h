#pragma once

#include "win/windows.h"

namespace ostrel::ui {

/// Gives the mouse one of the system's cursors, such as IDC_HAND.
inline void ShowSystemCursor(const wchar_t* id) { SetCursor(LoadCursorW(nullptr, id)); }

}  // namespace ostrel::ui
