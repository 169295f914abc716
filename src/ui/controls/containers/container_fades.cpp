/*
 * Animates children that appear or vanish by giving the stacking layout only part of their height.
 * StartFade records an entry and starts a timer unless one runs; each tick advances the steps and
 * asks for a layout, in which FadeStep retires the finished fades before GetFadedHeight is asked
 * about the rest. A child that is being hidden stays visible until its fade ends.
 */
#include <algorithm>

#include "ui/controls/containers/container.h"
#include "ui/core/control_host.h"

namespace ostrel::ui {
namespace {

constexpr UINT kFadeIntervalMs = 50;
constexpr DWORD kLongestFadeMs = 300;

bool IsOver(const FadeEntry& fade, DWORD now) {
  // Unsigned subtraction keeps the age right when the tick count wraps. The time limit ends a fade
  // even if its timer ticks come late.
  return !fade.child || fade.step >= fade.steps || now - fade.start_tick > kLongestFadeMs;
}

}  // namespace

FadeEntry* DSContainerUI::FindFade(const DSControl* child) {
  const auto found = fades_.find(child);
  return found != fades_.end() && found->second.child ? &found->second : nullptr;
}

void DSContainerUI::StartFade(DSControl* child, bool show, int steps) {
  if (!child) return;
  if (FadeEntry* const running = FindFade(child)) {
    if (running->show == show) return;
    *running = {child, 0, running->steps, show, GetTickCount(), running->serial};
    return Invalidate();
  }
  fades_[child] = {child, 0, std::max(steps, 1), show, GetTickCount(), ++fade_serial_};
  if (fade_timer_running_) return;
  fade_timer_running_ = GetHost() && GetHost()->SetTimer(this, kFadeTimerId, kFadeIntervalMs);
  RequestLayout();
}

void DSContainerUI::OnFadeTimer() {
  for (auto& [child, fade] : fades_) {
    ++fade.step;
  }
  StopIdleFadeTimer();
  RequestLayout();
}

void DSContainerUI::StopIdleFadeTimer() {
  if (fades_.empty() && std::exchange(fade_timer_running_, false) && GetHost()) {
    GetHost()->KillTimer(this, kFadeTimerId);
  }
}

void DSContainerUI::FadeStep() {
  const DWORD now = GetTickCount();
  std::vector<FadeEntry> ended;
  // Entries leave the map before anything is hidden or notified, as handlers may start new fades.
  std::erase_if(fades_, [&](const auto& entry) {
    const bool over = IsOver(entry.second, now);
    if (over) ended.push_back(entry.second);
    return over;
  });
  StopIdleFadeTimer();

  std::ranges::sort(ended, std::greater(), &FadeEntry::serial);
  const Weak self(this);
  for (const FadeEntry& fade : ended) {
    if (!self) return;
    if (fade.show || !fade.child || !GetHost() || !fade.child->IsWithin(GetHost()->GetRoot())) {
      continue;
    }
    fade.child->SetVisible(false);
    if (self && fade.child) SendNotify(L"fadeend", reinterpret_cast<WPARAM>(fade.child.Get()));
  }
}

int DSContainerUI::GetFadedHeight(const DSControl& child, int height) {
  const FadeEntry* const fade = FindFade(&child);
  if (!fade) return height;
  // Showing 100 pixels in 4 steps gives 25, 50, 75 and 100; hiding them gives 100, 75, 50 and 25.
  return height / fade->steps * (fade->show ? fade->step + 1 : fade->steps - fade->step);
}

}  // namespace ostrel::ui
