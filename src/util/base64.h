#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ostrel::util {

/// The standard alphabet of RFC 4648, padded with "=", without line breaks.
std::string Base64Encode(std::span<const uint8_t> bytes);
std::string Base64EncodeString(std::string_view text);

/// The bytes, or nothing for a text that is empty, is not made of whole groups of four, holds a
/// character outside the alphabet, or has "=" anywhere but in its last two places.
std::optional<std::string> Base64Decode(std::string_view text);
std::optional<std::string> Base64DecodeString(const char* text);
std::optional<std::string> Base64DecodeStringLength(const char* text, size_t& length);

constexpr uint32_t kBase64WholeText = 0xFFFFFFFF;
constexpr int kBase64BufferTooSmall = -1;
constexpr int kBase64MisplacedPad = -2;

/// A lenient decoder that skips line breaks and all else outside the alphabet. `size` brings the
/// room in `out`, and takes back the number of bytes written, which is also the result. With a
/// `size` of 0, or too small a one, it takes back the room needed instead.
int Base64DecodeToBuffer(const char* text, uint32_t length, uint8_t* out, uint32_t& size);

}  // namespace ostrel::util
