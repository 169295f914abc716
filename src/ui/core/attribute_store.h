#pragma once

#include "win/windows.h"

#include <string>
#include <string_view>

#include "ui/core/attribute_text.h"
#include "ui/draw/skin_image.h"

namespace ostrel::ui {

class DSControl;

/// "color_normal", "color_hot", "color_check" and "color_disable". A value that is no colour gives
/// `kNoColor`.
struct TextColors {
  COLORREF normal = 0;
  COLORREF hot = 0;
  COLORREF check = 0;
  COLORREF disable = RGB(0x70, 0x70, 0x70);
};

/// Keeps every attribute of a control as text, under its exact name, and parses those that all
/// controls share as they are set. Nothing here repaints. The typed setters leave the text alone.
class DSAttributeStore {
 public:
  explicit DSAttributeStore(DSControl& owner) : owner_(owner) {}
  DSAttributeStore(const DSAttributeStore&) = delete;
  DSAttributeStore& operator=(const DSAttributeStore&) = delete;
  virtual ~DSAttributeStore() = default;

  /// An empty name is ignored. Images come from the skin of the owner's host, so they need one.
  virtual void SetAttribute(std::wstring_view name, std::wstring_view value);
  virtual void SetBoolAttribute(std::wstring_view name, bool value);
  virtual void SetIntAttribute(std::wstring_view name, int value);

  /// An absent attribute reads as an empty text.
  virtual std::wstring GetAttribute(std::wstring_view name) const;
  virtual bool GetBoolAttribute(std::wstring_view name) const;
  virtual int GetIntAttribute(std::wstring_view name) const;
  virtual SIZE GetSizeAttribute(std::wstring_view name) const;
  virtual RECT GetRectAttribute(std::wstring_view name) const;
  virtual COLORREF GetColorAttribute(std::wstring_view name) const;
  /// The name in "@id/name"; empty for any other value.
  virtual std::wstring GetIdRef(std::wstring_view name) const;
  /// "@id/title 5" gives title and 5; a plain "12" gives no name and 12.
  virtual std::wstring GetIdRefAndNumber(std::wstring_view name, int* number) const;
  virtual bool HasAttribute(std::wstring_view name) const { return attributes_.contains(name); }

  /// The images of "bgmask", "logbmp" and "mask". The handles stay the store's.
  virtual HBITMAP GetBkBitmap() const { return background_.Get(); }
  virtual HBITMAP GetLogoBitmap() const { return logo_.Get(); }
  virtual HBITMAP GetMaskBitmap() const { return mask_.Get(); }
  virtual void SetBkBitmap(SkinImage image) { SetMeasured(background_, std::move(image)); }
  virtual void SetLogoBitmap(SkinImage image) { SetMeasured(logo_, std::move(image)); }
  virtual void SetMaskBitmap(SkinImage image) { SetMeasured(mask_, std::move(image)); }

  const SkinImage& GetBackground() const { return background_; }
  const SkinImage& GetLogo() const { return logo_; }
  const SkinImage& GetMask() const { return mask_; }
  /// Null without the image.
  MemoryBitmap* GetBkImage() const;
  MemoryBitmap* GetMaskImage() const;

  /// For an integer that goes into a position or a size: see `kMaxCoordinate`.
  int GetCoordinateAttribute(std::wstring_view name) const {
    return ClampCoordinate(GetIntAttribute(name));
  }

  TextColors& Colors() { return colors_; }
  const TextColors& Colors() const { return colors_; }
  COLORREF GetBkColor() const { return background_color_; }
  void SetBkColor(COLORREF color) { background_color_ = color; }

  const RECT& GetPadding() const { return padding_; }
  const RECT& GetInnerPadding() const { return inner_padding_; }
  /// Left plus right, and top plus bottom.
  SIZE GetPaddingSum() const { return PaddedSize({}, padding_); }
  void SetPadding(const RECT& padding) { SetMeasured(padding_, padding); }
  void SetPaddingSize(SIZE size) { SetPadding(OnBothSides(size)); }
  void SetInnerPaddingSize(SIZE size) { SetMeasured(inner_padding_, OnBothSides(size)); }

  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool IsDragEnabled() const { return drag_; }
  void SetDragEnabled(bool enabled) { drag_ = enabled; }

  /// Each class gives the state word a meaning of its own.
  int GetState() const { return state_; }
  void SetState(int state) { state_ = state; }

  /// Indices of skin fonts.
  int GetFontNormal() const { return font_normal_; }
  int GetFontHot() const { return font_hot_; }
  int GetFontCheck() const { return font_check_; }
  void SetFontNormal(int index) { SetMeasured(font_normal_, index); }
  void SetFontCheck(int index) { font_check_ = index; }

  /// Set when something changes that a control's size depends on; cleared by whoever measures.
  bool IsDirty() const { return dirty_; }
  void SetDirty(bool dirty) { dirty_ = dirty; }
  /// Set by every `SetAttribute`.
  bool IsChanged() const { return changed_; }
  void SetChanged(bool changed) { changed_ = changed; }

 private:
  static constexpr RECT OnBothSides(SIZE size) { return {size.cx, size.cy, size.cx, size.cy}; }

  template <typename Value>
  void SetMeasured(Value& field, Value value) {
    field = std::move(value);
    dirty_ = true;
  }

  std::wstring_view Find(std::wstring_view name) const;
  void SetBackgroundText(const wchar_t* value);

  bool visible_ = true;
  bool enabled_ = true;
  bool drag_ = false;
  bool dirty_ = true;
  bool changed_ = true;
  int state_ = 0;
  int font_normal_ = 0;
  int font_hot_ = 0;
  int font_check_ = 0;
  TextColors colors_;
  COLORREF background_color_ = kNoColor;
  RECT padding_{};
  RECT inner_padding_{};
  SkinImage background_;
  SkinImage logo_;
  SkinImage mask_;
  AttributeMap attributes_;
  DSControl& owner_;
};

}  // namespace ostrel::ui
