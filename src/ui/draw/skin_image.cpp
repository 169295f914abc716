#include "ui/draw/skin_image.h"

#include <utility>

namespace ostrel::ui {

struct SkinImage::State {
  HBITMAP bitmap = nullptr;
  win::UniqueBitmap owned;
  // Last, so that it lets go of the bitmap before that is deleted.
  MemoryBitmap object;
};

SkinImage::SkinImage(win::UniqueBitmap bitmap) : SkinImage(Borrow(bitmap.Get())) {
  if (state_) state_->owned = std::move(bitmap);
}

SkinImage SkinImage::Borrow(HBITMAP bitmap) {
  SkinImage image;
  if (bitmap) {
    image.state_ = std::make_shared<State>();
    image.state_->bitmap = bitmap;
  }
  return image;
}

HBITMAP SkinImage::Get() const { return state_ ? state_->bitmap : nullptr; }

SIZE SkinImage::GetSize() const { return util::GetBitmapSize(Get()); }

MemoryBitmap* SkinImage::GetImageObject(HWND window) const {
  if (!state_) return nullptr;
  if (!state_->object.IsValid()) {
    state_->object.SetWindow(window);
    state_->object.SetBitmap(state_->bitmap);
  }
  return &state_->object;
}

void SkinImage::DrawNineGrid(HDC dc, const RECT& target, const RECT& corners) const {
  DrawFrame(dc, target, corners, 0, 1);
}

void SkinImage::DrawFrame(HDC dc, const RECT& target, const RECT& corners, int frame_index,
                          int frame_count, BYTE alpha) const {
  if (state_) GetImageObject()->DrawFrame(dc, target, corners, frame_index, frame_count, alpha);
}

}  // namespace ostrel::ui
