#pragma once

#include "win/windows.h"

#include <map>
#include <memory>
#include <vector>

#include "ui/controls/containers/scroll_bar.h"
#include "ui/core/child_list.h"
#include "ui/core/control.h"

namespace ostrel::ui {

class DSContainerUI;

/// A child whose height is being animated.
struct FadeEntry {
  Weak<DSControl> child;
  int step = 0;
  int steps = 1;
  /// Growing; otherwise shrinking, to be hidden at the end.
  bool show = false;
  DWORD start_tick = 0;
  /// Fades that end together do so from the youngest to the oldest.
  unsigned serial = 0;
};

class DSContainerVisitor {
 public:
  virtual void Visit(DSContainerUI& container) = 0;

 protected:
  ~DSContainerVisitor() = default;
};

/// The control that owns others and paints them clipped to its padded area. With "scroll" it
/// stacks its visible children, each as high as it estimates, and makes itself a scroll bar when
/// they do not fit; without, it leaves them where they are.
///
/// It works without a host too, and hands its host down when it gets one.
class DSContainerUI : public DSControl, public DSChildList {
 public:
  DSContainerUI();
  ~DSContainerUI() override;

  void SetPos(const RECT& rect) override;
  /// Passed on to every child.
  void SetEnabled(bool enabled) override;
  void* GetInterfaceByName(const wchar_t* name) override;
  bool ContainsControl(const DSControl* control) const override;
  /// Scrolls on WM_VSCROLL, the navigation keys and the wheel, and advances the fades.
  LRESULT ProcessMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void Paint(HDC dc, const RECT& paint_area) override;
  const wchar_t* GetClassName() const override { return L"dscontainerui"; }
  void SetHost(DSControlHost* host, DSControl* parent) override;
  /// Depth first, and the children before the container.
  DSControl* FindControlByName(const wchar_t* name) override;
  /// The scroll bar first, then the children from the topmost down, then the container.
  DSControl* FindControl(const FindCallback& callback, const POINT* point, UINT flags) override;
  /// Takes "scrollpos" and "scrollpadding".
  void SetAttribute(const wchar_t* name, const wchar_t* value) override;
  SIZE EstimateSize(SIZE available) override;
  std::wstring GetTypeName() const override { return L"DSContainerUI"; }
  std::wstring Serialize() const override;
  void UncheckGroup(DSControl* sender, const wchar_t* group) override;

  DSControl* GetItemAt(int index) const override;
  int GetCount() const override { return static_cast<int>(children_.size()); }
  DSControl* Add(std::unique_ptr<DSControl> child) override;
  void Remove(DSControl* child) override;
  DSControl* AddAt(std::unique_ptr<DSControl> child, int index) override;
  void RemoveAll() override;
  int IndexOf(const DSControl* child) const override;
  DSControl* FindItemByName(const wchar_t* name) const override;

  /// Without an image, the present one stays.
  virtual void SetBackground(COLORREF color, SkinImage image = {});
  virtual void SetItemSpace(int space);
  /// The room that the scroll bar takes; zero when the content fits into the view.
  virtual SIZE GetScrollBarSize(int content_height, const RECT& view) const;

  // These settings do not lay anything out again, nor change a scroll bar that exists.
  virtual void SetScrollBarWidth(int width) { scroll_bar_width_ = ClampCoordinate(width); }
  virtual void SetScrollArrowSize(SIZE size) { arrow_size_ = size; }
  virtual void EnableScroll(bool on, ScrollImages images = {});
  /// The bar's distances from the container's edges; all zero for its usual place at the right.
  virtual void SetScrollBarRect(const RECT& insets) { scroll_bar_insets_ = insets; }
  virtual void SetScrollPadding(SIZE padding) { scroll_padding_ = padding; }
  virtual void SetScrollStep(int step) { scroll_step_ = ClampCoordinate(step); }

