#pragma once

#include <string>

namespace ostrel::notify {

/// Where the notifier's files lie below the roaming application-data folder. Folders end with a
/// backslash. No path is cut, for it would then name another file to run, overwrite or delete.
struct Paths {
  /// Holds all the others: what a path to one of them must hold begins here.
  std::wstring home_folder;
  std::wstring program_folder;
  std::wstring notifier;
  std::wstring update_description;
  std::wstring state_file;
  std::wstring image_folder;
  std::wstring data_folder;
  std::wstring account_file;
};

/// Worked out on first use, because the shell must not be called under the loader lock.
const Paths& GetPaths();

}  // namespace ostrel::notify
