#include "ui/core/rich_text_tag.h"

#include <algorithm>

#include "ui/core/attribute_text.h"

namespace ostrel::ui {
namespace {

constexpr int kLargestNumber = 99999;

bool IsBlank(wchar_t c) { return c == L' '; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsHexDigit(wchar_t c) {
  return IsDigit(c) || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}
bool IsNameCharacter(wchar_t c) {
  return IsCharAlphaNumericW(c) || c == L'.' || c == L'_' || c == L'-';
}

}  // namespace

std::optional<RichTextTag> RichTextTag::Take(std::wstring_view& text) {
  const auto at = [text](size_t i) { return i < text.size() ? text[i] : L'\0'; };
  const bool closing = at(1) == L'/';
  const bool opening = at(1) >= L'a' && at(1) <= L'z' && (IsBlank(at(2)) || at(2) == L'>');
  if (at(0) != L'<' || !(opening || closing)) return std::nullopt;

  const size_t end = std::min(text.find(L'>'), text.size());
  const RichTextTag tag(at(closing ? 2 : 1), closing, text.substr(2, end - 2));
  text.remove_prefix(std::min(end + 1, text.size()));
  return tag;
}

std::optional<int> RichTextTag::ReadNumber() {
  const std::wstring_view before = arguments_;
  Skip(L' ');
  const std::wstring digits = TakeWhile(IsDigit);
  if (!digits.empty()) return std::min(ParseIntAttr(digits), kLargestNumber);
  arguments_ = before;
  return std::nullopt;
}

int RichTextTag::ReadSignedNumber() {
  SkipBlanks();
  const bool negative = !Skip(L'+') && Skip(L'-');
  const int magnitude = ReadNumber().value_or(0);
  return negative ? -magnitude : magnitude;
}

std::optional<COLORREF> RichTextTag::ReadColor() {
  SkipBlanks();
  if (!Skip(L'#')) return std::nullopt;
  return ParseColorAttr(L'#' + TakeWhile(IsHexDigit));
}

std::wstring RichTextTag::ReadName() {
  SkipBlanks();
  return TakeWhile(IsNameCharacter);
}

bool RichTextTag::Skip(wchar_t character) {
  if (!arguments_.starts_with(character)) return false;
  arguments_.remove_prefix(1);
  return true;
}

void RichTextTag::SkipBlanks() { TakeWhile(IsBlank); }

std::wstring RichTextTag::TakeWhile(bool (*belongs)(wchar_t)) {
  std::wstring taken(arguments_.begin(), std::ranges::find_if_not(arguments_, belongs));
  arguments_.remove_prefix(taken.size());
  return taken;
}

}  // namespace ostrel::ui
