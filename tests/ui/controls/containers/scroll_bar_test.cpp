/*
 * Checks a scroll bar's geometry, its mouse handling and its painting. The geometry test and the
 * last one use a bar on its own, while the fixture drives a bar that belongs to a scrolling list
 * on a stage. There, mouse input at fixed points of the bar changes the list's scroll position,
 * and the next painting moves the content by the same amount. Capture is part of the contract: a
 * press takes the mouse and the release has to give it back, whatever happened in between.
 */
#include <gtest/gtest.h>

#include "rig/wait.h"
#include "ui/controls/containers/scroll_bar.h"
#include "ui/probe.h"
#include "ui/stage.h"

namespace ostrel::ui {
namespace {

using namespace rig;

TEST(ScrollBarGeometry, PlacesTheThumbByRangePageAndPosition) {
  // With arrows the track runs from 14 to 86, 72 long. A page of 100 in a range of 200 gives a
  // thumb of 72 * 100 / 200 = 36, and position 50 puts it at 14 + 72 * 50 / 200 = 32. The thumb is
  // at least 15 long, so near the end its top stops at 86 - 15 = 71. Positions stay between 0 and
  // range less page, and a page of -3 counts as 1.
  const struct {
    int range, page, asked, position;
    bool arrows;
    const char* thumb;
  } cases[] = {
      {200, 100, 50, 50, true, "2 32 14 68"},
      {200, 100, 500, 100, true, "2 50 14 86"},
      {200, 100, -5, 0, true, "2 14 14 50"},
      {200, 100, 50, 50, false, "2 25 14 75"},
      {1000, 10, 500, 500, true, "2 50 14 65"},
      {1000, 10, 980, 980, true, "2 71 14 86"},
      {INT_MAX, -3, INT_MAX, INT_MAX - 1, true, "2 71 14 86"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.thumb);
    DSScroll bar;
    bar.SetPos({0, 0, 16, 100});
    bar.ShowArrows(test.arrows);
    bar.SetScrollRange(test.range);
    bar.SetPageSize(test.page);
    bar.SetScrollPos(test.asked);
    EXPECT_EQ(bar.GetScrollPos(), test.position);
    EXPECT_EQ(ToText(bar.GetThumbRect()), test.thumb);
  }
}

// Stacks one colour band per state from top to bottom, so the colour found on screen tells which
// frame was drawn. The four colours must cover kStateFrameCount, as the row index goes straight
// into the array.
Picture StackedFrames(int width, int frame_height) {
  return MakePicture(width, frame_height * kStateFrameCount, [=](int, int y) {
    return std::array{kRed, kGreen, kBlue, kYellow}[y / frame_height];
  });
}

/// A list of 200 x 100 at the window's corner with content 200 high: the thumb spans 14 to 50.
class ScrollBar : public testing::Test {
 protected:
  static constexpr POINT kUpArrow{192, 7};
  static constexpr POINT kDownArrow{192, 93};
  static constexpr POINT kThumb{192, 20};
  static constexpr POINT kTrackBelow{192, 80};

  ScrollBar() {
    list_.SetScrollStep(10);
    list_.SetPos({0, 0, 200, 100});
  }

