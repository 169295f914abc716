#include "ui/draw/paint_buffer.h"

#include "win/rect.h"

namespace ostrel::ui {

PaintBuffer::PaintBuffer(HDC target, const RECT& rect, UINT flags, bool flush, BYTE alpha,
                         bool per_pixel_alpha)
    : target_(target),
      rect_(rect),
      flush_(flush),
      blend_{AC_SRC_OVER, 0, alpha, static_cast<BYTE>(per_pixel_alpha ? AC_SRC_ALPHA : 0)} {
  if (!util::IsDrawable(rect) || !surface_.Create(target, win::Width(rect), -win::Height(rect))) {
    return;
  }
  SetViewportOrgEx(GetDC(), -rect.left, -rect.top, nullptr);
  if (!(flags & kNoClip)) ClipToVisibleWindow();
}

void PaintBuffer::ClipToVisibleWindow() {
  const HWND window = GetObjectType(target_) == OBJ_DC ? WindowFromDC(target_) : nullptr;
  if (!window) return;
  const win::UniqueRegion visible(CreateRectRgn(0, 0, 0, 0));
  if (GetRandomRgn(target_, visible.Get(), SYSRGN) != 1) return;
  POINT screen_origin = {};
  ScreenToClient(window, &screen_origin);
  OffsetRgn(visible.Get(), screen_origin.x - rect_.left, screen_origin.y - rect_.top);
  SelectClipRgn(GetDC(), visible.Get());
}

void PaintBuffer::End() {
  if (flush_ && IsValid()) {
    const auto [width, height] = surface_.GetSize();
    if (blend_.SourceConstantAlpha < util::kOpaque || blend_.AlphaFormat) {
      GdiAlphaBlend(target_, rect_.left, rect_.top, width, height, GetDC(), rect_.left, rect_.top,
                    width, height, blend_);
    } else {
      BitBlt(target_, rect_.left, rect_.top, width, height, GetDC(), rect_.left, rect_.top,
             SRCCOPY);
    }
  }
  surface_.Destroy();
}

}  // namespace ostrel::ui
