#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ostrel::util {

// Keeps a text from being read at a glance. This is not encryption and protects no secret.

/// Two upper-case hexadecimal digits for each byte.
std::string ScrambleText(std::string_view text, uint32_t seed);
std::string UnscrambleText(std::string_view hex, uint32_t seed);

/// The serial number of drive C, read once; a fixed number when it has none.
uint32_t GetScrambleSeed();

/// Through the ANSI code page, with the seed of this machine.
std::wstring ScrambleText(std::wstring_view text);
std::wstring UnscrambleText(std::wstring_view hex);

}  // namespace ostrel::util
