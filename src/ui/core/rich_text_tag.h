#pragma once

#include "win/windows.h"

#include <optional>
#include <string>
#include <string_view>

namespace ostrel::ui {

/// One tag of a rich text. Its arguments are read in turn; one that is not there takes nothing.
class RichTextTag {
 public:
  /// Takes a tag off the front of the text, if one starts there. One without a ">" takes the rest.
  static std::optional<RichTextTag> Take(std::wstring_view& text);

  wchar_t GetLetter() const { return letter_; }
  bool IsClosing() const { return closing_; }

  /// Digits after at most one blank. Numbers stop at a bound far beyond any screen.
  std::optional<int> ReadNumber();
  /// A number that may follow any blanks and have a sign; 0 when there is none.
  int ReadSignedNumber();
  /// "#RRGGBB".
  std::optional<COLORREF> ReadColor();
  /// Letters, digits, ".", "_" and "-".
  std::wstring ReadName();

 private:
  RichTextTag(wchar_t letter, bool closing, std::wstring_view arguments)
      : letter_(letter), closing_(closing), arguments_(arguments) {}

  bool Skip(wchar_t character);
  void SkipBlanks();
  /// Takes the characters at the front that `belongs` accepts.
  std::wstring TakeWhile(bool (*belongs)(wchar_t));

  wchar_t letter_;
  bool closing_;
  std::wstring_view arguments_;
};

}  // namespace ostrel::ui
