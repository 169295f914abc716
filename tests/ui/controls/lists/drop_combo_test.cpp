/*
 * Checks a drop-down combo together with the separate popup window that shows its list. The
 * fixture puts a combo on a stage, clicks it open and then sends mouse messages straight to the
 * popup, in the popup's own client coordinates. A chosen item travels back to the combo as its
 * selection and is reported on the stage. Much of the care goes into lifetime and capture: the
 * popup holds the mouse while it is open, goes away when it loses it, and must not outlive the
 * combo, the window or the stage.
 */
#include <gtest/gtest.h>

#include "rig/leaks.h"
#include "rig/wait.h"
#include "ui/controls/lists/drop_combo.h"
#include "ui/draw/dib_surface.h"
#include "ui/probe.h"
#include "ui/stage.h"

namespace ostrel::ui {
namespace {

using namespace rig;

HWND FindPopupWindow() { return FindWindowW(L"dropcombox", L"dropcombo"); }

// The popup may go some time after the input that closes it, so tests wait here instead of looking
// once.
bool PopupGoes() {
  return WaitUntil([] { return !FindPopupWindow(); });
}

DSContainerUI& ListOf(DSDropComboPopup& popup) { return *ContainerOf(popup.GetHost().GetRoot()); }

// Moves the real cursor along with the message, so that code asking for the cursor position gets
// the same point as the message carries.
void MoveOver(DSDropComboPopup& popup, POINT point) {
  POINT screen = point;
  popup.GetHost().ClientToScreen(&screen);
  SetCursorPos(screen.x, screen.y);
  popup.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
}

// The messages are sent, not posted, so the popup has handled each before the next line runs.
void ClickOn(DSDropComboPopup& popup, POINT point) {
  MoveOver(popup, point);
  popup.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
  popup.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
}

// Paints the popup's content into a memory surface, so the result does not depend on what the
// screen shows.
Picture PictureOf(DSDropComboPopup& popup) {
  const SIZE size = SizeOf(ListOf(popup).GetPos());
  const DibSurface surface(nullptr, size.cx, -size.cy);
  popup.PaintContent(surface.GetDC());
  return ReadPicture(surface.GetDC());
}

class DropCombo : public testing::Test {
 protected:
  DropCombo() {
    stage_->AddImage(L"states", StripPicture(12, 12));
    stage_->AddImage(L"arrow", StripPicture(6, 4, {kCyan, kMagenta, kWhite, kBlack}));
    stage_->AddImage(L"paper", SolidPicture(40, 40, kCyan));
  }

  // The caller's attributes follow the default position, so they are applied on top of it. The
  // combo covers 20 10 to 140 34, on which the expected numbers in the tests are based.
  DSDropCombo& AddCombo(const std::wstring& attributes = {}, int items = 3) {
    auto& combo = stage_->Add<DSDropCombo>(L"name=combo;pos=20 10 140 34;" + attributes);
    for (int index = 0; index < items; ++index) {
      combo.AddItem((L"Item " + std::to_wstring(index)).c_str());
    }
    return combo;
  }

  // Throws when no popup appears, so the reference returned is valid, but only until the list
  // closes.
  DSDropComboPopup& Open(DSDropCombo& combo) {
    stage_->Click(CenterOf(combo));
    if (!combo.GetPopup()) throw std::runtime_error("The list has not opened");
    return *combo.GetPopup();
  }

  /// In the stage's client coordinates.
  RECT PlaceOf(const DSDropComboPopup& popup) {
    RECT place{};
    GetWindowRect(popup.GetHWND(), &place);
    // Passing two points converts both corners of the rectangle in one call.
    MapWindowPoints(nullptr, stage_->GetHWND(), reinterpret_cast<POINT*>(&place), 2);
    return place;
  }

  std::string TakeSelections() { return stage_->TakeHeard({"selectchange"}); }

