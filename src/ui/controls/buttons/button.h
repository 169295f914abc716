#pragma once

#include "win/windows.h"

#include "ui/controls/buttons/cross_fade.h"
#include "ui/core/control.h"
#include "ui/core/state_flags.h"
#include "ui/draw/skin_provider.h"
#include "ui/draw/text_format.h"

namespace ostrel::ui {

/// How a button draws itself. The numbers are those of the attribute "type"; any other draws
/// nothing.
enum class ButtonType {
  /// Text that changes its colour while hot, with the hand cursor over it.
  kLink = 0,
  /// Icon or logo, and text.
  kFlat = 1,
  /// One of two icons, by the check value, and text.
  kIconCheck = 2,
  /// The state image behind icon or logo, and text.
  kFramed = 3,
  /// The state image alone, stretched without corners.
  kStrip = 4,
  /// The state image behind indented blue text.
  kFramedCaption = 5,
  /// The mask as one picture, whatever the state.
  kPicture = 6,
  /// A link without the hand cursor.
  kPlainLink = 7,
};

/// The push button, and the base of all buttons that keep the flags of `state_flags.h` in their
/// state word. A toggle button flips its checked flag with each click.
///
/// It sends "down", "click" (`lparam`: the new check of a toggle button), "btnleave", "btnhover",
/// "clickrbuttondown" and "checkchange", and its parent's `OnNotify` sees them all. Any listener
/// may destroy the button.
class DSButton : public DSControl {
 public:
  void* GetInterfaceByName(const wchar_t* name) override;
  void OnNotify(NotifyMessage& message) override;
  void Paint(HDC dc, const RECT& paint_area) override;
  const wchar_t* GetClassName() const override { return L"dsbutton"; }
  /// Takes "type", "align_style", "minixml", "cursorhand" and "checkbtn".
  void SetAttribute(const wchar_t* name, const wchar_t* value) override;
  SIZE EstimateSize(SIZE /*available*/) override { return MeasureText(); }
  void UncheckGroup(DSControl* sender, const wchar_t* group) override;

  /// A flat button also gets the hand cursor.
  virtual void Init(ButtonType type, const wchar_t* text, const wchar_t* tip, UniqueIcon icon);
  virtual void SetMask(const wchar_t* image_name);
  /// Indices of skin fonts.
  virtual void SetFonts(int normal, int check);
  virtual void SetAllTextColors(COLORREF normal, COLORREF hot, COLORREF check, COLORREF disabled);
  /// With `kNoColor` for `check`, a pushed or checked button keeps the normal colour.
  virtual void SetTextColors(COLORREF normal, COLORREF hot, COLORREF check);
  /// The content with the padding around it. Without a window the text does not count.
  virtual SIZE MeasureText();
  virtual void SetMaskBitmap(SkinImage image);

  // These take the parameters of the mouse message.
  virtual void OnMouseMove(WPARAM wparam, LPARAM lparam);
  virtual void OnMouseLeave();
  virtual void OnLButtonDown(WPARAM wparam, LPARAM lparam);
  virtual void OnLButtonUp(WPARAM wparam, LPARAM lparam);
  virtual void OnMouseHover(WPARAM wparam, LPARAM lparam);

  /// The mask's frame for the state, as a nine-grid.
  virtual void DrawState(HDC dc, const RECT& rect, PaintState state);
  /// Icon or logo, and text.
  virtual void PaintContent(HDC dc, PaintState state);
  /// The size of what `PaintContent` draws, as a rectangle at the origin.
  RECT MeasureContent(HDC dc, PaintState state) const;

  /// `ChangeStateFlags` with a repaint. With "group_type" "enable", the check also enables or
  /// disables the siblings of the same "group_name". False when a listener destroyed the button.
  bool SetButtonState(int add, int remove);
  /// Changes the state as a click would that left this check; sends no "click".
  void SetChecked(bool checked);
  /// Replaces the state word, without notifications.
  void SetState(int state);
  int GetState() const { return GetAttributeStore().GetState(); }
  /// Lets the last change of state show gradually, over at most 300 ms.
  void StartFade();

