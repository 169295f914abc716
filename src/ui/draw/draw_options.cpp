#include "ui/draw/draw_options.h"

#include <algorithm>
#include <vector>

#include "ui/draw/bitmap_conversion.h"
#include "ui/draw/clip_scope.h"
#include "ui/draw/geometry.h"
#include "ui/draw/pixel.h"
#include "ui/draw/pixel_runs.h"

namespace ostrel::ui {
namespace {

using win::Height;
using win::Width;

constexpr DrawOptions kNoOptions;

/// A stretch of one axis, from `start` up to `end`.
struct Interval {
  int Length() const { return end - start; }
  int start;
  int end;
};

struct Piece {
  Interval target;
  Interval source;
};

/// The two ends of the source at their own size, and as much of the repeated middle as is visible.
std::vector<Piece> Slice(const Piece& whole, Interval visible) {
  const auto& [target, source] = whole;
  const int cap = source.Length() / target.Length();
  const int first = std::min(cap, (target.Length() + 1) / 2);
  const int last = std::min(cap, target.Length() - first);
  std::vector<Piece> pieces = {
      {{target.start, target.start + first}, {source.start, source.start + first}},
      {{target.end - last, target.end}, {source.end - last, source.end}}};

  const Interval middle = {source.start + cap, source.end - cap};
  if (middle.Length() <= 0) return pieces;
  int at = target.start + first;
  at += std::max(visible.start - at, 0) / middle.Length() * middle.Length();
  for (; at < std::min(target.end - last, visible.end); at += middle.Length()) {
    const int length = std::min(middle.Length(), target.end - last - at);
    pieces.push_back({{at, at + length}, {middle.start, middle.start + length}});
  }
  return pieces;
}

std::vector<Piece> PiecesOf(const Piece& whole, bool forced, Interval visible) {
  if (forced && whole.target.Length() != whole.source.Length()) return Slice(whole, visible);
  return {whole};
}

void DrawPiece(HDC dc, const DrawRects& rects, HDC source_dc, bool blend,
               const DrawOptions& options) {
  const auto& [target, source] = rects;
  if (options.Has(DrawOptions::kUseAlpha)) {
    util::BlendRect(dc, target, source_dc, source, options.alpha);
  } else if (blend) {
    util::BlendRect(dc, target, source_dc, source);
  } else {
    CopyRectOfDc(dc, target, source_dc, source);
  }
}

}  // namespace

DrawRects ComputeDrawRects(SIZE picture, POINT origin, const DrawOptions* options) {
  const DrawOptions& how = options ? *options : kNoOptions;
  const RECT source = how.Has(DrawOptions::kUseSource) ? how.source : RectOfSize(picture);
  SIZE size = SizeOf(source);
  if (how.Has(DrawOptions::kScale)) {
    size = {ScaleExtent(size.cx, how.scale_x), ScaleExtent(size.cy, how.scale_y)};
  }
  if (how.Has(DrawOptions::kUseExtent)) size = {how.width, how.height};
  if (how.Has(DrawOptions::kSizeIsWidth)) size.cx = how.size;
  if (how.Has(DrawOptions::kSizeIsHeight)) size.cy = how.size;
  return {RectAt(origin, size), source};
}

void DrawSurface(HDC dc, POINT origin, const DibSurface& surface, bool premultiplied,
                 const DrawOptions* options) {
  const DrawOptions& how = options ? *options : kNoOptions;
  const auto [target, source] = ComputeDrawRects(surface.GetSize(), origin, options);
  if (!surface.IsValid() || !util::IsDrawable(target) || !util::IsDrawable(source)) return;
  const RECT visible = VisiblePart(dc, target);
  if (IsRectEmpty(&visible)) return;
  // TransparentBlt would compare the alpha bytes too, and miss the key in every opaque pixel.
  DibSurface keyed;
  if (how.Has(DrawOptions::kUseColorKey) && !how.Has(DrawOptions::kUseAlpha) && !premultiplied) {
    keyed = OpaqueCopy(surface);
    Pixels().color_key(keyed.GetPixels(), PixelFromColor(how.color_key));
  }
  const HDC source_dc = (keyed.IsValid() ? keyed : surface).GetDC();

  const auto columns = PiecesOf({{target.left, target.right}, {source.left, source.right}},
                                how.Has(DrawOptions::kSizeIsWidth), {visible.left, visible.right});
  const auto rows = PiecesOf({{target.top, target.bottom}, {source.top, source.bottom}},
                             how.Has(DrawOptions::kSizeIsHeight), {visible.top, visible.bottom});
  for (const auto& [y, source_y] : rows) {
    for (const auto& [x, source_x] : columns) {
      DrawPiece(dc,
                {{x.start, y.start, x.end, y.end},
                 {source_x.start, source_y.start, source_x.end, source_y.end}},
                source_dc, premultiplied || keyed.IsValid(), how);
    }
  }
}

DibSurface OpaqueCopy(const DibSurface& surface) {
  DibSurface copy(surface.GetDC(), surface.GetWidth(), surface.GetHeader().biHeight);
  Pixels().copy(copy.GetPixels(), surface.GetPixels());
  Pixels().or_with(copy.GetPixels(), kAlphaMask);
  return copy;
}

void CopyRectOfDc(HDC dc, const RECT& target, HDC source_dc, const RECT& source) {
  if (!util::IsDrawable(target) || !util::IsDrawable(source)) return;
  StretchBlt(dc, target.left, target.top, Width(target), Height(target), source_dc, source.left,
             source.top, Width(source), Height(source), SRCCOPY);
}

}  // namespace ostrel::ui
