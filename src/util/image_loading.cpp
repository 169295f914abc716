#include "util/image_loading.h"

#include <shlwapi.h>

#include <string>

#include "util/file.h"
#include "util/gdi_plus.h"
#include "util/text.h"
#include "win/com.h"
#include "win/module.h"

namespace ostrel::util {
namespace {

namespace flat = Gdiplus::DllExports;

/// `open` makes a GDI+ bitmap and answers with its status.
template <typename Open>
win::UniqueBitmap Decode(const Open& open) {
  constexpr Gdiplus::ARGB kTransparentBlack = 0;
  GdiplusBitmap decoded;
  if (!decoded.use || open(decoded.image.Put()) != Gdiplus::Ok) return {};
  win::UniqueBitmap bitmap;
  flat::GdipCreateHBITMAPFromBitmap(decoded.image.Get(), bitmap.Put(), kTransparentBlack);
  return bitmap;
}

}  // namespace

win::UniqueBitmap DecodeImage(std::span<const std::byte> bytes) {
  if (bytes.empty() || bytes.size() > INT_MAX) return {};
  const auto stream =
      win::AdoptCom(SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
  if (!stream) return {};
  return Decode([&](auto image) { return flat::GdipCreateBitmapFromStream(stream.Get(), image); });
}

std::span<const std::byte> FindResourceBytes(HMODULE module, const wchar_t* name,
                                             const wchar_t* type) {
  const HRSRC resource = name ? FindResourceW(module, name, type) : nullptr;
  const void* bytes = resource ? LockResource(LoadResource(module, resource)) : nullptr;
  if (!bytes) return {};
  return {static_cast<const std::byte*>(bytes), SizeofResource(module, resource)};
}

win::UniqueBitmap LoadPngFromResource(const wchar_t* name, const wchar_t* type) {
  return DecodeImage(FindResourceBytes(win::GetResourceModule(), name,
                                       type ? type : MAKEINTRESOURCEW(kImageResourceType)));
}

win::UniqueBitmap LoadImageFile(const wchar_t* path) {
  if (TextOrEmpty(path).empty()) return {};
  return Decode([&](auto image) { return flat::GdipCreateBitmapFromFile(path, image); });
}

win::UniqueBitmap LoadImageFileViaStream(const wchar_t* path) {
  if (TextOrEmpty(path).empty()) return {};
  const std::string bytes = ReadWholeFile(path);
  return DecodeImage(std::as_bytes(std::span(bytes)));
}

}  // namespace ostrel::util
