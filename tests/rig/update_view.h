#pragma once

#include "win/windows.h"

#include <optional>

namespace ostrel::rig {

// An update of this process as it can be seen from outside the library.

/// The message-only window that exists for as long as the update's thread runs.
HWND UpdateWindow();

/// Shown or not; null when there is none.
HWND ProgressWindow();

/// How far the bar on the screen is filled. Nothing while no bar is to be seen.
std::optional<int> BarPercent();

/// Whether the failure view is on the screen.
bool ShowsFailure();

/// Places in the progress window, at 96 DPI.
constexpr POINT kOkButton{290, 134};
constexpr POINT kCloseButton{370, 28};
constexpr POINT kTitle{200, 24};

/// Where such a place is on the screen now.
POINT OnScreen(POINT place);

}  // namespace ostrel::rig
