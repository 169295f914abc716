#include "ui/core/control_painting.h"

#include "ui/core/control.h"
#include "ui/core/control_host.h"
#include "ui/draw/bitmap_drawing.h"
#include "ui/draw/clip_scope.h"
#include "win/gdi.h"

namespace ostrel::ui {
namespace {

constexpr int kRoundCornerSize = 5;

}  // namespace

void PaintBackgroundColor(HDC dc, const DSControl& control) {
  const DSAttributeStore& store = control.GetAttributeStore();
  RECT rect = control.GetPos();
  if (!store.GetBoolAttribute(L"bground")) return FillOpaque(dc, rect, store.GetBkColor());

  // A region is made line by line, so it is cut to what can show, and the corners beside that.
  const RECT visible = VisiblePart(dc, rect);
  if (IsRectEmpty(&visible)) return;
  rect = Intersection(rect, PaddedRect(visible, UniformMargins(-kRoundCornerSize)));
  POINT origin{};
  LPtoDP(dc, &origin, 1);
  const win::UniqueRegion shape(CreateRoundRectRgn(rect.left, rect.top, rect.right, rect.bottom,
                                                   kRoundCornerSize, kRoundCornerSize));
  OffsetRgn(shape.Get(), origin.x, origin.y);
  const ClipRectScope clip(dc, visible);
  ExtSelectClipRgn(dc, shape.Get(), RGN_AND);
  FillOpaque(dc, visible, store.GetBkColor());
}

const TextColors& CompleteTextColors(DSControl& control, int normal_id, int hot_id) {
  TextColors& colors = control.GetAttributeStore().Colors();
  if (colors.normal == kNoColor && control.GetSkin()) {
    colors.normal = control.GetSkinColor(normal_id);
    colors.hot = control.GetSkinColor(hot_id);
  }
  return colors;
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
