#include "update/update_window.h"

#include <utility>

#include "util/file.h"
#include "util/process.h"
#include "util/settings.h"

namespace ostrel::update {
namespace {

constexpr wchar_t kWindowName[] = L"VexaDownNotifyExe";
constexpr wchar_t kStartUpWindowClass[] = L"Init_Item_wnd";
constexpr RECT kOutOfSight{65535, 65535, 65536, 65536};
constexpr int kClosedExitCode = -1;

}  // namespace

UpdateWindow::UpdateWindow(UpdateRequest request, UpdateDecision& decision,
                           const UpdateLimits& limits)
    : request_(std::move(request)),
      limits_(limits),
      decision_(decision),
      visible_(request_.visible) {
  // The first reading may need the loader lock, which the update's thread cannot get once the
  // library is being unloaded.
  util::GetSettings();
}

// The members wait for their own threads, the installer's first.
UpdateWindow::~UpdateWindow() { Cancel(); }

bool UpdateWindow::Open() {
  progress_window_.emplace(*this).Create();
  shared_handle_ = Create(HWND_MESSAGE, kOutOfSight, kWindowName);
  return Handle() != nullptr;
}

void UpdateWindow::Run() {
  // A cancel that came before the window existed had nothing to close.
  if (Handle() && IsRunning()) {
    Post(UWM_START, visible_);
    for (MSG message; Handle() && GetMessageW(&message, nullptr, 0, 0) > 0;) {
      DispatchMessageW(&message);
    }
  }
  if (Handle()) OnCloseMsg();
  ended_ = true;
  progress_window_.reset();
}

void UpdateWindow::Reveal() {
  visible_ = true;
  // Asynchronously, so that the caller never waits for the step that this thread is in.
  const HWND window = util::FindProcessWindow(DownloadWnd::kClassName, nullptr, 0);
  if (window) ShowWindowAsync(window, SW_SHOW);
}

void UpdateWindow::Cancel() {
  cancelled_.Set();
  engine_.Cancel();
}

bool UpdateWindow::StopWorkers(const win::Deadline& deadline) {
  Cancel();
  const bool download_ended = engine_.Stop(deadline.Left());
  // A description that the stop cut off would wait on disk for the next update. One that a
  // terminated worker was writing is left alone.
  if (download_ended) util::DeleteFileRobust(FetchedDescriptionPath());
  return installer_thread_.Stop(deadline.Left()) && download_ended;
}

void UpdateWindow::EndWorkers() {
  Cancel();
  engine_.WaitForThread();
  installer_thread_.Wait(win::kForever);
}

bool UpdateWindow::HoldsWorkers() {
  return installer_thread_.IsRunning() || engine_.HoldsThreads();
}

bool UpdateWindow::ProcessWindowMessage(HWND /*window*/, UINT message, WPARAM wparam,
                                        LPARAM /*lparam*/, LRESULT& result, DWORD map_id) {
  if (map_id != 0 || (message != WM_CLOSE && !IsRunning())) return false;
  const bool success = wparam != 0;
  switch (message) {
    case UWM_START:
      OnStart(wparam != 0);
      break;
    case UWM_INI_DONE:
      OnIniDownloaded(success);
      break;
    case UWM_SETUP_DONE:
      OnSetupDownloaded(success);
      break;
    case UWM_ZIP_DONE:
      OnSelfZipDownloaded(success);
      break;
    case UWM_SETUP_RAN:
      OnSetupFinished(success);
      break;
    case UWM_PROGRESS:
      if (wparam >= 1 && wparam <= kFinished) ForwardProgress(static_cast<int>(wparam));
      break;
    case WM_CLOSE:
      OnCloseMsg();
      break;
    default:
      return false;
  }
  result = 0;
  return true;
}

void UpdateWindow::OnStart(bool visible) {
  const HWND browser_start_up = FindWindowW(kStartUpWindowClass, nullptr);
  // The update may have been revealed before there was a window to show.
  if ((visible || visible_) && !IsWindowVisible(browser_start_up)) {
    ShowWindow(progress_window_->GetHWND(), SW_SHOW);
  }
  DownloadUpdateIni();
}

void UpdateWindow::OnCloseMsg() {
  progress_window_->SendMessage(WM_CLOSE);
  shared_handle_ = nullptr;
  // Whoever sees this window gone may start the next update, whose progress window must not meet
  // this one's.
  ended_ = true;
  DestroyWindow(Handle());
  PostQuitMessage(kClosedExitCode);
}

void UpdateWindow::ForwardProgress(int percent) { progress_window_->SetPercent(percent); }

void UpdateWindow::SetStatusText(const std::wstring& text) {
  progress_window_->SetStatusText(text);
}

void UpdateWindow::Post(UpdateMessage message, WPARAM wparam, LPARAM lparam) const {
  if (const HWND handle = shared_handle_) PostMessageW(handle, message, wparam, lparam);
}

}  // namespace ostrel::update
