#pragma once

#include <string>
#include <vector>

namespace ostrel::util {

/// What an installation can change. Each value has a default that is fixed at build time.
struct Settings {
  std::wstring update_url;
  /// Certificate subject names whose programs may run.
  std::vector<std::wstring> signers;
  /// A host with an optional port.
  std::wstring probe_server;
  /// Host patterns, with wildcards.
  std::vector<std::wstring> download_hosts;
  std::wstring suite_updater_key;
  std::wstring suite_tool_path;
};

/// The defaults, overridden by every key that section [Settings] of the file has, even an empty
/// one. Lists are separated by "|".
Settings ReadSettings(const std::wstring& ini_path);

/// The settings of Ostrel.ini beside this module, read on first use. Safe from any thread, but
/// not for DllMain.
const Settings& GetSettings();

}  // namespace ostrel::util
