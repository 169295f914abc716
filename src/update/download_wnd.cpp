#include "update/download_wnd.h"

#include "ui/builder/layout_builder.h"
#include "ui/controls/containers/container.h"
#include "ui/controls/containers/layout_flags.h"
#include "ui/controls/containers/layout_scaling.h"
#include "ui/controls/indicators/progress.h"
#include "ui/draw/bitmap_drawing.h"
#include "ui/draw/dib_surface.h"
#include "ui/draw/skin_resources.h"
#include "util/compositing.h"
#include "util/dpi.h"
#include "win/module.h"
#include "win/rect.h"

namespace ostrel::update {
namespace {

constexpr RECT kWindowRect{0, 0, 407, 190};
constexpr RECT kBackgroundCorners{40, 56, 40, 45};
constexpr int kCaptionHeight = 32;
constexpr int kCaptionWidth = 320;
constexpr UINT kCloseMilliseconds = 30;

constexpr wchar_t kObjectProperty[] = L"Ostrel_initwnd";
constexpr wchar_t kLayoutType[] = L"xml";
constexpr WORD kLayoutId = 101;
constexpr wchar_t kBackgroundImage[] = L"INIT_BG";
constexpr wchar_t kProgressText[] = L"马上完成准备工作，稍等一下即可使用扩展...";

constexpr wchar_t kBarName[] = L"init_progress";
constexpr wchar_t kTextName[] = L"init_progresstext";
constexpr wchar_t kMessageName[] = L"init_msg";
constexpr const wchar_t* kProgressView[] = {kBarName, kTextName};
constexpr const wchar_t* kFailureView[] = {L"init_log", kMessageName, L"btn_ok", L"btn_cancle"};
constexpr const wchar_t* kClosingButtons[] = {L"init_close", L"btn_cancle", L"btn_ok"};

}  // namespace

void DownloadWnd::Create() {
  if (!GetHWND()) {
    if (!CreateInRect(nullptr, kClassName, WS_POPUP,
                      WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST,
                      util::ScaleRectForDpi(kWindowRect))) {
      return;
    }
    CenterWindow();
  }
  ShowProgressView(true);
  if (ui::DSControl* text = GetHost().FindControlByName(kTextName)) text->SetText(kProgressText);
  for (const wchar_t* name : {kTextName, kMessageName}) MakeRoomForText(name);
  SetWindowPos(GetHWND(), nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  UpdateLayered();
}

void DownloadWnd::MakeRoomForText(const wchar_t* label_name) {
  ui::DSControl* const label = GetHost().FindControlByName(label_name);
  if (!label) return;
  ui::DSAttributeStore& store = label->GetAttributeStore();
  const int needed = label->EstimateSize({}).cx;
  if (needed <= store.GetIntAttribute(ui::kLayoutWidth)) return;
  store.SetIntAttribute(ui::kLayoutWidth, needed);
  GetHost().GetRoot()->SetPos(GetHost().GetRoot()->GetPos());
}

void DownloadWnd::SetPercent(int percent) {
  percent_ = percent;
  if (percent < 0) {
    ShowProgressView(false);
    return;
  }
  if (progress_bar_) progress_bar_->SetValue(percent);
  if (percent != kFinished) return;
  if (GetHWND()) {
    SendMessageTimeoutW(GetHWND(), WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, kCloseMilliseconds, nullptr);
  }
  if (owner_.Handle()) ::PostMessageW(owner_.Handle(), WM_CLOSE, 0, 0);
}

void DownloadWnd::ShowProgressView(bool progress) {
  const auto show = [this](const auto& names, bool visible) {
    for (const wchar_t* name : names) {
      if (ui::DSControl* control = GetHost().FindControlByName(name)) control->SetVisible(visible);
    }
  };
  show(kProgressView, progress);
  show(kFailureView, !progress);
}

bool DownloadWnd::ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                       LRESULT& result, DWORD map_id) {
  if (map_id != 0) return false;
  if (message == WM_NCHITTEST) {
    result = HitTestCaption(lparam);
    return true;
  }
  if (message == WM_CREATE) OnCreate();
  if (message == WM_DESTROY) RemovePropW(window, kObjectProperty);
  return DSLayeredWindow::ProcessWindowMessage(window, message, wparam, lparam, result, map_id);
}

void DownloadWnd::OnCreate() {
  SetLayered(true);
  SetPropW(GetHWND(), kObjectProperty, this);
  ui::DSControlHost& host = GetHost();
  host.SetPaintFlags(/*deferred_paint=*/true);
  host.AttachWindow(GetHWND());
  host.AddListener(this);
  auto* root = host.AttachNewRoot<ui::DSContainerUI>();
  root->EnableScroll(true);
  ui::DSLayoutBuilder().BuildFromResource(win::GetResourceModule(), kLayoutType,
                                          MAKEINTRESOURCEW(kLayoutId), &host, root);
  progress_bar_ = dynamic_cast<ui::DSProgress*>(host.FindControlByName(kBarName));
  ui::ScaleLayoutForDpi(*this);
}

void DownloadWnd::OnFinalMessage(HWND /*window*/) {
  progress_bar_ = nullptr;
  GetHost().AttachRoot(nullptr);
}

LRESULT DownloadWnd::HitTestCaption(LPARAM screen_point) const {
  POINT point = win::PointFromParam(screen_point);
  ScreenToClient(GetHWND(), &point);
  return point.y < util::ScaleForDpi(kCaptionHeight) && point.x < kCaptionWidth ? HTCAPTION
                                                                                : HTCLIENT;
}

void DownloadWnd::PaintContent(HDC dc) {
  if (!background_) background_ = ui::LoadResourceImage(kBackgroundImage);
  if (!background_) return;
  RECT client{};
  GetClientRect(GetHWND(), &client);
  PaintBackground(dc, client);
  GetHost().PaintRoot(dc, client);
}

void DownloadWnd::PaintBackground(HDC dc, const RECT& client) const {
  const double scale = util::GetDpiScale();
  if (scale <= 1.0) {
    ui::DrawBitmapInRect(dc, client, background_.Get(), kBackgroundCorners);
    return;
  }
  // Drawn small and stretched whole, the corners and the shadow grow with the window.
  const SIZE size{static_cast<LONG>(client.right / scale),
                  static_cast<LONG>(client.bottom / scale)};
  const ui::DibSurface small(dc, size.cx, -size.cy);
  ui::DrawBitmapInRect(small.GetDC(), ui::RectOfSize(size), background_.Get(), kBackgroundCorners);
  util::BlendRect(dc, client, small.GetDC(), ui::RectOfSize(size));
}

void DownloadWnd::Notify(ui::NotifyMessage& message) {
  if (!message.Is(L"click") || !message.sender) return;
  for (const wchar_t* name : kClosingButtons) {
    if (util::EqualsNoCase(message.sender->GetName(), name)) Close();
  }
}

}  // namespace ostrel::update
