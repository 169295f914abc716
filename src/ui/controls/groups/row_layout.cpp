#include "ui/controls/groups/row_layout.h"

namespace ostrel::ui {

void LayOutRow(DSContainerUI& container, const RowPlacement& place) {
  const int space = container.GetAttributeStore().GetCoordinateAttribute(L"itemspace");
  RECT rest = container.GetPaddedRect();
  container.ForEachChild([&](DSControl& child) {
    if (&child == container.GetScrollBar()) return;
    const RECT rect = place(child, rest);
    rest.left = AddClamped(rect.right, space);
    child.SetPos(rect);
  });
}

}  // namespace ostrel::ui
