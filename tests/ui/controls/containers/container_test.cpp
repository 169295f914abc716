#include <gtest/gtest.h>

#include "rig/wait.h"
#include "ui/controls/containers/container.h"
#include "ui/controls/containers/fit_text.h"
#include "ui/probe.h"
#include "ui/stage.h"

namespace ostrel::ui {
namespace {

using namespace rig;

/// The rectangles of the children, the scroll bar's included.
std::string Places(DSContainerUI& container) {
  std::string places;
  container.ForEachChild(
      [&](DSControl& child) { places += (places.empty() ? "" : ", ") + ToText(child.GetPos()); });
  return places;
}

void AddRows(DSContainerUI& container, const std::vector<int>& heights) {
  for (const int height : heights) {
    container.AddNew<Probe>()->estimate = {0, height};
  }
}

TEST(Container, OwnsItsChildrenWithoutAHostAndHandsOneDownLater) {
  auto container = std::make_unique<DSContainerUI>();
  DSChildList& list = *ChildListOf(container.get());
  const Weak last(list.AddAt(std::make_unique<Probe>(), 9));
  const Weak first(list.AddAt(std::make_unique<DSContainerUI>(), 0));
  EXPECT_FALSE(list.AddAt(std::make_unique<Probe>(), -1) || list.Add(nullptr) || list.GetItemAt(2));
  EXPECT_EQ(list.IndexOf(last.Get()), 1);

  auto& nested = Stage::AddTo<Probe>(*ContainerOf(first.Get()), L"name=twin");
  last->SetName(L"twin");
  EXPECT_EQ(container->FindControlByName(L"twin"), &nested);
  EXPECT_EQ(list.FindItemByName(L"twin"), last.Get());
  list.Remove(&nested);
  list.Remove(last.Get());
  EXPECT_TRUE(!last && container->ContainsControl(&nested));
  container->SetEnabled(false);
  EXPECT_FALSE(nested.IsEnabled());

  Stage stage;
  stage.Root().Add(std::move(container));
  EXPECT_EQ(nested.GetHostWindow(), stage.GetHWND());
  list.RemoveAll();
  EXPECT_TRUE(!first && list.GetCount() == 0);
}

TEST(Container, StacksItsChildrenAndMakesRoomForAScrollBar) {
  const struct {
    const wchar_t* attributes;
    std::vector<int> heights;
    const char* places;
  } cases[] = {
      {L"scroll=false", {20}, "0 0 0 0"},
      {L"itemspace=5", {20, 30, 40}, "0 0 200 20, 0 25 200 55, 0 60 200 100"},
      {L"itemspace=5", {20, 76}, "0 0 184 20, 0 25 184 101, 184 0 200 100"},
      {L"scrollpos=180,10,0,10", {101}, "0 0 180 101, 180 10 200 90"},
      {L"padding=1 2 3 4", {95}, "1 2 197 97, 181 2 197 96"},
      {L"padding=1 2 3 4;scrollnopadding=true", {101}, "1 2 181 103, 184 0 200 100"},
  };
  for (const auto& test : cases) {
    DSContainerUI container;
    container.EnableScroll(true);
    container.ApplyAttributeList(test.attributes);
    AddRows(container, test.heights);
    container.SetPos({0, 0, 200, 100});
    EXPECT_EQ(Places(container), test.places);
  }
}

TEST(Container, FillsItsParentOnlyWhenBothSidesAskForIt) {
  DSContainerUI parent;
  parent.ApplyAttributeList(L"pos=0 0 200 100;padding=5;scrollpos=1 2;scrollpadding=3");
  auto& child = Stage::AddTo<DSContainerUI>(parent, L"layout_width=fill_parent");
  EXPECT_EQ(ToText(child.EstimateSize({7, 8})), "7 x 8");
  child.SetAttribute(L"layout_height", L"fill_parent");
  EXPECT_EQ(ToText(child.EstimateSize({7, 8})), "190 x 90");
  EXPECT_TRUE(parent.Serialize().ends_with(L"\" scrollpos=\"1 2 0 0\" scrollpadding=\"3 0\" "));
}

TEST(Container, PaintsAndHitsItsChildrenWithinItsPaddingOnly) {
  Stage stage({.size = {6, 5}});
  stage.AddImage(L"BACK", SolidPicture(1, 1, kBlue));
  auto& box = stage.Add<DSContainerUI>(L"pos=0 0 5 5;padding=1;bg=BACK");
  auto& under = Stage::AddTo<Probe>(box, L"pos=0 0 9 3");
  auto& over = Stage::AddTo<Probe>(box, L"pos=2 2 9 9");
  over.pixel = kGreen;
  Stage::AddTo<Probe>(box, L"pos=0 0 9 9;visible=false");
  auto& below = Stage::AddTo<Probe>(box, L"pos=0 5 9 9");
  stage.Add<Probe>(L"pos=5 0 6 1").pixel = kWhite;

  EXPECT_EQ(stage.Paint().Sketch(), "BBBBBW BRRRB. BRGGB. BBGGB. BBBBB.");
  const DSControlHost& host = stage.GetHost();
  EXPECT_EQ(host.FindControlAt({1, 2}), &under);
  EXPECT_EQ(host.FindControlAt({2, 2}), &over);
  EXPECT_EQ(host.FindControlAt({4, 2}), &box);

  const auto any = [](DSControl* control, const POINT*) { return control; };
  below.SetEnabled(false);
  EXPECT_EQ(box.FindControl(any, nullptr, kFindVisible | kFindEnabled), &over);
  EXPECT_EQ(box.FindControl(any, nullptr, kFindMeFirst), &box);
}

TEST(Container, SurvivesAbsurdNumbersAndComesToRest) {
  Stage stage;
  stage.AddImage(L"SCROLLHOZSCROLL", SolidPicture(8, 48, kBlue));
  for (const wchar_t* attributes :
       {L"pos=0 0 50 50;padding=40", L"pos=90 90 10 10", L"pos=0 0 50 50;itemspace=99999999999",
        L"pos=0 0 50 50;itemspace=-99999999999;padding=-99999999999",
        L"pos=-9999999999 -9999999999 9999999999 9999999999;bg=#1;bground=true",
        L"pos=0 0 50 50;scrollpos=9999999999 -9999999999;scrollpadding=9999999999"}) {
    SCOPED_TRACE(Narrow(attributes));
    auto& list = stage.Add<DSContainerUI>(L"scroll=true");
    AddRows(list, {INT_MAX, INT_MAX, INT_MIN, INT_MAX, INT_MAX, INT_MAX});
    list.ForEachChild([](DSControl& row) { static_cast<Probe&>(row).pixel = kClear; });
    list.ApplyAttributeList(attributes);
    list.ProcessMessage(WM_KEYDOWN, VK_END, 0);
    stage.Click({45, 25});
    EXPECT_NO_THROW(stage.Settle());
    stage.Root().RemoveAll();
  }
}

/// 100 high, with rows of 40.
class ScrollingList : public testing::Test {
 protected:
  static constexpr POINT kInside{20, 20};

