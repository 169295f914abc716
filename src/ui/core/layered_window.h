#pragma once

#include "win/windows.h"

#include "ui/core/control_host.h"
#include "ui/core/notify_message.h"
#include "ui/core/window_base.h"
#include "win/gdi.h"

namespace ostrel::ui {

/// A second wheel message, with the parameters of WM_MOUSEWHEEL.
constexpr UINT kForwardedWheelMessage = 0xFD99;

/// A top-level window that shows a tree of controls. In layered mode it has per-pixel alpha and
/// shows a new image at most every 40 ms, when one was asked for; otherwise it paints on WM_PAINT.
///
/// A derived window names the class, and sets up the host when it sees WM_CREATE, before it passes
/// that message on.
class DSLayeredWindow : public DSWindowBase, public DSNotifyListener {
 public:
  bool ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                            LRESULT& result, DWORD map_id) override;

  /// Shows a new image now. An ordinary window is only invalidated, which gives false.
  virtual bool UpdateLayered();
  /// Takes effect when it is set before this class handles WM_CREATE.
  virtual void SetLayered(bool layered) { layered_ = layered; }
  virtual bool IsLayered() const { return layered_; }
  /// The background. In layered mode it is the whole image, and calls the host's `PaintRoot`.
  virtual void PaintContent(HDC /*dc*/) {}
  /// What lies above the controls of an ordinary window.
  virtual void PaintOverlay(HDC /*dc*/) {}

  void Notify(NotifyMessage& /*message*/) override {}

  DSControlHost& GetHost() { return host_; }
  const DSControlHost& GetHost() const { return host_; }

  /// The opacity from the next image on.
  void SetAlphaPercent(int percent) { alpha_percent_ = percent; }
  /// Shapes the window when it is created and resized; see `CreateSkinWindowRegion`.
  void SetRegionMask(win::UniqueBitmap mask, const RECT& margins);
  /// The size for which the first region is made.
  void SetDefaultSize(SIZE size) { default_size_ = size; }

 private:
  void OnCreate();
  /// True when the message was handled.
  bool ForwardToHost(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void PaintBuffered();
  void ApplyRegion(SIZE size);

  DSControlHost host_;
  bool layered_ = false;
  bool created_layered_ = false;
  bool redraw_pending_ = false;
  int alpha_percent_ = kOpaquePercent;
  SIZE default_size_{600, 500};
  win::UniqueBitmap region_mask_;
  RECT region_margins_{};
};

}  // namespace ostrel::ui
