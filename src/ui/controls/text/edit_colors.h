#pragma once

#include "win/windows.h"

#include "ui/core/attribute_text.h"

namespace ostrel::ui {

class DSControl;

/// The colours of an edit box; `kNoColor` where none is set.
struct EditColors {
  /// False for a name that is no colour's. A value without "#" changes nothing.
  bool SetAttribute(const wchar_t* name, const wchar_t* value);

  /// Without a normal colour, takes all four state colours from the skin of the box.
  void CompleteFromSkin(const DSControl& box);

  /// Disabled wins over read-only, and that over hot. A state without a colour has the normal one.
  COLORREF ForState(bool is_hot, bool is_read_only, bool is_enabled) const;

  COLORREF normal = kNoColor;
  COLORREF hot = kNoColor;
  COLORREF read_only = kNoColor;
  COLORREF disabled = kNoColor;
  COLORREF placeholder = kNoColor;
};

}  // namespace ostrel::ui
