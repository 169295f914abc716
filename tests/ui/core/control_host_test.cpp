/*
 * Drives a DSControlHost through a Stage with simulated mouse, keyboard and timer input, and
 * checks which control receives what. Two Probes lie side by side under the root, and each test
 * compares the events they logged and the notifications the stage heard. Taking either log also
 * empties it, so an expected string covers just the time since the last take. The final test runs
 * a host that has no window at all.
 */
#include "win/windows.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include "rig/wait.h"
#include "ui/core/control_host.h"
#include "ui/core/tool_tip_helper.h"
#include "ui/probe.h"
#include "ui/stage.h"

namespace ostrel::ui {
namespace {

using namespace rig;

struct Listener final : DSNotifyListener {
  // The count goes up before the callback, so a callback that removes its own listener is still
  // counted.
  void Notify(NotifyMessage& message) override {
    ++count;
    if (on_notify) on_notify(message);
  }
  // Returning true claims the message before the controls see it. With the default WM_NULL,
  // ordinary input passes.
  bool FilterMessage(UINT message, WPARAM, LPARAM) override { return message == consumed; }

  int count = 0;
  UINT consumed = WM_NULL;
  std::function<void(NotifyMessage&)> on_notify;
};

class Host : public testing::Test {
 protected:
  static constexpr POINT kOnA{10, 10};
  static constexpr POINT kOnB{60, 10};
  static constexpr POINT kOnRoot{200, 200};

  // Asks the shared tooltip window for the text of the tool registered under the stage's window.
  // The buffer starts out zeroed, so no answer reads as an empty tip.
  std::wstring ShownTip() const {
    wchar_t text[80] = {};
    const HWND window = stage_.GetHWND();
    TOOLINFOW tool{.cbSize = TTTOOLINFOW_V2_SIZE,
                   .hwnd = window,
                   .uId = reinterpret_cast<UINT_PTR>(window),
                   .lpszText = text};
    SendMessageW(ToolTipHelper::GetInstance()->GetToolTipWindow(), TTM_GETTEXTW, std::size(text),
                 reinterpret_cast<LPARAM>(&tool));
    return text;
  }

