#pragma once

#include "ui/core/control_host.h"
#include "ui/core/layered_window.h"

namespace ostrel::ui {

/// Scales a newly built layout, the first child of the host's root, once and before it is first
/// laid out. Its direct children get scaled fonts, sizes and margins; keywords, anchored margins
/// and deeper controls stay as they are.
///
/// Its own padding becomes its scaled padded rectangle. For a layout that has no rectangle yet,
/// that negates the right and bottom paddings, so nothing is clipped on those sides.
void ScaleLayout(DSControlHost& host, double factor);

/// `ScaleLayout` by the display's factor.
void ScaleLayoutForDpi(DSLayeredWindow& window);

}  // namespace ostrel::ui
