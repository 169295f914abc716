#include "ui/controls/containers/linear_layout_event.h"

#include "ui/core/cursor.h"

namespace ostrel::ui {

EventFlow DSLinearLayoutEvent::OnEvent(const ControlEvent& event) {
  if (!IsVisibleAndEnabled()) return EventFlow::kStop;
  switch (event.message) {
    case WM_MOUSEMOVE:
      if (hand_cursor_) {
        const RECT inner = GetPaddedRect();
        ShowSystemCursor(PtInRect(&inner, event.Point()) ? IDC_HAND : IDC_ARROW);
      }
      return EventFlow::kStop;
    case WM_LBUTTONUP:
      event.handled = true;
      SendNotify(L"click");
      return EventFlow::kStop;
    default:
      return EventFlow::kBubble;
  }
}

std::unique_ptr<DSControl> CreateLinearLayoutEvent(const wchar_t* tag) {
  if (!util::EqualsNoCase(util::TextOrEmpty(tag), L"dslinearlayoutevent")) return nullptr;
  return std::make_unique<DSLinearLayoutEvent>();
}

}  // namespace ostrel::ui