  // The host and both probes are references into the stage, so stage_ has to be declared first.
  Stage stage_;
  DSControlHost& host_ = stage_.GetHost();
  Probe& a_ = stage_.Add<Probe>(L"name=a;pos=0 0 50 20;tip=Tip of a");
  Probe& b_ = stage_.Add<Probe>(L"name=b;pos=50 0 100 20");
};

TEST_F(Host, FollowsTheMouseFromControlToControlAndShowsTheirTips) {
  stage_.Move({-5, -5});
  stage_.Move(kOnA);
  stage_.Hover(kOnA);
  EXPECT_EQ(stage_.TakeHeard(), "a:mousehover");
  EXPECT_EQ(ShownTip(), L"Tip of a");

  stage_.Move(kOnB);
  EXPECT_EQ(a_.TakeEvents(), "move hover leave");
  EXPECT_EQ(ShownTip(), L"");
  stage_.Move(kOnRoot);
  stage_.Hover(kOnRoot);
  EXPECT_EQ(b_.TakeEvents(), "move leave");
  // The first move onto a brought no hotcontrolchange, as the earlier take shows. A change from
  // one control to another is reported under the control that becomes hot.
  EXPECT_EQ(stage_.TakeHeard(), "b:hotcontrolchange root:hotcontrolchange");

  // The second visit shows that leaving the window resets the tip, so that the same control can
  // show it again.
  for (int visit = 0; visit < 2; ++visit) {
    stage_.Move(kOnA);
    stage_.Hover(kOnA);
    EXPECT_EQ(ShownTip(), L"Tip of a");
    stage_.Leave();
    EXPECT_EQ(ShownTip(), L"");
  }
  stage_.Move(kOnA);
  stage_.Leave();
  EXPECT_EQ(host_.GetHot(), nullptr);
}

TEST_F(Host, ACaptureTakesTheMouseAndTheFocusTakesTheKeys) {
  stage_.Move(kOnB);
  // Nothing has the focus yet, so the key goes to the hot control b as key(49), the code of '1'.
  // Once a has the capture, it gets '2' in place of b, although the mouse is over b. The scroll
  // message reaches both. From the moment b has the focus, '3' goes to b even though the capture
  // is still with a.
  stage_.Key('1');
  host_.SetCapture(&a_);
  stage_.Click(kOnB);
  stage_.Key('2');
  stage_.SendMessage(WM_VSCROLL);
  EXPECT_EQ(a_.TakeEvents(), "move down up key(50) keyup vscroll");
  EXPECT_EQ(b_.TakeEvents(), "move key(49) keyup vscroll");
  b_.SetFocus(true);
  stage_.Key('3');
  EXPECT_EQ(b_.TakeEvents(), "key(51) keyup");

  // Giving up the control's capture keeps the window's own capture while keep is set. The round
  // with false comes last and so leaves the mouse free again.
  for (const bool keep : {true, false}) {
    host_.SetKeepCapture(keep);
    host_.SetCapture(&a_);
    host_.SetCapture(nullptr);
    EXPECT_EQ(GetCapture(), keep ? stage_.GetHWND() : nullptr);
  }
}

TEST_F(Host, TheFocusMovesByClickOrRequest) {
  stage_.Click(kOnA);
  stage_.Click(kOnA);
  b_.SetFocus(true);
  // Gaining the focus is reported as (0,1) and losing it without numbers. The second click on a
  // changes nothing and adds no entry.
  EXPECT_EQ(stage_.TakeHeard({"FocusChange"}),
            "a:FocusChange(0,1) a:FocusChange b:FocusChange(0,1)");

  Listener filter;
  filter.consumed = WM_LBUTTONDOWN;
  host_.AddListener(&filter);
  stage_.Click(kOnA);
  // The listener goes before the next click, so that this click is refused for the disabled
  // control alone and not for the filter.
  host_.RemoveListener(&filter);
  a_.SetEnabled(false);
  stage_.Click(kOnA);
  EXPECT_EQ(host_.GetFocus(), &b_);
}

TEST_F(Host, TabWalksTheUsableControlsInOrderAndEnterReportsTheDefault) {
  auto& box = stage_.Add<DSContainerUI>(L"visible=false");
  // Tab order is c 1, hidden 2, a 3, b 4. The invisible parent rules out hidden and enable=false
  // rules out b, which leaves c and a.
  Stage::AddTo<Probe>(box, L"name=hidden;taborder=2");
  auto& c = stage_.Add<Probe>(L"name=c;taborder=1");
  a_.SetAttribute(L"taborder", L"3");
  b_.ApplyAttributeList(L"taborder=4;enable=false");
  host_.SetTabOrder(0, L"absent");
  a_.SetFocus(true);
  stage_.Key(VK_TAB);
  EXPECT_EQ(a_.TakeEvents(), "key(9) keyup") << "there is no default control yet";

  c.SetAttribute(L"defaultcontrol", L"true");
  // The walk starts from a, passes over b and wraps round to c, then goes to a and back to c.
  for (DSControl* expected : {&c, &a_, &c}) {
    stage_.Key(VK_TAB);
    EXPECT_EQ(host_.GetFocus(), expected);
  }
  a_.SetEnabled(false);
  stage_.Key(VK_TAB);
  stage_.Key(VK_RETURN);
  EXPECT_EQ(stage_.TakeHeard({"defaultcontrolchange", "defaultcontrol"}),
            "root:defaultcontrolchange root:defaultcontrolchange root:defaultcontrolchange "
            "c:defaultcontrol");

  // The name matches no control, so Enter arrives at the focused c as a plain key(13).
  host_.SetDefaultControlName(L"absent");
  c.TakeEvents();
  stage_.Key(VK_RETURN);
  EXPECT_EQ(c.TakeEvents(), "key(13) keyup");
  host_.SetDefaultControlName(L"b");
  // Focusing the default goes by its name alone: b takes the focus although it is disabled and Tab
  // skips it.
  host_.FocusDefaultControl();
  EXPECT_TRUE(b_.IsFocused() && !c.IsFocused());
}

TEST_F(Host, TimersTickUnderTheControlsIdsAndALiveIdIsNotGivenOutAgain) {
  constexpr UINT kNever = 1000000;
  ASSERT_TRUE(host_.SetTimer(&a_, 7, 10));
  // 600 rounds are more than twice the 255 timers a host can hold, so the ids wrap round while the
  // timer of a is alive. If its id were handed out again, a would lose its ticks.
  for (int round = 0; round < 600; ++round) {
    ASSERT_TRUE(host_.SetTimer(&b_, 8, kNever) && host_.KillTimer(&b_, 8));
  }
  std::string ticks;
  EXPECT_TRUE(WaitUntil([&] { return !(ticks = a_.TakeEvents()).empty(); }));
  EXPECT_TRUE(ticks.starts_with("timer(7)"));

  // Counting starts at 1 for the timer of a. Repeating the same control and id adds a further
  // timer here instead of replacing the last one.
  int started = 1;
  while (host_.SetTimer(&b_, 8, kNever)) {
    ++started;
  }
  EXPECT_EQ(started, 255);
  // This also frees the slot that the outsider's timer needs, since the host is full at this
  // point.
  EXPECT_TRUE(host_.KillTimer(&a_, 7));
  EXPECT_FALSE(host_.KillTimer(&a_, 7));

  Probe outsider;
  ASSERT_TRUE(host_.SetTimer(&outsider, 9, 10));
  // The outsider is not in the host's tree. Its timer is dropped at a tick without telling it, so
  // the later KillTimer finds nothing.
  stage_.RunTicks(3);
  EXPECT_EQ(outsider.TakeEvents(), "");
  EXPECT_FALSE(host_.KillTimer(&outsider, 9));
}

TEST_F(Host, ForgetsEverythingBelowARemovedControlAndNothingElse) {
  // Window timer ids are given out in order from 2: leaf gets 2, the fade gets 3 and a gets 4. The
  // checks below rely on the order of these three calls.
  constexpr UINT_PTR kFirstWindowTimer = 2;
  auto& outer = stage_.Add<DSContainerUI>(L"pos=0 50 100 100");
  auto& inner = Stage::AddTo<DSContainerUI>(outer, L"pos=0 50 100 100;scroll=true");
  auto& leaf = Stage::AddTo<Probe>(inner, L"pos=0 50 100 100");
  stage_.Click(CenterOf(leaf));
  host_.SetCapture(&leaf);
  host_.SetTimer(&leaf, 1, 10);
  inner.StartFade(&leaf, false, 5);
  host_.SetTimer(&a_, 1, 10);

  // Removing an unrelated container must leave focus, hot control and capture where they are.
  stage_.Root().Remove(&stage_.Add<DSContainerUI>());
  EXPECT_TRUE(host_.GetFocus() == &leaf && host_.GetHot() == &leaf && host_.GetCapture() == &leaf);
  stage_.Root().Remove(&outer);
  EXPECT_FALSE(host_.GetFocus() || host_.GetHot() || host_.GetCapture());
  EXPECT_EQ(GetCapture(), nullptr);
  // The Win32 KillTimer returns FALSE for an id that is not running, which shows that the host has
  // already stopped it.
  EXPECT_FALSE(KillTimer(stage_.GetHWND(), kFirstWindowTimer));
  EXPECT_FALSE(KillTimer(stage_.GetHWND(), kFirstWindowTimer + 1));
  EXPECT_TRUE(WaitUntil([&] { return !a_.TakeEvents().empty(); }));

  stage_.Root().RemoveAll();
  EXPECT_FALSE(KillTimer(stage_.GetHWND(), kFirstWindowTimer + 2));
}

TEST_F(Host, DoesNotStartADragWithoutAHotControl) {
  a_.SetDragEnabled(true);
  stage_.Move(kOnA);
  stage_.Press(kOnA);
  // The press on a could start a drag at the next move. Hiding the root and painting takes the hot
  // control away in between, so the move must arrive at b as an ordinary one.
  stage_.Root().SetVisible(false);
  stage_.Paint();
  ASSERT_EQ(host_.GetHot(), nullptr);
  stage_.Root().SetVisible(true);
  stage_.Move(kOnB);
  EXPECT_EQ(b_.TakeEvents(), "move");
}

TEST_F(Host, ListenersMayComeAndGoDuringANotification) {
  Listener leaving;
  Listener next;
  Listener added;
  leaving.on_notify = [&](NotifyMessage&) {
    host_.RemoveListener(&leaving);
    host_.AddListener(&added);
  };
  next.on_notify = [&](NotifyMessage& message) {
    if (message.Is(L"REMOVE")) stage_.Root().Remove(message.sender);
  };
  // Every listener is told, and one that comes after the sender has gone is told so.
  DSControl* last_sender = &b_;
  added.on_notify = [&](NotifyMessage& message) { last_sender = message.sender; };
  // Adding next twice must register it once; otherwise it would count 4 over the two notifications
  // instead of 2.
  for (Listener* listener : {&leaving, &next, &next}) {
    host_.AddListener(listener);
  }
  EXPECT_TRUE(a_.SendNotify(L"first"));
  EXPECT_EQ(last_sender, &a_);
  EXPECT_FALSE(a_.SendNotify(L"remove"));
  // The first notification makes leaving remove itself and add the third listener, which hears
  // that same notification. During the second, next removes the sender, "remove" matching "REMOVE"
  // regardless of case. The third listener then gets a null sender, and SendNotify returns false.
  EXPECT_EQ(std::tuple(leaving.count, next.count, added.count), std::tuple(1, 2, 2));
  EXPECT_EQ(last_sender, nullptr);
}

TEST_F(Host, QueuesACopyOfANotification) {
  NotifyMessage message{.name = L"later", .sender = &a_, .lparam = 5};
  host_.PostNotify(message);
  MSG posted{};
  ASSERT_TRUE(
      PeekMessageW(&posted, nullptr, kQueuedNotifyMessage, kQueuedNotifyMessage, PM_REMOVE));
  // The posted wParam carries a heap copy that belongs to whoever takes the message off the queue,
  // here the test.
  const std::unique_ptr<NotifyMessage> copy(reinterpret_cast<NotifyMessage*>(posted.wParam));
  host_.DispatchNotify(*copy);
  EXPECT_EQ(stage_.TakeHeard(), "a:later(0,5)");
}

TEST(WindowlessHost, ReportsInvalidationsAndMapsPointsThroughItsSite) {
  struct Site final : DSWindowlessSite {
    POINT GetOrigin() const override { return {100, 200}; }
  } site;
  Listener listener;
  DSControlHost host;
  host.AddListener(&listener);
  listener.on_notify = [](NotifyMessage& message) { EXPECT_EQ(message.name, L"Invalidate"); };
  auto* root = host.AttachNewRoot<Probe>();
  root->SetVisible(true);
  root->SetVisible(false);
  host.SetPaintEnabled(false);
  root->SetVisible(true);
  // Of three calls one counts: the first asks for the visibility that the root already has, and
  // the third comes while painting is off.
  EXPECT_EQ(listener.count, 1);
  EXPECT_FALSE(host.SetTimer(root, 1, 10));

  // Without a window or a site there is no origin to map from, so the call fails and leaves the
  // point alone. With the site it becomes 101 - 100 = 1 and 202 - 200 = 2.
  POINT point{101, 202};
  EXPECT_FALSE(host.ScreenToClient(&point));
  host.SetWindowlessSite(&site);
  EXPECT_TRUE(host.ScreenToClient(&point));
  EXPECT_TRUE(point.x == 1 && point.y == 2);
}

}  // namespace
}  // namespace ostrel::ui
