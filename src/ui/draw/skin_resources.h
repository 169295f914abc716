#pragma once

#include "win/windows.h"

#include <map>
#include <string>

#include "ui/draw/skin_fonts.h"
#include "ui/draw/skin_provider.h"
#include "util/os_version.h"

namespace ostrel::ui {

using util::GetOsMajorVersion;

/// The library's skin: fixed fonts and colours, and PNG images from a folder or the resources.
class DSSkinResources : public DSSkinProvider {
 public:
  explicit DSSkinResources(DWORD os_major_version = GetOsMajorVersion())
      : fonts_(os_major_version) {}

  HIMAGELIST GetImageList() override;
  HIMAGELIST GetSecondImageList() override { return nullptr; }
  void* Reserved3() override { return nullptr; }
  void* Reserved4() override { return nullptr; }
  UniqueIcon GetIcon24(int /*index*/) override { return {}; }
  void* Reserved6() override { return nullptr; }
  UniqueIcon GetIcon16(int index) override;
  UniqueIcon GetIcon(int index) override { return GetIcon16(index); }
  int Reserved9() override { return kReserved9Answer; }
  HFONT GetFont(int index, bool dpi_scaled) override { return fonts_.Get(index, dpi_scaled); }
  COLORREF GetColor(int id) override;
  SkinImage GetImage(const wchar_t* name, const wchar_t* type) override;
  SkinImage GetScaledImage(const wchar_t* name, const wchar_t* type) override;
  void SetSkinFolder(const wchar_t* path) override;
  std::unique_ptr<DSSkinProvider> Clone() override;
  MemoryBitmap* GetImageObject(HBITMAP bitmap) override;
  MemoryBitmap* GetImageObjectByName(const wchar_t* name) override;

 private:
  static constexpr int kReserved9Answer = 6;

  using ImageCache = std::map<std::wstring, SkinImage, std::less<>>;

  template <typename Load>
  SkinImage FindOrLoad(ImageCache& cache, const wchar_t* name, const Load& load);
  win::UniqueBitmap LoadByName(const wchar_t* name, const wchar_t* type) const;

  win::Unique<HIMAGELIST, ImageList_Destroy> image_list_;
  SkinFonts fonts_;
  std::wstring skin_folder_;
  ImageCache image_cache_;
  ImageCache scaled_image_cache_;
  std::map<HBITMAP, SkinImage> image_objects_;
};

/// A PNG file as premultiplied 32-bit pixels; null when it is missing or corrupt.
win::UniqueBitmap LoadFileImage(const wchar_t* path);

/// The same for a resource of the library. A null type is the type of the library's images.
win::UniqueBitmap LoadResourceImage(const wchar_t* name, const wchar_t* type = nullptr);

/// The library's own module.
HMODULE GetModuleInstance();

}  // namespace ostrel::ui
