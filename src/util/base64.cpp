#include "util/base64.h"

#include <algorithm>
#include <cstring>

namespace ostrel::util {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPad = '=';
constexpr size_t kGroupBytes = 3;
constexpr size_t kGroupDigits = 4;
constexpr size_t kDigitBits = 6;
constexpr size_t kMostPads = 2;

/// Skips what is not base64. Nothing when a pad stands where no group can end.
std::optional<std::string> DecodeLeniently(std::string_view text) {
  std::string bytes;
  uint32_t bits = 0;
  size_t place = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == kPad) {
      const bool ends_group = place == 3 || (place == 2 && text.substr(at + 1).starts_with(kPad));
      if (!ends_group) return std::nullopt;
    } else if (const size_t value = kAlphabet.find(text[at]); value != std::string_view::npos) {
      bits = bits << kDigitBits | value;
      // Every digit but a group's first completes a byte, with 4, 2 and 0 bits to spare.
      if (place > 0) bytes += static_cast<char>(bits >> (kDigitBits - 2 * place));
    } else {
      continue;
    }
    place = (place + 1) % kGroupDigits;
  }
  return bytes;
}

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
  std::string text;
  for (size_t at = 0; at < bytes.size(); at += kGroupBytes) {
    const size_t count = std::min(kGroupBytes, bytes.size() - at);
    uint32_t bits = 0;
    for (size_t i = 0; i < kGroupBytes; ++i) {
      bits = bits << 8 | (i < count ? bytes[at + i] : 0);
    }
    for (size_t i = 0; i < kGroupDigits; ++i) {
      const size_t value = (bits >> (kDigitBits * (kGroupDigits - 1 - i))) % kAlphabet.size();
      text += i <= count ? kAlphabet[value] : kPad;
    }
  }
  return text;
}

std::string Base64EncodeString(std::string_view text) {
  return Base64Encode({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.empty() || text.size() % kGroupDigits != 0) return std::nullopt;
  const std::string_view digits = text.substr(0, text.find_last_not_of(kPad) + 1);
  if (text.size() - digits.size() > kMostPads) return std::nullopt;
  if (digits.find_first_not_of(kAlphabet) != std::string_view::npos) return std::nullopt;
  return DecodeLeniently(digits);
}

std::optional<std::string> Base64DecodeString(const char* text) {
  return text ? Base64Decode(text) : std::nullopt;
}

std::optional<std::string> Base64DecodeStringLength(const char* text, size_t& length) {
  std::optional<std::string> bytes = Base64DecodeString(text);
  length = bytes ? bytes->size() : 0;
  return bytes;
}

int Base64DecodeToBuffer(const char* text, uint32_t length, uint8_t* out, uint32_t& size) {
  std::string_view input;
  if (text) input = {text, length == kBase64WholeText ? std::strlen(text) : length};
  const uint32_t needed = input.size() * kGroupBytes / kGroupDigits + kGroupDigits;
  if (size < needed || !out) {
    const int result = size == 0 ? static_cast<int>(needed) : kBase64BufferTooSmall;
    size = needed;
    return result;
  }
  std::fill_n(out, size, 0);
  const std::optional<std::string> bytes = DecodeLeniently(input);
  if (!bytes) return kBase64MisplacedPad;
  std::ranges::copy(*bytes, out);
  size = bytes->size();
  return static_cast<int>(size);
}

}  // namespace ostrel::util
