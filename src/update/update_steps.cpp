// The road of an update, in the order in which it is travelled.

#include "win/windows.h"

#include "notify/discovery.h"
#include "notify/launch.h"
#include "notify/paths.h"
#include "update/description.h"
#include "update/update_window.h"
#include "util/file.h"
#include "util/folder.h"
#include "util/path.h"
#include "util/process.h"
#include "util/settings.h"
#include "util/signature.h"
#include "util/text.h"
#include "util/version.h"

namespace ostrel::update {
namespace {

using namespace download;

constexpr int kSetupConnections = 3;
/// The description is fetched beside the last one, which it replaces once it is whole.
constexpr wchar_t kFetchedSuffix[] = L".new";

}  // namespace

void UpdateWindow::StartFetch(const Fetch& fetch) {
  SetStatusText(fetch.url);
  engine_.Cancel();
  engine_.WaitForThread();
  engine_.SetDownloadItem({.url = fetch.url, .type = 1, .report_mode = ReportMode::kAlways});
  engine_.Reset();
  engine_.SetUrl(fetch.url);
  engine_.SetSavePath(fetch.save_path);
  engine_.SetCallback(fetch.callback, this);
  engine_.SetMaxConnections(fetch.connections);
  engine_.SetTimeout(fetch.limit);
  engine_.SetMaxSize(fetch.size_limit);
  if (!IsRunning()) return;
  // The engine would cut a longer path, and so write to another file.
  const bool started = fetch.save_path.size() < MAX_PATH && engine_.Start();
  // A refused download raises no event of its own.
  if (!started) fetch.callback(&engine_, DE_FAILED, this);
}

void UpdateWindow::PostIfFinal(UpdateMessage message, int event) const {
  if (event >= DE_SUCCEEDED) Post(message, event == DE_SUCCEEDED, event);
}

void UpdateWindow::DownloadUpdateIni() {
  util::CreateDirectoryPath(notify::GetPaths().program_folder);
  // The query keeps caches on the way from answering.
  const std::wstring url =
      util::FormatWide(L"%s?%d", util::GetSettings().update_url.c_str(), GetTickCount());
  StartFetch({url, FetchedDescriptionPath(), OnIniDownloadStatus, /*connections=*/1,
              limits_.description, kDescriptionSizeLimit});
}

int UpdateWindow::OnIniDownloadStatus(DownloadEngine* /*engine*/, int event, void* context) {
  static_cast<const UpdateWindow*>(context)->PostIfFinal(UWM_INI_DONE, event);
  return 1;
}

void UpdateWindow::OnIniDownloaded(bool success) {
  const std::wstring fetched = FetchedDescriptionPath();
  std::optional<UpdateDescription> description;
  if (success) {
    const uint64_t size = engine_.GetTotalSize();
    description = UpdateDescription::ReadDownloaded(
        fetched, size == kUnknownSize ? std::nullopt : std::optional(size));
  }
  // Whatever it offers, a whole description takes the place of the last one, by which the
  // exports decide; one that its transfer shows cut is a failed download.
  success = description && util::MoveIntoPlace(fetched, notify::GetPaths().update_description);
  if (!success) util::DeleteFileRobust(fetched);
  ForwardProgress(success ? kDescriptionFetched : kFailed);
  if (success) {
    ReadUpdateIni(*description);
  } else {
    SetStatusText({});
    StopShort();
  }
}

void UpdateWindow::ReadUpdateIni(const UpdateDescription& description) {
  if (decision_.Flags() == kLibraryTooOld) {
    OnSetupFinished(true);
    return;
  }
  Channel channel = Channel::kRelease;
  if (const std::wstring release = description.OfferedVersion(channel); !release.empty()) {
    if (decision_.Flags() == 0) decision_.ChooseChannel(description, request_.needs, release);
    if (notify::IsVersionBelow(release, request_.needs.required_version) ||
        (decision_.Flags() & kTakeBeta)) {
      channel = Channel::kBeta;
    }
  }
  if (const std::wstring url = description.SetupUrl(channel); !url.empty()) {
    DownloadSetup(url);
  } else {
    StopShort();
  }
}

std::wstring UpdateWindow::FetchedDescriptionPath() {
  return notify::GetPaths().update_description + kFetchedSuffix;
}

void UpdateWindow::DownloadSetup(const std::wstring& url) {
  const std::wstring folder = notify::GetPaths().program_folder + L"DownTemp";
  util::DeleteDirectoryTree(folder);
  installer_path_ =
      util::FormatWide(L"%s\\SetupLumoraNotify_%d.exe", folder.c_str(), GetTickCount());
  StartFetch(
      {url, installer_path_, OnSetupDownloadStatus, kSetupConnections, limits_.setup_download});
}

int UpdateWindow::OnSetupDownloadStatus(DownloadEngine* engine, int event, void* context) {
  const auto& self = *static_cast<const UpdateWindow*>(context);
  if (event == DE_HEADERS) self.Post(UWM_PROGRESS, kDownloadBegun);
  if (event == DE_RECEIVING) self.Post(UWM_PROGRESS, kSetupFirstByte);
  if (event == DE_PROGRESS) {
    const uint64_t total = engine->GetTotalSize();
    const bool size_known = total != kUnknownSize && total != 0;
    const double share = size_known ? static_cast<double>(engine->GetDoneSize()) / total : 0;
    const int percent =
        kSetupFirstByte + static_cast<int>(share * (kSetupLastByte - kSetupFirstByte));
    if (percent <= kSetupLastByte) self.Post(UWM_PROGRESS, percent);
  }
  if (event >= DE_SUCCEEDED) self.Post(UWM_PROGRESS, kDownloadEnded);
  self.PostIfFinal(UWM_SETUP_DONE, event);
  return 1;
}

void UpdateWindow::OnSetupDownloaded(bool success) {
  if (!success) {
    util::DeleteFileRobust(installer_path_);
    ForwardProgress(kFailed);
    StopShort();
    return;
  }
  ForwardProgress(kInstalling);
  if (!installer_thread_.Start([this] { RunSetupThreadProc(); })) OnSetupFinished(false);
}

void UpdateWindow::RunSetupThreadProc() {
  // An installer's exit code says nothing that we could rely on; what it left behind does.
  const bool installed =
      RunInstaller() && IsRunning() && util::IsTrustedFile(notify::GetPaths().notifier);
  // An installer that still runs may need its file under that name. The next update clears it away.
  DeleteFileW(installer_path_.c_str());
  RemoveDirectoryW(util::GetDirectoryPart(installer_path_).c_str());
  Post(UWM_SETUP_RAN, installed);
}

bool UpdateWindow::RunInstaller() const {
  util::HeldFile installer = util::HoldFile(installer_path_, notify::GetPaths().home_folder);
  if (!installer || !IsRunning() || !util::IsTrustedFile(installer)) return false;
  return util::RunProcessInThread(util::FormatWide(L"\"%s\" /S", installer_path_.c_str()), SW_HIDE,
                                  limits_.installer, cancelled_.Get(), std::move(installer));
}

void UpdateWindow::OnSetupFinished(bool success) {
  if (success) {
    if (restart_needed_) {
      AskForRestart();
    } else {
      LaunchNotifier();
    }
    ForwardProgress(kFinished);
    return;
  }
  if (visible_) {
    ForwardProgress(kFailed);
  } else if (util::GetFileVersionString(notify::GetPaths().notifier) >=
             request_.needs.required_version) {
    LaunchNotifier();
  }
  // Only now: a Load that finds the update stopped starts a notifier recent enough itself.
  StopShort();
}

void UpdateWindow::LaunchNotifier() const {
  notify::LaunchNotifyExe(request_.command_line, std::wstring(), cancelled_.Get());
}

}  // namespace ostrel::update
