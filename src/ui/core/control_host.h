#pragma once

#include "win/windows.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/core/control.h"
#include "ui/core/control_timers.h"
#include "ui/core/notify_message.h"
#include "ui/core/weak.h"
#include "ui/draw/skin_holder.h"

namespace ostrel::ui {

/// Asks a layered window for a new image. `lparam` is an opacity in percent.
constexpr UINT kRepaintRequestMessage = 0x5400;
constexpr int kOpaquePercent = 100;
/// Carries a `NotifyMessage` in `wparam`, which the receiver deletes.
constexpr UINT kQueuedNotifyMessage = 0x4400;
/// Writes the control tree, or the control at the point in `lparam`, to a file.
constexpr UINT kDumpTreeMessage = 0x2012;

/// Tells a host without a window where on the screen its controls are shown.
class DSWindowlessSite {
 public:
  virtual POINT GetOrigin() const = 0;

 protected:
  ~DSWindowlessSite() = default;
};

/// Connects a window with a tree of controls: routes its messages, keeps track of the capture, hot
/// and focus controls, runs their timers and delivers their notifications. It owns the tree and
/// the skin, and is used on the window's thread only.
///
/// A control or a listener may remove controls, or destroy the host, from inside any call.
class DSControlHost : public Watchable {
 public:
  DSControlHost() = default;

  virtual DSControl* GetCapture() const { return capture_.Get(); }
  /// The control gets every mouse message until another one, or null, is set.
  virtual void SetCapture(DSControl* control);
  /// Also makes a skin when there is none, and gives the window a tooltip.
  virtual void AttachWindow(HWND window);
  virtual HWND GetPaintWindow() const { return paint_window_; }
  /// The control gets WM_TIMER with its own id. False without a window, or with 255 timers running.
  virtual bool SetTimer(DSControl* control, UINT id, UINT elapse_ms);
  virtual bool KillTimer(DSControl* control, UINT id);
  /// Always 0. The wheel comes as `ControlEvent` describes it.
  virtual LRESULT HandleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                      bool& handled);
  /// Returns when the sender's `OnNotify` and then every listener have seen it.
  virtual void SendNotify(DSControl* sender, const wchar_t* name, WPARAM wparam = 0,
                          LPARAM lparam = 0);
  virtual void DispatchNotify(NotifyMessage& message);
  /// Posts a copy to the window as `kQueuedNotifyMessage`.
  virtual void PostNotify(NotifyMessage& message);
  /// Listeners are not owned, and each is told once.
  virtual void AddListener(DSNotifyListener* listener);
  virtual void RemoveListener(DSNotifyListener* listener);
  virtual DSControl* GetRoot() const { return root_.get(); }
  /// Destroys the previous tree, and forgets the default control and the tab order. Returns the
  /// new root, which may be null.
  virtual DSControl* AttachRoot(std::unique_ptr<DSControl> root);
  /// Lays the root out over the client area when that is due, and paints it.
  virtual void PaintRoot(HDC dc, const RECT& paint_area);
  /// Takes capture, hot state and focus from the control and all below it, and ends their timers.
  /// Null takes the three from whoever has them, and ends no timer.
  virtual void ForgetControl(const DSControl* control);

  virtual ~DSControlHost();

  /// `AttachRoot` of a new control.
  template <typename Control>
  Control* AttachNewRoot() {
    return static_cast<Control*>(AttachRoot(std::make_unique<Control>()));
  }

  /// Ends the timers of all below the control, but not its own.
  void KillTimersBelow(const DSControl* control);

  DSControl* GetHot() const { return hot_.Get(); }
  DSControl* GetFocus() const { return focus_.Get(); }
  /// The last one outside a capture, in client coordinates.
  POINT GetMousePoint() const { return mouse_point_; }

  DSControl* FindControlByName(const wchar_t* name) const;
  /// The topmost visible control at a point of the client area.
  DSControl* FindControlAt(POINT point) const;
  static DSControl* HitTestControl(DSControl* control, const POINT* point);
  /// Whether it lies below the root. The pointer is only compared.
  bool ContainsControl(const DSControl* control) const;
  void UncheckGroup(DSControl* sender, const wchar_t* group);

  /// False when there is neither a window nor a windowless site.
  bool ScreenToClient(POINT* point) const;
  bool ClientToScreen(POINT* point) const;
  /// The real cursor in client coordinates.
  POINT GetCursorPoint() const;
  void SetWindowlessSite(const DSWindowlessSite* site) { windowless_site_ = site; }