  void Fill(int rows) {
    AddRows(list_, std::vector(rows, 40));
    stage_.Paint();
  }
  Probe& Row(int index) const { return *static_cast<Probe*>(list_.GetItemAt(index)); }

  Stage stage_;
  DSContainerUI& list_ = stage_.Add<DSContainerUI>(L"name=list;pos=0 0 200 100;scroll=true");
};

TEST_F(ScrollingList, ScrollsByKeysAndWheelAndPaintsOnlyWhatIsInView) {
  constexpr int kRows = 5000;
  constexpr int kEnd = kRows * 40 - 100;
  Fill(kRows);
  stage_.Click(kInside);
  const std::pair<UINT, int> keys[] = {{VK_UP, 0},     {VK_DOWN, 50},   {VK_NEXT, 100},
                                       {VK_END, kEnd}, {VK_DOWN, kEnd}, {VK_PRIOR, kEnd - 50},
                                       {VK_HOME, 0}};
  for (const auto& [key, position] : keys) {
    stage_.Key(key);
    EXPECT_EQ(list_.GetScrollPos(), position) << key;
  }
  stage_.Wheel(kInside, -5 * WHEEL_DELTA);
  stage_.Wheel(kInside, -1);
  list_.ProcessMessage(WM_MOUSEWHEEL, MAKEWPARAM(20, 20), -1);
  EXPECT_EQ(list_.GetScrollPos(), 100) << "(20, 20) of the screen is outside";

  Row(3).pixel = kGreen;
  EXPECT_EQ(ToText(stage_.Paint().BoundsOf(kGreen)), "0 20 184 60");
  EXPECT_EQ(Row(100).paint_count, 0);
  EXPECT_EQ(stage_.GetHost().FindControlAt(kInside), &Row(3));
  EXPECT_EQ(list_.GetFirstVisibleItem(), &Row(2));
  list_.EnsureVisible(&Row(3));
  EXPECT_EQ(list_.GetScrollPos(), 100);
  list_.EnsureVisible(&Row(5));
  EXPECT_EQ(list_.GetScrollPos(), 200);
}

TEST_F(ScrollingList, KeepsEventsToItselfOnceItHasAScrollBar) {
  Probe parent;
  list_.SetParent(&parent);
  Fill(2);
  stage_.RightClick(kInside);
  EXPECT_TRUE(parent.TakeEvents().ends_with("move rdown rup"));
  Fill(2);
  stage_.Click(kInside);
  EXPECT_EQ(parent.TakeEvents(), "");
}

TEST_F(ScrollingList, ScrollsBackWhenItsContentShrinks) {
  Fill(5);
  list_.SetScrollPos(100);
  const auto show_rows = [&](int count) {
    for (int index = 0; index < 5; ++index) {
      Row(index).SetVisible(index < count);
    }
    list_.SetLayoutDirty(true);
    list_.Invalidate();
    stage_.Settle();
    return std::tuple(list_.GetScrollBar()->IsVisible(), list_.GetScrollBar()->GetScrollPos(),
                      static_cast<int>(Row(0).GetPos().top));
  };
  EXPECT_EQ(show_rows(3), std::tuple(true, 20, -20));
  EXPECT_EQ(show_rows(2), std::tuple(false, 0, 0));
  EXPECT_EQ(show_rows(3), std::tuple(true, 0, 0));

  list_.SetScrollPos(10);
  list_.Remove(list_.GetScrollBar());
  EXPECT_TRUE(!list_.GetScrollBar() && list_.GetScrollPos() == 0);
}

TEST_F(ScrollingList, AFadeSizesItsChildByStep) {
  Fill(2);
  const auto height_at = [&](int step) {
    FadeEntry& fade = *list_.FindFade(&Row(0));
    fade.step = step;
    fade.start_tick = GetTickCount();
    list_.SetPos(list_.GetPos());
    return Row(1).GetPos().top;
  };
  list_.StartFade(&Row(0), false, 3);
  EXPECT_EQ(height_at(1), 26);
  list_.StartFade(&Row(0), true, 99);
  EXPECT_EQ(list_.FindFade(&Row(0))->step, 0);
  EXPECT_EQ(height_at(0), 13);
  EXPECT_EQ(height_at(3), 40);
  EXPECT_EQ(stage_.TakeHeard({"fadeend"}), "");
}

TEST_F(ScrollingList, AFadeOutEndsInTimeHidesItsChildAndSaysSo) {
  Fill(3);
  std::vector<WPARAM> ended;
  stage_.on_notify = [&](NotifyMessage& message) {
    if (message.Is(L"fadeend")) ended.push_back(message.wparam);
  };
  list_.StartFade(&Row(0), false, 100000);
  list_.StartFade(&Row(2), false, 0);
  list_.Remove(&Row(2));
  EXPECT_TRUE(WaitUntil([&] { return !Row(0).IsVisible(); }));
  EXPECT_EQ(ended, std::vector{reinterpret_cast<WPARAM>(&Row(0))});
  stage_.Settle();
  EXPECT_EQ(Row(1).GetPos().top, 0);
  EXPECT_FALSE(stage_.GetHost().KillTimer(&list_, 0x5000));
}

TEST(FitText, KeepsTheLongestStartThatIsNarrower) {
  const auto font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  int three = INT_MAX;
  EXPECT_EQ(FitTextToWidth(L"abc", three, font, true), L"abc");
  int width = three + 1;
  EXPECT_EQ(FitTextToWidth(L"abcdef", width, font, true), L"abc...");
  EXPECT_EQ(width, three);
  EXPECT_EQ(FitTextToWidth(L"abcdef", width, font, false), L"ab");
  EXPECT_EQ(FitTextToWidth(L"", width, font, true), L"");
  EXPECT_EQ(width, 0);
}

}  // namespace
}  // namespace ostrel::ui