  // Held by pointer so that a test can destroy the stage halfway and build a new one.
  std::unique_ptr<Stage> stage_ = std::make_unique<Stage>();
};

TEST_F(DropCombo, SelectsTheNearestItemAndReportsAnyOtherIndex) {
  auto& combo = AddCombo({}, 0);
  combo.SetCurSel(0);
  EXPECT_EQ(TakeSelections(), "combo:selectchange(-1,-1)");
  // The null text adds no item: index 1 is "b" and the last index is 2.
  for (const wchar_t* text : {L"a", static_cast<const wchar_t*>(nullptr), L"b", L"c"}) {
    combo.AddItem(text);
  }
  // The asked index is compared with the current one before it is limited to the items. Asking for
  // 9 with item 2 selected thus differs and is reported as (2,2), while asking for 1 twice is
  // reported once.
  const struct {
    int index;
    const char *heard, *text;
  } cases[] = {{-1, "", ""},
               {1, "combo:selectchange(-1,1)", "b"},
               {1, "", "b"},
               {-7, "combo:selectchange(1,0)", "a"},
               {3, "combo:selectchange(0,2)", "c"},
               {9, "combo:selectchange(2,2)", "c"}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.index);
    combo.SetCurSel(test.index);
    EXPECT_EQ(TakeSelections(), test.heard);
    EXPECT_EQ(Narrow(combo.GetText()), test.text);
  }
}

TEST_F(DropCombo, PaintsFrameTextAndArrowInEachState) {
  auto& combo = AddCombo(L"mask=states;arrow=arrow;ARROW_CX=20;padding=8 0;color_normal=none");
  // The arrow is centred in a strip 20 wide at the right end, from 120 to 140, so its 6 x 4 image
  // lies at 127 20.
  const auto expect_frames = [&](uint32_t frame, uint32_t arrow) {
    const Picture picture = stage_->Paint();
    EXPECT_EQ(ToText(picture.BoundsOf(frame)), "20 10 140 34");
    EXPECT_EQ(ToText(picture.BoundsOf(arrow)), "127 20 133 24");
  };
  expect_frames(kRed, kCyan);
  stage_->Move(CenterOf(combo));
  expect_frames(kGreen, kMagenta);
  Open(combo);
  expect_frames(kBlue, kWhite);
  // Losing the focus closes the list. The pointer is still over the combo, so it returns to the
  // hot frame and not to the idle one.
  combo.SetFocus(false);
  ASSERT_TRUE(PopupGoes());
  expect_frames(kGreen, kMagenta);
  combo.SetEnabled(false);
  stage_->Click(CenterOf(combo));
  EXPECT_FALSE(FindPopupWindow());
  expect_frames(kYellow, kBlack);

  combo.SetImages({}, {});
  combo.SetText(std::wstring(60, L'H').c_str());
  const RECT ink = stage_->Paint().InkBounds();
  EXPECT_NEAR(ink.left, 29, 1);
  // Less the arrow's 20 and the right padding of 8, the text may reach 140 - 28 = 112, the upper
  // end of the tolerance.
  EXPECT_NEAR(ink.right, 106, 6) << "the text keeps clear of the arrow";
  EXPECT_EQ(combo.GetAttributeStore().Colors().normal, combo.GetSkinColor(6));
}

TEST_F(DropCombo, BlendsIntoANewStateWhileItsTimerRuns) {
  auto& combo = AddCombo(L"mask=states");
  stage_->Move(CenterOf(combo));
  // Sends timer messages by hand and paints once afterwards. The ticks add up from call to call,
  // so the checks see the combo after 1, 3, 7 and 10 of them.
  const auto after_ticks = [&](int count) {
    bool handled = false;
    while (count-- > 0) {
      combo.HandleEvent(WM_TIMER, kCrossFadeTimerId, 0, handled);
    }
    return stage_->Paint().At(80, 20);
  };
  EXPECT_EQ(after_ticks(1), kGreen);
  const uint32_t blended = after_ticks(2);
  // The shifts take out the red and the green byte of the pixel; both being present shows a mix of
  // the two frames.
  EXPECT_NEAR((blended >> 16) & 0xFF, 92, 2);
  EXPECT_NEAR((blended >> 8) & 0xFF, 102, 2);
  EXPECT_EQ(after_ticks(4), kGreen);
  EXPECT_EQ(after_ticks(3), kGreen) << "the next fade starts from the state that was reached";
}

TEST_F(DropCombo, OpensAnInactiveListBelowItselfAndSelectsTheClickedItem) {
  auto& combo = AddCombo(L"subitem_mask=states;text_subitem_color=red");
  DSDropComboPopup& popup = Open(combo);
  const HWND window = popup.GetHWND();
  EXPECT_EQ(FindPopupWindow(), window);
  EXPECT_EQ(GetPropW(window, L"dsdroppopwindowname"), &popup);
  EXPECT_EQ(GetCapture(), window);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_NE(GetActiveWindow(), window);
  constexpr LONG kStyles = WS_EX_LAYERED | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW;
  EXPECT_EQ(GetWindowLongW(window, GWL_EXSTYLE) & kStyles, kStyles);

  DSContainerUI& list = ListOf(popup);
  ASSERT_EQ(list.GetCount(), 3);
  const DSControl& second = *list.GetItemAt(1);
  const int height = SizeOf(second.GetPos()).cy;
  EXPECT_GT(height, 12);
  // The list hangs from the combo's lower edge at 34 with the combo's width. Its height is three
  // items and a border of 1 above and below.
  EXPECT_EQ(ToText(PlaceOf(popup)), ToText(RECT{20, 34, 140, 36 + 3 * height}));
  EXPECT_EQ(ToText(second.GetPos()), ToText(RECT{5, 1 + height, 115, 1 + 2 * height}));
  // The colour name given above is not taken as a colour, so the default text colours stay.
  EXPECT_EQ(second.GetAttributeStore().Colors().normal, RGB(0x33, 0x33, 0x33));
  EXPECT_EQ(second.GetAttributeStore().Colors().hot, RGB(0xFF, 0xFF, 0xFF));

  MoveOver(popup, CenterOf(second));
  // The picture has to be taken before the click, which closes the list.
  const Picture picture = PictureOf(popup);
  SavePicture(L"combo_list", picture);
  EXPECT_EQ(picture.At(0, 0), kWhite);
  EXPECT_EQ(ToText(picture.BoundsOf(kGreen)), ToText(second.GetPos()));

  ClickOn(popup, CenterOf(second));
  EXPECT_EQ(TakeSelections(), "combo:selectchange(-1,1)");
  EXPECT_EQ(combo.GetText(), L"Item 1");
  EXPECT_TRUE(PopupGoes());
  EXPECT_FALSE(combo.GetPopup());
  EXPECT_FALSE(GetCapture());
}

TEST_F(DropCombo, StylesItsListAndMakesRoomForTheWidestItem) {
  auto& combo = AddCombo(
      L"subitm_bg=paper;subitem_margin=1 2 3 4;pop_padding=7 6 9;Pop_Padding=0 0 0 0;"
      L"subitem_padding=10 0 10 0;subitem_popheight=100;text_subitem_color=#FF0000;"
      L"text_subitem_hot_color=#0000FF");
  // Set on its own because the value contains a semicolon, which would end it in an attribute
  // list.
  combo.SetAttribute(L"substyle", L"name=list;itemspace=3");
  combo.AddItem(L"An item that is <b>much</b> wider than the combo");
  DSDropComboPopup& popup = Open(combo);
  DSContainerUI& list = ListOf(popup);
  DSControl& wide = *list.GetItemAt(3);

  // The margins of 1 2 3 4 push the window out on each side: left 20 - 1, top 34 - 2, bottom 34 +
  // 100 + 4. The right edge is 20 plus the popup padding of 7 and 9, the widest item and the
  // margin of 3, which makes 39 plus that item.
  EXPECT_EQ(ToText(PlaceOf(popup)), ToText(RECT{19, 32, 39 + wide.EstimateSize({}).cx, 138}));
  // The fourth number is missing and becomes 0, and the capitalised Pop_Padding has not replaced
  // the others.
  EXPECT_EQ(ToText(list.GetAttributeStore().GetPadding()), "7 6 9 0");
  EXPECT_EQ(wide.GetPos().top - list.GetItemAt(2)->GetPos().bottom, 3);
  EXPECT_EQ(ToText(wide.GetAttributeStore().GetPadding()), "10 0 10 0");
  EXPECT_EQ(wide.GetAttributeStore().Colors().normal, RGB(0xFF, 0, 0));
  EXPECT_EQ(wide.GetAttributeStore().Colors().hot, RGB(0, 0, 0xFF));
  EXPECT_TRUE(list.LoadSkinImage(L"arrow")) << "the list reads the combo's skin folder";
  const Picture picture = PictureOf(popup);
  SavePicture(L"combo_styled_list", picture);
  EXPECT_EQ(picture.At(0, 0), kCyan);
}

TEST_F(DropCombo, ScrollsALongListWithoutLettingGoOfTheMouse) {
  auto& combo = AddCombo(L"subitem_popheight=60", 30);
  DSDropComboPopup& popup = Open(combo);
  DSContainerUI& list = ListOf(popup);
  ASSERT_TRUE(list.GetScrollBar());

  MoveOver(popup, {20, 20});
  POINT cursor{};
  // A wheel message carries screen coordinates, unlike the other mouse messages, so the point is
  // read back from the cursor.
  GetCursorPos(&cursor);
  popup.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(cursor.x, cursor.y));
  EXPECT_EQ(list.GetScrollPos(), 50);

