#pragma once

#include "win/windows.h"

#include <array>
#include <optional>

#include "util/os_version.h"
#include "win/gdi.h"
#include "win/lock.h"

namespace ostrel::util {

constexpr wchar_t kClassicFace[] = L"Tahoma";
constexpr wchar_t kModernFace[] = L"微软雅黑";

/// A font that looks one way before Vista (classic) and another from Vista on (modern).
struct FontStyle {
  /// Cell heights in pixels.
  int classic_height;
  int modern_height;
  int weight = FW_DONTCARE;
  bool underline = false;
  /// Null for the face that suits the system.
  const wchar_t* face = nullptr;
};

win::UniqueFont CreateStyledFont(const FontStyle& style, bool modern, double scale);

/// A few fonts at the display's DPI, each made on first request and deleted with the cache.
/// Safe from any thread.
class FontCache {
 public:
  /// The library's own cache, which lasts until it unloads.
  static FontCache& GetInstance();

  constexpr FontCache() = default;
  /// Fonts for another system and display than these.
  constexpr FontCache(OsVersionCode version, double scale) : display_(Display{version, scale}) {}

  HFONT GetNormalFont();
  HFONT GetLargeFont();
  HFONT GetBoldFont();
  HFONT GetLargeBoldFont();
  /// The two underlined fonts share a slot: whichever is asked for first is given from then on.
  HFONT GetUnderlinedFont();
  HFONT GetLargeUnderlinedFont();
  HFONT GetTitleFont();
  HFONT GetSmallBoldFont();
  HFONT GetSecondLargeBoldFont();

 private:
  enum Slot {
    kNormal,
    kLarge,
    kBold,
    kLargeBold,
    kUnderlined,
    kTitle,
    kSmallBold,
    kSecondLargeBold,
    kSlotCount
  };

  struct Display {
    OsVersionCode version;
    double scale;
  };

  HFONT Get(Slot slot, const FontStyle& style);

  win::Lock lock_;
  std::optional<Display> display_;
  std::array<win::UniqueFont, kSlotCount> fonts_;
};

}  // namespace ostrel::util
