#include "dll/fixture.h"

namespace ostrel {
namespace {

class ProgressWindow : public InBrowser {
 protected:
  static bool Closes() {
    return WaitUntil([] { return !rig::ProgressWindow(); });
  }

  /// Input as a mouse gives it, through the system's queue.
  static void Mouse(POINT point, DWORD button_flags = 0) {
    SetCursorPos(point.x, point.y);
    mouse_event(MOUSEEVENTF_MOVE | button_flags, 0, 0, 0, 0);
  }

  static void Click(POINT place) {
    const POINT point = rig::OnScreen(place);
    Mouse(point, MOUSEEVENTF_LEFTDOWN);
    Mouse(point, MOUSEEVENTF_LEFTUP);
  }

  /// Has the update get as far as the installer and wait there.
  void HoldAtInstaller(uint32_t show_mode) {
    server_.Offer();
    rig::WriteBytes(rig::NotifierHome(rig::kInstallerWaits), "");
    Load(show_mode);
    ASSERT_TRUE(WaitUntil([] { return Count(rig::kInstallerStarted) == 1; }));
  }
  static void LetInstallerFinish() { DeleteFileW(rig::NotifierHome(rig::kInstallerWaits).c_str()); }
};

TEST_F(ProgressWindow, TheBarFollowsTheDownloadAndTheWindowClosesAtTheEnd) {
  server_.OfferSlowly(5);
  rig::WriteBytes(rig::NotifierHome(rig::kInstallerWaits), "");
  Load(OSTREL_SHOW_PROGRESS);
  std::vector<int> under_way;
  ASSERT_TRUE(WaitUntil([&] {
    const int percent = rig::BarPercent().value_or(0);
    if (percent > 20 && percent < 90) under_way.push_back(percent);
    return Count(rig::kInstallerStarted) == 1;
  }));
  ASSERT_FALSE(under_way.empty());
  EXPECT_LT(under_way.front(), under_way.back());
  EXPECT_TRUE(BarReaches(95));
  LetInstallerFinish();
  EXPECT_TRUE(Closes());
  EXPECT_TRUE(UpdateEnds());
}

TEST_F(ProgressWindow, OnlyShowModeTwoRevealsASilentUpdate) {
  rig::WriteBytes(rig::NotifierHome(rig::kInstallerDoesNothing), "");
  HoldAtInstaller(OSTREL_SHOW_NOTHING);
  Load(OSTREL_SHOW_PROGRESS);
  EXPORT(browser_, LoadVexaNotifyExeExternal)(L"", L"", L"", L"2", L"", 2, L"", L"", 0);
  SendMessageW(rig::UpdateWindow(), WM_NULL, 0, 0);
  EXPECT_FALSE(IsWindowVisible(rig::ProgressWindow()));

  Load(OSTREL_SHOW_PROGRESS_NOW);
  EXPECT_TRUE(BarReaches(95));
  LetInstallerFinish();
  EXPECT_TRUE(WaitUntil(rig::ShowsFailure));
}

TEST_F(ProgressWindow, ShowModeTwoShowsAStoppedUpdatesFailureAndStartsANotifierRecentEnough) {
  // Without a description on the server, the silent update fails out of sight.
  Load(OSTREL_SHOW_NOTHING);
  Profile::InstallNotifier(L"notifier.signer");
  // Only the library is too old for this caller.
  const auto load = [&](const wchar_t* arguments, uint32_t show_mode) {
    EXPORT(browser_, LoadVexaNotifyExeEx2)(L"mail", L"5.2", L"9", L"2", arguments, show_mode);
  };
  // The notifier is started once the update has stopped, and no longer stands for its start.
  ASSERT_TRUE(WaitUntil([&] {
    load(L"-silent", OSTREL_SHOW_NOTHING);
    return Count(rig::kNotifierStarted) > 0;
  }));
  EXPECT_FALSE(IsWindowVisible(rig::ProgressWindow()));

  Profile::ForgetLaunches();
  load(L"-shown", OSTREL_SHOW_PROGRESS_NOW);
  EXPECT_TRUE(WaitUntil(rig::ShowsFailure));
  EXPECT_EQ(Profile::AwaitNotifier(2)[0], L"-shown");
}

TEST_F(ProgressWindow, StaysHiddenBehindTheBrowsersOwnStartUpWindow) {
  const WNDCLASSW description{.lpfnWndProc = DefWindowProcW, .lpszClassName = L"Init_Item_wnd"};
  RegisterClassW(&description);
  const win::UniqueWindow start_up(CreateWindowW(description.lpszClassName, L"",
                                                 WS_POPUP | WS_VISIBLE, 0, 0, 9, 9, nullptr,
                                                 nullptr, nullptr, nullptr));
  HoldAtInstaller(OSTREL_SHOW_PROGRESS);
  EXPECT_FALSE(IsWindowVisible(rig::ProgressWindow()));
}

TEST_F(ProgressWindow, AfterAFailureItsButtonsCloseOnlyTheWindow) {
  for (const POINT button : {rig::kOkButton, rig::kCloseButton}) {
    Reload();
    Load(OSTREL_SHOW_PROGRESS);
    ASSERT_TRUE(WaitUntil(rig::ShowsFailure));
    Click(button);
    EXPECT_TRUE(Closes());
    EXPECT_TRUE(SendMessageTimeoutW(rig::UpdateWindow(), WM_NULL, 0, 0, 0, INFINITE, nullptr));
  }
}

TEST_F(ProgressWindow, AnUpdateWhoseWindowWasClosedStillFinishes) {
  HoldAtInstaller(OSTREL_SHOW_PROGRESS);
  ASSERT_TRUE(BarReaches(95));
  Click(rig::kCloseButton);
  ASSERT_TRUE(Closes());
  LetInstallerFinish();
  Profile::AwaitNotifier();
  EXPECT_TRUE(UpdateEnds());
}

TEST_F(ProgressWindow, TheTopStripDragsItAndUnloadingEndsTheDrag) {
  Load(OSTREL_SHOW_PROGRESS);
  ASSERT_TRUE(WaitUntil(rig::ShowsFailure));
  const POINT start = rig::OnScreen(rig::kTitle);
  Mouse(start, MOUSEEVENTF_LEFTDOWN);
  POINT cursor = start;
  EXPECT_TRUE(WaitUntil([&] {
    cursor.x = std::max(cursor.x - 5, 1L);
    Mouse(cursor);
    return rig::OnScreen(rig::kTitle).x <= start.x - 50;
  }));
  browser_.Unload();
  Mouse(cursor, MOUSEEVENTF_LEFTUP);
  EXPECT_FALSE(rig::ProgressWindow());
}

}  // namespace
}  // namespace ostrel
