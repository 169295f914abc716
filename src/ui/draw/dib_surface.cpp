#include "ui/draw/dib_surface.h"

#include <algorithm>
#include <utility>

#include "util/compositing.h"

namespace ostrel::ui {

DibSurface& DibSurface::operator=(DibSurface&& other) noexcept {
  DibSurface(std::move(other)).Swap(*this);
  return *this;
}

void DibSurface::Swap(DibSurface& other) noexcept {
  std::swap(dc_, other.dc_);
  std::swap(bitmap_, other.bitmap_);
  std::swap(previous_, other.previous_);
  std::swap(header_, other.header_);
  std::swap(bits_, other.bits_);
  std::swap(backup_, other.backup_);
}

bool DibSurface::Create(HDC compatible_with, int width, int height) {
  if (IsValid()) return false;
  dc_.Reset(CreateCompatibleDC(compatible_with));
  if (!Recreate(width, height)) dc_.Reset();
  return IsValid();
}

bool DibSurface::Recreate(int width, int height, win::UniqueBitmap* previous) {
  if (!dc_) return false;
  uint32_t* bits = nullptr;
  win::UniqueBitmap bitmap = util::CreateDib32(dc_.Get(), width, height, &bits);
  const HGDIOBJ replaced = bitmap ? SelectObject(dc_.Get(), bitmap.Get()) : nullptr;
  if (!replaced) return false;

  if (!previous_) previous_ = replaced;
  if (previous) *previous = std::move(bitmap_);
  bitmap_ = std::move(bitmap);
  header_ = util::Dib32Info(width, height).bmiHeader;
  bits_ = bits;
  FreeBackup();
  return true;
}

void DibSurface::Destroy() { Detach().Reset(); }

win::UniqueBitmap DibSurface::Detach() {
  if (previous_) SelectObject(dc_.Get(), std::exchange(previous_, nullptr));
  dc_.Reset();
  header_ = {};
  bits_ = nullptr;
  FreeBackup();
  return std::move(bitmap_);
}

std::span<uint32_t> DibSurface::GetPixels() const {
  GdiFlush();
  return {bits_, PixelCount()};
}

std::span<uint32_t> DibSurface::GetRow(int y) const {
  if (y < 0 || y >= GetHeight()) return {};
  const size_t stored = header_.biHeight < 0 ? y : GetHeight() - 1 - y;
  return GetPixels().subspan(stored * GetWidth(), GetWidth());
}

void DibSurface::Fill(uint32_t pixel) { std::ranges::fill(GetPixels(), pixel); }

bool DibSurface::SaveBackup() {
  const std::span<uint32_t> pixels = GetPixels();
  backup_.assign(pixels.begin(), pixels.end());
  return HasBackup();
}

bool DibSurface::RestoreBackup() {
  std::ranges::copy(backup_, GetPixels().begin());
  return HasBackup();
}

bool DibSurface::FreeBackup() { return !std::exchange(backup_, {}).empty(); }

}  // namespace ostrel::ui
