#include "util/text_edit.h"

#include <cwchar>

#include "util/text.h"

namespace ostrel::util {

bool AppendIfMissing(std::span<wchar_t> buffer, std::wstring_view suffix) {
  const std::wstring_view text(buffer.data(), wcsnlen(buffer.data(), buffer.size()));
  if (text.size() >= suffix.size() &&
      EqualsNoCase(text.substr(text.size() - suffix.size()), suffix)) {
    return true;
  }
  const std::span room = buffer.subspan(text.size());
  if (suffix.size() >= room.size()) return false;
  CopyText(suffix, room.data(), room.size());
  return true;
}

void TrimSpaces(std::wstring& text) {
  text.erase(text.find_last_not_of(L' ') + 1);
  text.erase(0, text.find_first_not_of(L' '));
}

void ReplaceAll(std::wstring& text, std::wstring_view search, std::wstring_view replacement) {
  if (search.empty()) return;
  for (size_t at = text.find(search); at != std::wstring::npos;
       at = text.find(search, at + replacement.size())) {
    text.replace(at, search.size(), replacement);
  }
}

void ToLowerInPlace(std::wstring& text) { _wcslwr(text.data()); }

int FindNoCase(std::wstring text, std::wstring part) {
  ToLowerInPlace(text);
  ToLowerInPlace(part);
  const size_t at = text.find(part);
  return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

}  // namespace ostrel::util
