#pragma once

#include <string>

#include "ui/controls/containers/container.h"

namespace ostrel::ui {

/// Option buttons of which a click on one unchecks the one before. As a column it is an ordinary
/// container; as a row it centres each child in the padded height. A listener may destroy it.
class DSRadioGroup : public DSContainerUI {
 public:
  void SetPos(const RECT& rect) override;
  void* GetInterfaceByName(const wchar_t* name) override;
  void OnNotify(NotifyMessage& message) override;
  const wchar_t* GetClassName() const override { return L"dsradiogroup"; }
  /// Takes "vertical".
  void SetAttribute(const wchar_t* name, const wchar_t* value) override;
  std::wstring Serialize() const override;

  virtual void SetVertical(bool vertical) { vertical_ = vertical; }
  virtual bool IsVertical() const { return vertical_; }
  /// -1 for none.
  virtual int GetCheckedIndex() const { return checked_index_; }
  /// An index without an option button leaves none checked.
  virtual void SetCheckedIndex(int index);
  virtual DSControl* GetCheckedItem() const { return GetItemAt(checked_index_); }

 private:
  /// False when a listener destroyed the group.
  bool SetOptionChecked(int index, bool checked);

  int checked_index_ = -1;
  bool vertical_ = true;
};

}  // namespace ostrel::ui
