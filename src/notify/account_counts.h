#pragma once

#include <cstdint>
#include <string>

namespace ostrel::notify {

/// A counter that the notifier keeps for the signed-in account, or for no account; 0 when absent.
/// Once a day an account's "Total" of 0 reads as 1, so that the browser can show a first badge.
uint32_t ReadAccountCount(const std::wstring& key);

}  // namespace ostrel::notify
