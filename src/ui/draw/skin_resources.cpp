#include "ui/draw/skin_resources.h"

#include "ui/draw/bitmap_conversion.h"
#include "ui/draw/skin_holder.h"
#include "util/dpi.h"
#include "util/image_loading.h"
#include "util/text.h"
#include "win/module.h"

namespace ostrel::ui {
namespace {

constexpr COLORREF kBlack = RGB(0x00, 0x00, 0x00);
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kBlue = RGB(0x30, 0x74, 0xB3);
constexpr COLORREF kGreen = RGB(0x6E, 0xBC, 0x4B);
constexpr COLORREF kCyan = RGB(0x8E, 0xF2, 0xFF);
constexpr COLORREF kTeal = RGB(0x6E, 0xBC, 0xAF);
constexpr COLORREF kDarkGrey = RGB(0x33, 0x33, 0x33);
constexpr COLORREF kLightGrey = RGB(0xBE, 0xBE, 0xBE);

/// By id.
constexpr COLORREF kColors[] = {kBlack, kBlue,     kWhite, kBlue,  kGreen, kCyan,      kTeal,
                                kCyan,  kDarkGrey, kWhite, kBlack, kBlack, kLightGrey, kLightGrey};

}  // namespace

HIMAGELIST DSSkinResources::GetImageList() {
  if (!image_list_) {
    image_list_.Reset(ImageList_Create(kSmallIconSize, kSmallIconSize, ILC_COLOR32, 1, 1));
  }
  return image_list_.Get();
}

UniqueIcon DSSkinResources::GetIcon16(int index) {
  if (index < 0 || index >= ImageList_GetImageCount(GetImageList())) return {};
  return UniqueIcon(ImageList_GetIcon(GetImageList(), index, ILD_NORMAL));
}

COLORREF DSSkinResources::GetColor(int id) {
  return id >= 0 && id < std::ssize(kColors) ? kColors[id] : kBlack;
}

template <typename Load>
SkinImage DSSkinResources::FindOrLoad(ImageCache& cache, const wchar_t* name, const Load& load) {
  if (!name) return {};
  if (!IsShared()) return SkinImage(load());
  if (const auto cached = cache.find(name); cached != cache.end()) return cached->second;
  SkinImage image(load());
  if (image) {
    cache.emplace(name, image);
    image_objects_.insert_or_assign(image.Get(), image);
  }
  return image;
}

win::UniqueBitmap DSSkinResources::LoadByName(const wchar_t* name, const wchar_t* type) const {
  win::UniqueBitmap bitmap;
  if (!skin_folder_.empty()) {
    const std::wstring path = util::FormatWide(L"%s\\%s.png", skin_folder_.c_str(), name);
    bitmap = LoadFileImage(util::CutText(path, MAX_PATH).c_str());
  }
  if (!bitmap) bitmap = LoadResourceImage(name, type);
  if (!bitmap) bitmap = LoadFileImage(name);
  return bitmap;
}

SkinImage DSSkinResources::GetImage(const wchar_t* name, const wchar_t* type) {
  return FindOrLoad(image_cache_, name, [&] { return LoadByName(name, type); });
}

SkinImage DSSkinResources::GetScaledImage(const wchar_t* name, const wchar_t* type) {
  return FindOrLoad(scaled_image_cache_, name, [&] {
    return ScaleBitmap(GetImage(name, type).Get(), static_cast<float>(util::GetDpiScale()));
  });
}

void DSSkinResources::SetSkinFolder(const wchar_t* path) {
  if (path) skin_folder_ = util::CutText(path, MAX_PATH);
}

std::unique_ptr<DSSkinProvider> DSSkinResources::Clone() {
  auto clone = std::make_unique<DSSkinResources>();
  clone->SetSkinFolder(skin_folder_.c_str());
  return clone;
}

MemoryBitmap* DSSkinResources::GetImageObject(HBITMAP bitmap) {
  if (!IsShared() || !bitmap) return nullptr;
  SkinImage& image = image_objects_[bitmap];
  if (!image) image = SkinImage::Borrow(bitmap);
  return image.GetImageObject(GetWindow());
}

MemoryBitmap* DSSkinResources::GetImageObjectByName(const wchar_t* name) {
  return IsShared() ? GetImageObject(GetImage(name, nullptr).Get()) : nullptr;
}

win::UniqueBitmap LoadFileImage(const wchar_t* path) { return util::LoadImageFileViaStream(path); }

win::UniqueBitmap LoadResourceImage(const wchar_t* name, const wchar_t* type) {
  return util::LoadPngFromResource(name, type);
}

HMODULE GetModuleInstance() { return win::ThisModule(); }

}  // namespace ostrel::ui
