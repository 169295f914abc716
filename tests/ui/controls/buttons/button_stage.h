#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ui/draw/dib_surface.h"
#include "ui/draw/skin_provider.h"
#include "ui/draw/skin_text.h"
#include "ui/stage.h"

namespace ostrel::rig {

/// Bold and large, so that letters have pixels of the pure text colour.
constexpr int kThickFont = 570;

/// A stage whose skin has "strip", four frames of 26 x 26 in red, green, blue and yellow, and
/// "logo", 10 x 9 in cyan.
class ButtonStage : public ::testing::Test {
 protected:
  ButtonStage() {
    stage.AddImage(L"strip", StripPicture(26, 26));
    stage.AddImage(L"logo", SolidPicture(10, 9, kCyan));
  }

  /// Named "b", 100 x 40 at (10, 10), with magenta text in the thick font.
  template <typename Button>
  Button& Add(const std::wstring& attributes = {}) {
    return stage.Add<Button>(L"name=b;pos=10 10 110 50;color_normal=#FF00FF;font_normal=" +
                             std::to_wstring(kThickFont) + L";" + attributes);
  }

  uint32_t PixelAt(POINT point) { return stage.Paint().At(point.x, point.y); }
  std::string BoundsOf(uint32_t pixel) { return ToText(stage.Paint().BoundsOf(pixel)); }

  /// What `BoundsOf` gives for the colour of a text that is drawn into that rectangle.
  std::string TextBounds(const wchar_t* text, const RECT& rect, UINT format = ui::kLeftLine,
                         int font = kThickFont) {
    const ui::DibSurface surface(nullptr, 400, -300);
    ui::DrawSkinText(surface.GetDC(), text, -1, rect, format, stage.Root().GetSkinFont(font), 0);
    const RECT bounds = ReadPicture(surface.GetDC()).BoundsOf(kBlack);
    EXPECT_FALSE(IsRectEmpty(&bounds));
    return ToText(bounds);
  }

  SIZE TextSize(const wchar_t* text, int font = kThickFont) {
    return ui::MeasureSkinText(win::ClientDc().Get(), text, 0, stage.Root().GetSkinFont(font));
  }

  static ui::UniqueIcon MakeIcon(uint32_t pixel) {
    const win::UniqueBitmap color = MakeBitmap(SolidPicture(16, 16, pixel));
    const WORD opaque[16] = {};
    const win::UniqueBitmap mask(CreateBitmap(16, 16, 1, 1, opaque));
    ICONINFO info{TRUE, 0, 0, mask.Get(), color.Get()};
    return ui::UniqueIcon(CreateIconIndirect(&info));
  }

  static bool ShowsHand() { return GetCursor() == LoadCursorW(nullptr, IDC_HAND); }

  static constexpr POINT kInside{60, 30};
  static constexpr POINT kOutside{200, 200};
  /// Inside the button, and clear of its text.
  static constexpr POINT kCorner{11, 11};

  Stage stage;
};

}  // namespace ostrel::rig
