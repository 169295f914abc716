#pragma once

#include "win/windows.h"

#include <atomic>
#include <optional>
#include <string>

#include "download/engine.h"
#include "update/decision.h"
#include "update/download_wnd.h"
#include "util/path.h"
#include "win/deadline.h"
#include "win/event.h"
#include "win/module.h"
#include "win/thread.h"
#include "win/window.h"

namespace ostrel::update {

struct UpdateRequest {
  Requirements needs;
  /// What the notifier is started with afterwards.
  std::wstring command_line;
  /// Whether the progress window is shown.
  bool visible = false;
};

struct UpdateLimits {
  win::Milliseconds description{30'000};
  win::Milliseconds setup_download{120'000};
  win::Milliseconds installer{20'000};
  win::Milliseconds self_download{30'000};
  /// How long the browser is asked to close after the library has replaced itself.
  win::Milliseconds restart{10'000};
};

/// The steps of an update. In the four that end in _DONE or _RAN, wParam is 1 for success.
enum UpdateMessage : UINT {
  UWM_START = 0x500,
  UWM_INI_DONE = 0x501,
  UWM_SETUP_DONE = 0x502,
  UWM_ZIP_DONE = 0x503,
  UWM_SETUP_RAN = 0x504,
  /// wParam is the percentage.
  UWM_PROGRESS = 0x506,
};

/// One update: description, installer, signature check, silent install, start of the notifier.
/// Each step is a message to a message-only window, so all of them run on the thread that calls
/// `Run`; the download worker and the installer's thread only post.
class UpdateWindow : public win::Window {
 public:
  UpdateWindow(UpdateRequest request, UpdateDecision& decision, const UpdateLimits& limits = {});
  /// Waits for its workers, as long as they take: see `HoldsWorkers`.
  ~UpdateWindow() override;

  /// Makes this window and the hidden progress window, on the thread that will call `Run`. False
  /// on failure.
  bool Open();

  /// Carries out the update, and returns when it has finished or the window is closed. After a
  /// failure it goes on waiting for that. No window is left afterwards.
  void Run();

  /// The window's handle for other threads; null while there is none.
  HWND SharedHandle() const { return shared_handle_; }

  /// Whether `Run` has finished the update, and only the teardown is left. Any thread.
  bool HasEnded() const { return ended_; }

  /// Whether the update has stopped short of its end, a step having failed or the description
  /// having named no installer, and waits for nothing but its windows to be closed. Any thread.
  bool HasStopped() const { return stopped_; }

  /// From now on the update counts as visible, and its progress window is shown. Any thread.
  void Reveal();

  /// No further step begins, and whatever is waited for is given up. Any thread; does not wait.
  void Cancel();

  /// Ends the download worker and the installer's thread, once `Run` is over, and deletes a
  /// description that it cut off. False when one of them had to be terminated at the deadline.
  bool StopWorkers(const win::Deadline& deadline);

  /// Once `Run` is over: waits for the download worker and the installer's thread, neither of
  /// which waits for a server, and leaves the FTP connections to close by themselves.
  void EndWorkers();

  /// After `EndWorkers`: whether a thread is still at work for the update, such as one that waits
  /// for an FTP server to let a connection go. Until it is false, or `StopWorkers` has succeeded,
  /// the window must stay. Never waits.
  bool HoldsWorkers();

  /// Replaces this library by the one in a zip archive, then goes on with the description on
  /// disk. No step leads here.
  void DownloadSelfZip(const std::wstring& url,
                       const std::wstring& library_path = util::GetModulePath(win::ThisModule()));

  bool ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                            LRESULT& result, DWORD map_id) override;

 private:
  struct Fetch {
    std::wstring url;
    std::wstring save_path;
    download::DownloadCallback callback;
    uint32_t connections;
    win::Milliseconds limit;
    /// In bytes; the largest number is none.
    uint64_t size_limit = UINT64_MAX;
  };

  /// Percentages that the steps report.
  enum Progress {
    kFailed = -1,
    kDescriptionFetched = 10,
    kDownloadBegun = 15,
    kSelfReplaced = 18,
    kSetupFirstByte = 20,
    kSetupLastByte = 90,
    kInstalling = 95,
    kDownloadEnded = 99,
    kFinished = DownloadWnd::kFinished,
  };

  static int OnIniDownloadStatus(download::DownloadEngine* engine, int event, void* context);
  static int OnSetupDownloadStatus(download::DownloadEngine* engine, int event, void* context);
  static int OnZipDownloadStatus(download::DownloadEngine* engine, int event, void* context);

  void OnStart(bool visible);
  void DownloadUpdateIni();
  void OnIniDownloaded(bool success);
  void ReadUpdateIni(const UpdateDescription& description);
  static std::wstring FetchedDescriptionPath();
  void DownloadSetup(const std::wstring& url);
  void OnSetupDownloaded(bool success);
  void RunSetupThreadProc();
  bool RunInstaller() const;
  void OnSetupFinished(bool success);
  void LaunchNotifier() const;
  void OnSelfZipDownloaded(bool success);
  void AskForRestart();
  void OnCloseMsg();
  void ForwardProgress(int percent);
  /// Nothing follows the present step but the closing of the windows.
  void StopShort() { stopped_ = true; }

  bool IsRunning() const { return !cancelled_.Wait({}); }
  void SetStatusText(const std::wstring& text);
  void StartFetch(const Fetch& fetch);
  void Post(UpdateMessage message, WPARAM wparam, LPARAM lparam = 0) const;
  void PostIfFinal(UpdateMessage message, int event) const;

  const UpdateRequest request_;
  const UpdateLimits limits_;
  UpdateDecision& decision_;
  std::atomic<bool> visible_;
  std::atomic<HWND> shared_handle_ = nullptr;
  std::atomic<bool> ended_ = false;
  std::atomic<bool> stopped_ = false;
  win::Event cancelled_;
  std::wstring installer_path_;
  std::wstring archive_path_;
  std::wstring library_path_;
  bool restart_needed_ = false;
  std::optional<DownloadWnd> progress_window_;
  download::DownloadEngine engine_;
  win::Thread installer_thread_;
};

}  // namespace ostrel::update
