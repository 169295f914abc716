#pragma once

#include "win/windows.h"

#include <string>

#include "ui/core/control.h"

namespace ostrel::ui {

struct HotKey {
  /// 0 while only modifiers are held.
  BYTE virtual_key = 0;
  /// The HOTKEYF_ flags.
  BYTE modifiers = 0;
};

/// Shows the key combination that the user presses, and sends "set_hotkey" for it. A plain key
/// other than a function key counts as pressed with Alt; Enter, Backspace and Tab are not taken.
///
/// The state word holds the value: the virtual key in its low byte, the modifiers in the next.
class DSHotKey : public DSControl {
 public:
  /// Disabling takes the focus away.
  void SetEnabled(bool enabled) override;
  void* GetInterfaceByName(const wchar_t* name) override;
  void Paint(HDC dc, const RECT& paint_area) override;
  const wchar_t* GetClassName() const override { return L"dshotkey"; }
  /// A disabled control refuses the focus.
  void SetFocus(bool focused) override;

  /// Neither repaints nor notifies.
  void SetHotKey(WORD value) { GetAttributeStore().SetState(value); }
  HotKey GetHotKey() const;
  /// In the language of the keyboard layout; empty when the system has none.
  static std::wstring GetKeyName(UINT virtual_key, bool extended);
  /// As in "Ctrl + Shift + K". Never empty: there is a word for "none".
  std::wstring GetHotKeyText() const;

 protected:
  EventFlow OnEvent(const ControlEvent& event) override;

 private:
  void OnKeyDown(WPARAM key);
  void OnKeyUp();
  void ChangeHotKey(HotKey hot_key);
  /// True for every second paint at most, which makes the caret blink.
  bool TakeCaretTurn();

  DWORD last_caret_tick_ = 0;
  bool caret_armed_ = false;
};

}  // namespace ostrel::ui
