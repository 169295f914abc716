#include "download/engine.h"
#include "download/status_callback.h"
#include "rig/forbidden_code.h"

namespace {

std::unique_ptr<ostrel::download::DownloadEngine> engine;
ostrel::win::Milliseconds stop_limit;
bool* stopped_cleanly;
std::atomic<int> final_event = 0;

}  // namespace

auto* virtual_protect_import asm("__imp_VirtualProtect") =
    ostrel::rig::ProtectUnlessCodeIsForbidden;

/// From now on, as in a host that forbids it, this library can make no code.
extern "C" __declspec(dllexport) void ForbidMakingCode() { ostrel::rig::code_forbidden = true; }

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
  engine->SetCallback(
      [](ostrel::download::DownloadEngine*, int event, void* signalled) {
        if (event >= ostrel::download::DE_SUCCEEDED) final_event = event;
        if (signalled && event == ostrel::download::DE_RECEIVING && SetEvent(signalled)) {
          Sleep(INFINITE);
        }
        return 1;
      },
      held);
  return engine->Start();
}

/// The download's final event, once it has come; 0 before.
extern "C" __declspec(dllexport) int FinalEvent() { return final_event; }

extern "C" BOOL WINAPI DllMain(HINSTANCE /*module*/, DWORD reason, void* /*reserved*/) {
  if (reason == DLL_PROCESS_DETACH && engine) {
    // As the library's own unload does, last.
    const ostrel::win::Deadline deadline(stop_limit);
    *stopped_cleanly = engine->Stop(stop_limit) && ostrel::download::ShutStatusCallbacks(deadline);
    engine.reset();
  }
  return TRUE;
}
