/*
 * Exercises the base behaviour of a control through Probe: reading attribute lists, copying texts,
 * inheriting from ancestors, routing events, painting a background and changing state flags. Tests
 * that need no host link bare controls together, and those that paint or listen use a Stage.
 * Controls added to a stage or a container are reached by reference, so a reference is dead once
 * its control has been removed.
 */
#include <gtest/gtest.h>

#include "ui/core/control.h"
#include "ui/core/state_flags.h"
#include "ui/probe.h"
#include "ui/stage.h"

namespace ostrel::ui {
namespace {

using namespace rig;

TEST(Control, ActsOnItsOwnAttributesAndStoresTheRest) {
  Stage stage;
  // Entries without a name or without "=" are dropped, and the split is at the first "=", which
  // keeps "a=b" whole. "POS" differs in case from "pos", so it goes to the store as an unknown
  // attribute.
  auto& control = stage.Add<Probe>(L"name=ok;;=x;stray;text=a=b;pos=0,0,100,30;POS=1;estimate=8 9");
  EXPECT_EQ(control.Describe(), L"pos=0 0 100 30|||name=ok|||text=a=b|||class=probe");
  control.ApplyAttributeList(L"EstimatePos=5 6;defaultcontrol=1");
  // EstimatePos moves the corner to 5, 6 and the estimate of 8 by 9 gives the far edges: 5 + 8 =
  // 13 and 6 + 9 = 15.
  EXPECT_EQ(control.Serialize(), L"pos=\"5 6 13 15\" name=\"ok\" text=\"a=b\" ");
  EXPECT_EQ(stage.GetHost().GetDefaultControlName(), L"");
  control.SetAttribute(L"DefaultControl", L"TRUE");
  EXPECT_EQ(stage.GetHost().GetDefaultControlName(), L"ok");

  const DSAttributeStore& store = control.GetAttributeStore();
  EXPECT_TRUE(store.HasAttribute(L"POS"));
  for (const wchar_t* name : {L"pos", L"EstimatePos", L"DefaultControl", L"stray", L""}) {
    EXPECT_FALSE(store.HasAttribute(name)) << name;
  }
}

TEST(Control, CopiesTextsCutShort) {
  Probe control;
  control.SetText(L"abcdef");
  control.SetText(nullptr);
  // At most size - 2 characters are copied, so 5 gives three and 8 gives six. Size 1 still writes
  // the terminator, while size 0 leaves the buffer untouched. The null text above did not replace
  // the old one.
  for (const auto& [size, copied] : {std::pair{5, L"abc"}, {8, L"abcdef"}, {1, L""}, {0, L"?"}}) {
    wchar_t buffer[8] = L"?";
    control.CopyText(buffer, size);
    EXPECT_STREQ(buffer, copied);
  }
  control.SetName(std::wstring(300, L'n').c_str());
  EXPECT_EQ(std::wstring(control.CreateDragData()->name), std::wstring(257, L'n'));
}

TEST(Control, InheritsVisibilityAndCustomAttributesFromItsAncestors) {
  DSContainerUI outer;
  auto& inner = Stage::AddTo<DSContainerUI>(outer);
  auto& leaf = Stage::AddTo<Probe>(inner);
  outer.ApplyAttributeList(L"visible=false;enable=false");
  EXPECT_TRUE(leaf.IsVisibleAndEnabled());
  EXPECT_FALSE(leaf.IsVisibleInTree() || leaf.IsEnabledInTree());

  outer.SetCustomIntAttribute(L"depth", -3);
  EXPECT_EQ(leaf.GetInheritedIntAttribute(L"depth"), -3);
  // An empty value counts as set, so the nearer ancestor hides the -3 further up.
  inner.SetCustomAttribute(L"depth", L"");
  EXPECT_EQ(leaf.GetInheritedAttribute(L"depth"), L"");
}

TEST(Control, ItsParentFiltersAnEventFirstAndGetsItLast) {
  struct Parent : Probe {
    bool FilterChildEvent(UINT message, WPARAM, LPARAM) override { return message == WM_LBUTTONUP; }
  } parent;
  Probe child;
  child.SetParent(&parent);
  bool handled = false;
  for (const UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP}) {
    child.HandleEvent(message, 0, 0, handled);
  }
  // The button-up is filtered by the parent and reaches neither log. The button-down goes to the
  // child and then, still unhandled, to the parent.
  EXPECT_EQ(child.TakeEvents(), "down");
  EXPECT_EQ(parent.TakeEvents(), "down");
  EXPECT_FALSE(handled);
}

TEST(Control, PaintsItsBackgroundAsAColourOrANineGrid) {
  Stage stage({.size = {12, 12}});
  auto& control = stage.Add<Probe>(L"pos=0 0 12 12;bg=#0000FF");
  control.pixel = kClear;
  EXPECT_EQ(stage.Paint().Count(kBlue), 144);
  control.SetAttribute(L"bground", L"true");
  // The rounded shape leaves out the corner pixel but covers the middle of the top edge.
  EXPECT_EQ(stage.Paint().At(0, 0), kClear);
  EXPECT_EQ(stage.Paint().At(5, 0), kBlue);

  stage.AddImage(L"FRAME", SketchedPicture("RRR RGR RRR"));
  control.ApplyAttributeList(L"bgmask=FRAME;bgconor=1");
  EXPECT_EQ(ToText(stage.Paint().BoundsOf(kGreen)), "1 1 11 11");
  stage.AddImage(L"HALVES", SketchedPicture("RGRRGR"));
  // The 6-pixel image is used as two parts of 3, RGR each. Each part fills 6 of the 12 pixels,
  // keeping its outer columns at one pixel and stretching the green between them.
  control.ApplyAttributeList(L"bgmask=HALVES;bgconor=1 0;bgsplit=3");
  EXPECT_EQ(stage.Paint().Sketch().substr(0, 12), "RGGGGRRGGGGR");
}

TEST(Control, CheckingTellsTheListenersAndThenTheGroup) {
  struct Toggle : Probe {
    // The sender and the controls of other groups are left alone. The third argument names the
    // flags to clear.
    void UncheckGroup(DSControl* sender, const wchar_t* group) override {
      if (sender == this || GetAttributeStore().GetAttribute(L"group") != group) return;
      std::ignore = ChangeStateFlags(*this, 0, kStateChecked);
    }
  };
  Stage stage;
  auto& first = stage.Add<Toggle>(L"name=a;group=g;state=8");
  auto& second = stage.Add<Toggle>(L"name=b;group=g;state=1");
  stage.Add<Toggle>(L"name=c;group=other;state=8");
  second.SetHot(true);
  EXPECT_TRUE(ChangeStateFlags(second, kStateChecked | kStateDisabled, kStatePushed));
  // The control that was checked reports before the group loses its old choice, and c, in another
  // group, stays silent.
  EXPECT_EQ(stage.TakeHeard(), "b:checkchange(1,0) a:checkchange");
  EXPECT_FALSE(first.HasState(kStateChecked) || second.HasState(kStatePushed) || second.IsHot());

  // Checking first unchecks second, whose notification then destroys both. ChangeStateFlags must
  // notice this and return false, and neither reference may be used afterwards.
  stage.on_notify = [&](NotifyMessage& message) {
    if (message.sender == &second) stage.Root().RemoveAll();
  };
  EXPECT_FALSE(ChangeStateFlags(first, kStateChecked, 0));
}

}  // namespace
}  // namespace ostrel::ui