  popup.UpdateLayered();
  const POINT thumb{CenterOf(*list.GetScrollBar()).x, 12};
  MoveOver(popup, thumb);
  popup.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(thumb.x, thumb.y));
  // The drag ends far below the window, which is only 60 high, and so scrolls to the end of the
  // list.
  MoveOver(popup, {thumb.x, 200});
  popup.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(thumb.x, 200));
  PumpMessages();
  // The scroll bar's release must not close the popup or cost it the mouse. This check stops the
  // test before a popup that has gone is used again.
  ASSERT_EQ(combo.GetPopup(), &popup);
  EXPECT_EQ(GetCapture(), popup.GetHWND());

  popup.UpdateLayered();
  ClickOn(popup, {20, 55});
  // At the end of the list the last of the 30 items lies at the bottom, which proves that the drag
  // reached it.
  EXPECT_EQ(TakeSelections(), "combo:selectchange(-1,29)");
}

TEST_F(DropCombo, ClosesWithoutASelection) {
  auto& combo = AddCombo();
  // Uses real input, not messages to a known window, so that the system routes the click by the
  // current capture.
  const auto real_click = [&](POINT point, DWORD down, DWORD up) {
    stage_->GetHost().ClientToScreen(&point);
    SetCursorPos(point.x, point.y);
    mouse_event(down, 0, 0, 0, 0);
    mouse_event(up, 0, 0, 0, 0);
  };
  // The capture case has to stay last: the stage keeps the mouse from it, and the check after the
  // loop depends on that.
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"left outside",
       [&] {
         real_click({300, 200}, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
       }},
      {"right on the combo",
       [&] { real_click(CenterOf(combo), MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP); }},
      {"second press", [&] { stage_->Click(CenterOf(combo)); }},
      {"focus", [&] { stage_->Add<Probe>().SetFocus(true); }},
      {"capture", [&] { SetCapture(stage_->GetHWND()); }},
  };
  for (const auto& [name, close] : cases) {
    SCOPED_TRACE(name);
    Open(combo);
    // Handles what is still queued after opening, to show that the list does not close by itself
    // before the case acts.
    PumpMessages();
    ASSERT_TRUE(FindPopupWindow());
    close();
    ASSERT_TRUE(PopupGoes());
    PumpMessages();
    EXPECT_FALSE(combo.GetPopup());
  }
  EXPECT_EQ(GetCapture(), stage_->GetHWND()) << "whoever took the mouse keeps it";
  EXPECT_EQ(TakeSelections(), "");
}

