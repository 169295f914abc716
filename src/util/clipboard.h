#pragma once

#include "win/windows.h"

namespace ostrel::util {

/// False when the clipboard cannot be opened or set. A null or empty text leaves the clipboard
/// alone and counts as done.
bool SetClipboardText(const wchar_t* text, HWND owner);

}  // namespace ostrel::util
