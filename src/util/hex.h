#pragma once

#include <cstdint>
#include <string>

namespace ostrel::util {

/// The value of "0" to "9" and "A" to "F". Other characters give numbers without meaning.
constexpr int HexDigitUpper(int digit) { return digit >= 'A' ? digit - 'A' + 10 : digit - '0'; }

/// The byte that two hexadecimal digits of either letter case stand for.
constexpr uint8_t HexToByte(int high, int low) {
  // The two letter cases differ only above the low four bits.
  return (HexDigitUpper(high) & 0xF) << 4 | (HexDigitUpper(low) & 0xF);
}

/// Two upper-case digits.
inline std::string ByteToHex(uint8_t byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[byte >> 4], kDigits[byte & 0xF]};
}

}  // namespace ostrel::util
