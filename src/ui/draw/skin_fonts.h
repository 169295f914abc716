#pragma once

#include "win/windows.h"

#include <map>
#include <utility>

#include "win/gdi.h"

namespace ostrel::ui {

/// The fonts of one skin, each made on first request and kept.
///
/// The indices 0 to 15 are fixed fonts. From 501 to 898 an index spells a font: the hundreds give
/// the style (5 plain, 6 underlined, 7 Tahoma, 8 YaHei) and the rest the size, with 50 added for
/// bold. Any other index gives null.
class SkinFonts {
 public:
  /// Faces and heights depend on the system's major version.
  explicit SkinFonts(DWORD os_major_version);

  /// Only the fonts 0, 1, 4 and 5 have a scaled form.
  HFONT Get(int index, bool dpi_scaled);

 private:
  bool modern_;
  std::map<std::pair<int, bool>, win::UniqueFont> fonts_;
};

/// An underlined copy of a font; null when there is none to copy.
win::UniqueFont CreateUnderlinedFont(HFONT font);

}  // namespace ostrel::ui
