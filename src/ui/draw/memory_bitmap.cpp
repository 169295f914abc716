#include "ui/draw/memory_bitmap.h"

#include "ui/draw/clip_scope.h"
#include "ui/draw/geometry.h"
#include "ui/draw/smooth_drawing.h"

namespace ostrel::ui {
namespace {

using util::IsDrawable;
using util::StripFrame;
using win::Height;
using win::Width;

constexpr int kNormalFrame = 0;
constexpr int kDisabledFrame = 3;

/// The columns left of its margin that a split button's arm stretches.
constexpr int kArmStretchColumns = 5;

win::UniqueBitmap CopyPixels(HBITMAP bitmap, SIZE size) {
  uint32_t* bits = nullptr;
  win::UniqueBitmap copy = util::CreateDib32(nullptr, size.cx, -size.cy, &bits);
  return copy && util::ReadBitmapPixels(bitmap, size, bits) ? std::move(copy) : win::UniqueBitmap();
}

}  // namespace

void MemoryBitmap::SetBitmap(HBITMAP bitmap) {
  Destroy();
  bitmap_ = bitmap;
  size_ = util::GetBitmapSize(bitmap);
  if (size_.cx > 0 && size_.cy > 0) CreateDC();
}

void MemoryBitmap::CreateDC() {
  std::optional<win::ClientDc> window_dc;
  const HDC like = window_ ? window_dc.emplace(window_).Get() : nullptr;
  if (dc_.emplace(like, bitmap_)) return;
  copy_ = CopyPixels(bitmap_, size_);
  if (!dc_.emplace(like, copy_.Get())) dc_.reset();
}

void MemoryBitmap::Destroy() {
  dc_.reset();
  copy_.Reset();
  bitmap_ = nullptr;
  size_ = {};
}

void MemoryBitmap::Draw(HDC dc, const RECT& target) const {
  if (!IsValid() || !IsDrawable(target)) return;
  if (Width(target) == size_.cx && Height(target) == size_.cy) {
    BitBlt(dc, target.left, target.top, size_.cx, size_.cy, GetDC(), 0, 0, SRCCOPY);
    return;
  }
  SetStretchBltMode(dc, HALFTONE);
  StretchBlt(dc, target.left, target.top, Width(target), Height(target), GetDC(), 0, 0, size_.cx,
             size_.cy, SRCCOPY);
  SetBrushOrgEx(dc, 0, 0, nullptr);
}

void MemoryBitmap::DrawPart(HDC dc, const RECT& target, const RECT& source, RECT corners,
                            BYTE alpha) const {
  if (IsValid()) ui::DrawNineGrid(dc, target, GetDC(), source, alpha, &corners);
}

void MemoryBitmap::DrawNineGrid(HDC dc, const RECT& target, const RECT& corners) const {
  DrawPart(dc, target, RectOfSize(size_), corners);
}

void MemoryBitmap::DrawLeftPart(HDC dc, const RECT& target, const RECT& corners, int width) const {
  DrawPart(dc, target, {0, 0, width, size_.cy}, corners);
}

void MemoryBitmap::DrawFrame(HDC dc, const RECT& target, const RECT& corners, int frame_index,
                             int frame_count, BYTE alpha) const {
  DrawPart(dc, target, StripFrame(size_, frame_index, frame_count), corners, alpha);
}

void MemoryBitmap::DrawFrameHQ(HDC dc, const RECT& target, int frame_index, int frame_count) const {
  if (!IsValid()) return;
  DrawGdiplusBitmapHQ(dc, target, bitmap_, StripFrame(size_, frame_index, frame_count));
}

void MemoryBitmap::DrawSplit(HDC dc, const RECT& target, const RECT& corners, int split_x) const {
  if (!IsDrawable(target)) return;
  if (split_x < 1 || split_x >= size_.cx) {
    DrawNineGrid(dc, target, corners);
    return;
  }
  const float share = static_cast<float>(split_x) / static_cast<float>(size_.cx);
  const int x = target.left + static_cast<int>(share * static_cast<float>(Width(target)));
  DrawLeftPart(dc, {target.left, target.top, x, target.bottom}, corners, split_x);
  DrawPart(dc, {x, target.top, target.right, target.bottom}, {split_x, 0, size_.cx, size_.cy},
           corners);
}

void MemoryBitmap::DrawSplitFrame(HDC dc, const RECT& target, const RECT& corners, int frame_index,
                                  int frame_count, bool on_arm, int arm_width) const {
  if (frame_index == kNormalFrame || frame_index == kDisabledFrame) {
    DrawFrame(dc, target, corners, frame_index, frame_count);
    return;
  }
  const RECT frame = StripFrame(size_, frame_index, frame_count);
  if (!IsDrawable(frame) || !IsDrawable(target)) return;
  const RECT normal = StripFrame(size_, kNormalFrame, frame_count);
  const int margin = std::clamp<int>(corners.right, 0, Width(frame));
  const int x = target.right - std::clamp(arm_width, 0, Width(target));

  RECT body = on_arm ? normal : frame;
  body.right -= margin;
  DrawPart(dc, {target.left, target.top, x, target.bottom}, body,
           {corners.left, corners.top, 0, corners.bottom});

  RECT arm = on_arm ? frame : normal;
  arm.left = std::max(arm.left, arm.right - margin - kArmStretchColumns);
  DrawPart(dc, {x, target.top, target.right, target.bottom}, arm,
           {0, corners.top, corners.right, corners.bottom});
}

void MemoryBitmap::DrawTiled(HDC dc, const RECT& target, TileMode mode) const {
  if (IsValid()) TileSource(dc, target, GetDC(), size_, mode);
}

void TileSource(HDC dc, const RECT& target, HDC source_dc, SIZE size, TileMode mode) {
  if (mode < TileMode::kStretch || mode > TileMode::kBoth) return;
  const RECT visible = VisiblePart(dc, target);
  if (!IsDrawable(target) || !IsDrawable(visible) || !IsDrawable(RectOfSize(size))) return;

  const bool across = mode == TileMode::kHorizontal || mode == TileMode::kBoth;
  const bool down = mode == TileMode::kVertical || mode == TileMode::kBoth;
  const int step_x = across ? size.cx : Width(target);
  const int step_y = down ? size.cy : Height(target);
  const int first_x = visible.left - (visible.left - target.left) % step_x;
  const int first_y = visible.top - (visible.top - target.top) % step_y;
  for (int y = first_y; y < visible.bottom; y += step_y) {
    for (int x = first_x; x < visible.right; x += step_x) {
      const RECT tile = Intersection(RectAt({x, y}, {step_x, step_y}), target);
      const SIZE used = {across ? Width(tile) : size.cx, down ? Height(tile) : size.cy};
      util::BlendRect(dc, tile, source_dc, RectOfSize(used));
    }
  }
}

}  // namespace ostrel::ui
