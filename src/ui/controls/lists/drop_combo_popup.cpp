#include "ui/controls/lists/drop_combo_popup.h"

#include <algorithm>
#include <memory>

#include "ui/controls/buttons/button.h"
#include "ui/controls/lists/drop_combo.h"

namespace ostrel::ui {
namespace {

/// Until the items have been measured.
constexpr SIZE kProvisionalSize{200, 400};
constexpr RECT kOverlayCorners = UniformMargins(15);
constexpr COLORREF kPlainBackground = RGB(0xFF, 0xFF, 0xFF);
constexpr int kItemSkinColor = 8;
constexpr int kHotItemSkinColor = 9;

POINT BottomLeftOnScreen(const DSControl& control) {
  POINT corner{control.GetPos().left, control.GetPos().bottom};
  control.GetHost()->ClientToScreen(&corner);
  return corner;
}

DSButton& AddItemButton(DSContainerUI& list, const DropListStyle& style, const std::wstring& text) {
  DSButton& button = *list.AddNew<DSButton>();
  button.SetRichText(true);
  button.SetPadding(style.item_padding);
  if (style.hot_color == kNoColor) {
    button.SetTextColors(list.GetSkinColor(kItemSkinColor), list.GetSkinColor(kHotItemSkinColor),
                         kNoColor);
  } else {
    button.SetTextColors(style.text_color, style.hot_color, kNoColor);
  }
  button.SetTextFormat(kLeftLine);
  button.SetMaskBitmap(style.item_mask);
  button.SetText(text.c_str());
  return button;
}

}  // namespace

DSDropComboPopup::DSDropComboPopup(DSDropCombo& owner) : owner_(&owner) {}

DSDropComboPopup* DSDropComboPopup::Open(DSDropCombo& owner) {
  if (!owner.GetHost()) return nullptr;
  const RECT place = RectAt(BottomLeftOnScreen(owner), kProvisionalSize);
  const Weak popup(new DSDropComboPopup(owner));
  if (popup->CreateInRect(owner.GetHostWindow(), L"dropcombo", WS_POPUP,
                          WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, place)) {
    if (popup) popup->ShowWindow(true, false);
  } else {
    // A window that got as far as its first message has deleted the object already.
    delete popup.Get();
  }
  return popup.Get();
}

DSDropComboPopup::~DSDropComboPopup() {
  if (owner_) owner_->OnPopupClosed();
}

void DSDropComboPopup::Abandon() {
  owner_ = nullptr;
  if (GetHWND()) DestroyWindow(GetHWND());
}

bool DSDropComboPopup::ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                            LRESULT& result, DWORD map_id) {
  if (map_id != 0) return false;
  if (message == WM_CREATE) {
    OnCreate();
  } else if (message == WM_DESTROY) {
    RemovePropW(window, kDropPopupProperty);
  } else if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
    const RECT client = GetClientArea();
    if (!PtInRect(&client, win::PointFromParam(lparam))) Dismiss();
  }
  if (DSLayeredWindow::ProcessWindowMessage(window, message, wparam, lparam, result, map_id)) {
    return true;
  }
  if (message != WM_CAPTURECHANGED) return false;
  if (reinterpret_cast<HWND>(lparam) != window) Close();
  return true;
}

void DSDropComboPopup::OnCreate() {
  const DSDropCombo* const owner = owner_.Get();
  if (!owner) return;
  SetPropW(GetHWND(), kDropPopupProperty, this);
  SetLayered(true);

  DSControlHost& host = GetHost();
  host.SetPaintFlags(true);
  host.AttachWindow(GetHWND());
  if (const DSSkinResourceHolder* const skin = owner->GetSkin()) {
    host.SetSkin(std::make_unique<DSSkinResourceHolder>(skin->GetProvider().Clone()));
  }
  host.AddListener(this);
  host.SetKeepCapture(true);

  Place(*owner, BuildItems(*owner));
  SetCapture(GetHWND());
}

SIZE DSDropComboPopup::BuildItems(const DSDropCombo& owner) {
  const DropListStyle& style = owner.GetListStyle();
  DSContainerUI& list = *GetHost().AttachNewRoot<DSContainerUI>();
  list.EnableScroll(true);
  list.SetScrollArrow(false);
  list.SetItemSpace(0);
  list.SetBackground(style.background ? kNoColor : kPlainBackground, style.background);
  list.ApplyAttributeList(style.attributes);
  list.SetPadding(style.padding);

  SIZE items{};
  for (const std::wstring& text : owner.GetItems()) {
    const SIZE item = AddItemButton(list, style, text).EstimateSize(items);
    items = {std::max(items.cx, item.cx), AddClamped(items.cy, item.cy)};
  }
  return PaddedSize(items, style.padding);
}

void DSDropComboPopup::Place(const DSDropCombo& owner, SIZE content) {
  const RECT& margin = owner.GetListStyle().margin;
  content.cx = std::max(content.cx, SizeOf(owner.GetPos()).cx);
  if (owner.GetPopupHeight() > 0) content.cy = owner.GetPopupHeight();
  const RECT outwards{-margin.left, -margin.top, -margin.right, -margin.bottom};
  SetWindowRect(PaddedRect(RectAt(BottomLeftOnScreen(owner), content), outwards),
                SWP_NOZORDER | SWP_NOACTIVATE);
}

void DSDropComboPopup::Dismiss() {
  // A listener may have given the mouse to another window, which keeps it.
  if (GetHWND() && GetCapture() == GetHWND()) {
    ReleaseCapture();
  } else {
    Close();
  }
}

void DSDropComboPopup::Notify(NotifyMessage& message) {
  const DSChildList* const items = ChildListOf(GetHost().GetRoot());
  if (!items || !message.sender || !message.Is(L"click")) return;
  const Weak self(this);
  if (owner_) owner_->SetCurSel(items->IndexOf(message.sender));
  if (self) Dismiss();
}

void DSDropComboPopup::PaintContent(HDC dc) { GetHost().PaintRoot(dc, GetClientArea()); }

void DSDropComboPopup::PaintOverlay(HDC dc) {
  if (owner_) owner_->GetListStyle().background.DrawNineGrid(dc, GetClientArea(), kOverlayCorners);
  PaintContent(dc);
}

}  // namespace ostrel::ui
