#include "win/windows.h"

#include "bench.h"
#include "ui/draw/dib_surface.h"
#include "ui/draw/skin_resources.h"
#include "update/download_wnd.h"
#include "util/compositing.h"
#include "win/window.h"

namespace ostrel::bench {
namespace {

class PlainWindow : public win::Window {
  bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) override { return false; }
};

/// The least that any layered window has to do for a new image.
void ShowImage(HWND window, HBITMAP image, const RECT& area) {
  const win::ClientDc screen;
  SIZE size{area.right, area.bottom};
  const ui::DibSurface surface(screen.Get(), size.cx, size.cy);
  util::AlphaBlendBitmap(surface.GetDC(), image, area, util::GetBitmapRect(image));
  POINT origin{};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, util::kOpaque, AC_SRC_ALPHA};
  UpdateLayeredWindow(window, screen.Get(), nullptr, &size, surface.GetDC(), &origin, 0, &blend,
                      ULW_ALPHA);
}

const Group group("progress window", [] {
  PlainWindow plain;
  update::DownloadWnd progress(plain);
  progress.Create();
  progress.SetPercent(50);
  progress.ShowWindow();
  RECT area{};
  GetClientRect(progress.GetHWND(), &area);
  plain.Create(nullptr, area, L"Floor", WS_POPUP | WS_VISIBLE, WS_EX_LAYERED);
  const win::UniqueBitmap image = ui::LoadResourceImage(L"INIT_BG");

  const auto times = MediansInTurn(301, {[&] { progress.UpdateLayered(); },
                                         [&] { ShowImage(plain.Handle(), image.Get(), area); }});
  Report({"Repainting the progress window", times[0], "surface, one blend, update", times[1],
          AtMost(3)});
});

}  // namespace
}  // namespace ostrel::bench
