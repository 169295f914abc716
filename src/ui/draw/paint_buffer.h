#pragma once

#include "win/windows.h"

#include <cstdint>

#include "ui/draw/dib_surface.h"
#include "util/compositing.h"

namespace ostrel::ui {

/// A top-down off-screen buffer for a rectangle of a device context, drawn on in that context's
/// coordinates. An empty rectangle gives no buffer.
class PaintBuffer {
 public:
  /// The one flag with an effect. Without it, a window's buffer is clipped to what shows of it.
  static constexpr UINT kNoClip = 2;

  /// With `flush`, `End` puts the buffer onto the target: blended when `alpha` is below opaque or
  /// `per_pixel_alpha` is set, else copied.
  PaintBuffer(HDC target, const RECT& rect, UINT flags = 0, bool flush = false,
              BYTE alpha = util::kOpaque, bool per_pixel_alpha = false);
  ~PaintBuffer() { End(); }

  /// Flushes and releases the buffer. A second call does nothing.
  void End();

  bool IsValid() const { return surface_.IsValid(); }
  HDC GetDC() const { return surface_.GetDC(); }
  const DibSurface& GetSurface() const { return surface_; }

 private:
  void ClipToVisibleWindow();

  DibSurface surface_;
  HDC target_;
  RECT rect_;
  bool flush_;
  BLENDFUNCTION blend_;
};

}  // namespace ostrel::ui
