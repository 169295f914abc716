#pragma once

#include "win/windows.h"

#include <memory>

#include "ui/controls/containers/linear_layout.h"

namespace ostrel::ui {

/// A linear layout that acts as one link: it shows the hand cursor within its padding, and sends
/// "click" when the left button is released. Hidden or disabled, it swallows every event.
class DSLinearLayoutEvent : public DSLinearLayout {
 public:
  void SetHandCursor(bool hand) { hand_cursor_ = hand; }

 protected:
  EventFlow OnEvent(const ControlEvent& event) override;

 private:
  bool hand_cursor_ = true;
};

/// For a builder's `CreateCustomControl`: null for any tag but "dslinearlayoutevent", in any case.
std::unique_ptr<DSControl> CreateLinearLayoutEvent(const wchar_t* tag);

}  // namespace ostrel::ui
