#pragma once

#include "win/windows.h"

#include <string>
#include <string_view>

namespace ostrel::ui {

/// The longest start of the text that is narrower than `width` in the font. A text that was cut
/// gets "..." when `ellipsis` is set. `width` receives the width of what was kept, without it.
std::wstring FitTextToWidth(std::wstring_view text, int& width, HFONT font, bool ellipsis);

}  // namespace ostrel::ui
