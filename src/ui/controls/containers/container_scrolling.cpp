/*
 * Stacks the visible children from top to bottom, shifts them by the scroll position and runs the
 * scroll bar. Keyboard, wheel and bar messages become scroll codes, which end in SetScrollPos;
 * that lets the bar settle the position, copies it and marks the layout dirty if it changed. The
 * bar is created by the first layout whose content is too tall, and it is itself a child, so loops
 * over the content step past it. Calls on children may run handlers that destroy controls, hence
 * the weak pointers that are checked afterwards.
 */
#include <climits>

#include "ui/controls/containers/container.h"
#include "ui/core/control_host.h"

namespace ostrel::ui {
namespace {

constexpr std::pair<WPARAM, int> kScrollKeys[] = {{VK_UP, SB_LINEUP},    {VK_DOWN, SB_LINEDOWN},
                                                  {VK_PRIOR, SB_PAGEUP}, {VK_NEXT, SB_PAGEDOWN},
                                                  {VK_HOME, SB_TOP},     {VK_END, SB_BOTTOM}};

// Held weakly, because placing one child may destroy a later one. The top is counted from the
// start of the content, before scrolling.
struct StackedChild {
  Weak<DSControl> child;
  int top;
  int height;
};

}  // namespace

bool DSContainerUI::IsScrollEnabled() const {
  return GetAttributeStore().GetBoolAttribute(L"scroll");
}

void DSContainerUI::EnableScroll(bool on, ScrollImages images) {
  GetAttributeStore().SetBoolAttribute(L"scroll", on);
  scroll_images_ = std::move(images);
}

void DSContainerUI::SetPos(const RECT& rect) {
  BeginLayout(rect);
  if (!IsScrollEnabled()) return;
  const Weak self(this);
  FadeStep();
  if (self) StackChildren();
}

// Measures everything before it places anything, since the width left for the children depends on
// whether the total height calls for a bar. Heights of 40, 30 and 50 with a space of 5 give tops
// of 0, 45 and 80 and a content height of 130.
void DSContainerUI::StackChildren() {
  const Weak self(this);
  const int space = GetAttributeStore().GetCoordinateAttribute(L"itemspace");
  std::vector<StackedChild> stack;
  stack.reserve(children_.size());
  int content_height = 0;
  for (const auto& child : children_) {
    if (child.get() == scroll_bar_ || !child->IsVisible()) continue;
    const int top = stack.empty() ? 0 : content_height + space;
    const int height = GetFadedHeight(*child, ClampCoordinate(child->EstimateSize({}).cy));
    stack.push_back({child.get(), top, height});
    content_height = ClampCoordinate(top + height);
  }

  const RECT view = GetPaddedRect();
  const int right = AddClamped(view.right, -GetScrollBarSize(content_height, GetPos()).cx);
  const int origin = ClampCoordinate(view.top) - scroll_position_;
  stacked_position_ = scroll_position_;
  for (const auto& [child, top, height] : stack) {
    if (child) child->SetPos({view.left, origin + top, right, origin + top + height});
  }
  // During a fade the heights are partial, so the bar is left as it is until the last fade has
  // ended.
  if (self && fades_.empty()) UpdateScrollBar(view, content_height);
}

bool DSContainerUI::HasScrollBarInsets() const {
  return !EqualRect(&scroll_bar_insets_, &kNoMargins);
}

SIZE DSContainerUI::GetScrollBarSize(int content_height, const RECT& view) const {
  if (content_height <= SizeOf(view).cy) return {};
  return HasScrollBarInsets() ? SizeOf(GetScrollBarPlace())
                              : SIZE{scroll_bar_width_, SizeOf(GetPos()).cy};
}

RECT DSContainerUI::GetScrollBarPlace() const {
  if (HasScrollBarInsets()) return PaddedRect(GetPos(), scroll_bar_insets_);
  RECT place =
      GetAttributeStore().GetBoolAttribute(L"scrollnopadding") ? GetPos() : GetPaddedRect();
  place.left = AddClamped(place.right, -scroll_bar_width_);
  return place;
}

void DSContainerUI::UpdateScrollBar(const RECT& view, int content_height) {
  if (!IsScrollEnabled()) return;
  const int view_height = SizeOf(view).cy;
  if (view_height >= content_height) return HideScrollBar();
  const Weak self(this);
  if (!scroll_bar_) CreateScrollBar();
  if (self && scroll_bar_) ShowScrollBar(view_height, content_height);
}

void DSContainerUI::CreateScrollBar() {
  // It is set up before it has a host, so that no listener hears of a half-made bar.
  auto bar = std::make_unique<DSScroll>();
  const bool arrows = GetAttributeStore().GetBoolAttribute(L"scrollarrow");
  SetScrollArrow(arrows);
  bar->SetHostWindow(GetHostWindow());
  bar->ShowArrows(arrows);
  bar->SetArrowSize(arrow_size_);
  bar->SetBitmaps(std::exchange(scroll_images_, {}));
  bar->SetPaddingSize(scroll_padding_);
  // Set before Add, so that whatever Add sets off already takes this child for the bar and not for
  // content.
  scroll_bar_ = bar.get();
  Add(std::move(bar));
}

void DSContainerUI::ShowScrollBar(int view_height, int content_height) {
  const Weak bar(scroll_bar_);
  bar->SetPos(GetScrollBarPlace());
  if (bar) bar->SetVisible(true);
  if (!bar) return;
  // A bar's page is at least 1. Comparing with less would find a change at every layout.
  const int page = std::max(view_height, 1);
  if (bar->GetScrollRange() == content_height && bar->GetPageSize() == page) return;
  bar->SetScrollRange(content_height);
  if (bar) bar->SetPageSize(page);
  if (bar) bar->SetScrollPos(scroll_position_);
  // Placing it again fits the thumb to the new range when the position has stayed.
  if (bar) bar->SetPos(bar->GetPos());
  if (!bar || bar->GetScrollPos() == scroll_position_) return;
  // The bar has settled on another position, but the children were placed by the old one, so they
  // need a new layout.
  scroll_position_ = bar->GetScrollPos();
  RequestLayout();
}

// Content that fits must not stay shifted, so the position returns to 0 and the layout runs again.
// The zero is stored first: a nested call then returns early here, which ends the recursion.
void DSContainerUI::HideScrollBar() {
  const Weak bar(scroll_bar_);
  if (bar) bar->SetVisible(false);
  if (!bar || scroll_position_ == 0) return;
  scroll_position_ = 0;
  bar->SetScrollPos(0);
  if (bar) SetPos(GetPos());
}

void DSContainerUI::SetScrollArrow(bool on) {
  GetAttributeStore().SetBoolAttribute(L"scrollarrow", on);
  if (!on) arrow_size_ = {};
  if (!scroll_bar_) return;
  scroll_bar_->SetArrowSize(arrow_size_);
  scroll_bar_->ShowArrows(on);
}

// The bar decides the final position, which is why OnScrollCode can pass INT_MAX for the bottom.
// Without a visible bar nothing scrolls.
void DSContainerUI::SetScrollPos(int position) {
  const Weak bar(scroll_bar_);
  if (!bar || !bar->IsVisible() || (scroll_position_ == 0 && position < 0)) return;
  bar->SetScrollPos(position);
  if (!bar) return;
  if (std::exchange(scroll_position_, bar->GetScrollPos()) != bar->GetScrollPos()) {
    SetLayoutDirty(true);
  }
  if (IsLayoutDirty()) Invalidate();
}

void DSContainerUI::EnsureVisible(const DSControl* child) {
  // Membership is checked by address before the pointer is used.
  if (child == scroll_bar_ || IndexOf(child) < 0) return;
  const RECT rect = child->GetPos();
  const RECT own = GetPos();
  if (rect.top >= own.top && rect.bottom <= own.bottom) return;
  // The child's top goes to the container's top, even when it lay below the view: at position 50,
  // a child at 450 in a container at 100 gives 50 + 350 = 400.
  SetScrollPos(AddClamped(scroll_position_, int64_t{rect.top} - own.top));
}

DSControl* DSContainerUI::GetFirstVisibleItem() const {
  for (const auto& child : children_) {
    if (child.get() != scroll_bar_ && child->GetPos().bottom > GetPos().top) return child.get();
  }
  return nullptr;
}

LRESULT DSContainerUI::ProcessMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_VSCROLL) {
    OnScrollCode(LOWORD(wparam));
  } else if (message == WM_KEYDOWN) {
    for (const auto& [key, code] : kScrollKeys) {
      if (key == wparam) OnScrollCode(code);
    }
  } else if (message == WM_MOUSEWHEEL) {
    // The screen point is read from wparam and the delta from lparam, the reverse of how Win32
    // packs this message, so the sender has to pass them in this order.
    OnWheel(win::PointFromParam(static_cast<LPARAM>(wparam)), lparam);
  } else if (message == WM_TIMER && wparam == kFadeTimerId) {
    OnFadeTimer();
  }
  return 0;
}

void DSContainerUI::OnScrollCode(int code) {
  switch (code) {
    case SB_LINEUP:
      return SetScrollPos(scroll_position_ - scroll_step_);
    case SB_LINEDOWN:
      return SetScrollPos(scroll_position_ + scroll_step_);
    case SB_PAGEUP:
      return SetScrollPos(scroll_position_ - GetScrollStep());
    case SB_PAGEDOWN:
      return SetScrollPos(scroll_position_ + GetScrollStep());
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      // The thumb has already been moved in the bar, so the bar's own position is the one to take
      // over.
      return SetScrollPos(scroll_bar_ ? scroll_bar_->GetScrollPos() : 0);
    case SB_TOP:
      return SetScrollPos(0);
    case SB_BOTTOM:
      return SetScrollPos(INT_MAX);
    default:
      return;
  }
}

void DSContainerUI::OnWheel(POINT screen_point, LPARAM delta) {
  if (GetHost()) GetHost()->ScreenToClient(&screen_point);
  // Only the sign of the delta counts: one message is one line step, however far the wheel turned.
  if (Contains(screen_point)) OnScrollCode(delta > 0 ? SB_LINEUP : SB_LINEDOWN);
}

}  // namespace ostrel::ui
