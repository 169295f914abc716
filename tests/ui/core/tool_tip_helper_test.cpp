/*
 * Checks the shared tooltip helper against the real Windows tooltip control, by asking the control
 * itself for its tools, text and font. Tool windows register themselves when built and leave their
 * tool to be removed when the window is destroyed. The mouse test instead goes through a stage,
 * whose controls supply the tips, and has to wait for the control's delay.
 */
#include "win/windows.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "rig/wait.h"
#include "ui/core/tool_tip_helper.h"
#include "ui/core/window_base.h"
#include "ui/probe.h"
#include "ui/stage.h"
#include "win/thread.h"

namespace ostrel::ui {
namespace {

ToolTipHelper& Tips() { return *ToolTipHelper::GetInstance(); }

LRESULT Ask(UINT message, LPARAM lparam = 0) {
  return SendMessageW(Tips().GetToolTipWindow(), message, 0, lparam);
}

class ToolWindow : public DSWindowBase {
 public:
  ToolWindow() {
    Create(nullptr, L"", WS_POPUP, 0, 0, 0, 50, 50);
    Tips().AddTool(GetHWND(), nullptr, 0);
  }
  const wchar_t* WindowClassName() const override { return L"ToolWindow"; }

  /// Sets the text and reads it back from the control.
  std::wstring Tip(const wchar_t* text) const {
    Tips().UpdateToolTip(GetHWND(), text);
    wchar_t buffer[80] = L"";
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = GetHWND();
    // The control finds a tool by window and id together, so both must match what AddTool
    // registered. If they do not, the buffer stays empty.
    tool.uId = reinterpret_cast<UINT_PTR>(GetHWND());
    tool.lpszText = buffer;
    Ask(TTM_GETTEXTW, reinterpret_cast<LPARAM>(&tool));
    return buffer;
  }
};

TEST(ToolTips, EachWindowHasOneToolAndTheTooltipGoesWithTheLast) {
  const ToolWindow first, second;
  const HWND tooltip = Tips().GetToolTipWindow();
  LOGFONTW font{};
  font.lfHeight = -31;
  // A second AddTool for the same window must not add to the count. The font handed in is gone
  // after this statement, yet its height is still expected below, so the tooltip cannot depend on
  // the caller's handle.
  Tips().AddTool(first.GetHWND(), win::UniqueFont(CreateFontIndirectW(&font)).Get(), 0);
  EXPECT_EQ(Ask(TTM_GETTOOLCOUNT), 2);
  font = {};
  GetObjectW(reinterpret_cast<HFONT>(Ask(WM_GETFONT)), sizeof(font), &font);
  EXPECT_EQ(font.lfHeight, -31);
  EXPECT_EQ(first.Tip(L"关闭"), L"关闭");
  EXPECT_EQ(first.Tip(nullptr), L"");

  DestroyWindow(first.GetHWND());
  EXPECT_EQ(Ask(TTM_GETTOOLCOUNT), 1);
  DestroyWindow(second.GetHWND());
  EXPECT_FALSE(IsWindow(tooltip));
}

TEST(ToolTips, PopUpWhereTheMouseRestsAndGoWhenItMovesOn) {
  rig::Stage stage({.real_mouse = true});
  stage.Root().SetBackground(RGB(0xFF, 0xFF, 0xFF));
  const auto& terse = stage.Add<rig::Probe>(L"pos=0 0 50 20;tip=Tip");
  const auto& wordy = stage.Add<rig::Probe>(L"pos=50 0 100 20;tip=A tip of many more words");
  const auto& silent = stage.Add<rig::Probe>(L"pos=200 200 250 220");
  stage.Settle();
  const HWND tooltip = Tips().GetToolTipWindow();
  const auto width_of_tip = [&](const DSControl& control) {
    stage.Move(rig::CenterOf(control));
    // A move hides the tip at once, even one that was showing for another control; the new one
    // appears only after a delay.
    EXPECT_FALSE(IsWindowVisible(tooltip));
    EXPECT_TRUE(rig::WaitUntil([&] { return IsWindowVisible(tooltip); }));
    RECT rect{};
    GetWindowRect(tooltip, &rect);
    return win::Width(rect);
  };

  const int narrow = width_of_tip(terse);
  EXPECT_GT(width_of_tip(wordy), 2 * narrow);
  stage.Move(rig::CenterOf(silent));
  EXPECT_FALSE(IsWindowVisible(tooltip));
  // Returning to the short tip must shrink the window again.
  EXPECT_EQ(width_of_tip(terse), narrow);
  stage.Leave();
  EXPECT_FALSE(IsWindowVisible(tooltip));
}

TEST(ToolTips, WorkAgainOnALaterThreadEvenWhenTheEarlierOneLeftItsToolBehind) {
  win::Thread earlier;
  earlier.Start([] {
    // The tool is never removed here. Windows destroys the window when its thread ends, which the
    // wait below makes sure of before the helper is used again.
    Tips().AddTool(CreateWindowW(L"Static", L"", WS_POPUP, 0, 0, 9, 9, {}, {}, {}, {}), nullptr, 0);
  });
  ASSERT_TRUE(earlier.Wait(rig::kPatience));
  const ToolWindow window;
  EXPECT_EQ(window.Tip(L"again"), L"again");
  EXPECT_EQ(Ask(TTM_GETTOOLCOUNT), 1);
}

}  // namespace
}  // namespace ostrel::ui
