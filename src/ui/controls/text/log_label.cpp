#include "ui/controls/text/log_label.h"

#include <algorithm>
#include <string>
#include <utility>

namespace ostrel::ui {
namespace {

/// How far from the start of its room an extent begins. One that is too large overhangs.
int AlignedOffset(std::wstring_view words, std::wstring_view at_start, std::wstring_view at_end,
                  int room, int extent) {
  if (words.find(at_start) != words.npos) return 0;
  const int spare = AddClamped(room, -extent);
  return words.find(at_end) != words.npos ? spare : spare / 2;
}

}  // namespace

void* DSLogLabel::GetInterfaceByName(const wchar_t* name) {
  return NamesInterface(name, L"dsloglabel") ? this : DSControl::GetInterfaceByName(name);
}

void DSLogLabel::SetIcon(UniqueIcon icon) {
  icon_ = std::move(icon);
  GetAttributeStore().SetDirty(true);
}

void DSLogLabel::SetIconIndex(int index) {
  icon_index_ = index;
  GetAttributeStore().SetDirty(true);
}

void DSLogLabel::SetIconSize(int size) {
  icon_size_ = size;
  GetAttributeStore().SetDirty(true);
}

void DSLogLabel::Paint(HDC dc, const RECT& paint_area) {
  if (!NeedsPaint(paint_area)) return;
  PaintBackground(dc);
  const SkinImage& image = GetAttributeStore().GetLogo();
  if (icon_) {
    PaintIcon(dc, icon_.Get());
  } else if (image) {
    image.DrawNineGrid(dc, PlaceImage(image.GetSize()));
  } else if (icon_index_ != kNoIconIndex && GetSkin()) {
    PaintIcon(dc, GetSkin()->GetIcon(icon_index_, kSmallIconSize).Get());
  }
}

void DSLogLabel::PaintIcon(HDC dc, HICON icon) const {
  const RECT area = GetPaddedRect();
  if (!icon) return;
  DrawIconEx(dc, area.left, area.top, icon, icon_size_, icon_size_, 0, nullptr, DI_NORMAL);
}

RECT DSLogLabel::PlaceImage(SIZE size) const {
  const RECT area = GetPaddedRect();
  const SIZE room = SizeOf(area);
  const std::wstring words = GetAttributeStore().GetAttribute(L"align_style");
  if (words.empty()) {
    return RectAt({area.left, area.top}, {std::min(size.cx, room.cx), std::min(size.cy, room.cy)});
  }
  return RectAt({AddClamped(area.left, AlignedOffset(words, L"left", L"right", room.cx, size.cx)),
                 AddClamped(area.top, AlignedOffset(words, L"top", L"bottom", room.cy, size.cy))},
                size);
}

SIZE DSLogLabel::EstimateSize(SIZE /*available*/) {
  return MeasureOnce([this] {
    const DSAttributeStore& store = GetAttributeStore();
    const bool by_icon = !store.GetLogo() && (icon_ || icon_index_ != kNoIconIndex);
    return PaddedSize(by_icon ? SIZE{icon_size_, icon_size_} : store.GetLogo().GetSize(),
                      store.GetPadding());
  });
}

}  // namespace ostrel::ui
