#pragma once

#include "win/windows.h"

// The names and forms that the notifier program relies on.

namespace ostrel::notify {

constexpr wchar_t kWindowName[] = L"{533B1D80-9C69-4B7B-912F-2F3B1155923F}";
/// Stands between the window name and the account id.
constexpr wchar_t kAccountMark[] = L"_VexaID:";

/// wParam is the click code, lParam the browser's value.
constexpr UINT NWM_SIDEBAR_CLICK = 0x8004;

constexpr wchar_t kOriginPrefix[] = L"-From:";
constexpr wchar_t kOriginSwitch[] = L"-From:Lumora";
constexpr wchar_t kAccountSwitchFormat[] = L"-VexaUID:%d:%s:%s";
constexpr wchar_t kTypeSwitchFormat[] = L"-UIDType:%s";

/// Under HKEY_CURRENT_USER: the last launch, and each account's protected tokens.
constexpr wchar_t kHandOverKey[] = L"Software\\LumoraNotify\\QT";
constexpr wchar_t kLaunchTimeValue[] = L"t";
constexpr wchar_t kLaunchAccountValue[] = L"p";
constexpr wchar_t kTokenDescription[] = L"LumoraNotify";

/// Capacities in characters, the NUL included.
constexpr size_t kAccountIdCapacity = 100;
constexpr size_t kCommandLineCapacity = 780;

}  // namespace ostrel::notify
