#pragma once

#include "win/windows.h"

#include "ui/core/control.h"
#include "ui/core/state_flags.h"

namespace ostrel::ui {

/// What a scroll bar is drawn from; any that is missing comes from the skin. The thumb and the
/// arrows hold the four state frames one above the other.
struct ScrollImages {
  SkinImage track;
  SkinImage thumb;
  SkinImage up_arrow;
  SkinImage down_arrow;
  SkinImage grip;
};

/// The vertical scroll bar that a container makes for itself. It reports what the user does as
/// WM_VSCROLL to its parent's `ProcessMessage`; the parent moves its content and sets the position.
class DSScroll : public DSControl {
 public:
  static constexpr SIZE kDefaultArrowSize{14, 14};
  static constexpr SIZE kDefaultPadding{2, 2};

  DSScroll();

  void SetPos(const RECT& rect) override;
  void Paint(HDC dc, const RECT& paint_area) override;
  const wchar_t* GetClassName() const override { return L"dsscroll"; }

  /// The height of the content. A page that holds all of it disables the bar.
  void SetScrollRange(int range);
  void SetPageSize(int page);
  /// Kept between 0 and the range less the page.
  void SetScrollPos(int position);
  int GetScrollRange() const { return range_; }
  int GetPageSize() const { return page_; }
  int GetScrollPos() const { return position_; }
  RECT GetThumbRect() const { return thumb_; }

  void SetArrowSize(SIZE size) { arrow_size_ = size; }
  /// Hiding them also sets their size to zero.
  void ShowArrows(bool show);
  void SetBitmaps(ScrollImages images) { images_ = std::move(images); }

  /// Where a bar without a parent posts its WM_VSCROLL; null for its own window.
  void SetNotifyWindow(HWND window) { notify_window_ = window; }
  /// A horizontal bar neither paints nor drags.
  void SetHorizontal(bool horizontal) { horizontal_ = horizontal; }
  bool IsHorizontal() const { return horizontal_; }

 protected:
  EventFlow OnEvent(const ControlEvent& event) override;

 private:
  enum class Element { kUpArrow, kDownArrow, kThumb, kNone };

  int GetLastPosition() const { return std::max(range_ - page_, 0); }
  int GetTrackTop() const { return AddClamped(GetPos().top, arrow_size_.cy); }
  int GetTrackBottom() const { return AddClamped(GetPos().bottom, -arrow_size_.cy); }
  Element ElementAt(POINT point) const;
  /// False when a listener destroyed the bar, as with `Send`.
  bool UpdateThumb();
  void LayoutThumb();

  bool HoldsCapture() const;
  bool Send(int code);
  void OnTimer(WPARAM id);
  void OnLButtonDown(POINT point);
  void OnLButtonUp();
  void OnMouseMove(POINT point);
  void OnMouseLeave();
  void EndPress();
  bool DragThumb(int distance);

  void LoadMissingImages();
  PaintState StateOf(Element element) const;
  void DrawParts(HDC dc) const;

  HWND notify_window_ = nullptr;
  int range_ = 0;
  int page_ = 0;
  int position_ = 0;
  bool horizontal_ = false;
  bool arrows_shown_ = true;
  bool pressed_ = false;
  RECT up_arrow_{};
  RECT down_arrow_{};
  RECT thumb_{};
  SIZE arrow_size_ = kDefaultArrowSize;
  Element hovered_ = Element::kNone;
  POINT press_point_{};
  int thumb_length_ = 0;
  /// Track pixels per unit of position.
  float ratio_ = 0;
  ScrollImages images_;
};

}  // namespace ostrel::ui
