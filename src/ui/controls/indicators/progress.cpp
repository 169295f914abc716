#include "ui/controls/indicators/progress.h"

#include <algorithm>

namespace ostrel::ui {
namespace {

constexpr RECT kBarCorners = UniformMargins(2);

int GetBarWidth(int full_width, int value) {
  // A hundred single-precision steps can fall a pixel short of the end.
  if (value == DSProgress::kFullValue) return full_width;
  const auto step = static_cast<float>(full_width / double{DSProgress::kFullValue});
  return static_cast<int>(step * static_cast<float>(value));
}

}  // namespace

void* DSProgress::GetInterfaceByName(const wchar_t* name) {
  return NamesInterface(name, L"dsprogress") ? this : DSControl::GetInterfaceByName(name);
}

void DSProgress::Paint(HDC dc, const RECT& paint_area) {
  if (!NeedsPaint(paint_area)) return;
  DSAttributeStore& store = GetAttributeStore();
  const int value = std::clamp(store.GetState(), 0, kFullValue);
  store.SetState(value);
  PaintBackground(dc);
  if (value == 0) return;

  RECT bar = GetPaddedRect();
  bar.right = AddClamped(bar.left, GetBarWidth(SizeOf(bar).cx, value));
  store.GetLogo().DrawNineGrid(dc, bar, kBarCorners);
}

void DSProgress::SetImages(SkinImage track, SkinImage bar) {
  GetAttributeStore().SetBkBitmap(std::move(track));
  GetAttributeStore().SetLogoBitmap(std::move(bar));
}

void DSProgress::SetValue(int value) {
  GetAttributeStore().SetState(value);
  Invalidate();
}

}  // namespace ostrel::ui
