#pragma once

#include <cstdint>
#include <string>

namespace ostrel::notify {

/// Seconds since 1970 in the 32 bits that the stored stamps have.
uint32_t SecondsNow();

/// The key "t" of an INI section: the time before which something daily is not due again.
uint32_t ReadDailyStamp(const std::wstring& file, const std::wstring& section);

/// Sets that stamp to a day after `now`.
void WriteDailyStamp(const std::wstring& file, const std::wstring& section, uint32_t now);

}  // namespace ostrel::notify
