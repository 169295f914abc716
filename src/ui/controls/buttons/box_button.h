#pragma once

#include "win/windows.h"

#include <map>
#include <string>

#include "ui/core/control.h"
#include "ui/core/state_flags.h"

namespace ostrel::ui {

/// A tile: an icon on a state image, and a line of rich text under it. Only the icon area takes the
/// mouse, and no event goes on to the parent. The state word holds the flags of `state_flags.h`.
///
/// It sends "click" (`lparam`: `kStateChecked` when checkable) and "checkchange". A click checks a
/// checkable box, and only its group or a caller unchecks it. Any listener may destroy the box.
class DSBoxButton : public DSControl {
 public:
  /// Without the animation and the timed images, and with black text.
  void DrawContent(HDC dc, const RECT& rect) override;
  /// 1 for a timer or mouse message that leaves the box hot; else 0.
  LRESULT HandleEvent(UINT message, WPARAM wparam, LPARAM lparam, bool& handled) override;
  void Paint(HDC dc, const RECT& paint_area) override;
  const wchar_t* GetClassName() const override { return L"DsBoxButton"; }
  void SetAttribute(const wchar_t* name, const wchar_t* value) override;
  SIZE EstimateSize(SIZE /*available*/) override { return default_size_; }
  std::wstring Serialize() const override;
  void UncheckGroup(DSControl* sender, const wchar_t* group) override;

  // These take the parameters of the mouse message.
  virtual void OnMouseMove(WPARAM wparam, LPARAM lparam);
  virtual void OnMouseLeave();
  virtual void OnLButtonDown(WPARAM wparam, LPARAM lparam);
  virtual void OnLButtonUp(WPARAM wparam, LPARAM lparam);

  /// False when a listener destroyed the box.
  bool SetState(int add, int remove) { return ChangeStateAndRepaint(*this, add, remove); }
  RECT GetIconRect() const { return mask_all_ ? GetPos() : GetIconRectIn(GetPos()); }

  void SetShowText(bool show) { show_text_ = show; }
  void SetDefaultSize(SIZE size) { default_size_ = size; }
  /// From the box's top-left corner to that of the icon area.
  void SetInnerOffset(SIZE offset) { icon_offset_ = offset; }
  /// From the box's top to that of the band in which the text is centred.
  void SetHotHeight(int height) { text_offset_ = height; }
  void SetIconSize(SIZE size) { icon_size_ = size; }
  void SetMaskBitmap(SkinImage image) { GetAttributeStore().SetMaskBitmap(std::move(image)); }
  void SetIconBitmap(SkinImage image) { GetAttributeStore().SetLogoBitmap(std::move(image)); }

  /// A strip of equal frames for the bottom-right corner of the icon area.
  void SetAnimation(SkinImage strip, int frame_count);
  /// A frame every 200 ms, round and round. Needs a host.
  void StartAnimation();
  void StopAnimation();
  /// Shows the image in the same corner for that long, over those added before. Needs a host.
  void AddTimedImage(SkinImage image, UINT elapse_ms);

 private:
  static constexpr SIZE kDefaultIconSize = {48, 48};

  void SetAnimationText(const wchar_t* value);
  bool AcceptsMouse(LPARAM lparam) const;
  void OnTimer(UINT id);

  RECT GetIconRectIn(const RECT& box) const;
  void DrawTile(HDC dc, const RECT& icon_area) const;
  void DrawOverlays(HDC dc, const RECT& icon_area) const;
  void DrawCaption(HDC dc, const RECT& box, COLORREF color) const;

  SIZE default_size_{};
  SIZE icon_offset_{};
  SIZE icon_size_ = kDefaultIconSize;
  int text_offset_ = -1;
  bool show_text_ = true;
  bool alpha_ = true;
  bool mask_all_ = false;
  bool checkable_ = false;

  SkinImage animation_;
  int frame_count_ = -1;
  int current_frame_ = -1;
  bool animating_ = false;
  /// By the id of the timer that removes each.
  std::map<UINT, SkinImage> timed_images_;
  UINT next_image_id_ = 0;
};

}  // namespace ostrel::ui
