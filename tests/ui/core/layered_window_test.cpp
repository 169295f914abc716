/*
 * Drives real windows to check repainting, alpha, wheel messages, paint order and window shapes. A
 * stage supplies the window and its root container, and probes placed in it count their paints and
 * record their events. Shapes are compared as sketches, in which a space ends a row, a dot is a
 * clear pixel and R a red one.
 */
#include <gtest/gtest.h>

#include "rig/wait.h"
#include "ui/core/alpha_window.h"
#include "ui/core/layered_image.h"
#include "ui/core/layered_window.h"
#include "ui/core/window_region.h"
#include "ui/probe.h"
#include "ui/stage.h"

namespace ostrel::ui {
namespace {

using namespace rig;

bool IsLayeredWindow(HWND window) { return GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYERED; }

std::string SketchOf(HRGN region, int width, int height) {
  return MakePicture(width, height,
                     [&](int x, int y) { return PtInRegion(region, x, y) ? kRed : kClear; })
      .Sketch();
}

TEST(LayeredWindow, RepaintsOncePerTickAndOnlyWhenAsked) {
  Stage stage;
  EXPECT_TRUE(IsLayeredWindow(stage.GetHWND()));
  EXPECT_EQ(stage.GetPaintCount(), 1);
  stage.Root().EnableScroll(true);
  auto& probe = stage.Add<Probe>(L"estimate=0 1000");
  stage.Settle();

  const int settled = probe.paint_count;
  stage.RunTicks(4);
  EXPECT_EQ(probe.paint_count, settled);
  // 20000 is above the 10000 messages a Windows queue holds by default, so a message posted for
  // each call would make the PostMessage below fail. All these calls together may cost only one
  // paint.
  for (int i = 0; i < 20000; ++i) {
    probe.Invalidate();
  }
  EXPECT_TRUE(stage.PostMessage(WM_NULL)) << "the queue has overflowed";
  stage.RunTicks(4);
  EXPECT_EQ(probe.paint_count, settled + 1);
  EXPECT_TRUE(stage.Repaints([&] { probe.SetText(L"again"); }));
  EXPECT_TRUE(stage.UpdateLayered());
}

TEST(LayeredWindow, TurnsPercentIntoAlpha) {
  // 50 gives 50 * 255 / 100 = 127.5, cut to 127. Values outside 0 to 100 count as opaque, so 150
  // and -1 both give 255.
  for (const auto& [percent, alpha] :
       {std::pair{100, 255}, {50, 127}, {0, 0}, {150, 255}, {-1, 255}}) {
    EXPECT_EQ(AlphaFromPercent(percent), alpha);
  }
}

TEST(LayeredWindow, ForwardsTheWheelRepackedAndNoCharacters) {
  Stage stage;
  auto& probe = stage.Add<Probe>(L"pos=0 0 50 50");
  stage.Move({5, 5});
  // Set after the move, so that only the forwarded messages meet these checks. The position
  // arrives in wparam, 300 as 0x012C in the low word and -200 as 0xFF38 in the high one, and the
  // distance of -120 in lparam.
  probe.on_event = [](const ControlEvent& event) {
    EXPECT_EQ(event.wparam, WPARAM{0xFF38012C});
    EXPECT_EQ(event.lparam, -120);
  };
  for (const UINT message : {UINT{WM_MOUSEWHEEL}, kForwardedWheelMessage, UINT{WM_CHAR}}) {
    stage.SendMessage(message, MAKEWPARAM(MK_SHIFT, -120), MAKELPARAM(300, -200));
  }
  EXPECT_EQ(probe.TakeEvents(), "move wheel wheel");
}

TEST(LayeredWindow, AnOrdinaryWindowPaintsContentControlsAndOverlayInThatOrder) {
  struct Ordinary : Stage {
    Ordinary() : Stage({.size = {4, 1}, .layered = false}) {}
    void PaintContent(HDC dc) override { PatBlt(dc, 0, 0, 9, 9, WHITENESS); }
    void PaintOverlay(HDC dc) override { PatBlt(dc, 0, 0, 1, 9, BLACKNESS); }
  } window;
  window.Add<Probe>(L"pos=0 0 2 1");
  window.ResizeClient(6, 3);
  EXPECT_FALSE(window.UpdateLayered() || IsLayeredWindow(window.GetHWND()));
  UpdateWindow(window.GetHWND());

  EXPECT_EQ(ToText(window.Root().GetPos()), "0 0 6 3");
  const win::ClientDc dc(window.GetHWND());
  // Pixel 0 lies under all three layers and shows the last one, the black overlay. Pixel 1 shows
  // the probe, and pixel 2 has only the white content.
  EXPECT_EQ(
      (std::array{GetPixel(dc.Get(), 0, 0), GetPixel(dc.Get(), 1, 0), GetPixel(dc.Get(), 2, 0)}),
      (std::array{RGB(0, 0, 0), RGB(255, 0, 0), RGB(255, 255, 255)}));
}

TEST(LayeredWindow, TakesItsShapeFromAMask) {
  const Picture mask = SketchedPicture(".RRR. RRRRR RRRRR RRRRR ..RR.");
  EXPECT_EQ(SketchOf(CreateBitmapRegion(MakeBitmap(mask).Get(), 1, 0).Get(), 6, 5),
            "..RRR. .RRRRR .RRRRR .RRRRR ...RR.");

  Stage stage;
  stage.SetRegionMask(MakeBitmap(SketchedPicture(".RR. RRRR RRRR ...R")), UniformMargins(2));
  // GetWindowRgn copies into a region that has to exist already.
  const win::UniqueRegion shape(CreateRectRgn(0, 0, 0, 0));
  // The second size is too small for the margins, and leaves the shape as it is.
  for (const int width : {8, 3}) {
    stage.ResizeClient(width, 6);
    ASSERT_NE(GetWindowRgn(stage.GetHWND(), shape.Get()), ERROR);
    // The outer two pixels of the mask keep their size on each side and the middle is stretched,
    // from 4 to 8 columns and from 4 to 6 rows.
    EXPECT_EQ(SketchOf(shape.Get(), 8, 6), ".RRRRRR. RRRRRRRR RRRRRRRR RRRRRRRR RRRRRRRR ..RRRRRR");
  }
}

TEST(AlphaWindow, ShowsAnImageAtOnceOnRequest) {
  struct Window : DSAlphaWindow {
    const wchar_t* WindowClassName() const override { return L"OstrelAlphaTest"; }
    void PaintContent(HDC) override { painted += "content "; }
    void PaintOverlay(HDC) override { painted += "overlay "; }
    std::string painted;
  } window;
  ASSERT_TRUE(window.CreateInRect(nullptr, L"", WS_POPUP, 0, {0, 0, 20, 20}));
  PumpMessages();
  // Nothing is pumped after this call, so the second round of painting has to be done by the time
  // it returns.
  window.SendMessage(kRepaintRequestMessage, 0, 50);
  EXPECT_EQ(window.painted, "content overlay content overlay ");
  EXPECT_TRUE(IsLayeredWindow(window.GetHWND()));
}

}  // namespace
}  // namespace ostrel::ui
