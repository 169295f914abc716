/*
 * Destroys controls, trees and windows at every point where outside code gets called, and counts
 * system objects over whole window lifetimes. One test replays a fixed script, doing its harm one
 * event later each time, until the script ends first. Fenced memory turns a late access into a
 * crash, so surviving the replay is most of the check. The other test compares object counts
 * before and after repeated cycles.
 */
#include <gtest/gtest.h>

#include "rig/leaks.h"
#include "ui/probe.h"
#include "ui/stage.h"

namespace ostrel::ui {
namespace {

using namespace rig;

/// Lives in pages of its own that become unreadable when it is deleted, so that any later use of
/// it is a crash and not a matter of luck.
template <typename Base>
struct Fenced : Base {
  using Base::Base;
  static void* operator new(size_t size) {
    return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  }
  // Decommitting keeps the address range reserved, so no later allocation can land there and hide
  // a stale pointer; releasing it would allow that. A delete through a base pointer gets here only
  // if Base has a virtual destructor.
  static void operator delete(void* memory) { VirtualFree(memory, 0, MEM_DECOMMIT); }
};

/// Hover, click, focus, tab, wheel and a fade, with something destroyed at one chosen moment.
class Play {
 public:
  using Harm = std::function<void(std::unique_ptr<Stage>& stage, DSControl* culprit)>;

  // The handlers keep this, so a Play must stay where it was built. Three controls of height 20
  // overfill the list's 50, which leaves the scroll step something to do.
  Play(int moment, Harm harm) : countdown_(moment), harm_(std::move(harm)) {
    auto& list = stage_->Add<Fenced<DSContainerUI>>(L"name=list;pos=0 0 100 50;scroll=true");
    for (const wchar_t* attributes : {L"name=a;taborder=1;defaultcontrol=true;tip=a",
                                      L"name=b;taborder=2", L"name=c;taborder=3"}) {
      auto& probe = Stage::AddTo<Fenced<Probe>>(list, attributes);
      probe.estimate = {0, 20};
      probe.on_event = [this, &probe](const ControlEvent&) { Reach(&probe); };
    }
    stage_->on_notify = [this](NotifyMessage& message) { Reach(message.sender); };
  }

  /// False when the play ended before the moment came.
  bool Run() {
    const std::function<void(Stage&)> steps[] = {
        [](Stage& stage) { stage.UpdateLayered(); },
        [](Stage& stage) {
          stage.Click({10, 10});
        },
        [](Stage& stage) {
          stage.Hover({10, 10});
        },
        [](Stage& stage) {
          stage.Click({10, 30});
        },
        [](Stage& stage) { stage.Key(VK_TAB); },
        [](Stage& stage) { stage.Key(VK_RETURN); },
        [](Stage& stage) { stage.SendMessage(WM_VSCROLL, SB_LINEDOWN); },
        [](Stage& stage) { stage.Leave(); },
        FinishFades};
    for (const auto& step : steps) {
      // Checked before each step, because an earlier one may have lost the window or the whole
      // stage.
      if (stage_ && stage_->GetHWND()) step(*stage_);
    }
    return countdown_ < 0;
  }

 private:
  static void FinishFades(Stage& stage) {
    DSContainerUI* const list = ContainerOf(stage.GetHost().FindControlByName(L"list"));
    if (!list) return;
    list->ForEachChild([list](DSControl& child) {
      list->StartFade(&child, false, 1);
      // Relies on the StartFade just above having registered a fade for this child.
      list->FindFade(&child)->step = 1;
    });
    stage.UpdateLayered();
  }

  void Reach(DSControl* culprit) {
    // With a moment of 2 the third event does the harm and leaves -1, which Run reports as
    // reached. The count drops before the call, so events raised by the harm itself cannot set it
    // off again. Nothing may follow the call, since it can delete the probe that owns the running
    // handler.
    if (countdown_-- == 0) harm_(stage_, culprit);
  }

  std::unique_ptr<Stage> stage_ = std::make_unique<Fenced<Stage>>(StageOptions{.size = {100, 50}});
  int countdown_;
  Harm harm_;
};

TEST(Teardown, AnyEventOrNotificationMayDestroyControlsOrTheWindow) {
  const std::pair<const char*, Play::Harm> harms[] = {
      {"remove the control",
       [](auto&, DSControl* culprit) {
         if (DSChildList* list = ChildListOf(culprit->GetParent())) list->Remove(culprit);
       }},
      {"drop the tree", [](auto& stage, DSControl*) { stage->GetHost().AttachRoot(nullptr); }},
      {"close the window", [](auto& stage, DSControl*) { stage->SendMessage(WM_CLOSE); }},
      {"delete the window", [](auto& stage, DSControl*) { stage.reset(); }},
  };
  for (const auto& [name, harm] : harms) {
    int moment = 0;
    while (Play(moment, harm).Run()) {
      ++moment;
    }
    // When the loop ends, moment is the number of events in an undisturbed play. The bound catches
    // a script that hardly reaches anything and would pass for that reason.
    EXPECT_GT(moment, 20) << name;
  }
}

void BuildPaintAndDestroy(const StageOptions& options) {
  Stage stage(options);
  for (const wchar_t* name : {L"BACK", L"SCROLLHOZBG", L"SCROLLHOZSCROLL", L"SCROLLUPARROW"}) {
    stage.AddImage(name, SolidPicture(12, 48, kBlue));
  }
  stage.SetRegionMask(MakeBitmap(SketchedPicture(".R. RRR .R.")), UniformMargins(1));
  stage.ResizeClient(200, 100);
  stage.Root().EnableScroll(true, {.grip = SkinImage(MakeBitmap(SolidPicture(2, 2, kRed)))});
  stage.Root().SetAttribute(L"bg", L"BACK");
  // Setting bg twice makes the second image replace the first, which must then be given back.
  for (const wchar_t* attributes : {L"bg=#102030;bground=true;tip=Tip", L"bg=#102030",
                                    L"bg=BACK;bg=BACK;mask=BACK;logbmp=BACK"}) {
    stage.Add<Probe>(attributes).estimate = {0, 45};
  }
  stage.Paint();
  stage.Move({10, 10});
  stage.Hover({10, 10});
  stage.UpdateLayered();
  UpdateWindow(stage.GetHWND());
  // Proves that the images were really drawn, so that the leak count covers their use.
  ASSERT_GT(stage.Paint().Count(kBlue), 0);
}

TEST(Teardown, WindowsLeaveNoGdiObjectHandleOrWindowBehind) {
  const auto cycle = [] {
    for (const bool layered : {true, false}) {
      BuildPaintAndDestroy({.layered = layered, .shared_skin = true});
      BuildPaintAndDestroy({.layered = layered, .shared_skin = false});
    }
  };
  const auto count = [] {
    return std::array{CountGdiObjects(), CountKernelHandles(), CountWindows()};
  };
  // The system keeps some objects from their first use on.
  cycle();
  const auto before = count();
  // Each cycle builds four windows, so a single object lost per window would show as eight.
  for (int round = 0; round < 2; ++round) {
    cycle();
  }
  EXPECT_EQ(count(), before);
}

}  // namespace
}  // namespace ostrel::ui
