#include <gtest/gtest.h>

#include "notify/security_suite.h"
#include "notify/statistics.h"
#include "rig/authority.h"
#include "rig/files.h"
#include "rig/registry.h"
#include "util/settings.h"

namespace ostrel::notify {
namespace {

const std::wstring kAppPaths = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

TEST(Statistics, OnlyATrustedLibraryIsLoadedAndCalled) {
  rig::TrustRigAuthority();
  ReportReason reason{};
  {
    const rig::TempFolder folder;
    rig::WriteBytes(folder.Path(L"statistic.dll"),
                    rig::ReadBytes(rig::BinaryPath(L"tests/notify/statistics_library.dll")));
    const rig::ScopedValue path(kAppPaths + L"Lumora 3.exe", L"Path", folder.Path());
    EXPECT_EQ(StatInitialize(nullptr, 0), nullptr);
    EXPECT_TRUE(StatCanReportUrl(L"u", 1, ReportMode::kAlways, &reason, 0));
    EXPECT_EQ(reason, ReportReason::kDecidedByMode);
  }

  const rig::ScopedValue path(kAppPaths + L"Lumora 3.exe", L"Path",
                              rig::BinaryPath(L"tests/notify"));
  const auto* last_value = static_cast<wchar_t*>(StatInitialize(LoadStatisticsLibrary(), 0));
  ASSERT_NE(last_value, nullptr);
  StatSetValue(L"key", 7, 2);
  StatSetValue(L"", 1, 1);
  StatAddValue(L"lacking", 1, 1);
  EXPECT_STREQ(last_value, L"3.1.0.1015 key 5");
  EXPECT_EQ(StatSetPrivacyState(3, 1), 2);
  EXPECT_FALSE(StatCanReportUrl(L"u", 1, ReportMode::kNever, &reason, 0));
  EXPECT_EQ(reason, ReportReason::kLibraryLacksFunction);
  EXPECT_FALSE(StatCanReportUrl(L"", 1, ReportMode::kAlways, &reason, 0));
  EXPECT_EQ(reason, ReportReason::kEmptyUrl);
}

TEST(SecuritySuite, IsFoundThroughTheRegistry) {
  const rig::TempFolder folder;
  const std::wstring tool = folder.Path(util::GetSettings().suite_tool_path);
  rig::WriteBytes(tool, rig::ReadBytes(rig::BinaryPath(L"tests/notify/statistic.dll")));
  SetEnvironmentVariableW(L"SUITE", folder.Path().c_str());
  const rig::ScopedValue path(kAppPaths + L"Gardimo.exe", L"Path", L"%SUITE%");
  const rig::ScopedValue id(util::GetSettings().suite_updater_key, L"mid", std::wstring(40, L'7'));
  EXPECT_EQ(GetSuiteToolPath(), tool);
  EXPECT_STREQ(GetSuiteToolVersion(), L"3.1.0.1015");
  EXPECT_EQ(GetSuiteMachineId(), std::wstring(31, L'7'));
}

}  // namespace
}  // namespace ostrel::notify
