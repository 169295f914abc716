#include "ui/core/image.h"

#include "ui/draw/geometry.h"
#include "ui/draw/pixel.h"
#include "ui/draw/pixel_runs.h"
#include "util/image_loading.h"
#include "win/module.h"

namespace ostrel::ui {
namespace {

constexpr wchar_t kDefaultResourceType[] = L"IMAGE";

uint32_t Premultiplied(uint32_t color) {
  Pixels().premultiply({&color, 1});
  return color;
}

bool Holds32BitBitmap(HDC dc) {
  BITMAP bitmap;
  return GetObjectW(GetCurrentObject(dc, OBJ_BITMAP), sizeof(bitmap), &bitmap) &&
         bitmap.bmBitsPixel == 32 && bitmap.bmPlanes == 1;
}

win::UniqueBitmap DecodeBlock(HGLOBAL block) {
  const auto* bytes = static_cast<const std::byte*>(block ? GlobalLock(block) : nullptr);
  if (!bytes) return {};
  const win::Unique<HGLOBAL, GlobalUnlock> locked(block);
  return util::DecodeImage({bytes, GlobalSize(block)});
}

}  // namespace

void DSImage::Release() {
  premultiplied_ = false;
  surface_.Destroy();
}

DibSurface DSImage::NewSurface(SIZE size) const {
  // To a surface, a negative height would only mean another row order.
  if (size.cy < 1) return {};
  return {win::ClientDc(window_).Get(), size.cx, size.cy};
}

bool DSImage::Reset(SIZE size) {
  Release();
  surface_ = NewSurface(size);
  return IsValid();
}

bool DSImage::ReplacePixels(const DibSurface& pixels) {
  if (!pixels.IsValid() || !surface_.Recreate(pixels.GetWidth(), pixels.GetHeight())) return false;
  Pixels().copy(surface_.GetPixels(), pixels.GetPixels());
  return true;
}

bool DSImage::CreateBlank(int width, int height, uint32_t color, bool premultiply) {
  if (!Reset({width, height})) return false;
  premultiplied_ = premultiply;
  if (color != 0) Fill(premultiply ? Premultiplied(color) : color);
  return true;
}

bool DSImage::CopyFromDC(HDC dc, int x, int y, int width, int height, bool opaque) {
  // The context may be this image's own, so the old pixels go last.
  DibSurface copy = Holds32BitBitmap(dc) ? NewSurface({width, height}) : DibSurface();
  const bool copied =
      copy.IsValid() && BitBlt(copy.GetDC(), 0, 0, width, height, dc, x, y, SRCCOPY);
  Release();
  if (!copied) return false;
  surface_ = std::move(copy);
  if (opaque) SetGlobalAlpha(kOpaque);
  return true;
}

bool DSImage::CopyFrom(const DSImage& other) {
  if (&other == this) return IsValid();
  window_ = other.window_;
  if (!Reset(other.GetSize())) return false;
  premultiplied_ = other.premultiplied_;
  Pixels().copy(surface_.GetPixels(), other.surface_.GetPixels());
  return true;
}

bool DSImage::TakeDecoded(const win::UniqueBitmap& decoded) {
  if (!Reset(util::GetBitmapSize(decoded.Get()))) return false;
  const RECT whole = RectOfSize(GetSize());
  util::AlphaBlendBitmap(GetDC(), decoded.Get(), whole, whole);
  premultiplied_ = true;
  return true;
}

bool DSImage::LoadFromFile(const wchar_t* path) {
  return TakeDecoded(util::LoadImageFileViaStream(path));
}

bool DSImage::LoadFromHGlobal(HGLOBAL block) { return TakeDecoded(DecodeBlock(block)); }

bool DSImage::LoadFromResource(const wchar_t* name, HMODULE module, const wchar_t* type) {
  return TakeDecoded(util::DecodeImage(util::FindResourceBytes(
      module ? module : win::GetResourceModule(), name, type ? type : kDefaultResourceType)));
}

bool DSImage::LoadFromResourceId(WORD id, const wchar_t* type) {
  return LoadFromResource(MAKEINTRESOURCEW(id), nullptr, type);
}

uint32_t DSImage::GetPixel(int x, int y) const {
  const PixelRun row = surface_.GetRow(y);
  return static_cast<size_t>(x) < row.size() ? row[x] : 0;
}

void DSImage::SetPixel(int x, int y, uint32_t color) {
  const PixelRun row = surface_.GetRow(y);
  if (static_cast<size_t>(x) >= row.size()) return;
  row[x] = premultiplied_ ? Premultiplied(color) : color | kAlphaMask;
}

}  // namespace ostrel::ui
