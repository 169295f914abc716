#include <gtest/gtest.h>

#include "ui/controls/containers/layout_cases.h"
#include "ui/controls/containers/layout_flags.h"
#include "ui/controls/containers/linear_layout.h"
#include "ui/controls/containers/linear_layout_event.h"

namespace ostrel::ui {
namespace {

using namespace rig;

constexpr RECT kSquare = {0, 0, 100, 100};
constexpr wchar_t kRow[] = L"orientation=horizontal";

TEST(LayoutFlags, TakeTheFirstGravityOfEachDirection) {
  const std::pair<const wchar_t*, LayoutFlags> cases[] = {
      {L"", kLayoutLeft | kLayoutTop},
      {L"left;right;vcenter;top", kLayoutLeft | kLayoutVCenter},
      {L";bottom;;middle;center;right", kLayoutCenter | kLayoutBottom},
      {L"Right; bottom", kLayoutLeft | kLayoutTop},
  };
  for (const auto& [gravity, flags] : cases) {
    Probe probe;
    probe.SetAttribute(L"layout_gravity", gravity);
    EXPECT_EQ(GetLayoutFlags(probe.GetAttributeStore()), flags) << Narrow(gravity);
  }
}

TEST(LinearLayout, PlacesAColumn) {
  const LayoutCase cases[] = {
      {"equal weights",
       L"",
       {L"layout_height=20;layout_weight=1", L"layout_height=30;layout_weight=1"},
       "0 0 0 45, 0 45 0 100"},
      {"the first weighted child gets the rest",
       L"",
       {L"", L"layout_height=20;layout_weight=1", L"layout_height=30;layout_weight=2"},
       "0 0 0 0, 0 0 0 38, 0 38 0 100"},
      {"padding, space and kinds of size",
       L"padding=5 6 7 8;layout_space=4",
       {L"layout_width=fill_parent;layout_height=10",
        L"layout_width=wrap_content;layout_height=wrap_content;estimate=30 2;layout_minisize=9 12",
        L"layout_width=20;layout_weight=1"},
       "5 6 93 16, 5 20 35 32, 5 36 25 92"},
      {"gravities",
       L"layout_space=2",
       {L"layout_width=11;layout_height=10;layout_gravity=center",
        L"layout_width=10;layout_height=10;layout_gravity=right",
        L"layout_height=10;layout_gravity=bottom", L"layout_height=10;layout_gravity=bottom",
        L"layout_height=10;layout_gravity=vcenter", L"layout_height=10;layout_gravity=vcenter"},
       "44 0 55 10, 90 12 100 22, 0 90 0 100, 0 78 0 88, 0 40 0 50, 0 52 0 62"},
      {"hidden children",
       L"",
       {L"layout_height=10;visible=false", L"layout_height=20;visible=no;layout_miss_visible=true",
        L"layout_height=5"},
       "0 0 0 0, 0 0 0 20, 0 20 0 25"},
      {"a maximum of wrap_content is the child's estimate",
       L"",
       {L"layout_weight=1;layout_max_height=wrap_content;estimate=9 17",
        L"layout_weight=1;layout_max_height=8"},
       "0 0 0 17, 0 17 0 25"},
      {"too much content leaves room for a bar, even without scrolling",
       L"",
       {L"layout_width=fill_parent;layout_height=101"},
       "0 0 84 101"},
  };
  ExpectPlacements<DSLinearLayout>(kSquare, cases);
}

TEST(LinearLayout, PlacesARow) {
  const LayoutCase cases[] = {
      {"each share is rounded down",
       kRow,
       {L"layout_width=10;layout_weight=1", L"layout_width=10;layout_weight=2"},
       "0 0 36 0, 36 0 99 0"},
      {"gravities",
       L"orientation=horizontal;layout_space=3",
       {L"layout_width=10;layout_height=9;layout_gravity=right",
        L"layout_width=20;layout_gravity=right", L"layout_width=10;layout_gravity=center",
        L"layout_height=9;layout_gravity=bottom", L"layout_height=9;layout_gravity=vcenter"},
       "90 0 100 9, 67 0 87 0, 45 0 55 0, 0 91 0 100, 3 45 3 54"},
      {"an offset takes a child out of the flow, and counts as used room",
       L"orientation=horizontal;padding=5",
       {L"layout_x=30;layout_y=7;layout_width=10", L"layout_width=10;layout_weight=1"},
       "35 12 45 12, 5 5 65 5"},
      {"maximums",
       kRow,
       {L"layout_width=50;layout_max_width=wrap_content;estimate=12 9",
        L"layout_width=50;layout_max_width=8", L"layout_width=500;layout_max_width=fill_parent"},
       "0 0 12 0, 12 0 20 0, 20 0 120 0"},
      {"kept within the whole rectangle on request",
       L"orientation=horizontal;padding=10",
       {L"layout_width=200;layout_height=200;layout_width_wrapparent=true",
        L"layout_width=5;layout_height=200;layout_gravity=bottom;layout_height_wrapparent=true"},
       "10 10 100 210, 210 0 215 90"},
  };
  ExpectPlacements<DSLinearLayout>(kSquare, cases);
}

TEST(LinearLayout, EstimatesByItsParentItsNumbersOrItsContent) {
  const std::pair<const wchar_t*, SIZE> cases[] = {
      {L"layout_width=fill_parent;layout_height=fill_parent", {180, 80}},
      {L"layout_width=fill_parent;layout_height=40", {180, 40}},
      {L"layout_width=40;layout_height=fill_parent", {40, 80}},
      {L"layout_width=30;layout_height=40", {30, 40}},
      {L"layout_width=wrap_content;layout_height=40", {52 + 4, 10 + 20 + 2 * 5 + 6}},
      {L"layout_height=wrap_content;orientation=horizontal", {52 + 2 * 5 + 4, 20 + 6}},
  };
  for (const auto& [attributes, size] : cases) {
    DSContainerUI parent;
    parent.ApplyAttributeList(L"pos=0 0 200 100;padding=10");
    auto& layout = Stage::AddTo<DSLinearLayout>(parent, L"padding=2 3;layout_space=5");
    layout.ApplyAttributeList(attributes);
    AddProbes(layout, {L"layout_width=fill_parent;layout_height=10", L"visible=false",
                       L"layout_x=22;layout_width=wrap_content;layout_height=20;estimate=30 1"});
    EXPECT_EQ(ToText(layout.EstimateSize({7, 7})), ToText(size)) << Narrow(attributes);
  }
}

TEST(LinearLayout, MeasuresAgainWhenChildrenCameSinceItWasLaidOut) {
  DSLinearLayout row;
  row.ApplyAttributeList(L"orientation=horizontal;layout_width=wrap_content;padding=2");
  EXPECT_EQ(ToText(row.EstimateSize({})), ToText(SIZE{4, 4}));
  AddProbes(row, {L"layout_width=30;layout_height=10"});
  row.SetPos(kSquare);
  EXPECT_EQ(ToText(row.EstimateSize({})), ToText(SIZE{34, 14}));
}

TEST(LinearLayout, ScrollsAColumnToItsEnd) {
  // The lower content fits the rectangle, and only outgrows the padded view.
  for (const int height : {200, 90}) {
    Stage stage;
    auto& column = stage.Add<DSLinearLayout>(L"pos=0 0 100 100;padding=10;scroll=true");
    auto& child = Stage::AddTo<Probe>(column, L"layout_width=fill_parent");
    child.GetAttributeStore().SetIntAttribute(L"layout_height", height);
    stage.Settle();
    for (int turn = 0; turn < 3; ++turn) {
      stage.Wheel({30, 30}, -WHEEL_DELTA);
    }
    stage.Settle();
    EXPECT_EQ(child.GetPos().bottom, 90) << height;
    ASSERT_NE(column.GetScrollBar(), nullptr);
    EXPECT_EQ(ToText(column.GetScrollBar()->GetPos()), "74 10 90 90");
  }
}

TEST(LinearLayout, SurvivesNumbersAtTheEndsOfTheRange) {
  for (const std::wstring number : {L"2147483647", L"-2147483648"}) {
    for (const wchar_t* orientation : {L"horizontal", L"vertical"}) {
      DSLinearLayout layout;
      layout.SetAttribute(L"orientation", orientation);
      layout.SetAttribute(L"scroll", L"true");
      layout.SetAttribute(L"padding", number.c_str());
      layout.SetAttribute(L"layout_space", number.c_str());
      for (const wchar_t* name : {L"layout_width", L"layout_height", L"layout_weight", L"layout_x",
                                  L"layout_y", L"layout_max_width", L"layout_max_height"}) {
        for (int copy = 0; copy < 40; ++copy) {
          Stage::AddTo<Probe>(layout).SetAttribute(name, number.c_str());
        }
      }
      layout.SetPos({INT_MIN, INT_MIN, INT_MAX, INT_MAX});
      EXPECT_LE(std::abs(layout.GetItemAt(100)->GetPos().left), kMaxCoordinate);
    }
  }
}

TEST(LinearLayoutEvent, ActsAsOneLink) {
  EXPECT_EQ(CreateLinearLayoutEvent(L"dslinearlayout"), nullptr);
  Stage stage;
  DSControl* const link = stage.Root().Add(CreateLinearLayoutEvent(L"DSLinearLayoutEvent"));
  link->ApplyAttributeList(L"name=link;pos=0 0 100 100;padding=10");
  AddProbes(*ContainerOf(link), {L"layout_width=fill_parent;layout_height=fill_parent"});
  stage.Paint();

  stage.Move({50, 50});
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
  stage.Move({5, 50});
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));

  link->SetEnabled(false);
  stage.Click({50, 50});
  EXPECT_EQ(stage.TakeHeard({"click"}), "");

  link->SetEnabled(true);
  stage.on_notify = [&](NotifyMessage& message) {
    if (message.Is(L"click")) stage.Root().Remove(link);
  };
  stage.Click({50, 50});
  EXPECT_EQ(stage.TakeHeard({"click"}), "link:click");
}

}  // namespace
}  // namespace ostrel::ui
