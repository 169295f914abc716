#pragma once

#include "win/windows.h"

#include <string>

#include "ui/core/attribute_text.h"
#include "ui/core/layered_window.h"
#include "ui/core/weak.h"
#include "ui/draw/skin_image.h"

namespace ostrel::ui {

class DSDropCombo;

/// The window property of a popup that holds its object.
constexpr wchar_t kDropPopupProperty[] = L"dsdroppopwindowname";

/// How a combo wants its list to look. A popup reads it once, as it opens.
struct DropListStyle {
  /// White without one.
  SkinImage background;
  /// The state image of each item.
  SkinImage item_mask;
  /// Without a hot colour, the skin gives both.
  COLORREF text_color = kNoColor;
  COLORREF hot_color = kNoColor;
  RECT item_padding{4, 2, 4, 2};
  RECT padding{5, 1, 5, 1};
  /// How far the window reaches beyond the place of the list.
  RECT margin{};
  /// "name=value;name=value" for the container of the items.
  std::wstring attributes;
  /// 0 for the height of the items.
  int height = 0;
};

/// The list under a `DSDropCombo`: a layered window of buttons that is never activated and holds
/// the mouse. It closes when an item is clicked, on a press outside and when it loses the capture.
/// The object deletes itself with its window.
class DSDropComboPopup final : public DSLayeredWindow, public Watchable {
 public:
  /// Shows the owner's items. Null when there is no window to be had, and for an owner without a
  /// host.
  static DSDropComboPopup* Open(DSDropCombo& owner);
  /// Tells the owner, unless that has abandoned the popup.
  ~DSDropComboPopup() override;

  /// Destroys the window now, without a word to the owner. Safe from inside the popup's messages.
  void Abandon();

  bool ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                            LRESULT& result, DWORD map_id) override;
  const wchar_t* WindowClassName() const override { return L"dropcombox"; }
  void OnFinalMessage(HWND /*window*/) override { delete this; }
  void PaintContent(HDC dc) override;
  void PaintOverlay(HDC dc) override;
  void Notify(NotifyMessage& message) override;

 private:
  explicit DSDropComboPopup(DSDropCombo& owner);

  void OnCreate();
  /// Gives the size that shows all items whole.
  SIZE BuildItems(const DSDropCombo& owner);
  void Place(const DSDropCombo& owner, SIZE content);
  void Dismiss();

  Weak<DSDropCombo> owner_;
};

}  // namespace ostrel::ui
