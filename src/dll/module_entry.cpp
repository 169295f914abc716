#include "win/windows.h"

#include "dll/notify_helper.h"
#include "win/boundary.h"
#include "win/module.h"
#include "win/window_class.h"

// Attaching does nothing: all that the library needs is made on first use, outside the loader
// lock.
extern "C" BOOL WINAPI DllMain(HINSTANCE /*module*/, DWORD reason, void* process_is_exiting) {
  if (reason != DLL_PROCESS_DETACH) return TRUE;
  if (process_is_exiting) {
    ostrel::win::MarkProcessExiting();
    return TRUE;
  }
  ostrel::win::AtBoundary([] {
    ostrel::NotifyHelper::GetInstance().Shutdown();
    ostrel::win::UnregisterWindowClasses();
  });
  return TRUE;
}
