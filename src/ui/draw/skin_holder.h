#pragma once

#include "win/windows.h"

#include <memory>
#include <utility>

#include "ui/draw/skin_provider.h"

namespace ostrel::ui {

constexpr int kSmallIconSize = 16;
constexpr int kLargeIconSize = 24;

/// The skin as a host keeps it and its controls call it; see `DSSkinProvider`.
class DSSkinResourceHolder {
 public:
  /// The provider must not be null.
  explicit DSSkinResourceHolder(std::unique_ptr<DSSkinProvider> provider)
      : provider_(std::move(provider)) {}
  virtual ~DSSkinResourceHolder() = default;

  virtual MemoryBitmap* GetImageObject(HBITMAP bitmap) { return provider_->GetImageObject(bitmap); }
  virtual MemoryBitmap* GetImageObjectByName(const wchar_t* name) {
    return provider_->GetImageObjectByName(name);
  }

  DSSkinProvider& GetProvider() const { return *provider_; }
  HFONT GetFont(int index, bool dpi_scaled) const { return provider_->GetFont(index, dpi_scaled); }
  COLORREF GetColor(int id) const { return provider_->GetColor(id); }
  SkinImage GetImage(const wchar_t* name, const wchar_t* type = nullptr) const {
    return provider_->GetImage(name, type);
  }
  void SetShared(bool shared) { provider_->SetShared(shared); }

  /// Null for a size other than the small and the large one.
  UniqueIcon GetIcon(int index, int size) const {
    if (size == kSmallIconSize) return provider_->GetIcon16(index);
    return size == kLargeIconSize ? provider_->GetIcon24(index) : UniqueIcon();
  }

 private:
  std::unique_ptr<DSSkinProvider> provider_;
};

}  // namespace ostrel::ui
