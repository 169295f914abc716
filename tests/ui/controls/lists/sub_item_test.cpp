/*
 * Puts DSSubItem on a stage, sends it simulated mouse input and judges it by the pixel painted at
 * its centre and by a text log of its notifications. The fixture registers a strip picture that
 * AddItem names as the mask, so the tested states show as different colours. TakeHeard and the
 * child's TakeEvents hand over what has gathered since the last call, so their place among the
 * inputs decides what the expected text holds.
 */
#include <gtest/gtest.h>

#include "ui/controls/lists/sub_item.h"
#include "ui/core/state_flags.h"
#include "ui/probe.h"
#include "ui/stage.h"

namespace ostrel::ui {
namespace {

using namespace rig;

class SubItem : public testing::Test {
 protected:
  SubItem() { stage_.AddImage(L"states", StripPicture(12, 12)); }

  /// Each is 30 high, below the one before, and filled by a transparent child.
  DSSubItem& AddItem(const std::wstring& attributes) {
    // Counted before the item joins the root: the first item starts at 0, the third spans 60 to
    // 90.
    const int top = stage_.Root().GetCount() * 30;
    auto& item = stage_.Add<DSSubItem>(L"mask=states;" + attributes);
    Stage::AddTo<Probe>(item, L"estimate=0 30").pixel = kClear;
    item.SetPos({10, top, 110, top + 30});
    return item;
  }

  static Probe& ChildOf(DSSubItem& item) { return *static_cast<Probe*>(item.GetItemAt(0)); }

  uint32_t FrameOf(const DSSubItem& item) {
    return stage_.Paint().At(CenterOf(item).x, CenterOf(item).y);
  }

  std::string TakeHeard() {
    return stage_.TakeHeard(
        {"down", "click", "btnleave", "btnhover", "clickrbuttondown", "checkchange"});
  }

  Stage stage_;
};

TEST_F(SubItem, ActsAsOneButtonForItsChildren) {
  auto& item = AddItem(L"name=a");
  const POINT middle = CenterOf(item);
  EXPECT_EQ(FrameOf(item), kRed);
  stage_.Move(middle);
  EXPECT_EQ(FrameOf(item), kGreen);
  stage_.Hover(middle);
  stage_.Press(middle);
  EXPECT_EQ(FrameOf(item), kBlue);
  stage_.Release(middle);
  EXPECT_EQ(FrameOf(item), kGreen);
  SetCursorPos(0, 0);
  EXPECT_EQ(FrameOf(item), kRed) << "it looks hot only under the real cursor";
  stage_.RightClick(middle);
  stage_.Press(middle);
  // The button is still held. Leaving the span of 10 to 110 ends the press with btnleave and
  // without a second click.
  stage_.Move({300, 200});
  EXPECT_EQ(FrameOf(item), kRed);
  EXPECT_EQ(TakeHeard(), "a:btnhover a:down a:click a:clickrbuttondown a:down a:btnleave");
  EXPECT_EQ(ChildOf(item).TakeEvents(), "move hover down up move rup down leave");

  item.SetVisible(false);
  EXPECT_EQ(FrameOf(item), kClear);
}

TEST_F(SubItem, IsNotClickedWhileDisabled) {
  auto& flagged = AddItem(L"name=a;state=4");
  stage_.Click(CenterOf(flagged));
  EXPECT_EQ(TakeHeard(), "a:btnleave a:btnleave a:btnleave");
  EXPECT_EQ(FrameOf(flagged), kYellow);

  auto& off = AddItem(L"name=b;enable=false");
  // The btnleave comes from the first item as the mouse moves off it; the disabled one and its
  // child hear nothing.
  stage_.Click(CenterOf(off));
  EXPECT_EQ(TakeHeard(), "a:btnleave");
  EXPECT_EQ(ChildOf(off).TakeEvents(), "");
}

TEST_F(SubItem, UnchecksTheOtherCheckItemsOfItsGroup) {
  auto& a = AddItem(L"name=a;CheckItem=TRUE;group=g");
  auto& b = AddItem(L"name=b;checkitem=true;group=g;state=8");
  auto& other_group = AddItem(L"name=c;checkitem=true;group=h;state=8");
  auto& plain = AddItem(L"name=d;group=g;state=8");
  // The brackets hold two numbers that go with a notification, and a pair of zeros is not printed:
  // a turns on with 1, b turns off with 0, and the click carries 8, the checked flag.
  const std::string chosen = "a:down a:checkchange(1,0) b:checkchange a:click(0,8)";

  stage_.Click(CenterOf(a));
  EXPECT_EQ(TakeHeard(), chosen);
  EXPECT_EQ(FrameOf(a), kBlue);
  EXPECT_EQ(FrameOf(b), kRed);
  EXPECT_TRUE(other_group.HasState(kStateChecked) && plain.HasState(kStateChecked));
  // A checked item stays checked when clicked again, and b reports checkchange once more although
  // it is already off.
  stage_.Click(CenterOf(a));
  EXPECT_EQ(TakeHeard(), "a:btnleave " + chosen);
}

TEST_F(SubItem, MayBeDestroyedByAnyOfItsNotifications) {
  for (const wchar_t* name :
       {L"btnhover", L"clickrbuttondown", L"down", L"checkchange", L"click", L"btnleave"}) {
    SCOPED_TRACE(Narrow(name));
    const POINT middle = CenterOf(AddItem(L"checkitem=true;group=g"));
    stage_.on_notify = [&](NotifyMessage& message) {
      if (message.Is(name)) stage_.Root().Remove(message.sender);
    };
    stage_.RightClick(middle);
    stage_.Hover(middle);
    stage_.Click(middle);
    stage_.Move(middle);
    // Holds only if the notification really came, since nothing else in the round removes the
    // item.
    ASSERT_EQ(stage_.Root().GetCount(), 0);
  }
}

TEST_F(SubItem, MeasuresAgainstItsParent) {
  // Filling the parent means its size less this padding: 400 - 10 - 30 = 360 wide and 300 - 20 -
  // 40 = 240 high.
  stage_.Root().SetPadding({10, 20, 30, 40});
  const std::pair<const wchar_t*, SIZE> cases[] = {
      {L"layout_width=fill_parent;layout_height=fill_parent", {360, 240}},
      {L"layout_width=fill_parent;layout_height=30", {360, 30}},
      {L"layout_width=70;layout_height=fill_parent", {70, 240}},
      {L"layout_width=wrap_content;layout_height=30", {500, 600}},
      {L"layout_width=70;layout_height=30", {70, 30}}};
  for (const auto& [attributes, size] : cases) {
    SCOPED_TRACE(Narrow(attributes));
    EXPECT_EQ(ToText(stage_.Add<DSSubItem>(attributes).EstimateSize({500, 600})), ToText(size));
    DSSubItem orphan;
    orphan.ApplyAttributeList(attributes);
    EXPECT_EQ(ToText(orphan.EstimateSize({500, 600})), ToText(SIZE{500, 600}));
  }
}

}  // namespace
}  // namespace ostrel::ui