  void SetSkin(std::unique_ptr<DSSkinResourceHolder> skin);
  DSSkinResourceHolder* GetSkin() const { return skin_.get(); }
  /// A shared skin loads each image once and keeps it.
  void SetShared(bool shared);
  bool IsShared() const { return shared_; }

  /// Tab walks the named controls by ascending `order`, once there is a default control.
  void SetTabOrder(int order, std::wstring name) { tab_order_[order] = std::move(name); }
  /// Enter sends "defaultcontrol" from the control of this name.
  void SetDefaultControlName(std::wstring name) { default_control_name_ = std::move(name); }
  const std::wstring& GetDefaultControlName() const { return default_control_name_; }
  void FocusDefaultControl();

  /// Null hides the tooltip.
  void SetToolTipText(const wchar_t* text);
  const std::wstring& GetToolTipText() const { return tip_text_; }
  /// Carries the tooltip while there is no paint window.
  void SetToolTipFallbackWindow(HWND window) { tooltip_fallback_window_ = window; }
  void SetHoverTime(DWORD milliseconds) { hover_time_ = milliseconds; }

  /// For a window that holds the mouse itself: controls then do not release it.
  void SetKeepCapture(bool keep) { keep_capture_ = keep; }

  /// With deferred painting, controls ask for a repaint with `kRepaintRequestMessage`.
  void SetPaintFlags(bool deferred_paint) { deferred_paint_ = deferred_paint; }
  bool IsPaintDeferred() const { return deferred_paint_; }
  void SetPaintEnabled(bool enabled) { paint_enabled_ = enabled; }
  bool IsPaintEnabled() const { return paint_enabled_; }

  /// Posts `kRepaintRequestMessage`, unless one is on its way: a thread's queue is finite. The next
  /// is posted after `OnRepaintRequestTaken` or a paint.
  void PostRepaintRequest(HWND window);
  void OnRepaintRequestTaken() { repaint_requested_from_ = nullptr; }

 private:
  static constexpr DWORD kDefaultHoverTime = 500;

  bool IsConsumedByListener(UINT message, WPARAM wparam, LPARAM lparam);
  /// Ends when `visit` says true, and when the host is destroyed; true in both cases.
  template <typename Visit>
  bool VisitListeners(Visit visit);
  HWND GetToolTipWindow() const;
  void MoveFocusTo(DSControl* control);
  /// False when the host was destroyed meanwhile.
  bool LayOutRoot();
  RECT GetClientArea() const;

  DSControl* GetMouseTarget() const;
  DSControl* GetKeyTarget() const;
  void OnPaint();
  void OnKeyDown(const ControlEvent& event);
  void OnTab();
  std::wstring FindNextTabStop(const std::wstring& current) const;
  void OnTimer(const ControlEvent& event);
  void OnScroll(const ControlEvent& event);
  void OnMouseMove(const ControlEvent& event);
  /// Returns when the drag is over. The host may have been destroyed by then.
  void RunDrag(DSControl& control) const;
  void OnLButtonDown(const ControlEvent& event);
  void OnMouseHover(const ControlEvent& event);
  void OnMouseLeave();
  /// False when the host was destroyed meanwhile.
  bool ChangeHotControl(DSControl* control);

  Weak<DSControl> capture_;
  Weak<DSControl> hot_;
  Weak<DSControl> focus_;
  HWND paint_window_ = nullptr;
  HWND tooltip_fallback_window_ = nullptr;
  HWND repaint_requested_from_ = nullptr;
  const DSWindowlessSite* windowless_site_ = nullptr;
  ControlTimers timers_;
  std::vector<DSNotifyListener*> listeners_;
  std::unique_ptr<DSSkinResourceHolder> skin_;
  std::unique_ptr<DSControl> root_;
  POINT mouse_point_{};
  DWORD hover_time_ = kDefaultHoverTime;
  std::wstring tip_text_;
  std::wstring default_control_name_;
  std::map<int, std::wstring> tab_order_;
  bool layout_dirty_ = true;
  bool tracking_ = false;
  bool deferred_paint_ = false;
  bool paint_enabled_ = true;
  bool drag_pending_ = false;
  bool shared_ = false;
  bool keep_capture_ = false;
};

}  // namespace ostrel::ui
