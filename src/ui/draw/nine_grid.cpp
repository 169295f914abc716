#include "ui/draw/nine_grid.h"

#include <algorithm>
#include <array>

#include "win/rect.h"

namespace ostrel::ui {
namespace {

using util::GridLine;
using win::Height;
using win::Width;

void FitMargins(int source_extent, LONG& before, LONG& after) {
  before = std::max(before, 0L);
  after = std::max(after, 0L);
  if (source_extent - before < after) before = after = 0;
}

/// Settles the margins, and says whether there is anything between them to stretch.
bool NeedsGrid(const RECT& target, const RECT& source, RECT& corners) {
  FitMargins(Width(source), corners.left, corners.right);
  FitMargins(Height(source), corners.top, corners.bottom);
  return Width(target) > corners.left + corners.right &&
         Height(target) > corners.top + corners.bottom &&
         (Width(target) != Width(source) || Height(target) != Height(source));
}

/// The lines of one direction: the margins, and a middle that is cut to the room between them.
std::array<GridLine, 6> LinesWithCenter(GridLine first, GridLine last, int before, int after,
                                        int center) {
  const GridLine start = {first.target + before, first.source + before};
  const GridLine end = {last.target - after, last.source - after};
  center = std::clamp(center, 0, std::min(end.target - start.target, end.source - start.source));
  const GridLine middle = {start.target + (end.target - start.target - center) / 2,
                           start.source + (end.source - start.source - center) / 2};
  return {first, start, middle, GridLine{middle.target + center, middle.source + center},
          end,   last};
}

}  // namespace

bool DrawNineGrid(HDC dc, const RECT& target, HDC source_dc, const RECT& source, BYTE alpha,
                  RECT* corners) {
  if (!util::IsDrawable(target) || !util::IsDrawable(source)) return false;
  if (corners && NeedsGrid(target, source, *corners)) {
    return util::DrawNineSlice(dc, target, source_dc, source, alpha, *corners);
  }
  return util::BlendRect(dc, target, source_dc, source, alpha);
}

bool DrawNineGridWithCenter(HDC dc, const RECT& target, HDC source_dc, const RECT& source,
                            BYTE alpha, RECT* corners, SIZE center) {
  if (!util::IsDrawable(target) || !util::IsDrawable(source)) return false;
  RECT no_corners = {};
  RECT& margins = corners ? *corners : no_corners;
  if (!NeedsGrid(target, source, margins)) {
    return util::BlendRect(dc, target, source_dc, source, alpha);
  }
  const auto columns = LinesWithCenter({target.left, source.left}, {target.right, source.right},
                                       margins.left, margins.right, center.cx);
  const auto rows = LinesWithCenter({target.top, source.top}, {target.bottom, source.bottom},
                                    margins.top, margins.bottom, center.cy);
  return util::BlendGrid(dc, source_dc, columns, rows, alpha);
}

}  // namespace ostrel::ui
