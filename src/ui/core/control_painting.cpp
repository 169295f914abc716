#include "ui/core/control_painting.h"

#include "ui/core/control.h"
#include "ui/core/control_host.h"
#include "win/gdi.h"

namespace ostrel::ui {
namespace {

constexpr int kRoundCornerSize = 5;

}  // namespace

void PaintBackgroundColor(HDC dc, const DSControl& control) {
  const DSAttributeStore& store = control.GetAttributeStore();
  const RECT rect = control.GetPos();
  const win::UniqueBrush brush(CreateSolidBrush(store.GetBkColor()));
  if (!store.GetBoolAttribute(L"bground")) {
    FillRect(dc, &rect, brush.Get());
    return;
  }
  const win::Selection with_brush(dc, brush.Get());
  const win::Selection without_pen(dc, GetStockObject(NULL_PEN));
  RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom, kRoundCornerSize, kRoundCornerSize);
}

bool DSControl::NeedsPaint(const RECT& paint_area) const {
  RECT common;
  return IsVisible() && IntersectRect(&common, &pos_, &paint_area);
}

void DSControl::PaintBackground(HDC dc) {
  if (IsRectEmpty(&pos_)) return;
  if (const MemoryBitmap* const image = store_.GetBkImage()) {
    const std::wstring corners = store_.GetAttribute(L"bgconor");
    image->DrawSplit(dc, pos_, corners.empty() ? kDefaultBackgroundCorners : ParseRect(corners),
                     store_.GetIntAttribute(L"bgsplit"));
  } else if (store_.GetBkColor() != kNoColor) {
    PaintBackgroundColor(dc, *this);
  }
}

DSSkinResourceHolder* DSControl::GetSkin() const { return host_ ? host_->GetSkin() : nullptr; }

HFONT DSControl::GetSkinFont(int index) const {
  return GetSkin() ? GetSkin()->GetFont(index, font_scaled_) : nullptr;
}

HFONT DSControl::GetUnscaledSkinFont(int index) const {
  return GetSkin() ? GetSkin()->GetFont(index, false) : nullptr;
}

COLORREF DSControl::GetSkinColor(int id) const { return GetSkin() ? GetSkin()->GetColor(id) : 0; }

SkinImage DSControl::LoadSkinImage(const wchar_t* name) const {
  return GetSkin() && name && *name ? GetSkin()->GetImage(name) : SkinImage();
}

}  // namespace ostrel::ui
