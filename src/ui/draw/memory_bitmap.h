#pragma once

#include "win/windows.h"

#include <optional>

#include "ui/draw/nine_grid.h"
#include "win/gdi.h"

namespace ostrel::ui {

/// The numbers are those that layouts use; any other draws nothing.
enum class TileMode { kStretch = 0, kHorizontal = 1, kVertical = 2, kBoth = 3 };

/// Keeps a borrowed bitmap in a memory device context, for drawing it again and again. It must be
/// destroyed, or given another bitmap, before the bitmap is deleted. While it is not valid, and
/// for a frame that the strip does not have, nothing is drawn.
class MemoryBitmap {
 public:
  MemoryBitmap() = default;
  explicit MemoryBitmap(HBITMAP bitmap) { SetBitmap(bitmap); }

  /// The window whose device context later ones are made compatible with; null for the screen.
  void SetWindow(HWND window) { window_ = window; }
  void SetBitmap(HBITMAP bitmap);
  /// GDI lets only one context hold a bitmap. When another does, this one holds a copy.
  void CreateDC();
  /// Lets go of the bitmap without deleting it.
  void Destroy();

  bool IsValid() const { return dc_.has_value(); }
  SIZE GetSize() const { return size_; }
  HDC GetDC() const { return dc_ ? dc_->Get() : nullptr; }

  /// Copies or stretches the whole bitmap without blending.
  void Draw(HDC dc, const RECT& target) const;

  /// Any rectangle of the bitmap as a nine-grid.
  void DrawPart(HDC dc, const RECT& target, const RECT& source, RECT corners,
                BYTE alpha = kOpaque) const;
  void DrawNineGrid(HDC dc, const RECT& target, const RECT& corners) const;
  /// The leftmost `width` columns as a nine-grid.
  void DrawLeftPart(HDC dc, const RECT& target, const RECT& corners, int width) const;
  void DrawFrame(HDC dc, const RECT& target, const RECT& corners, int frame_index, int frame_count,
                 BYTE alpha = kOpaque) const;
  /// A frame scaled with bicubic interpolation.
  void DrawFrameHQ(HDC dc, const RECT& target, int frame_index, int frame_count) const;

  /// The columns left and right of `split_x` as two nine-grids that share the target in the same
  /// proportion; one nine-grid when the column is not inside the bitmap.
  void DrawSplit(HDC dc, const RECT& target, const RECT& corners, int split_x) const;

  /// A button with an arm of `arm_width` at its right end. The hot or pushed frame shows on the
  /// arm when `on_arm` is set, else on the body; the other part shows the normal frame.
  void DrawSplitFrame(HDC dc, const RECT& target, const RECT& corners, int frame_index,
                      int frame_count, bool on_arm, int arm_width) const;

  void DrawTiled(HDC dc, const RECT& target, TileMode mode) const;

 private:
  HWND window_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  SIZE size_ = {};
  win::UniqueBitmap copy_;
  std::optional<win::MemoryDc> dc_;
};

/// Repeats the top-left `size` of a source context over the target, cutting the last tiles. The
/// direction that a mode does not repeat in is stretched.
void TileSource(HDC dc, const RECT& target, HDC source_dc, SIZE size, TileMode mode);

}  // namespace ostrel::ui
