#include "util/font_cache.h"

#include "util/dpi.h"

namespace ostrel::util {
namespace {

constinit FontCache library_cache;

}  // namespace

win::UniqueFont CreateStyledFont(const FontStyle& style, bool modern, double scale) {
  const int height = ScaleBy(modern ? style.modern_height : style.classic_height, scale);
  const wchar_t* system_face = modern ? kModernFace : kClassicFace;
  return win::UniqueFont(CreateFontW(height, 0, 0, 0, style.weight, FALSE, style.underline, FALSE,
                                     ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                     DEFAULT_QUALITY, DEFAULT_PITCH,
                                     style.face ? style.face : system_face));
}

FontCache& FontCache::GetInstance() { return library_cache; }

HFONT FontCache::GetNormalFont() { return Get(kNormal, {13, 18}); }
HFONT FontCache::GetLargeFont() { return Get(kLarge, {16, 20}); }
HFONT FontCache::GetBoldFont() { return Get(kBold, {13, 18, FW_BOLD}); }
HFONT FontCache::GetLargeBoldFont() { return Get(kLargeBold, {16, 20, FW_BOLD}); }
HFONT FontCache::GetUnderlinedFont() { return Get(kUnderlined, {13, 18, FW_DONTCARE, true}); }
HFONT FontCache::GetLargeUnderlinedFont() { return Get(kUnderlined, {16, 20, FW_DONTCARE, true}); }
HFONT FontCache::GetTitleFont() { return Get(kTitle, {17, 22}); }
HFONT FontCache::GetSmallBoldFont() {
  return Get(kSmallBold, {10, 10, FW_BOLD, false, kClassicFace});
}
HFONT FontCache::GetSecondLargeBoldFont() { return Get(kSecondLargeBold, {16, 20, FW_BOLD}); }

HFONT FontCache::Get(Slot slot, const FontStyle& style) {
  const Display display = display_ ? *display_ : Display{GetOsVersionCode(), GetDpiScale()};
  const win::Locked locked(lock_);
  win::UniqueFont& font = fonts_[slot];
  if (!font) font = CreateStyledFont(style, display.version >= kOsVista, display.scale);
  return font.Get();
}

}  // namespace ostrel::util
