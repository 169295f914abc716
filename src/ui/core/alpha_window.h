#pragma once

#include "win/windows.h"

#include "ui/core/weak.h"
#include "ui/core/window_base.h"

namespace ostrel::ui {

/// A layered window without controls or a redraw timer: `kRepaintRequestMessage` shows a new image
/// at once, at the opacity that it carries. On a display of fewer than 32 bits per pixel it is an
/// ordinary window.
class DSAlphaWindow : public DSWindowBase, public Watchable {
 public:
  bool ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                            LRESULT& result, DWORD map_id) override;

  virtual void PaintContent(HDC /*dc*/) {}
  virtual void PaintOverlay(HDC /*dc*/) {}

 private:
  void PaintBoth(HDC dc);

  bool can_blend_ = false;
};

}  // namespace ostrel::ui
