#pragma once

#include "win/windows.h"

namespace ostrel::ui {

/// One line at the left edge, halfway down.
constexpr UINT kLeftLine = DT_VCENTER | DT_SINGLELINE;
constexpr UINT kCentredLine = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr UINT kMeasureLine = DT_CALCRECT | DT_SINGLELINE;

/// The extent that stands for "no limit" when text is measured.
constexpr int kUnboundedExtent = 9999;
constexpr RECT kUnboundedRect = {0, 0, kUnboundedExtent, kUnboundedExtent};

/// Extra pixels between the lines of rich text, unless a control asks for another number.
constexpr int kDefaultLineSpacing = 5;

}  // namespace ostrel::ui
