#pragma once

#include "win/windows.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "ui/core/control.h"
#include "win/window.h"

namespace ostrel::ui {

/// The window property in which a target window keeps the address of its `DSDropTarget`.
constexpr wchar_t kDropTargetProperty[] = L"DSDragDropWnd";

/// Zero when a drag begins, and the targets' own to write to while it lasts.
using DropBlock = std::array<std::byte, 32>;

/// Hears of a drag over its window, in screen coordinates. It must outlive the drag. Every
/// `DragEnter` is followed by one `DragLeave`, after a `Drop` too.
class DSDropTarget {
 public:
  virtual ~DSDropTarget() = default;
  virtual void DragLeave(DropBlock* first, DropBlock* second, DWORD reserved, POINT point) = 0;
  virtual void Drop(DropBlock* first, DropBlock* second, DWORD reserved, POINT point) = 0;
  virtual void DragOver(DropBlock* first, DropBlock* second, DWORD reserved, POINT point) = 0;
  virtual void DragEnter(DropBlock* first, DropBlock* second, DWORD reserved, POINT point) = 0;
};

/// Follows the drag of a control that it listens to, in screen coordinates. True keeps the event
/// from the listeners after it.
class DSDragListener {
 public:
  virtual bool OnDragMove(const POINT* point) = 0;
  virtual bool OnDragDrop(const POINT* point, const DragData* data) = 0;

 protected:
  ~DSDragListener() = default;
};

enum class DragResult : uint32_t { kDropped = 0x40100, kCancelled = 0x40101 };

/// One drag: a translucent picture of a control that follows the cursor until the left button
/// drops it. Escape, the right button, a lost capture and the end of the control cancel it.
class DSDragDropWnd final : public win::Window {
 public:
  /// The data, which may be null, is what the listeners get on the drop.
  explicit DSDragDropWnd(std::unique_ptr<DragData> data) : drag_data_(std::move(data)) {}

  bool ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                            LRESULT& result, DWORD map_id) override;

  /// Runs the thread's messages until the drag is over: anything may have been destroyed by then.
  DragResult StartDrag(const RECT& screen_rect, DSControl* dragged, POINT cursor);

  /// The one window in which a drop target is looked for.
  void SetTargetWindow(HWND window) { target_window_ = window; }

  /// Shows the control's picture anew. An opacity outside 0 to 100 counts as 100.
  void UpdateDragImage(int percent);
  BYTE GetImageAlpha() const { return alpha_; }

  void EndDragLoop();

 private:
  using TargetEvent = void (DSDropTarget::*)(DropBlock*, DropBlock*, DWORD, POINT);

  void Create(const RECT& screen_rect);
  /// A WM_QUIT ends it too, and is posted again for the thread's own loop.
  DragResult RunDragLoop();

  void OnPaint();
  void OnMove(POINT point);
  void OnDrop(POINT point);
  void Finish(DragResult result);
  POINT ScreenPointOf(LPARAM lparam) const;
  void DrawDragged(HDC dc);

  void FollowTarget();
  void LeaveTarget();
  void Tell(DSDropTarget* target, TargetEvent event);
  /// Stops at the listener for which `visit` is true.
  template <typename Visit>
  void VisitListeners(Visit visit);

  bool dragging_ = false;
  DSDropTarget* current_target_ = nullptr;
  Weak<DSControl> dragged_;
  DragResult result_ = DragResult::kCancelled;
  POINT last_point_{};
  RECT drag_rect_{};
  BYTE alpha_ = 0;
  std::array<DropBlock, 2> blocks_{};
  HWND target_window_ = nullptr;
  std::unique_ptr<DragData> drag_data_;
};

}  // namespace ostrel::ui
