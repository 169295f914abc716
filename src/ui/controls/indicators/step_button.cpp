#include "ui/controls/indicators/step_button.h"

namespace ostrel::ui {

void DSStepButton::Paint(HDC dc, const RECT& paint_area) {
  if (!NeedsPaint(paint_area)) return;
  const SkinImage& logo = GetAttributeStore().GetLogo();
  logo.DrawNineGrid(dc, RectAt(CenteredOrigin(GetPos(), logo.GetSize()), logo.GetSize()));
}

SIZE DSStepButton::EstimateSize(SIZE available) {
  const SkinImage& logo = GetAttributeStore().GetLogo();
  return MeasureOnce([&] { return logo ? logo.GetSize() : available; });
}

}  // namespace ostrel::ui
