#pragma once

#include "win/windows.h"

#include <functional>

#include "ui/controls/containers/container.h"

namespace ostrel::ui {

/// Gives a child its rectangle, at the left edge of `rest`: the padded area that is still free.
using RowPlacement = std::function<RECT(DSControl& child, const RECT& rest)>;

/// Places the children, hidden ones too, from left to right with "itemspace" between them. A
/// scroll bar stays where it is.
void LayOutRow(DSContainerUI& container, const RowPlacement& place);

}  // namespace ostrel::ui
