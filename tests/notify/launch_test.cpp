#include "win/windows.h"

#include <gtest/gtest.h>
#include <shlwapi.h>

#include "notify/contract.h"
#include "notify/launch.h"
#include "rig/files.h"
#include "rig/journal.h"
#include "rig/profile.h"
#include "rig/swap.h"
#include "rig/wait.h"
#include "util/file.h"

namespace ostrel::notify {
namespace {

TEST(Debounce, DropsOnlyTheSameAccountWithinFourSeconds) {
  const rig::Profile profile;
  const struct {
    std::optional<std::wstring> account;
    uint32_t now;
    bool launches;
  } steps[] = {
      {L"alice", 1000, true}, {L"ALICE", 1003, false},    {L"alice", 997, false},
      {L"alice", 1004, true}, {std::nullopt, 1004, true}, {L"alice", 1005, false},
      {L"bob", 1005, true},   {L"", 1005, true},          {L"", 1006, false},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(ShouldLaunchNow(step.account, step.now), step.launches) << &step - steps;
  }
}

TEST(Debounce, ReadsAStoredIdThatFillsTheBufferWithoutANul) {
  const rig::Profile profile;
  ASSERT_TRUE(ShouldLaunchNow(L"x", 1000));
  const std::wstring stored(300, L'x');
  for (const size_t length : {100, 300}) {
    SHSetValueW(HKEY_CURRENT_USER, kHandOverKey, L"p", REG_BINARY, stored.data(), length * 2);
    EXPECT_TRUE(ShouldLaunchNow(stored.substr(0, 99), 1000));
    EXPECT_FALSE(ShouldLaunchNow(stored.substr(0, 99), 1000));
  }
}

TEST(Launch, DeletesAnUntrustedNotifierUnlessItIsStillBeingWritten) {
  const rig::Profile profile;
  const std::wstring path = rig::Profile::NotifierPath();
  rig::Profile::InstallNotifier(L"notifier.altered");
  win::UniqueHandle installer =
      util::OpenFileHandle(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING);
  LaunchNotifyExe(L"", std::nullopt);
  installer.Reset();
  EXPECT_TRUE(rig::Exists(path));

  LaunchNotifyExe(L"", std::nullopt);
  EXPECT_FALSE(rig::Exists(path));
}

TEST(Launch, StartsOnlyTheCheckedNotifierWhileItsFolderIsSwapped) {
  using namespace std::chrono_literals;
  const rig::Profile profile;
  constexpr size_t kRounds = 20;
  constexpr size_t kAttempts = 5;
  const size_t notifier_size = rig::Program(L"notifier.signer").size();
  size_t swaps = 0;
  for (size_t round = 0; round < kRounds; ++round) {
    // A new folder for each round, away from the programs of the last.
    const std::wstring folder = rig::NotifierHome(L"Bin");
    MoveFileW(folder.c_str(), (folder + L"-" + std::to_wstring(round)).c_str());
    rig::Profile::InstallNotifier(L"notifier.signer");
    // The stand-in installer, unsigned, tells when it runs.
    const rig::FolderSwap swap(rig::Profile::NotifierPath(), notifier_size,
                               rig::Program(L"installer"));
    // A launch that found the file being written by the swap's look at it started nothing.
    bool swapped = false;
    for (size_t attempt = 0; attempt < kAttempts && !swapped; ++attempt) {
      LaunchNotifyExe(L"", std::nullopt);
      swapped = swap.Done(2s);
    }
    swaps += swapped;
  }
  EXPECT_EQ(swaps, kRounds);
  EXPECT_TRUE(
      rig::WaitUntil([] { return rig::ReadJournal(rig::kNotifierStarted).size() >= kRounds; }));
  EXPECT_EQ(rig::ReadJournal(rig::kInstallerStarted).size(), 0U);
}

}  // namespace
}  // namespace ostrel::notify
