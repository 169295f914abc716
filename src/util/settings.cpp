#include "util/settings.h"

#include "default_settings.h"
#include "util/ini_file.h"
#include "util/path.h"
#include "util/split.h"
#include "util/text_edit.h"
#include "win/lazy.h"
#include "win/module.h"

namespace ostrel::util {
namespace {

constexpr wchar_t kFileName[] = L"Ostrel.ini";
constexpr wchar_t kSection[] = L"Settings";

constinit win::Lazy<Settings> settings;

std::vector<std::wstring> ToList(std::wstring_view text) {
  std::vector<std::wstring> list = SplitAtChar(text, L'|');
  for (std::wstring& item : list) {
    TrimSpaces(item);
  }
  std::erase(list, L"");
  return list;
}

}  // namespace

Settings ReadSettings(const std::wstring& ini_path) {
  const IniFile file(ini_path.c_str());
  const auto read = [&](const wchar_t* key, const wchar_t* fallback) {
    return file.GetStringValue(kSection, key, fallback);
  };
  return {
      .update_url = read(L"UpdateUrl", kDefaultUpdateUrl),
      .signers = ToList(read(L"Signers", kDefaultSigners)),
      .probe_server = read(L"ProbeServer", kDefaultProbeServer),
      .download_hosts = ToList(read(L"DownloadHosts", kDefaultDownloadHosts)),
      .suite_updater_key = read(L"SuiteUpdaterKey", kDefaultSuiteUpdaterKey),
      .suite_tool_path = read(L"SuiteToolPath", kDefaultSuiteToolPath),
  };
}

const Settings& GetSettings() {
  return settings.Get(
      [] { return ReadSettings(GetModuleFolderPath(win::ThisModule(), kFileName)); });
}

}  // namespace ostrel::util
