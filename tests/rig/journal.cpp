#include "rig/journal.h"

#include <shlobj.h>

#include <sstream>

#include "rig/files.h"
#include "win/unique.h"

namespace ostrel::rig {
namespace {

constexpr wchar_t kJournalName[] = L"journal";

}  // namespace

std::wstring NotifierHome(std::wstring_view relative) {
  wchar_t roaming[MAX_PATH] = {};
  SHGetSpecialFolderPathW(nullptr, roaming, CSIDL_APPDATA, FALSE);
  return roaming + (L"\\VexaNotify\\" + std::wstring(relative));
}

void WriteJournal(const std::wstring& event, const std::wstring& detail) {
  const std::wstring line =
      event + L" " + std::to_wstring(GetCurrentProcessId()) + L" " + detail + L"\n";
  const auto file = win::AdoptHandle(CreateFileW(
      NotifierHome(kJournalName).c_str(), FILE_APPEND_DATA,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS, 0, nullptr));
  DWORD written;
  WriteFile(file.Get(), line.data(), line.size() * sizeof(wchar_t), &written, nullptr);
}

std::vector<JournalEntry> ReadJournal(std::wstring_view event) {
  const std::string bytes = ReadBytes(NotifierHome(kJournalName));
  std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
  bytes.copy(reinterpret_cast<char*>(text.data()), text.size() * sizeof(wchar_t));
  std::wistringstream lines(text);
  std::vector<JournalEntry> entries;
  JournalEntry entry;
  while (std::getline((lines >> entry.event >> entry.process_id).ignore(), entry.detail)) {
    if (event.empty() || entry.event == event) entries.push_back(entry);
  }
  return entries;
}

}  // namespace ostrel::rig
