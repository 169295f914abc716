#pragma once

#include "ui/core/image_interface.h"
#include "ui/draw/dib_surface.h"
#include "ui/draw/memory_bitmap.h"

namespace ostrel::ui {

/// The image object, on a bottom-up DIB section. `DSImageInterface` describes its operations.
class DSImage final : public DSImageInterface {
 public:
  static constexpr uint32_t kKind = 5208;

  /// Surfaces are made compatible with the window, or for null with the screen.
  explicit DSImage(HWND window = nullptr) : DSImageInterface(kKind), window_(window) {}

  bool IsValid() const override { return surface_.IsValid(); }
  void Release() override;

  bool CopyFromDC(HDC dc, int x, int y, int width, int height, bool opaque) override;
  bool CopyFrom(const DSImage& other) override;
  bool CreateBlank(int width, int height, uint32_t color, bool premultiply) override;
  bool LoadFromFile(const wchar_t* path) override;
  bool LoadFromHGlobal(HGLOBAL block) override;
  bool LoadFromResource(const wchar_t* name, HMODULE module, const wchar_t* type) override;
  bool LoadFromResourceId(WORD id, const wchar_t* type) override;

  int GetWidth() const override { return surface_.GetWidth(); }
  int GetHeight() const override { return surface_.GetHeight(); }
  SIZE GetSize() const override { return surface_.GetSize(); }
  bool IsPremultiplied() const override { return premultiplied_; }
  HDC GetDC() const override { return surface_.GetDC(); }
  uint32_t* GetBits() override { return surface_.GetPixels().data(); }
  uint32_t GetPixel(int x, int y) const override;
  void SetPixel(int x, int y, uint32_t color) override;

  void Fill(uint32_t color) override;
  void Clear() override { Fill(0); }
  void ClearAlpha() override;
  void SetGlobalAlpha(BYTE alpha) override;
  void SetColorKey(uint32_t color) override;
  void AdjustHsl(int hue, int saturation, int lightness) override;
  void FlipHorizontal() override;
  void FlipVertical() override;
  bool Rotate(int degrees, SIZE* size) override;
  bool Resize(int cx, int cy) override;
  bool Scale(int cx, int cy) override;
  void Filter3x3(FilterMode mode) override;
  win::UniqueRegion CreateRegion(uint32_t color, int x, int y, const RECT* part,
                                 bool invert) const override;

  void ComputeDrawRect(RECT* target, int x, int y, const DrawOptions* options,
                       RECT* source) const override;
  void Draw(HDC dc, int x, int y, const DrawOptions* options) const override;
  void DrawDIBits(HDC dc, int x, int y) const override;
  void DrawStretched(HDC dc, const RECT& target, const RECT& source, BYTE alpha) const override;
  void DrawNineGrid(HDC dc, const RECT& target, const RECT& corners, const RECT& source,
                    BYTE alpha) const override;
  void DrawPart(HDC dc, const RECT& target, const RECT& source, const RECT& corners,
                BYTE alpha) const override;
  void DrawFrame(HDC dc, const RECT& target, int frame_index, int frame_count, BYTE alpha,
                 const RECT& corners) const override;
  void DrawTiled(HDC dc, const RECT& target, TileMode mode) const;

 private:
  /// Zeroed; not valid for a size that an image cannot have.
  DibSurface NewSurface(SIZE size) const;
  /// Gives up the old contents for zeroed pixels that are not premultiplied.
  bool Reset(SIZE size);
  bool TakeDecoded(const win::UniqueBitmap& decoded);
  bool ReplacePixels(const DibSurface& pixels);
  RECT PartOrWhole(const RECT& part) const;
  /// A context to blend from: the image's own when it is premultiplied, else an opaque copy's.
  HDC GetBlendSource(DibSurface& scratch) const;

  bool premultiplied_ = false;
  DibSurface surface_;
  HWND window_;
};

}  // namespace ostrel::ui