  /// Grows or shrinks a stacked child, a step every 50 ms for at most 300 ms. A shrunk child is
  /// hidden, and "fadeend" is sent with it as `wparam`.
  virtual void StartFade(DSControl* child, bool show, int steps);
  virtual FadeEntry* FindFade(const DSControl* child);
  /// Ends the fades that are over.
  virtual void FadeStep();

  /// Scrolls a child that is not wholly in view to the top.
  virtual void EnsureVisible(const DSControl* child);
  /// Makes, places, shows or hides the scroll bar after a layout.
  virtual void UpdateScrollBar(const RECT& view, int content_height);
  /// Does nothing without a visible scroll bar.
  virtual void SetScrollPos(int position);
  virtual int GetScrollPos() const { return scroll_position_; }
  virtual int GetScrollStep() const { return scroll_step_; }

  void SetScrollArrow(bool on);
  /// Null until the content has once been too high.
  DSScroll* GetScrollBar() const { return scroll_bar_; }
  /// The first child that is not scrolled out at the top.
  DSControl* GetFirstVisibleItem() const;
  void ApplyVisitor(DSContainerVisitor& visitor) { visitor.Visit(*this); }

  /// Calls `visit` with a reference to each present child, the scroll bar included. It may add and
  /// remove controls. False when the container itself was destroyed meanwhile.
  template <typename Visit>
  bool ForEachChild(Visit visit) {
    const Weak self(this);
    for (const Weak<DSControl>& child : WatchChildren()) {
      if (child) visit(*child.Get());
    }
    return static_cast<bool>(self);
  }

 protected:
  /// A container with a scroll bar ends the bubbling.
  EventFlow OnEvent(const ControlEvent& event) override;

  /// Takes the rectangle and marks the layout clean: the start of every layout's `SetPos`.
  void BeginLayout(const RECT& rect);
  /// Lays out again when that is due. False when a listener destroyed the container.
  [[nodiscard]] bool UpdateLayout();
  /// The children within the padded area, then the scroll bar.
  void PaintChildren(HDC dc, const RECT& paint_area);
  bool IsScrollEnabled() const;
  /// How far the container has scrolled since it last stacked its children.
  int GetPendingScroll() const { return scroll_position_ - stacked_position_; }

 private:
  static constexpr UINT kFadeTimerId = 0x5000;
  static constexpr int kDefaultScrollStep = 50;
  static constexpr int kDefaultScrollBarWidth = 16;

  std::vector<Weak<DSControl>> WatchChildren() const;
  void DestroyChildren();
  void RequestLayout();

  void StackChildren();
  bool HasScrollBarInsets() const;
  RECT GetScrollBarPlace() const;
  void CreateScrollBar();
  void ShowScrollBar(int view_height, int content_height);
  void HideScrollBar();
  void OnScrollCode(int code);
  void OnWheel(POINT screen_point, LPARAM delta);

  int GetFadedHeight(const DSControl& child, int height);
  void OnFadeTimer();
  void StopIdleFadeTimer();

  std::vector<std::unique_ptr<DSControl>> children_;
  /// One of the children.
  DSScroll* scroll_bar_ = nullptr;
  int scroll_position_ = 0;
  int stacked_position_ = 0;
  int scroll_step_ = kDefaultScrollStep;
  int scroll_bar_width_ = kDefaultScrollBarWidth;
  RECT scroll_bar_insets_{};
  SIZE arrow_size_ = DSScroll::kDefaultArrowSize;
  SIZE scroll_padding_ = DSScroll::kDefaultPadding;
  ScrollImages scroll_images_;
  std::map<const DSControl*, FadeEntry> fades_;
  unsigned fade_serial_ = 0;
  bool fade_timer_running_ = false;
};

constexpr wchar_t kContainerInterface[] = L"ContainerUi";

/// Null for null, and for a control that does not take children.
inline DSContainerUI* ContainerOf(DSControl* control) {
  return InterfaceOf<DSContainerUI>(control, kContainerInterface);
}

}  // namespace ostrel::ui
