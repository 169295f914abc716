#pragma once

#include "win/windows.h"

#include <cstdint>
#include <optional>
#include <string>

#include "notify/stamp.h"

namespace ostrel::notify {

/// Whether the program exists, is not older than `version`, and is signed by an accepted signer.
bool IsFileVersionAtLeast(const std::wstring& path, const std::wstring& version);
bool IsNotifyVersionAtLeast(const std::wstring& version);

/// False when the same account was launched less than four seconds ago; otherwise the launch is
/// recorded in the registry. Without an account id it is always true and records nothing.
bool ShouldLaunchNow(const std::optional<std::wstring>& account_id, uint32_t now = SecondsNow());

/// Leaves the signed-in account's tokens in the registry for the notifier, readable only by this
/// user. Does nothing unless the id and both tokens are there.
void StoreLoginTokens();

/// Starts the installed notifier without waiting for it, unless `ShouldLaunchNow` objects. A
/// notifier that is not trusted is deleted instead, and one that is being written is left alone.
/// Nothing is started once the event `cancel` is set.
void LaunchNotifyExe(const std::wstring& arguments, const std::optional<std::wstring>& account_id,
                     HANDLE cancel = nullptr);

}  // namespace ostrel::notify
