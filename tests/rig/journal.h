#pragma once

#include "win/windows.h"

#include <string>
#include <vector>

namespace ostrel::rig {

// The stand-in programs write down what happens to them, in a file that the tests read.

/// A path below "VexaNotify" in the roaming application-data folder.
std::wstring NotifierHome(std::wstring_view relative = {});

struct JournalEntry {
  /// One of the three names below.
  std::wstring event;
  DWORD process_id = 0;
  std::wstring detail;
};

/// The detail is the program's whole command line.
constexpr wchar_t kNotifierStarted[] = L"notifier";
constexpr wchar_t kInstallerStarted[] = L"installer";
/// The detail is the click's code, a blank and its value.
constexpr wchar_t kNotifierClicked[] = L"click";

/// Files in `NotifierHome` that change what the installer does for as long as they exist.
constexpr wchar_t kInstallerWaits[] = L"installer-waits";
constexpr wchar_t kInstallerDoesNothing[] = L"installer-does-nothing";

void WriteJournal(const std::wstring& event, const std::wstring& detail);

/// The entries of one event, or all, oldest first.
std::vector<JournalEntry> ReadJournal(std::wstring_view event = {});

}  // namespace ostrel::rig
