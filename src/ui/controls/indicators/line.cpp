#include "ui/controls/indicators/line.h"

#include <algorithm>

#include "ui/draw/bitmap_drawing.h"

namespace ostrel::ui {

void* DSLine::GetInterfaceByName(const wchar_t* name) {
  return NamesInterface(name, L"dsline") ? this : DSControl::GetInterfaceByName(name);
}

void DSLine::Paint(HDC dc, const RECT& paint_area) {
  const RECT area = GetPaddedRect();
  if (!NeedsPaint(paint_area) || IsRectEmpty(&area)) return;
  const DSAttributeStore& store = GetAttributeStore();
  if (const MemoryBitmap* const image = store.GetBkImage()) {
    image->DrawTiled(dc, area, static_cast<TileMode>(store.GetState()));
  } else {
    FillOpaque(dc, area, store.Colors().normal);
  }
}

SIZE DSLine::EstimateSize(SIZE /*available*/) {
  return MeasureOnce([this] {
    const DSAttributeStore& store = GetAttributeStore();
    const SIZE present = SizeOf(GetPos());
    const SIZE content = store.GetBackground() ? store.GetBackground().GetSize()
                                               : SIZE{present.cx, std::max(present.cy, LONG{1})};
    return PaddedSize(content, store.GetPadding());
  });
}

}  // namespace ostrel::ui
