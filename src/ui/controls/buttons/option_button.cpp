#include "ui/controls/buttons/option_button.h"

#include "ui/controls/buttons/button_geometry.h"

namespace ostrel::ui {
namespace {

constexpr int kGlyphCount = 2 * kStateFrameCount;
constexpr int kGlyphGap = 2;

}  // namespace

DSOptionButton::DSOptionButton() {
  SetToggle(true);
  SetTextFormat(kLeftLine);
}

void* DSOptionButton::GetInterfaceByName(const wchar_t* name) {
  return NamesInterface(name, kOptionButtonInterface) ? this : DSButton::GetInterfaceByName(name);
}

void DSOptionButton::Paint(HDC dc, const RECT& paint_area) {
  if (!NeedsPaint(paint_area)) return;
  const TextColors& colors = EnsureTextColors();
  RECT area = GetPaddedRect();
  if (const SkinImage& glyphs = GetAttributeStore().GetLogo()) {
    const PaintState state =
        ChoosePaintState(HasState(kStateHot), HasState(kStatePushed), IsDisabled());
    const int glyph = FrameOf(state) + (IsChecked() ? kStateFrameCount : 0);
    const SIZE size = FrameSize(glyphs, kGlyphCount);
    glyphs.DrawFrame(dc, AtLeftMiddle(area, size), kNoMargins, glyph, kGlyphCount);
    area = Indented(area, size.cx + kGlyphGap);
  }
  DrawPlainText(dc, area, GetTextFormat(), IsDisabled() ? colors.disable : colors.normal);
}

SIZE DSOptionButton::EstimateSize(SIZE /*available*/) {
  return MeasureOnce([this] {
    const DSAttributeStore& store = GetAttributeStore();
    const std::wstring text = GetText();
    const SIZE size = text.empty() ? SIZE{} : PaddedSize(MeasureOnWindow(text), store.GetPadding());
    const SkinImage& glyphs = store.GetLogo();
    return glyphs ? SideBySide(FrameSize(glyphs, kGlyphCount), size, kGlyphGap) : size;
  });
}

void* DSCheckButton::GetInterfaceByName(const wchar_t* name) {
  // NOLINTNEXTLINE(bugprone-parent-virtual-call): a check box must not pass for an option button.
  return NamesInterface(name, L"dscheckbutton") ? this : DSButton::GetInterfaceByName(name);
}

void DSCheckButton::OnLButtonUp(WPARAM /*wparam*/, LPARAM lparam) {
  if (AcceptMouse(lparam) && IsEnabled()) Click();
}

}  // namespace ostrel::ui
