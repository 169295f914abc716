#pragma once

#include "ui/controls/containers/container.h"

namespace ostrel::ui {

class DSTabButton;

constexpr wchar_t kTabInterface[] = L"dstab";

/// A row of tab buttons. The one that was checked last is the selection, and each change of that
/// sends "selectchange" with the old and the new index. A listener may destroy the strip.
class DSTab : public DSContainerUI {
 public:
  DSTab();

  void SetPos(const RECT& rect) override;
  void* GetInterfaceByName(const wchar_t* name) override;
  void OnNotify(NotifyMessage& message) override;
  /// Takes "tabsize".
  void SetAttribute(const wchar_t* name, const wchar_t* value) override;
  /// The width of the row, and no height.
  SIZE EstimateSize(SIZE available) override;

  virtual const wchar_t* GetTabTypeName() const { return L"DsTab"; }
  /// Appends a tab in the strip's present colours and fonts, and gives its index. Without a mask
  /// it gets the skin's.
  virtual int AddTab(const wchar_t* text, const wchar_t* tip, const wchar_t* name,
                     SkinImage mask = {});
  virtual int AddTabByMaskName(const wchar_t* text, const wchar_t* tip, const wchar_t* name,
                               const wchar_t* mask_name);
  virtual void SetTabItemSpace(int space) { SetItemSpace(space); }
  /// For the tabs that are added later, as are the fonts.
  virtual void SetTabTextColors(COLORREF normal, COLORREF hot, COLORREF check);
  virtual void SetTabFonts(int normal, int check);

  /// Ignores an index out of range. "selectchange" goes out before the tabs change, and once more
  /// when the new tab is checked.
  void SelectTab(int index);
  /// -1 until a tab is selected.
  int GetCurSel() const { return selection_; }
  /// With a width of 0, each tab is as large as it estimates.
  void SetTabSize(SIZE size) { tab_size_ = size; }

 private:
  /// Null when a listener destroyed the tab.
  DSTabButton* AppendTab(const wchar_t* text, const wchar_t* tip, const wchar_t* name);
  SIZE GetTabSize(DSControl& tab) const;
  /// These are false when a listener destroyed the strip.
  bool SetTabChecked(int index, bool checked);
  bool AnnounceSelection(int index);

  SIZE tab_size_{};
  int selection_ = -1;
};

}  // namespace ostrel::ui
