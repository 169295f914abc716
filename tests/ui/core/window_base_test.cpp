/*
 * Drives real windows through a probe that runs a callback on WM_APP and logs the end of its life.
 * A test sets the callback, sends or posts the message, then checks the answer, the log and the
 * window. This covers class registration, destruction from within a handler, subclassing,
 * placement, icons and the modal loop.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "ui/core/window_base.h"
#include "util/compositing.h"
#include "win/rect.h"
#include "win/unique.h"
#include "win/window_class.h"

namespace ostrel::ui {
namespace {

constexpr LRESULT kAnswer = 7;

/// Runs `action` on WM_APP and writes down how its life ends.
class Probe : public DSWindowBase {
 public:
  explicit Probe(const wchar_t* superclass = nullptr) : superclass_(superclass) {}

  // WPARAM decides whether the message counts as handled. With FALSE, default processing follows
  // and the sender gets 0 instead of kAnswer.
  bool ProcessWindowMessage(HWND, UINT message, WPARAM handled, LPARAM, LRESULT& result,
                            DWORD) override {
    if (message != WM_APP) return false;
    // The action may free this object and the std::function in it, so a copy runs, and the code
    // after the call touches no members.
    if (const auto copy = action) copy();
    result = kAnswer;
    return handled;
  }
  const wchar_t* WindowClassName() const override { return superclass_ ? L"ProbeOver" : L"Probe"; }
  const wchar_t* SuperclassName() const override { return superclass_; }
  void OnBeforeNcDestroy() override { log += "before "; }
  void OnFinalMessage(HWND) override {
    log += "final";
    if (const auto copy = on_final) copy();
  }

  // The title has three characters, which is what EM_LINELENGTH reports for the Edit.
  HWND Open(const RECT& rect = {0, 0, 100, 60}, HWND parent = nullptr, DWORD style = WS_POPUP) {
    return CreateInRect(parent, L"two", style, 0, rect);
  }

  std::function<void()> action;
  std::function<void()> on_final;
  std::string log;

 private:
  const wchar_t* superclass_;
};

/// A probe on a page of its own, so that any use after `Free` faults.
class GuardedProbe {
 public:
  explicit GuardedProbe(const wchar_t* superclass)
      : probe_(new (VirtualAlloc(nullptr, sizeof(Probe), MEM_COMMIT, PAGE_READWRITE))
                   Probe(superclass)) {}
  Probe* operator->() const { return probe_; }
  void Free() {
    // The log has to leave the page before it goes. Decommitting makes later access fault but
    // keeps the address range reserved, so no other allocation can land there and hide the
    // mistake.
    log = probe_->log;
    probe_->~Probe();
    VirtualFree(probe_, 0, MEM_DECOMMIT);
  }

  std::string log;

 private:
  Probe* probe_;
};

std::array<int, 2> CornerOf(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  return {rect.left, rect.top};
}

TEST(WindowBase, SharesItsClassSuperclassesASystemClassAndLeavesNeitherBehind) {
  {
    Probe first, second, edit(L"Edit"), unknown(L"NoSuchClass");
    ASSERT_TRUE(first.Open() && second.Open() && edit.Open());
    EXPECT_FALSE(unknown.Open());
    EXPECT_EQ(second.SendMessage(WM_APP, TRUE), kAnswer);
    EXPECT_EQ(second.SendMessage(WM_APP, FALSE), 0);
    EXPECT_EQ(edit.SendMessage(EM_LINELENGTH), 3);
    EXPECT_EQ(GetPropW(edit.GetHWND(), L"WndX"), &edit);
    DestroyWindow(edit.GetHWND());
    EXPECT_EQ(edit.log, "before final");
    EXPECT_FALSE(edit.GetHWND());
  }
  // The scope of the probes has ended by now, as Windows refuses to unregister a class that still
  // has windows.
  win::UnregisterWindowClasses();
  WNDCLASSEXW description;
  EXPECT_FALSE(win::FindWindowClass(L"Probe", description));
  EXPECT_FALSE(win::FindWindowClass(L"ProbeOver", description));
}

TEST(WindowBase, AHandlerMayEndTheWindowOrTheObject) {
  for (const wchar_t* superclass : {static_cast<const wchar_t*>(nullptr), L"Edit"}) {
    GuardedProbe closing(superclass);
    const HWND window = closing->Open();
    // The probe is written to after DestroyWindow, so the final message, which frees it, has to
    // wait until the handler has returned. In the log, "final" therefore follows "handled".
    closing->action = [&] {
      DestroyWindow(window);
      closing->log += "handled ";
    };
    closing->on_final = [&] { closing.Free(); };
    SendMessageW(window, WM_APP, FALSE, 0);
    EXPECT_EQ(closing.log, superclass ? "before handled final" : "handled final");

    GuardedProbe deleted(superclass);
    const HWND other = deleted->Open();
    // The probe is gone when its handler returns, yet the answer has to reach the sender and the
    // window has to end with the object.
    deleted->action = [&] { deleted.Free(); };
    EXPECT_EQ(SendMessageW(other, WM_APP, TRUE, 0), kAnswer);
    EXPECT_FALSE(IsWindow(other));
  }
}

TEST(WindowBase, BorrowsSomebodyElsesWindowAndGivesItBack) {
  win::UniqueWindow edit(CreateWindowW(L"Edit", L"four", WS_POPUP, 0, 0, 9, 9, {}, {}, {}, {}));
  SetWindowLongPtrW(edit.Get(), GWLP_USERDATA, 42);
  Probe probe;
  ASSERT_EQ(probe.Subclass(edit.Get()), edit.Get());
  EXPECT_EQ(probe.SendMessage(EM_LINELENGTH), 4);
  // Unsubclassing inside the handler still delivers this answer; the next WM_APP reaches the bare
  // Edit, which returns 0.
  probe.action = [&] { probe.Unsubclass(); };
  EXPECT_EQ(probe.SendMessage(WM_APP, TRUE), kAnswer);
  EXPECT_EQ(SendMessageW(edit.Get(), WM_APP, TRUE, 0), 0);
  EXPECT_EQ(GetWindowLongPtrW(edit.Get(), GWLP_USERDATA), 42);
  EXPECT_EQ(probe.log, "");

  ASSERT_TRUE(probe.Subclass(edit.Get()));
  edit.Reset();
  EXPECT_EQ(probe.log, "final");
}

TEST(WindowBase, CentresOnParentOwnerOrWorkAreaAndResizesItsClient) {
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  Probe owner, popup, child;
  owner.Open({100, 100, 400, 300});
  popup.Open({0, 0, 100, 60}, owner.GetHWND());
  child.Open({0, 0, 50, 400}, owner.GetHWND(), WS_CHILD);

  popup.CenterWindow();
  EXPECT_EQ(CornerOf(popup.GetHWND()), (std::array<int, 2>{(work.left + work.right) / 2 - 50,
                                                           (work.top + work.bottom) / 2 - 30}));
  // While the owner was hidden, the work area counted. Once shown, its centre is (250, 200), so
  // the 100 x 60 popup goes to (200, 170).
  owner.ShowWindow(true, false);
  popup.CenterWindow();
  EXPECT_EQ(CornerOf(popup.GetHWND()), (std::array{200, 170}));
  // The child is 400 high in a parent 200 high. Centring would put its top at 200 - 200 = 0, so it
  // is held at the parent's edge, 100.
  child.CenterWindow();
  EXPECT_EQ(CornerOf(child.GetHWND()), (std::array{225, 100}));

  Probe framed;
  framed.Open({0, 0, 300, 300}, nullptr, WS_OVERLAPPEDWINDOW);
  framed.ResizeClient(200, 150);
  framed.ResizeClient(DSWindowBase::kKeepExtent, 120);
  RECT client;
  GetClientRect(framed.GetHWND(), &client);
  EXPECT_EQ(win::Width(client), 200);
  EXPECT_EQ(win::Height(client), 120);
}

TEST(WindowBase, SetsItsIconInBothSizes) {
  Probe probe;
  probe.Open();
  probe.SetIcon(8);
  for (const auto& [kind, metric] : {std::pair{ICON_BIG, SM_CXICON}, {ICON_SMALL, SM_CXSMICON}}) {
    ICONINFO icon;
    ASSERT_TRUE(GetIconInfo(reinterpret_cast<HICON>(probe.SendMessage(WM_GETICON, kind)), &icon));
    const win::UniqueBitmap color(icon.hbmColor), mask(icon.hbmMask);
    EXPECT_EQ(util::GetBitmapSize(color.Get()).cx, GetSystemMetrics(metric));
  }
}

TEST(WindowBase, TheModalLoopDisablesTheOwnerUntilCloseOrQuit) {
  Probe owner;
  owner.Open();
  for (const bool quit : {false, true}) {
    Probe dialog;
    dialog.Open({0, 0, 50, 50}, owner.GetHWND());
    bool owner_was_enabled = true;
    dialog.action = [&] {
      owner_was_enabled = IsWindowEnabled(owner.GetHWND());
      quit ? PostQuitMessage(5) : dialog.Close();
    };
    // Posted, not sent, so that the action runs inside the loop of RunModal.
    dialog.PostMessage(WM_APP);
    EXPECT_TRUE(dialog.RunModal());
    EXPECT_FALSE(owner_was_enabled);
    EXPECT_TRUE(IsWindowEnabled(owner.GetHWND()));
    MSG message{};
    // After a quit, WM_QUIT with its code 5 has to be in the queue for the loop outside; after a
    // close there is none.
    EXPECT_EQ(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) && message.wParam == 5,
              quit);
  }
}

}  // namespace
}  // namespace ostrel::ui
