#pragma once

#include "win/windows.h"

#include <functional>
#include <string>

#include "rig/pixels.h"
#include "ui/core/control.h"

namespace ostrel::rig {

/// A control that records its events, lets them bubble and paints itself in one colour. It
/// estimates its size from the attribute "estimate", such as "80 20".
class Probe : public ui::DSControl {
 public:
  void Paint(HDC dc, const RECT& paint_area) override;
  const wchar_t* GetClassName() const override { return L"probe"; }
  void SetAttribute(const wchar_t* name, const wchar_t* value) override;
  SIZE EstimateSize(SIZE /*available*/) override { return estimate; }

  /// The events since the last call, as in "move down up leave key(13) timer(7)".
  std::string TakeEvents() { return std::exchange(events_, {}); }

  SIZE estimate{};
  /// Opaque, or `kClear` for only the background.
  uint32_t pixel = kRed;
  int paint_count = 0;
  /// Called for each event after it has been recorded. It may destroy the probe.
  std::function<void(const ui::ControlEvent&)> on_event;

 protected:
  ui::EventFlow OnEvent(const ui::ControlEvent& event) override;

 private:
  std::string events_;
};

}  // namespace ostrel::rig
