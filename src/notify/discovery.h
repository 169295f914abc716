#pragma once

#include "win/windows.h"

#include <optional>
#include <string>

namespace ostrel::notify {

/// Compares version texts as text without regard to case, so "10.0" is below "9.0".
bool IsVersionBelow(const std::wstring& version, const std::wstring& other);

/// The running notifier's window for an account, or for no account. Null when there is none.
HWND FindNotifyWindow(const std::optional<std::wstring>& account_id);

/// The window, or null when its program is shown to be older than required. A program whose
/// version cannot be read passes.
HWND CheckNotifyWindowVersion(HWND window, const std::wstring& required_version);

}  // namespace ostrel::notify
