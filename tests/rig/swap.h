#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace ostrel::rig {

/// Plays one who would have an unchecked program run in place of a checked one. Once somebody
/// holds a complete file that matches `pattern` (a full path, with wildcards in its name only),
/// it renames that file's folder away as soon as it can, makes the folder anew and writes
/// `planted` under the same name. It stops at the end of the scope, whether it got through or not.
///
/// To see whether the file is held, it opens it for writing, now and then for a moment. One who
/// opens the file just then finds it being written, and must try again.
class FolderSwap {
 public:
  FolderSwap(std::wstring pattern, size_t complete_size, std::string planted);
  FolderSwap(const FolderSwap&) = delete;
  FolderSwap& operator=(const FolderSwap&) = delete;

  /// Waits for the swap. False when it did not come in time.
  bool Done(std::chrono::milliseconds limit) const;

 private:
  void Race(const std::stop_token& stop);

  const std::wstring pattern_;
  const size_t complete_size_;
  const std::string planted_;
  std::atomic<bool> done_ = false;
  std::jthread racer_;
};

}  // namespace ostrel::rig
