#include "download/engine.h"
#include "download/status_callback.h"

namespace {

std::unique_ptr<ostrel::download::DownloadEngine> engine;
ostrel::win::Milliseconds stop_limit;
bool* stopped_cleanly;

}  // namespace

/// Starts a download that lasts until the library is unloaded, when `Stop` gives its answer.
/// With an event, the worker signals it when the data begins, and then never returns.
extern "C" __declspec(dllexport) bool StartDownload(const wchar_t* url, const wchar_t* path,
                                                    DWORD limit_milliseconds, bool* answer,
                                                    HANDLE held) {
  stop_limit = ostrel::win::Milliseconds(limit_milliseconds);
  stopped_cleanly = answer;
  engine = std::make_unique<ostrel::download::DownloadEngine>();
  engine->SetDownloadItem({.url = url, .report_mode = ostrel::download::ReportMode::kAlways});
  engine->SetUrl(url);
  engine->SetSavePath(path);
  if (held) {
    engine->SetCallback(
        [](ostrel::download::DownloadEngine*, int event, void* signalled) {
          if (event == ostrel::download::DE_RECEIVING && SetEvent(signalled)) Sleep(INFINITE);
          return 1;
        },
        held);
  }
  return engine->Start();
}

extern "C" BOOL WINAPI DllMain(HINSTANCE /*module*/, DWORD reason, void* /*reserved*/) {
  if (reason == DLL_PROCESS_DETACH && engine) {
    // As the library's own unload does, last.
    const ostrel::win::Deadline deadline(stop_limit);
    *stopped_cleanly = engine->Stop(stop_limit) && ostrel::download::ShutStatusCallbacks(deadline);
    engine.reset();
  }
  return TRUE;
}
