/*
 * Checks how a relative layout turns its children's attributes into rectangles and size estimates,
 * and how layout scaling rewrites such attributes. The placement tests write their rules as
 * attribute strings, let SetPos run the layout and compare the resulting rectangles as text.
 * Children may use each other as anchors, so the order of their names, missing anchors and circles
 * matter as much as the arithmetic. The scaling test places nothing: it changes the stored numbers
 * through the host and reads them back from the attribute stores.
 */
#include <gtest/gtest.h>

#include "ui/controls/containers/layout_cases.h"
#include "ui/controls/containers/layout_scaling.h"
#include "ui/controls/containers/relative_layout.h"

namespace ostrel::ui {
namespace {

using namespace rig;

// The table also fixes which rule wins when several speak for one axis: layout_alignBottom beats
// layout_below (82 - 6 = 76), a plain margin beats an anchor (12 + 9 = 21), and centring beats the
// parent's edges.
TEST(RelativeLayout, PlacesAChildByEachRule) {
  // The child is 10 x 6 in the box 20 12 380 172, and its sibling "m" lies at 120 62 160 82.
  const struct {
    // A margin that holds an id is a gap to that sibling: "@id/m 3" in layout_marginBottom puts
    // the child below it at 82 + 3 = 85, in layout_marginTop above it at 62 - 3 - 6 = 53.
    const wchar_t* rules;
    POINT origin;
  } cases[] = {
      {L"", {20, 12}},
      {L"layout_below=@id/m;layout_toRightOf=@id/m", {160, 82}},
      {L"layout_above=@id/m;layout_toLeftOf=@id/m", {110, 56}},
      {L"layout_alignTop=@id/m;layout_alignLeft=@id/m", {120, 62}},
      {L"layout_alignBottom=@id/m;layout_alignRight=@id/m;layout_below=@id/m", {150, 76}},
      {L"layout_marginBottom=@id/m 3;layout_marginRight=@id/m 4", {164, 85}},
      {L"layout_marginTop=@id/m 3;layout_marginLeft=@id/m 4", {106, 53}},
      {L"layout_marginTop=9;layout_marginLeft=10;layout_below=@id/m", {30, 21}},
      {L"layout_marginBottom=9;layout_marginRight=10;layout_marginLeft=1", {360, 157}},
      {L"layout_marginTop=-5;layout_below=m", {20, 12}},
      {L"layout_alignBottom=@id/none;layout_marginRight=@id/none 4", {20, 12}},
      {L"layout_alignBottom=@id/none;layout_marginRight=@id/none 4;"
       L"layout_alignWithParentIfMissing=true",
       {384, 166}},
      {L"layout_below=@id/none;layout_alignWithParentIfMissing=true", {20, 12}},
      {L"layout_alignParentLeft=true;layout_alignParentRight=true;layout_alignParentBottom=true",
       {370, 166}},
      {L"layout_alignParentTop=true;layout_alignParentBottom=true;layout_centerHrizontal=true",
       {195, 12}},
      {L"layout_centerVertical=true;layout_alignParentBottom=true", {20, 89}},
      {L"layout_centerInparent=true;layout_alignParentRight=true", {195, 89}},
  };
  // A name before its anchor's waits for the second pass.
  for (const wchar_t* name : {L"name=a", L"name=z"}) {
    // Attributes add up on a control, so each case starts from a new layout.
    for (const auto& test : cases) {
      DSRelativeLayout layout;
      layout.SetPadding({20, 12, 20, 28});
      // The tested child is added first and is therefore item 0. Its sibling is hidden, which
      // shows that an invisible control still serves as an anchor.
      AddProbes(layout, {L"layout_width=10;layout_height=6",
                         L"name=m;layout_width=40;layout_height=20;visible=false;"
                         L"layout_marginLeft=100;layout_marginTop=50"});
      DSControl& child = *layout.GetItemAt(0);
      child.ApplyAttributeList(name);
      child.ApplyAttributeList(test.rules);
      // SetPos runs the layout, so the name and the rules must be in place before it.
      layout.SetPos({0, 0, 400, 200});
      EXPECT_EQ(ToText(child.GetPos()), ToText(RectAt(test.origin, {10, 6}))) << Narrow(test.rules);
    }
  }
}

TEST(RelativeLayout, SizesItsChildrenAndLeavesThoseThatItCannotPlace) {
  // A minimum of 50 x 20 raises only the height of the estimate 60 x 9. In the circle, a and b
  // wait for each other and c waits for a, so these keep their rectangle from pos, while d has no
  // anchor and is laid out at size zero. Children without a name share the empty one, and only the
  // last of them is placed. A huge margin and a huge width each end up as 134217728, so the right
  // edge is 268435456 and does not overflow.
  const LayoutCase cases[] = {
      {"kinds of size",
       L"padding=5",
       {L"name=a;layout_width=fill_parent;layout_height=fill_parent",
        L"name=b;layout_width=wrap_content;layout_height=wrap_content;estimate=60 9;"
        L"layout_minisize=50 20"},
       "5 5 95 95, 5 5 65 25"},
      {"a circle, and whoever hangs on it",
       L"",
       {L"name=a;pos=1 1 2 2;layout_below=@id/b", L"name=b;pos=1 1 2 2;layout_below=@id/a",
        L"name=c;pos=1 1 2 2;layout_above=@id/a", L"name=d;pos=1 1 2 2"},
       "1 1 2 2, 1 1 2 2, 1 1 2 2, 0 0 0 0"},
      {"only the last of a name, and never a scroll bar",
       L"scroll=true",
       {L"pos=1 1 2 2;layout_height=7", L"layout_height=500"},
       "1 1 2 2, 0 0 0 500"},
      {"huge numbers",
       L"",
       {L"name=a;layout_width=2147483647;layout_marginLeft=2147483647",
        L"name=b;layout_marginLeft=@id/a -2147483648"},
       "134217728 0 268435456 0, 134217728 0 134217728 0"},
  };
  ExpectPlacements<DSRelativeLayout>({0, 0, 100, 100}, cases);
}

TEST(RelativeLayout, EstimatesWhatIsAvailableUnlessItFills) {
  // When both sides fill, the answer is the parent's inner box, 200 - 20 by 100 - 20. When one
  // side fills, it takes the offered 7 or 8 and the fixed 40 stands. The last sizes exceed the
  // parent, and the offer is returned instead.
  const std::pair<const wchar_t*, SIZE> cases[] = {
      {L"layout_width=fill_parent;layout_height=fill_parent", {180, 80}},
      {L"layout_width=fill_parent;layout_height=40", {7, 40}},
      {L"layout_width=40;layout_height=fill_parent", {40, 8}},
      {L"layout_width=300;layout_height=200", {7, 8}},
  };
  DSContainerUI parent;
  parent.ApplyAttributeList(L"pos=0 0 200 100;padding=10");
  for (const auto& [attributes, size] : cases) {
    auto& layout = Stage::AddTo<DSRelativeLayout>(parent, attributes);
    EXPECT_EQ(ToText(layout.EstimateSize({7, 8})), ToText(size)) << Narrow(attributes);
  }
}

TEST(LayoutScaling, ScalesThePlainNumbersOfTheFirstLayoutsChildren) {
  DSControlHost host;
  // Scaling has to cope with a host that has no root yet and, two lines on, with a root that has
  // no children.
  ScaleLayout(host, 1.5);
  auto* const root = host.AttachNewRoot<DSContainerUI>();
  ScaleLayout(host, 1.5);

  auto& layout = Stage::AddTo<DSRelativeLayout>(*root, L"padding=20 12 20 28;layout_width=10");
  auto& child = Stage::AddTo<DSContainerUI>(
      layout,
      L"layout_marginTop=9;layout_width=93;layout_height=wrap_content;layout_marginLeft=@id/x 4");
  auto& grandchild = Stage::AddTo<Probe>(child, L"layout_width=10");
  ScaleLayout(host, 1.5);

  const DSAttributeStore& store = child.GetAttributeStore();
  // Fractions are dropped: 9 * 1.5 = 13.5 is stored as 13 and 93 * 1.5 = 139.5 as 139. A keyword
  // or a margin with an id stays as it was written.
  EXPECT_EQ(store.GetAttribute(L"layout_marginTop"), L"13");
  EXPECT_EQ(store.GetAttribute(L"layout_width"), L"139");
  EXPECT_EQ(store.GetAttribute(L"layout_height"), L"wrap_content");
  EXPECT_EQ(store.GetAttribute(L"layout_marginLeft"), L"@id/x 4");
  EXPECT_TRUE(child.IsFontScaled());
  EXPECT_EQ(ToText(layout.GetAttributeStore().GetPadding()), "30 18 -30 -42");
  // The list's type is spelled out because the two pointers differ in type, so it could not be
  // deduced from the braces.
  for (const DSControl* unscaled : std::initializer_list<DSControl*>{&layout, &grandchild}) {
    EXPECT_EQ(unscaled->GetAttributeStore().GetAttribute(L"layout_width"), L"10");
    EXPECT_FALSE(unscaled->IsFontScaled());
  }
}

}  // namespace
}  // namespace ostrel::ui
