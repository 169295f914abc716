#include "rig/profile.h"

#include "win/windows.h"

#include <shellapi.h>

#include <filesystem>
#include <stdexcept>

#include "rig/authority.h"
#include "rig/files.h"
#include "rig/journal.h"
#include "rig/wait.h"
#include "win/event.h"
#include "win/unique.h"

namespace ostrel::rig {
namespace {

void EndIfStandIn(DWORD process_id) {
  const win::UniqueHandle process(OpenProcess(PROCESS_ALL_ACCESS, FALSE, process_id));
  wchar_t path[MAX_PATH];
  DWORD length = MAX_PATH;
  // The id may have gone to another program since it was written down.
  if (!QueryFullProcessImageNameW(process.Get(), 0, path, &length) ||
      !std::wstring_view(path).starts_with(NotifierHome())) {
    return;
  }
  TerminateProcess(process.Get(), 0);
  WaitForSingleObject(process.Get(), win::ToTimeout(kPatience));
}

void Wipe(std::chrono::seconds limit) {
  WaitUntil(
      [] {
        for (const JournalEntry& entry : ReadJournal()) {
          EndIfStandIn(entry.process_id);
        }
        std::error_code in_use;
        // The journal goes last: it is the only record of a program that has only just started.
        std::filesystem::remove_all(NotifierHome(L"Bin"), in_use);
        if (!in_use) std::filesystem::remove_all(NotifierHome(), in_use);
        return !in_use;
      },
      limit);
  Profile::ForgetLaunches();
}

}  // namespace

std::string Program(const std::wstring& name) {
  const std::wstring_view altered = L".altered";
  if (name.ends_with(altered)) {
    std::string bytes = Program(name.substr(0, name.size() - altered.size()) + L".signer");
    // The program still runs, so only the signature check can stop it.
    bytes.at(bytes.find("cannot be run in DOS mode")) = 'C';
    return bytes;
  }
  std::string bytes = ReadBytes(BinaryPath(L"tests/rig/programs/" + name + L".exe"));
  if (bytes.empty()) throw std::runtime_error("no such stand-in program");
  return bytes;
}

Profile::Profile() {
  TrustRigAuthority();
  Wipe(kPatience);
  std::filesystem::create_directories(NotifierHome());
}

// A file that this process still holds is left to the next profile.
Profile::~Profile() { Wipe(std::chrono::seconds(2)); }

void Profile::ForgetLaunches() { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\LumoraNotify"); }

std::wstring Profile::NotifierPath() { return NotifierHome(L"Bin\\LumoraNotify.exe"); }

void Profile::InstallNotifier(const std::wstring& program) {
  WriteBytes(NotifierPath(), Program(program));
}

std::vector<std::wstring> Profile::AwaitNotifier(size_t count) {
  if (!WaitUntil([&] { return ReadJournal(kNotifierStarted).size() >= count; })) {
    throw std::runtime_error("the notifier did not start");
  }
  int total = 0;
  wchar_t** arguments =
      CommandLineToArgvW(ReadJournal(kNotifierStarted)[count - 1].detail.c_str(), &total);
  const win::UniqueLocal owner(arguments);
  return {arguments + 1, arguments + total};
}

}  // namespace ostrel::rig
