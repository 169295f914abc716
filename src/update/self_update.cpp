// How the library would replace itself. Nothing starts this.

#include "win/windows.h"

#include "update/update_window.h"
#include "util/file.h"
#include "util/file_trust.h"
#include "util/path.h"
#include "util/text.h"
#include "util/zip_archive.h"

namespace ostrel::update {
namespace {

constexpr wchar_t kLibraryName[] = L"Ostrel.dll";
constexpr wchar_t kRestartText[] = L"更新组件成功！请重启浏览器后使用！";
constexpr wchar_t kRestartCaption[] = L"提示";
constexpr wchar_t kBrowserWindowClass[] = L"Lumora_Major";
constexpr UINT kCloseBrowserMessage = 0x2409;
constexpr win::Milliseconds kCloseBrowserPause{50};

std::wstring TempFolder() {
  wchar_t folder[MAX_PATH + 1] = {};
  GetTempPathW(std::size(folder), folder);
  return folder;
}

}  // namespace

void UpdateWindow::DownloadSelfZip(const std::wstring& url, const std::wstring& library_path) {
  library_path_ = library_path;
  archive_path_ = util::FormatWide(L"%s%d.zip", TempFolder().c_str(), GetTickCount());
  StartFetch({url, archive_path_, OnZipDownloadStatus, /*connections=*/1, limits_.self_download});
}

int UpdateWindow::OnZipDownloadStatus(download::DownloadEngine* /*engine*/, int event,
                                      void* context) {
  const auto& self = *static_cast<const UpdateWindow*>(context);
  if (event == download::DE_SUCCEEDED) self.Post(UWM_PROGRESS, kDownloadBegun);
  self.PostIfFinal(UWM_ZIP_DONE, event);
  return 1;
}

void UpdateWindow::OnSelfZipDownloaded(bool success) {
  const std::wstring folder = util::GetDirectoryPart(archive_path_);
  if (success && util::ExtractZip(archive_path_, folder)) {
    const std::wstring library = folder + kLibraryName;
    if (util::QueryFileTrust(library) && util::ReplaceFileByCopy(library, library_path_)) {
      ForwardProgress(kSelfReplaced);
      restart_needed_ = true;
    }
    util::DeleteFileRobust(archive_path_);
  }
  ReadUpdateIni(UpdateDescription::ReadLast());
}

void UpdateWindow::AskForRestart() {
  MessageBoxW(GetDesktopWindow(), kRestartText, kRestartCaption,
              MB_ICONINFORMATION | MB_SYSTEMMODAL);
  const win::Deadline deadline(limits_.restart);
  while (IsRunning() && !deadline.HasPassed()) {
    const HWND browser = FindWindowW(kBrowserWindowClass, nullptr);
    if (!browser) return;
    PostMessageW(browser, kCloseBrowserMessage, GetTickCount(), 0);
    cancelled_.Wait(kCloseBrowserPause);
  }
}

}  // namespace ostrel::update
