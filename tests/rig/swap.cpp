#include "rig/swap.h"

#include "win/windows.h"

#include "rig/files.h"
#include "rig/wait.h"
#include "util/path.h"
#include "win/unique.h"

namespace ostrel::rig {
namespace {

/// A look holds the file open for writing, for a moment: long enough for a check to begin and be
/// seen, short enough that one who opens the file seldom comes just then.
constexpr auto kLookInterval = std::chrono::milliseconds(1);

bool CanOpen(const std::wstring& path, DWORD access, DWORD sharing) {
  return static_cast<bool>(win::AdoptHandle(
      CreateFileW(path.c_str(), access, sharing, nullptr, OPEN_EXISTING, 0, nullptr)));
}

/// The file that matches, once it has its full size and somebody keeps others from writing it
/// without writing it themselves, as one who is about to run it does.
std::wstring FindHeld(const std::wstring& pattern, size_t complete_size) {
  WIN32_FIND_DATAW found;
  const auto search = win::AdoptHandle<win::UniqueFind>(FindFirstFileW(pattern.c_str(), &found));
  if (!search || (uint64_t{found.nFileSizeHigh} << 32 | found.nFileSizeLow) != complete_size) {
    return {};
  }
  const std::wstring path = util::GetDirectoryPart(pattern) + found.cFileName;
  const DWORD anything = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const bool held = !CanOpen(path, GENERIC_WRITE, anything) &&
                    GetLastError() == ERROR_SHARING_VIOLATION &&
                    CanOpen(path, GENERIC_READ, FILE_SHARE_READ);
  return held ? path : std::wstring();
}

}  // namespace

FolderSwap::FolderSwap(std::wstring pattern, size_t complete_size, std::string planted)
    : pattern_(std::move(pattern)),
      complete_size_(complete_size),
      planted_(std::move(planted)),
      racer_([this](const std::stop_token& stop) { Race(stop); }) {}

bool FolderSwap::Done(std::chrono::milliseconds limit) const {
  return WaitUntil([&] { return done_.load(); }, limit);
}

void FolderSwap::Race(const std::stop_token& stop) {
  std::wstring path;
  while (!stop.stop_requested() && (path = FindHeld(pattern_, complete_size_)).empty()) {
    std::this_thread::sleep_for(kLookInterval);
  }
  const std::wstring folder = util::GetDirectoryPart(path);
  const std::wstring name = folder.substr(0, folder.size() - 1);
  const std::wstring away = name + L"-" + std::to_wstring(GetTickCount64());
  while (!stop.stop_requested()) {
    if (MoveFileW(name.c_str(), away.c_str())) {
      try {
        WriteBytes(path, planted_);
      } catch (...) {
        return;
      }
      done_ = true;
      return;
    }
    std::this_thread::yield();
  }
}

}  // namespace ostrel::rig
