#pragma once

#include "win/windows.h"

#include <memory>

#include "ui/draw/geometry.h"
#include "ui/draw/memory_bitmap.h"
#include "win/gdi.h"

namespace ostrel::ui {

/// A skin image, or none. Copies share the bitmap and the last one deletes it. A shared skin keeps
/// a copy in its cache and an unshared one does not, so a control just holds the value and never
/// asks whose image it is. An empty image measures 0 x 0 and draws nothing.
class SkinImage {
 public:
  SkinImage() = default;
  explicit SkinImage(win::UniqueBitmap bitmap);

  /// Refers to a bitmap that somebody else deletes, after the last copy is gone.
  static SkinImage Borrow(HBITMAP bitmap);

  explicit operator bool() const { return state_ != nullptr; }
  HBITMAP Get() const;
  SIZE GetSize() const;

  /// The one image object of this bitmap, made on first use for the window; null for no image.
  MemoryBitmap* GetImageObject(HWND window = nullptr) const;

  void DrawNineGrid(HDC dc, const RECT& target, const RECT& corners = kNoMargins) const;
  void DrawFrame(HDC dc, const RECT& target, const RECT& corners, int frame_index, int frame_count,
                 BYTE alpha = kOpaque) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace ostrel::ui
