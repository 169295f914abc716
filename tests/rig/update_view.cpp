#include "rig/update_view.h"

#include "util/dpi.h"
#include "win/gdi.h"

namespace ostrel::rig {
namespace {

constexpr COLORREF kAccent = RGB(0x2F, 0x6F, 0xDE);
constexpr COLORREF kTrack = RGB(0xDC, 0xE3, 0xEE);
constexpr COLORREF kAlert = RGB(0xE5, 0x53, 0x3D);
constexpr POINT kBarStart{48, 103};
constexpr int kBarWidth = 314;
constexpr POINT kErrorIconEdge{50, 85};

COLORREF ColourAt(POINT place) {
  const POINT point = OnScreen(place);
  return GetPixel(win::ClientDc().Get(), point.x, point.y);
}

std::optional<int> ReadBar() {
  // Each per cent is looked at in its middle; the filled ones come first.
  int filled = 0;
  for (int empty = 100; filled < empty;) {
    const int percent = (filled + empty) / 2;
    const COLORREF colour =
        ColourAt({kBarStart.x + kBarWidth * (2 * percent + 1) / 200, kBarStart.y});
    if (colour == kAccent) {
      filled = percent + 1;
    } else if (colour == kTrack) {
      empty = percent;
    } else {
      return std::nullopt;
    }
  }
  return filled;
}

}  // namespace

HWND UpdateWindow() { return FindWindowExW(HWND_MESSAGE, nullptr, nullptr, L"VexaDownNotifyExe"); }

HWND ProgressWindow() { return FindWindowW(L"Ostrel_DownloadWnd", nullptr); }

POINT OnScreen(POINT place) {
  POINT point{util::ScaleForDpi(place.x), util::ScaleForDpi(place.y)};
  ClientToScreen(ProgressWindow(), &point);
  return point;
}

std::optional<int> BarPercent() {
  if (!IsWindowVisible(ProgressWindow())) return std::nullopt;
  // A reading across a repaint would be neither the old value nor the new.
  const std::optional<int> percent = ReadBar();
  return percent == ReadBar() ? percent : std::nullopt;
}

bool ShowsFailure() {
  return IsWindowVisible(ProgressWindow()) && ColourAt(kErrorIconEdge) == kAlert;
}

}  // namespace ostrel::rig
