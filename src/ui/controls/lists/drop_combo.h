#pragma once

#include "win/windows.h"

#include <string>
#include <vector>

#include "ui/controls/buttons/cross_fade.h"
#include "ui/controls/containers/container.h"
#include "ui/controls/lists/drop_combo_popup.h"

namespace ostrel::ui {

constexpr wchar_t kDropComboInterface[] = L"dsdropcombo";

/// A drop-down list: it shows the selected item and an arrow, and a press opens a
/// `DSDropComboPopup` below it, or closes the one that is open. The popup never outlives it.
///
/// It sends "selectchange" with the old index and the new one. Any listener may destroy it.
class DSDropCombo : public DSContainerUI {
 public:
  static constexpr int kNoSelection = -1;

  ~DSDropCombo() override;

  /// Children are neither laid out nor painted.
  void SetPos(const RECT& rect) override { BeginLayout(rect); }
  void* GetInterfaceByName(const wchar_t* name) override;
  void Paint(HDC dc, const RECT& paint_area) override;
  const wchar_t* GetClassName() const override { return L"dsdropcombo"; }
  /// Takes "arrow", "arrow_cx" and the attributes of `DropListStyle`.
  void SetAttribute(const wchar_t* name, const wchar_t* value) override;
  /// Losing the focus closes the popup.
  void SetFocus(bool focused) override;

  /// Does not repaint, nor change a popup that is open.
  void AddItem(const wchar_t* text);
  const std::vector<std::wstring>& GetItems() const { return items_; }
  /// An index outside the list selects the nearest item. Any index but the present one notifies.
  void SetCurSel(int index);
  int GetCurSel() const { return selection_; }

  /// Null while the list is closed.
  DSDropComboPopup* GetPopup() const { return popup_.Get(); }
  /// For the popup, as it goes away.
  void OnPopupClosed();

  // None of these repaints.
  void SetImages(SkinImage mask, SkinImage arrow);
  void SetTextColors(COLORREF normal, COLORREF hot);
  void SetItemMask(SkinImage mask) { list_style_.item_mask = std::move(mask); }
  void SetItemTextColors(COLORREF normal, COLORREF hot);
  int GetPopupHeight() const { return list_style_.height; }
  const DropListStyle& GetListStyle() const { return list_style_; }

 protected:
  /// A change of state shows gradually while the control timer `kCrossFadeTimerId` runs, which is
  /// for a caller to start.
  EventFlow OnEvent(const ControlEvent& event) override;

 private:
  static constexpr int kDefaultArrowWidth = 12;

  void TogglePopup();
  void OnFadeTimer();
  PaintState GetPaintState() const;
  void DrawStateImage(HDC dc, const SkinImage& strip, const RECT& target,
                      const RECT& corners) const;
  void PaintText(HDC dc);

  std::vector<std::wstring> items_;
  int selection_ = kNoSelection;
  SkinImage arrow_;
  int arrow_width_ = kDefaultArrowWidth;
  DropListStyle list_style_;
  CrossFade fade_;
  Weak<DSDropComboPopup> popup_;
};

}  // namespace ostrel::ui
