#pragma once

#include "win/windows.h"

#include <cstdint>
#include <span>
#include <vector>

#include "win/gdi.h"

namespace ostrel::ui {

/// A 32-bit drawing surface with its own device context. A pixel reads as 0xAARRGGBB; a new
/// surface is all zero. A positive height stores the rows bottom-up, a negative one top-down.
class DibSurface {
 public:
  DibSurface() = default;
  /// Creates at once; ask `IsValid` whether that worked.
  DibSurface(HDC compatible_with, int width, int height) { Create(compatible_with, width, height); }
  DibSurface(DibSurface&& other) noexcept { Swap(other); }
  DibSurface& operator=(DibSurface&& other) noexcept;
  ~DibSurface() { Destroy(); }

  /// False when a surface exists already, or the size is empty or too large to address.
  bool Create(HDC compatible_with, int width, int height);

  /// Puts new zeroed pixels behind the existing device context and drops the backup. The old
  /// bitmap goes to `previous`, or is deleted. A failure changes nothing.
  bool Recreate(int width, int height, win::UniqueBitmap* previous = nullptr);

  void Destroy();

  /// Hands the bitmap over and releases the rest.
  win::UniqueBitmap Detach();

  bool IsValid() const { return bits_ != nullptr; }
  HDC GetDC() const { return dc_.Get(); }
  HBITMAP GetBitmap() const { return bitmap_.Get(); }
  const BITMAPINFOHEADER& GetHeader() const { return header_; }
  int GetWidth() const { return header_.biWidth; }
  int GetHeight() const { return std::abs(header_.biHeight); }
  SIZE GetSize() const { return {GetWidth(), GetHeight()}; }
  /// In bytes.
  size_t GetBufferSize() const { return PixelCount() * sizeof(uint32_t); }

  /// Every pixel in stored order, after GDI has finished what it was drawing.
  std::span<uint32_t> GetPixels() const;
  /// The row that shows `y` rows below the top, however rows are stored; empty outside.
  std::span<uint32_t> GetRow(int y) const;

  void Fill(uint32_t pixel);

  /// Saving is false without a surface, restoring and freeing without a backup.
  bool SaveBackup();
  bool RestoreBackup();
  bool FreeBackup();
  bool HasBackup() const { return !backup_.empty(); }

 private:
  size_t PixelCount() const { return static_cast<size_t>(GetWidth()) * GetHeight(); }
  void Swap(DibSurface& other) noexcept;

  win::UniqueDc dc_;
  win::UniqueBitmap bitmap_;
  HGDIOBJ previous_ = nullptr;
  BITMAPINFOHEADER header_ = {};
  uint32_t* bits_ = nullptr;
  std::vector<uint32_t> backup_;
};

}  // namespace ostrel::ui
