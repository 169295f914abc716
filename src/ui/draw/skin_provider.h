#pragma once

#include "win/windows.h"

#include <commctrl.h>

#include <memory>

#include "ui/draw/skin_image.h"

namespace ostrel::ui {

using UniqueIcon = win::Unique<HICON, DestroyIcon>;

/// Skin fonts that code asks for by number. Layouts can name any.
constexpr int kDefaultFont = 1;
constexpr int kBoldFont = 4;

/// Where controls get their fonts, colours, icons and images. What cannot be had is null, or black
/// for a colour. Used on its window's thread only.
class DSSkinProvider {
 public:
  virtual ~DSSkinProvider() = default;

  /// The skin's list of 16 x 16 icons.
  virtual HIMAGELIST GetImageList() = 0;
  virtual HIMAGELIST GetSecondImageList() = 0;
  virtual void* Reserved3() = 0;
  virtual void* Reserved4() = 0;
  virtual UniqueIcon GetIcon24(int index) = 0;
  virtual void* Reserved6() = 0;
  virtual UniqueIcon GetIcon16(int index) = 0;
  virtual UniqueIcon GetIcon(int index) = 0;
  virtual int Reserved9() = 0;

  /// The font stays the skin's.
  virtual HFONT GetFont(int index, bool dpi_scaled) = 0;
  virtual COLORREF GetColor(int id) = 0;

  /// Looks for NAME.png in the skin folder, then for a resource of that name and type (null: the
  /// type of the library's images), then for a file with the name as its path.
  virtual SkinImage GetImage(const wchar_t* name, const wchar_t* type) = 0;
  /// The same image scaled to the display's DPI.
  virtual SkinImage GetScaledImage(const wchar_t* name, const wchar_t* type) = 0;

  virtual void SetSkinFolder(const wchar_t* path) = 0;
  /// A shared skin loads each image once and keeps it.
  virtual void SetShared(bool shared) { shared_ = shared; }
  /// The window that image objects are made compatible with.
  virtual void SetWindow(HWND window) { window_ = window; }

  /// An unshared skin without a window that reads the same folder.
  virtual std::unique_ptr<DSSkinProvider> Clone() = 0;

  /// Only a shared skin has image objects, and they stay its own. A bitmap that did not come from
  /// the skin must outlive it.
  virtual MemoryBitmap* GetImageObject(HBITMAP bitmap) = 0;
  virtual MemoryBitmap* GetImageObjectByName(const wchar_t* name) = 0;

  bool IsShared() const { return shared_; }
  HWND GetWindow() const { return window_; }

 private:
  bool shared_ = false;
  HWND window_ = nullptr;
};

}  // namespace ostrel::ui
