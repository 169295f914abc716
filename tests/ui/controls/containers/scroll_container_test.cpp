/*
 * Checks that a scrolling container passes mouse messages and tooltips to the child that is
 * visible under the pointer. One wheel notch moves the children by 50, after which the same point
 * belongs to the second child.
 */
#include <gtest/gtest.h>

#include "ui/controls/containers/scroll_container.h"
#include "ui/probe.h"
#include "ui/stage.h"

namespace ostrel::ui {
namespace {

using namespace rig;

TEST(ScrollContainer, GivesEachChildEachMessageOnceAtThePlaceWhereItShows) {
  constexpr POINT kPoint{10, 20};
  Stage stage;
  auto& list = stage.Add<DSScrollContainer>(L"pos=0 0 100 100;padding=5 0;scroll=true;tip=list");
  auto& first = Stage::AddTo<Probe>(list, L"estimate=0 60;tip=first");
  auto& second = Stage::AddTo<Probe>(list, L"estimate=0 40;tip=second");
  Stage::AddTo<Probe>(list, L"estimate=0 100;tip=third");
  stage.Paint();
  stage.Wheel(kPoint, -WHEEL_DELTA);
  EXPECT_EQ(stage.GetHost().GetHot(), &list);
  EXPECT_EQ(list.GetScrollPos(), 50);
  // One move and one wheel: a message handed on twice would show up here as a repeated word.
  EXPECT_EQ(first.TakeEvents(), "move wheel");

  // Both before and after the layout has caught up with the scrolling.
  second.on_event = [&](const ControlEvent&) { EXPECT_EQ(second.GetPos().top, 10); };
  // The first pass runs before any painting since the wheel, the second after one. The second
  // child then covers 10 to 50, so y = 20 hits it both times.
  for (int pass = 0; pass < 2; ++pass) {
    stage.Hover(kPoint);
    EXPECT_EQ(stage.GetHost().GetToolTipText(), L"second");
    // At x = 2 the pointer is in the left padding of 5, where no child lies. The host then shows
    // no text, although the list keeps its own tip.
    stage.Move({2, 20});
    EXPECT_EQ(stage.GetHost().GetToolTipText(), L"");
    EXPECT_EQ(list.GetToolTip(), L"list");
    stage.Paint();
  }
}

}  // namespace
}  // namespace ostrel::ui
