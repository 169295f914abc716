// Stands in for the notifier's installer: it puts the signed notifier that it carries in place.

#include "win/windows.h"

#include "rig/files.h"
#include "rig/journal.h"
#include "rig/wait.h"

int main() {
  using namespace ostrel::rig;
  WriteJournal(kInstallerStarted, GetCommandLineW());
  WaitUntil([] { return !Exists(NotifierHome(kInstallerWaits)); });
  if (!Exists(NotifierHome()) || Exists(NotifierHome(kInstallerDoesNothing))) return 0;

  const HRSRC notifier = FindResourceW(nullptr, L"NOTIFIER", RT_RCDATA);
  const std::wstring staged = NotifierHome(L"Bin\\" + std::to_wstring(GetCurrentProcessId()));
  WriteBytes(staged, {static_cast<const char*>(LockResource(LoadResource(nullptr, notifier))),
                      SizeofResource(nullptr, notifier)});
  // In one step, so that nobody sees half a notifier.
  const std::wstring target = NotifierHome(L"Bin\\LumoraNotify.exe");
  return MoveFileExW(staged.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
