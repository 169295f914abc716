#include "download/xml_code_pages.h"

#include "win/windows.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <string_view>

#include "util/code_page.h"
#include "util/text.h"

namespace ostrel::download {
namespace {

/// What an encoding that expat lacks is read as: a Windows code page, where each byte below 0x80
/// is the ASCII letter, and the lead bytes of a double-byte one begin a pair.
struct CodePage {
  UINT number;
  bool double_byte = false;
};

std::optional<CodePage> FindCodePage(std::wstring_view name) {
  // The name is the prefix and a number of at most `digits`, from `first` to `last`.
  const auto number_behind = [&](std::wstring_view prefix, size_t digits, UINT first, UINT last,
                                 UINT base) -> std::optional<CodePage> {
    const std::wstring_view number_text = name.substr(std::min(prefix.size(), name.size()));
    if (number_text.empty() || number_text.size() > digits ||
        !util::EqualsNoCase(name.substr(0, prefix.size()), prefix)) {
      return std::nullopt;
    }
    UINT number = 0;
    for (const wchar_t digit : number_text) {
      if (digit < L'0' || digit > L'9') return std::nullopt;
      number = number * 10 + (digit - L'0');
    }
    if (number < first || number > last) return std::nullopt;
    return CodePage{base + number};
  };
  // GB2312 is part of GBK.
  if (util::EqualsNoCase(name, L"GBK") || util::EqualsNoCase(name, L"GB2312")) {
    return CodePage{936, true};
  }
  if (auto page = number_behind(L"ISO-8859-", 2, 1, 16, 28590)) return page;
  return number_behind(L"windows-125", 1, 0, 8, 1250);
}

int ConvertDoubleByte(void* data, const char* bytes) {
  const auto page = static_cast<UINT>(reinterpret_cast<uintptr_t>(data));
  wchar_t letter = 0;
  if (MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes, 2, &letter, 1) != 1) return -1;
  return letter;
}

bool FillEncoding(const CodePage& page, XML_Encoding& info) {
  if (!IsValidCodePage(page.number)) return false;
  CPINFO lead{};
  if (page.double_byte && !GetCPInfo(page.number, &lead)) return false;
  const auto is_lead = [&](uint8_t byte) {
    for (size_t range = 0; range + 1 < MAX_LEADBYTES && lead.LeadByte[range]; range += 2) {
      if (byte >= lead.LeadByte[range] && byte <= lead.LeadByte[range + 1]) return true;
    }
    return false;
  };
  for (int byte = 0; byte < 256; ++byte) {
    const char single = static_cast<char>(byte);
    wchar_t letter = 0;
    if (page.double_byte && is_lead(static_cast<uint8_t>(byte))) {
      info.map[byte] = -2;
    } else if (MultiByteToWideChar(page.number, MB_ERR_INVALID_CHARS, &single, 1, &letter, 1) ==
               1) {
      info.map[byte] = letter;
    } else {
      info.map[byte] = -1;
    }
  }
  info.data = reinterpret_cast<void*>(static_cast<uintptr_t>(page.number));
  info.convert = page.double_byte ? ConvertDoubleByte : nullptr;
  info.release = nullptr;
  return true;
}

}  // namespace

int ReadThroughCodePage(void*, const XML_Char* name, XML_Encoding* info) noexcept {
  try {
    const std::optional<CodePage> page = FindCodePage(util::Utf8ToWideString(name));
    return page && FillEncoding(*page, *info) ? XML_STATUS_OK : XML_STATUS_ERROR;
  } catch (const std::exception&) {
    return XML_STATUS_ERROR;
  }
}

}  // namespace ostrel::download
