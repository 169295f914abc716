#include "ui/draw/skin_fonts.h"

#include <optional>

#include "util/dpi.h"
#include "util/font_cache.h"

namespace ostrel::ui {
namespace {

using util::FontStyle;
using util::kClassicFace;
using util::kModernFace;

constexpr int kPlain = FW_DONTCARE;

struct SkinFont {
  FontStyle style;
  bool scalable = false;
};

/// From index 1 on; index 0 is another name for 1.
constexpr SkinFont kFixedFonts[] = {
    {{13, 17}, true},
    {{16, 20}},
    {{10, 10, FW_BOLD}},
    {{13, 18, FW_BOLD}, true},
    {{16, 20, FW_BOLD}, true},
    {{13, 18, kPlain, true}},
    {{16, 20, kPlain, true}},
    {{14, 14, FW_BOLD, false, kClassicFace}},
    {{13, 13, kPlain, false, kClassicFace}},
    {{13, 13, kPlain, true, kClassicFace}},
    {{14, 14, FW_BOLD, true, kClassicFace}},
    {{18, 22}},
    {{12, 14}},
    {{17, 19}},
    {{17, 19, kPlain, true}},
};

struct CodedRange {
  int first;
  int last;
  /// The index that would spell size 0.
  int origin;
  bool underline;
  const wchar_t* face;
};

constexpr CodedRange kCodedRanges[] = {
    {501, 598, 500, false, nullptr},
    {599, 698, 600, true, nullptr},
    {699, 798, 700, false, kClassicFace},
    {799, 898, 800, false, kModernFace},
};

constexpr int kBoldSizeOffset = 50;
/// The modern face needs a taller cell for letters of the same size.
constexpr int kModernGrowth = 4;

std::optional<SkinFont> FindFont(int index) {
  if (index >= 1 && index <= std::ssize(kFixedFonts)) return kFixedFonts[index - 1];
  for (const CodedRange& range : kCodedRanges) {
    if (index < range.first || index > range.last) continue;
    const bool bold = index - range.origin > kBoldSizeOffset;
    const int size = index - range.origin - (bold ? kBoldSizeOffset : 0);
    return SkinFont{
        {size, size + kModernGrowth, bold ? FW_BOLD : kPlain, range.underline, range.face}};
  }
  return std::nullopt;
}

}  // namespace

SkinFonts::SkinFonts(DWORD os_major_version)
    : modern_(os_major_version >= util::kVistaMajorVersion) {}

HFONT SkinFonts::Get(int index, bool dpi_scaled) {
  if (index == 0) index = 1;
  const std::optional<SkinFont> found = FindFont(index);
  if (!found) return nullptr;
  const bool scaled = dpi_scaled && found->scalable;
  win::UniqueFont& font = fonts_[{index, scaled}];
  if (!font) font = util::CreateStyledFont(found->style, modern_, scaled ? util::GetDpiScale() : 1);
  return font.Get();
}

win::UniqueFont CreateUnderlinedFont(HFONT font) {
  LOGFONTW description;
  if (!GetObjectW(font, sizeof(description), &description)) return {};
  description.lfUnderline = TRUE;
  return win::UniqueFont(CreateFontIndirectW(&description));
}

}  // namespace ostrel::ui