TEST_F(DropCombo, TakesItsOpenListWithItWhenItIsDestroyed) {
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"control", [&] { stage_->Root().RemoveAll(); }},
      {"window", [&] { DestroyWindow(stage_->GetHWND()); }},
      {"window and its object", [&] { stage_.reset(); }},
  };
  for (const auto& [name, destroy] : cases) {
    for (const bool from_listener : {false, true}) {
      SCOPED_TRACE(testing::Message() << name << (from_listener ? ", from a listener" : ""));
      stage_.reset();
      stage_ = std::make_unique<Stage>();
      // A weak reference can be asked about the popup after it has been destroyed.
      const Weak popup(&Open(AddCombo()));
      if (from_listener) {
        // The action is copied into the listener, since destroy is a structured binding. The
        // listener runs inside the popup's own click, so the popup is destroyed while it is still
        // handling a message.
        stage_->on_notify = [&, action = destroy](NotifyMessage& message) {
          if (message.Is(L"selectchange")) action();
        };
        ClickOn(*popup.Get(), {20, 8});
      } else {
        destroy();
      }
      // There is no waiting here: the popup, its window and the capture must be gone as soon as
      // the destruction returns.
      EXPECT_FALSE(popup);
      EXPECT_FALSE(FindPopupWindow());
      EXPECT_FALSE(GetCapture());
      // Messages left in the queue are handled now, when the objects they were meant for no longer
      // exist.
      PumpMessages();
    }
  }
}

TEST_F(DropCombo, LeaksNeitherReplacedImagesNorLists) {
  auto& combo = AddCombo();
  // Each round sets all images anew over the old ones, and opens and closes a list. It waits for
  // the popup to go, as the counts would otherwise include a window that is about to vanish.
  const auto round = [&] {
    combo.ApplyAttributeList(L"mask=states;arrow=arrow;subitem_mask=states;subitm_bg=paper");
    stage_->Paint();
    ClickOn(Open(combo), {20, 8});
    ASSERT_TRUE(PopupGoes());
  };
  // The first round creates whatever is made once and then kept, so the counts taken after it are
  // a steady base for the five that follow.
  round();
  const int gdi_objects = CountGdiObjects();
  const int windows = CountWindows();
  for (int count = 0; count < 5; ++count) {
    round();
  }
  EXPECT_EQ(CountGdiObjects(), gdi_objects);
  EXPECT_EQ(CountWindows(), windows);
}

}  // namespace
}  // namespace ostrel::ui
