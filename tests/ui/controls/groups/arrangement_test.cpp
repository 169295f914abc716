/*
 * Checks how boxes, tool bars and radio groups arrange their children, and how a radio group keeps
 * at most one option checked. The arrangement tests add probes with known estimates, set the
 * container's rectangle and read the children's positions as text. The radio group test follows
 * the order of notifications instead, up to a listener that removes the controls while they are
 * still reporting.
 */
#include "ui/controls/buttons/button_stage.h"
#include "ui/controls/buttons/option_button.h"
#include "ui/controls/groups/box.h"
#include "ui/controls/groups/radio_group.h"
#include "ui/controls/groups/tool_bar.h"
#include "ui/probe.h"

namespace ostrel::ui {
namespace {

using namespace rig;
using Box = ButtonStage;
using ToolBar = ButtonStage;
using RadioGroup = ButtonStage;

void AddProbes(DSContainerUI& container, const std::vector<SIZE>& estimates) {
  for (const SIZE estimate : estimates) {
    container.AddNew<Probe>()->estimate = estimate;
  }
}

std::string PosOf(const DSContainerUI& container, int index) {
  return ToText(container.GetItemAt(index)->GetPos());
}

TEST_F(Box, WrapsItsItemsIntoRows) {
  // A row is as high as its tallest item: with gaps of 10 and 5, the third item would end at 190,
  // past 175, and drops to 30 + 5 = 35. The capitalised Item_Space has no effect, so without gaps
  // the third item ends at 170 and still fits. In the last case the limit is 175 - 2 * 3 = 169,
  // and the same item wraps.
  const struct {
    const wchar_t* attributes;
    const char *third, *fourth;
  } cases[] = {
      {L"Default_Item_Size=50 50;item_space=10 10", "120 0 170 50", "0 60 50 110"},
      {L"item_space=10 5", "0 35 40 45", "50 35 70 55"},
      {L"Item_Space=10 10", "130 0 170 10", "0 30 20 50"},
      // The right padding counts twice.
      {L"padding=0 1 3 0", "0 31 40 41", "40 31 60 51"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(Narrow(test.attributes));
    auto& box = stage.Add<DSBox>(test.attributes);
    AddProbes(box, {{70, 30}, {60, 20}, {40, 10}, {20, 20}});
    box.SetPos({0, 0, 175, 40});
    EXPECT_EQ(PosOf(box, 2), test.third);
    EXPECT_EQ(PosOf(box, 3), test.fourth);
    // The items reach below the height of 40, but without the scroll attribute no bar is created.
    EXPECT_EQ(box.GetScrollBar(), nullptr);
  }
}

TEST_F(Box, MakesRoomForItsScrollBarAndScrolls) {
  auto& box =
      stage.Add<DSBox>(L"pos=0 0 175 100;scroll=true;default_item_size=50 50;item_space=10 10");
  // The estimates are all zero, so the size of 50 x 50 can come only from default_item_size.
  AddProbes(box, std::vector<SIZE>(5));
  stage.Paint();
  ASSERT_NE(box.GetScrollBar(), nullptr);
  // Three items need 170 and would fit into 175, but not into the 159 beside the bar. Two per row
  // make three rows, and 3 * 50 + 2 * 10 = 170 is the scroll range.
  EXPECT_EQ(PosOf(box, 2), "0 60 50 110");
  EXPECT_EQ(box.GetScrollBar()->GetScrollRange(), 170);

  stage.Wheel({20, 20}, -WHEEL_DELTA);
  stage.Paint();
  EXPECT_EQ(PosOf(box, 2), "0 10 50 60");
  EXPECT_EQ(box.GetScrollBar()->GetScrollRange(), 170);
  EXPECT_EQ(ToText(box.GetScrollBar()->GetPos()), "159 0 175 100");

  // Without the bar, two rows need 2 * 50 + 10 = 110, exactly the new height. The bar must
  // therefore go, and the third item returns to the first row.
  box.SetPos({0, 0, 175, 110});
  EXPECT_EQ(PosOf(box, 2), "120 0 170 50");
  EXPECT_FALSE(box.GetScrollBar()->IsVisible());
}

TEST_F(Box, ShowsATextInPlaceOfItsChildren) {
  auto& box = stage.Add<DSBox>(L"pos=10 10 110 110");
  AddProbes(box, {{50, 50}});
  EXPECT_EQ(BoundsOf(kRed), "10 10 60 60");
  box.SetText(L"HHHH HHHH HHHH");
  const rig::Picture painted = stage.Paint();
  // The expected picture is drawn separately with the same text call, inset by 5 at the sides and
  // 10 at the top.
  const DibSurface expected(nullptr, painted.width, -painted.height);
  DrawSkinText(expected.GetDC(), L"HHHH HHHH HHHH", -1, {15, 20, 105, 110},
               DT_CENTER | DT_WORDBREAK, box.GetSkinFont(2), RGB(0x93, 0xAF, 0xCB));
  // Rules out that two blank pictures pass as equal.
  EXPECT_NE(ToText(painted.InkBounds()), "0 0 0 0");
  EXPECT_TRUE(painted == rig::ReadPicture(expected.GetDC()));
}

TEST_F(ToolBar, LinesUpEvenHiddenChildrenAtItsFullHeight) {
  auto& bar = stage.Add<DSToolBar>(L"itemspace=3");
  AddProbes(bar, {{20, 5}, {30, 99}});
  bar.GetItemAt(0)->SetVisible(false);
  bar.SetPos({100, 100, 300, 140});
  // The estimated heights of 5 and 99 do not count: each child gets the bar's 40 less 5 at the top
  // and bottom. The hidden child keeps its width, so the next starts at 130 + 3 = 133.
  EXPECT_EQ(PosOf(bar, 0), "110 105 130 135");
  EXPECT_EQ(PosOf(bar, 1), "133 105 163 135");
}

TEST_F(RadioGroup, IsAColumnOrACentredRow) {
  // The value "no" does not switch to a row; the group stays a column whose children take its full
  // width. Only "false" is shown to do so below, in capitals too.
  auto& group = stage.Add<DSRadioGroup>(L"scroll=true;itemspace=4;vertical=no");
  AddProbes(group, {{15, 20}, {25, 30}});
  group.SetPos({0, 0, 100, 60});
  EXPECT_EQ(PosOf(group, 1), "0 24 100 54");

  group.SetAttribute(L"Vertical", L"FALSE");
  group.SetPos({0, 0, 100, 40});
  // In a row, children keep their estimated size and are centred in the height: (40 - 20) / 2 = 10
  // and (40 - 30) / 2 = 5.
  EXPECT_EQ(PosOf(group, 0), "0 10 15 30");
  EXPECT_EQ(PosOf(group, 1), "19 5 44 35");
  EXPECT_TRUE(group.Serialize().ends_with(L"\"  vertical=false"));
}

TEST_F(RadioGroup, KeepsOneOptionChecked) {
  auto& group = stage.Add<DSRadioGroup>(L"pos=0 0 200 100");
  auto& first = Stage::AddTo<DSOptionButton>(group, L"name=first;pos=0 0 100 20");
  auto& second = Stage::AddTo<DSOptionButton>(group, L"name=second;pos=0 20 100 40");
  Stage::AddTo<DSCheckButton>(group, L"name=check");
  const auto take = [&] { return stage.TakeHeard({"checkchange", "click"}); };

  group.SetCheckedIndex(0);
  group.SetCheckedIndex(0);
  EXPECT_EQ(take(), "first:checkchange(1,0)");
  stage.Click(CenterOf(second));
  // The new option reports before the old one is unchecked, and the click comes last.
  EXPECT_EQ(take(), "second:checkchange(1,0) first:checkchange second:click(0,1)");
  EXPECT_EQ(group.GetCheckedItem(), &second);

  // Item 2 is a check button and not an option, so choosing it just clears the selection.
  group.SetCheckedIndex(2);
  EXPECT_EQ(take(), "second:checkchange");
  EXPECT_EQ(group.GetCheckedIndex(), -1);
  group.SetCheckedIndex(1);
  EXPECT_TRUE(second.IsChecked());

  // The listener acts when the second option is unchecked, in the middle of the click on the
  // first. The controls are gone afterwards, so no click is reported and none of the references
  // may be used again.
  stage.on_notify = [&](NotifyMessage& message) {
    if (message.Is(L"checkchange") && message.sender == &second) stage.Root().RemoveAll();
  };
  stage.Click(CenterOf(first));
  EXPECT_EQ(take(), "second:checkchange(1,0) first:checkchange(1,0) second:checkchange");
}

}  // namespace
}  // namespace ostrel::ui