  // The order of the members matters: the list is created on the stage and the content in the
  // list.
  Stage stage_;
  DSContainerUI& list_ = stage_.Add<DSContainerUI>(L"scroll=true");
  Probe& content_ = Stage::AddTo<Probe>(list_, L"estimate=0 200");
};

TEST_F(ScrollBar, DraggingTheThumbScrollsAlsoFromOutsideTheBar) {
  stage_.Move(kThumb);
  stage_.Press(kThumb);
  EXPECT_EQ(GetCapture(), stage_.GetHWND());
  // The press was at 20, so moving to 29 drags by 9 pixels, and 9 * 200 / 72 = 25. The other two
  // points lie far past the ends and are held to 100 and 0.
  for (const auto& [y, position] : {std::pair{29, 25}, {290, 100}, {-40, 0}}) {
    stage_.Move({20, y});
    stage_.Paint();
    // The last argument is a tolerance: 1 for the rounded middle position and 0 at the ends.
    EXPECT_NEAR(list_.GetScrollPos(), position, y == 29);
    EXPECT_EQ(content_.GetPos().top, -list_.GetScrollPos());
  }
  // The pointer crossed the content during the drag, yet the content must hear nothing of it.
  EXPECT_EQ(content_.TakeEvents(), "");
  stage_.Release({20, 20});
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollBar, TheTrackStepsOnceAndAnArrowRepeatsWhileHeld) {
  stage_.Click(kTrackBelow);
  EXPECT_EQ(list_.GetScrollPos(), 10);
  stage_.Click(kUpArrow);
  EXPECT_EQ(list_.GetScrollPos(), 0);

  stage_.Move(kDownArrow);
  stage_.Press(kDownArrow);
  // The first step comes with the press itself; the wait below needs further steps without new
  // input.
  EXPECT_EQ(list_.GetScrollPos(), 10);
  EXPECT_TRUE(WaitUntil([&] { return list_.GetScrollPos() >= 30; }));
  stage_.Release(kDownArrow);
  // A failing KillTimer shows that the release has already ended the repeat timer.
  EXPECT_FALSE(stage_.GetHost().KillTimer(list_.GetScrollBar(), 101));

  const int before = list_.GetScrollPos();
  stage_.Wheel(kThumb, WHEEL_DELTA);
  EXPECT_EQ(list_.GetScrollPos(), before - 10);
}

TEST_F(ScrollBar, LetsGoOfTheMouseWhenItWasHiddenDuringThePress) {
  stage_.Move(kThumb);
  stage_.Press(kThumb);
  // Content of 50 fits into the list's height of 100, so laying out again at the same place hides
  // the bar while it still holds the mouse.
  content_.estimate.cy = 50;
  list_.SetPos(list_.GetPos());
  ASSERT_FALSE(list_.GetScrollBar()->IsVisible());
  stage_.Release(kThumb);
  EXPECT_EQ(stage_.GetHost().GetCapture(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollBar, DrawsEachPartInTheFrameOfItsState) {
  // With the content clear, the ink that is found belongs to the bar alone.
  content_.pixel = kClear;
  stage_.AddImage(L"SCROLLHOZBG", SolidPicture(4, 30, kWhite));
  stage_.AddImage(L"SCROLLHOZSCROLL", StackedFrames(8, 12));
  stage_.AddImage(L"SCROLLUPARROW", StackedFrames(6, 6));
  stage_.AddImage(L"SCROLLDOWNARROW", StackedFrames(30, 30));
  stage_.AddImage(L"SCROLLHOZFG", SolidPicture(2, 4, kBlack));
  const auto frames = [](const Picture& picture) {
    return std::array{picture.At(kUpArrow.x, kUpArrow.y), picture.At(kThumb.x, kThumb.y),
                      picture.At(kDownArrow.x, kDownArrow.y)};
  };

  const Picture idle = stage_.Paint();
  EXPECT_EQ(frames(idle), (std::array{kRed, kRed, kRed}));
  // Small images are centred at their own size: the 4 wide background starts at 184 + 6 = 190, and
  // the 2 x 4 grip sits in the middle of the thumb, around 32. The 30 x 30 arrow is confined to
  // its cell of 16 x 14.
  EXPECT_EQ(ToText(idle.BoundsOf(kWhite)), "190 0 194 86");
  EXPECT_EQ(ToText(idle.BoundsOf(kBlack)), "191 30 193 34");
  EXPECT_EQ(ToText(idle.InkBounds()), "184 0 200 100");
  stage_.Move(kUpArrow);
  EXPECT_EQ(ToText(stage_.Paint().BoundsOf(kGreen)), "189 4 195 10");
  stage_.Move(kThumb);
  stage_.Press(kThumb);
  EXPECT_EQ(ToText(stage_.Paint().BoundsOf(kBlue)), "186 14 198 50");
  stage_.Release(kThumb);
  stage_.Leave();
  EXPECT_EQ(stage_.Paint(), idle);

  // A page as large as the range leaves nothing to scroll: the arrows show their disabled frame,
  // and the background appears where the thumb was.
  list_.GetScrollBar()->SetPageSize(200);
  EXPECT_EQ(frames(stage_.Paint()), (std::array{kYellow, kWhite, kYellow}));
}

TEST_F(ScrollBar, WithoutAParentItPostsItsCodes) {
  DSScroll bar;
  bar.SetNotifyWindow(stage_.GetHWND());
  bar.SetScrollRange(200);
  bar.SetPageSize(100);
  bar.SetPos({0, 0, 16, 100});
  bool handled = false;
  for (const UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN}) {
    bar.HandleEvent(message, 0, MAKELPARAM(8, 95), handled);
  }
  // The message is posted and not sent, so it has to be fetched from the queue of the notify
  // window.
  MSG posted{};
  ASSERT_TRUE(PeekMessageW(&posted, stage_.GetHWND(), WM_VSCROLL, WM_VSCROLL, PM_REMOVE));
  EXPECT_EQ(posted.wParam, WPARAM{SB_LINEDOWN});
}

}  // namespace
}  // namespace ostrel::ui
