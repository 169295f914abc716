/*
 * Performs real drags with DSDragDropWnd and checks its picture, its result and the calls that
 * listeners and drop targets receive. A drag blocks its caller in a message loop of its own, so a
 * test prepares a script first and Meanwhile runs it from inside that loop. The script gets the
 * window that holds the capture and sends it moves, a release or some other ending. When the drag
 * returns, the test compares the logs and looks for a leftover window or capture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "ui/core/drag_drop_window.h"
#include "ui/probe.h"
#include "ui/stage.h"

namespace ostrel::ui {
namespace {

using rig::ToText;

class Draggable : public rig::Probe {
 public:
  // Keeps the rectangle, which shows whether the item was drawn in the coordinates of the picture
  // or of its window.
  void DrawContent(HDC, const RECT& rect) override { drawn = rect; }
  RECT drawn{};
};

/// Writes down what a target or a listener hears.
class Witness final : public DSDropTarget, public DSDragListener {
 public:
  void DragLeave(DropBlock*, DropBlock*, DWORD, POINT) override { log += "leave "; }
  void Drop(DropBlock*, DropBlock*, DWORD, POINT at) override { Note("drop", at); }
  void DragOver(DropBlock*, DropBlock*, DWORD, POINT at) override { Note("over", at); }
  void DragEnter(DropBlock*, DropBlock*, DWORD, POINT at) override { Note("enter", at); }
  bool OnDragMove(const POINT* at) override { return Note("move", *at); }
  bool OnDragDrop(const POINT* at, const DragData* data) override {
    return Note(rig::Narrow(data->name), *at);
  }

  bool consumes = false;
  std::string log;

 private:
  // The result matters to the listener calls alone, where true stops the message from going on to
  // later listeners.
  bool Note(const std::string& what, POINT at) {
    log += what + "(" + std::to_string(at.x) + "," + std::to_string(at.y) + ") ";
    return consumes;
  }
};

/// Runs a script from the next message loop, and hands it the window that holds the mouse.
class Meanwhile : public win::Window {
 public:
  // The message is posted and not sent, so nothing runs until a loop fetches it. The object has to
  // stay alive until the drag has ended.
  explicit Meanwhile(std::function<void(HWND)> script) : script_(std::move(script)) {
    PostMessageW(Create(HWND_MESSAGE, {}, L""), WM_APP, 0, 0);
  }
  bool ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT&, DWORD) override {
    if (message == WM_APP) script_(GetCapture());
    return message == WM_APP;
  }

 private:
  std::function<void(HWND)> script_;
};

void SendAt(HWND window, UINT message, POINT screen) {
  // The real cursor is moved along with the message, so code that asks for the cursor position and
  // code that reads lParam agree. The lParam is relative to the client area of the window.
  SetCursorPos(screen.x, screen.y);
  ScreenToClient(window, &screen);
  SendMessageW(window, message, 0, MAKELPARAM(screen.x, screen.y));
}

std::string RectOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return ToText(rect);
}

/// The stage lies at (60, 40), so the item lies at (70, 60) on the screen.
class Drag : public testing::Test {
 protected:
  Drag() { item_->SetDragEnabled(true); }

  /// Returns when the drag is over.
  void DragWithTheMouse(const std::function<void(HWND)>& script) {
    const Meanwhile meanwhile(script);
    stage_->Move({15, 25});
    // Pressing arms the drag, and the move after it starts the drag. That last call returns when
    // the drag's loop has finished.
    stage_->Press({15, 25});
    stage_->Move({20, 30});
  }

  DragResult DragDirectly(DSDragDropWnd& drag, const std::function<void(HWND)>& script) {
    const Meanwhile meanwhile(script);
    SetCursorPos(80, 70);
    // The same geometry as with the mouse: client point 20, 30 lies at 80, 70 on the screen, which
    // is 10, 10 inside the picture.
    return drag.StartDrag({70, 60, 110, 90}, item_, {80, 70});
  }

  // Held in an optional so that a script can destroy the stage in the middle of a drag. After that
  // item_ dangles.
  std::optional<rig::Stage> stage_{std::in_place};
  Draggable* item_ = &stage_->Add<Draggable>(L"name=item;pos=10 20 50 50");
};

TEST_F(Drag, ThePictureFollowsTheMouseAndListenersHearOfItInOrder) {
  Witness first, consuming, last;
  consuming.consumes = true;
  for (Witness* listener : {&first, &consuming, &last}) {
    item_->AddListener(listener);
  }
  HWND picture = nullptr;
  DragWithTheMouse([&](HWND window) {
    picture = window;
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_EQ(RectOf(window), "70 60 110 90");
    // This is where the drag began, so nobody hears of it. The move to 50, 170 puts the corner at
    // 40, 160, keeping the grip of 10, 10, and the space key does not end the drag.
    SendAt(window, WM_MOUSEMOVE, {80, 70});
    SendAt(window, WM_MOUSEMOVE, {50, 170});
    SendMessageW(window, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(RectOf(window), "40 160 80 190");
    SendAt(window, WM_LBUTTONUP, {50, 170});
  });
  EXPECT_EQ(ToText(item_->drawn), "0 0 40 30");
  EXPECT_EQ(first.log, "move(50,170) item(50,170) ");
  EXPECT_EQ(consuming.log, first.log);
  // The consuming listener comes before this one, so neither the move nor the drop gets here.
  EXPECT_EQ(last.log, "");
  EXPECT_TRUE(picture && !IsWindow(picture) && !GetCapture());
}

TEST_F(Drag, ATargetHearsOfEnteringMovingLeavingAndTheDrop) {
  Witness target;
  // A property holds a plain pointer, so the cast must come first: Witness has two bases, and the
  // reader expects the address of the DSDropTarget part.
  SetPropW(stage_->GetHWND(), kDropTargetProperty, static_cast<DSDropTarget*>(&target));
  DSDragDropWnd drag(nullptr);
  drag.SetTargetWindow(stage_->GetHWND());
  const DragResult result = DragDirectly(drag, [&](HWND window) {
    EXPECT_EQ(drag.GetImageAlpha(), 254);
    drag.UpdateDragImage(50);
    EXPECT_EQ(drag.GetImageAlpha(), 127);
    // The stage starts at x = 60. So 90 enters, 100 moves within it, 20 leaves, 10 stays outside
    // without a call, and 110 enters again. The drop is followed by a last leave.
    for (const LONG x : {90, 100, 20, 10, 110}) {
      SendAt(window, WM_MOUSEMOVE, {x, 70});
    }
    SendAt(window, WM_LBUTTONUP, {110, 70});
  });
  EXPECT_EQ(result, DragResult::kDropped);
  EXPECT_EQ(target.log, "enter(90,70) over(100,70) leave enter(110,70) drop(110,70) leave ");
}

TEST_F(Drag, EveryOtherEndingCancelsAndLeavesNothingBehind) {
  // In order: Escape, the right button, capture taken by another window, the picture's window
  // destroyed, and the dragged control removed. The key and the button are also released, so that
  // neither stays down for the next round.
  const std::function<void(HWND)> endings[] = {
      [](HWND) {
        keybd_event(VK_ESCAPE, 0, 0, 0);
        keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
      },
      [](HWND) { mouse_event(MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0); },
      [&](HWND) { SetCapture(stage_->GetHWND()); },
      [](HWND window) { DestroyWindow(window); },
      [&](HWND) { stage_->Root().Remove(item_); },
  };
  for (const auto& ending : endings) {
    SCOPED_TRACE(&ending - endings);
    DSDragDropWnd drag(nullptr);
    EXPECT_EQ(DragDirectly(drag, ending), DragResult::kCancelled);
    EXPECT_FALSE(drag.Handle());
  }
}

TEST_F(Drag, AQuitMessageEndsItAndReachesTheThreadsOwnLoop) {
  // The drag's loop takes WM_QUIT off the queue and has to post it again with its code, or the
  // outer loop would never end.
  DragWithTheMouse([](HWND) { PostQuitMessage(9); });
  MSG message{};
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 9U);
}

TEST_F(Drag, TheWindowThatItCameFromMayGoMeanwhile) {
  DragWithTheMouse([&](HWND window) {
    // Destroys the window, the host and the dragged item while the stage's own Move call is still
    // on the stack. The move and paint that follow must not touch them.
    stage_.reset();
    SendAt(window, WM_MOUSEMOVE, {200, 200});
    SendMessageW(window, WM_PAINT, 0, 0);
  });
  EXPECT_FALSE(GetCapture());
}

}  // namespace
}  // namespace ostrel::ui
