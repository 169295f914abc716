#pragma once

#include "win/windows.h"

#include <cstdint>

#include "ui/core/image_base.h"
#include "ui/draw/draw_options.h"
#include "win/gdi.h"

namespace ostrel::ui {

class DSImage;

/// Any other number changes nothing.
enum class FilterMode { kWeighted = 0, kBox = 1 };

/// An image that owns its 32-bit pixels. Colours are pixels, 0xAARRGGBB, and rows count from the
/// top. A premultiplied image is blended when it is drawn, and any other is copied.
///
/// An operation that makes new contents leaves the image empty when it fails, as it does for a
/// side below 1 or a size too large to address. An empty image draws and changes nothing.
class DSImageInterface : public DSImageBase {
 public:
  /// Only from a context that holds a 32-bit bitmap. An `opaque` copy is premultiplied.
  virtual bool CopyFromDC(HDC dc, int x, int y, int width, int height, bool opaque) = 0;
  virtual bool LoadFromResourceId(WORD id, const wchar_t* type) = 0;
  virtual bool LoadFromFile(const wchar_t* path) = 0;
  virtual bool CreateBlank(int width, int height, uint32_t color, bool premultiply) = 0;
  virtual void Fill(uint32_t color) = 0;
  virtual void ClearAlpha() = 0;
  /// ORs the alpha into every pixel, and calls the image premultiplied as it then stands.
  virtual void SetGlobalAlpha(BYTE alpha) = 0;
  virtual void Draw(HDC dc, int x, int y, const DrawOptions* options) const = 0;
  /// Copies the pixels as they are, premultiplied or not.
  virtual void DrawDIBits(HDC dc, int x, int y) const = 0;
  virtual int Reserved1() { return 0; }
  virtual int Reserved2() { return 0; }
  virtual int Reserved3() { return 0; }
  virtual int Reserved4() { return 0; }
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual bool CopyFrom(const DSImage& other) = 0;
  /// Clockwise. The image grows to hold its corners, with 0 around them. `size` may be null.
  /// A failure changes nothing.
  virtual bool Rotate(int degrees, SIZE* size) = 0;
  virtual void Clear() = 0;
  virtual int Reserved5() { return 0; }
  /// The pixels of the part (null: the whole image) that do not have the colour, or with `invert`
  /// those that do, the part's corner at (x, y). Alpha does not count.
  virtual win::UniqueRegion CreateRegion(uint32_t color, int x, int y, const RECT* part,
                                         bool invert) const = 0;
  virtual bool IsPremultiplied() const = 0;
  /// 0 outside the image.
  virtual uint32_t GetPixel(int x, int y) const = 0;
  /// Premultiplies the colour for a premultiplied image, and makes it opaque for any other.
  virtual void SetPixel(int x, int y, uint32_t color) = 0;
  /// The bottom row comes first.
  virtual uint32_t* GetBits() = 0;
  virtual void ComputeDrawRect(RECT* target, int x, int y, const DrawOptions* options,
                               RECT* source) const = 0;
  /// Clears the pixels of the colour and premultiplies the others by the alpha that they have.
  /// Does nothing to an image that is premultiplied already.
  virtual void SetColorKey(uint32_t color) = 0;
  /// See `HslAdjustment`.
  virtual void AdjustHsl(int hue, int saturation, int lightness) = 0;
  virtual void FlipHorizontal() = 0;
  virtual void FlipVertical() = 0;
  /// Takes the nearest pixels. A failure changes nothing.
  virtual bool Resize(int cx, int cy) = 0;
  /// `Resize`, where 0 keeps a side as it is.
  virtual bool Scale(int cx, int cy) = 0;
  /// It survives resizing and rotating.
  virtual HDC GetDC() const = 0;
  /// Blurs all but the border, and makes it opaque.
  virtual void Filter3x3(FilterMode mode) = 0;
  /// The block stays the caller's. Like every loaded image, the result is premultiplied.
  virtual bool LoadFromHGlobal(HGLOBAL block) = 0;
  /// A null module is the library's resource module, a null type "IMAGE".
  virtual bool LoadFromResource(const wchar_t* name, HMODULE module, const wchar_t* type) = 0;
  /// A nine-grid of the source rectangle. Here and in `DrawStretched`, one whose right edge is 0
  /// stands for the whole image. Only a premultiplied image heeds an `alpha`.
  virtual void DrawPart(HDC dc, const RECT& target, const RECT& source, const RECT& corners,
                        BYTE alpha) const = 0;
  virtual void DrawFrame(HDC dc, const RECT& target, int frame_index, int frame_count, BYTE alpha,
                         const RECT& corners) const = 0;
  virtual void DrawStretched(HDC dc, const RECT& target, const RECT& source, BYTE alpha) const = 0;
  virtual void DrawNineGrid(HDC dc, const RECT& target, const RECT& corners, const RECT& source,
                            BYTE alpha) const = 0;
  virtual SIZE GetSize() const = 0;

 protected:
  using DSImageBase::DSImageBase;
};

}  // namespace ostrel::ui