  /// A null icon leaves the present one. `checked` only chooses between the two.
  void SetIcons(UniqueIcon icon, UniqueIcon checked_icon, bool checked);
  void SetType(ButtonType type) { SetMeasured(type_, type); }
  /// DrawText flags.
  void SetTextFormat(UINT format) { SetMeasured(text_format_, format); }
  void SetRichText(bool rich) { SetMeasured(rich_text_, rich); }
  void SetToggle(bool toggle) { toggle_ = toggle; }
  void SetHandCursor(bool hand) { hand_cursor_ = hand; }
  void SetFont(int index) { GetAttributeStore().SetFontNormal(index); }
  void SetTextColor(COLORREF color) { GetAttributeStore().Colors().normal = color; }
  void SetBkColor(COLORREF color) { GetAttributeStore().SetBkColor(color); }

 protected:
  /// A hidden or disabled button ends the bubbling.
  EventFlow OnEvent(const ControlEvent& event) override;

  /// For a field that the button's size depends on.
  template <typename Value>
  void SetMeasured(Value& field, Value value) {
    field = std::move(value);
    GetAttributeStore().SetDirty(true);
  }

  bool IsToggle() const { return toggle_; }
  bool IsRichText() const { return rich_text_; }
  UINT GetTextFormat() const { return text_format_; }
  const CrossFade& GetFade() const { return fade_; }
  /// By the state word or by `SetEnabled`.
  bool IsDisabled() const { return HasState(kStateDisabled) || !IsEnabled(); }
  /// Shows as hot or pushed only while the cursor is over the button.
  PaintState GetPaintStateUnderCursor() const;

  /// True when a mouse message lies inside and the button is not disabled; else the mouse leaves.
  bool AcceptMouse(LPARAM lparam);
  /// Makes the button hot. False when it was already.
  bool EnterHot();
  /// Ends a press, and sends "click" with a toggle button's new check.
  void Click();

  /// A button whose normal colour is no colour takes the skin's two.
  const TextColors& EnsureTextColors();
  HFONT GetNormalFont() const { return GetSkinFont(GetAttributeStore().GetFontNormal()); }
  /// The gap after the icon or logo.
  int GetButtonSpace() const;
  bool HasIcon() const { return static_cast<bool>(icon_); }
  void DrawIconAt(HDC dc, POINT origin) const;
  /// The button's text, plain or rich as "minixml" says.
  void DrawCaption(HDC dc, RECT rect, UINT format, HFONT font, COLORREF color) const;
  /// The button's text as plain text in the normal font.
  void DrawPlainText(HDC dc, const RECT& rect, UINT format, COLORREF color) const;
  /// The size of a plain text in the normal font; zero for an empty one, and without a window.
  SIZE MeasureOnWindow(const std::wstring& text) const;

 private:
  struct ContentLook;

  bool ApplyRelease(bool checked);
  void EnableLinkedSiblings();
  void UpdateCursor(POINT point);
  void OnFadeTimer();

  ContentLook GetContentLook(PaintState state) const;
  SIZE MeasureLook(HDC dc, const ContentLook& look) const;
  SIZE MeasureCaption(HDC dc, UINT format, HFONT font) const;
  SIZE MeasureByType() const;
  void PaintIconCheck(HDC dc) const;

  ButtonType type_ = ButtonType::kFramed;
  UniqueIcon icon_;
  UniqueIcon checked_icon_;
  bool shows_checked_icon_ = false;
  UINT text_format_ = kCentredLine;
  bool toggle_ = false;
  bool hand_cursor_ = false;
  bool rich_text_ = false;
  CrossFade fade_;
  DWORD fade_start_ = 0;
};

}  // namespace ostrel::ui
