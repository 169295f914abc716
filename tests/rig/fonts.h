#pragma once

#include "win/windows.h"

#include <string>

#include "util/text.h"

namespace ostrel::rig {

/// What a font was asked to be, as in "Tahoma 14 bold underlined"; "none" for no font.
inline std::wstring DescribeFont(HFONT font) {
  LOGFONTW asked;
  if (!GetObjectW(font, sizeof(asked), &asked)) return L"none";
  return util::FormatWide(L"%s %ld%s%s", asked.lfFaceName, asked.lfHeight,
                          asked.lfWeight == FW_BOLD ? L" bold" : L"",
                          asked.lfUnderline ? L" underlined" : L"");
}

}  // namespace ostrel::rig
