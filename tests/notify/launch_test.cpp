#include "win/windows.h"

#include <gtest/gtest.h>
#include <shlwapi.h>

#include "notify/contract.h"
#include "notify/launch.h"
#include "rig/files.h"
#include "rig/profile.h"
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

}  // namespace
}  // namespace ostrel::notify
