#include "win/windows.h"

#include <shlwapi.h>

#include "download/privacy_gate.h"
#include "download/security_suite.h"
#include "download/statistics.h"
#include "download_fixture.h"
#include "rig/authority.h"
#include "util/settings.h"

namespace ostrel::download {
namespace {

/// A registry value until the scope ends.
class ScopedValue {
 public:
  ScopedValue(HKEY root, std::wstring key, const wchar_t* name, DWORD type, const void* data,
              DWORD size)
      : root_(root), key_(std::move(key)), name_(name) {
    SHSetValueW(root_, key_.c_str(), name_, type, data, size);
  }
  ScopedValue(std::wstring key, const wchar_t* name, const std::wstring& text)
      : ScopedValue(HKEY_LOCAL_MACHINE, std::move(key), name, REG_SZ, text.c_str(),
                    (text.size() + 1) * sizeof(wchar_t)) {}
  ~ScopedValue() { SHDeleteValueW(root_, key_.c_str(), name_); }

 private:
  HKEY root_;
  std::wstring key_;
  const wchar_t* name_;
};

const std::wstring kAppPaths = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

TEST(PrivacyGate, OpensASessionAsTheModeAndTheUsersOptionSay) {
  const struct {
    std::wstring url;
    uint32_t mode;
    DWORD opted_out;
    bool opens;
    uint32_t reason;
  } cases[] = {
      {L"u", 1, 1, true, 201},  {L"u", 2, 0, true, 201}, {L"u", 2, 1, false, 201},
      {L"u", 0, 0, false, 201}, {L"u", 7, 1, true, 201}, {L"", 1, 0, false, 0},
  };
  for (const auto& [url, mode, opted_out, opens, reason] : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << mode << ", opted out " << opted_out);
    const ScopedValue option(HKEY_CURRENT_USER, L"Software\\Vexa\\Lumora5\\default\\option",
                             L"NotJoinPrivate", REG_DWORD, &opted_out, sizeof(opted_out));
    DownloadItem item{.url = url, .report_mode = ReportMode{mode}};
    const win::UniqueInternet session =
        GatedInternetOpen(item, nullptr, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    EXPECT_TRUE(session || GetLastError() == ERROR_INTERNET_CANNOT_CONNECT);
    EXPECT_EQ(static_cast<bool>(session), opens);
    EXPECT_EQ(item.reason, ReportReason{reason});
  }
}

TEST_F(Download, SendsNothingThatTheGateRefuses) {
  engine_.GetDownloadItem().report_mode = ReportMode::kNever;
  EXPECT_EQ(Fetch(ServeFile({.body = payload_})), DE_FAILED);
  EXPECT_TRUE(server_.Requests().empty());
}

TEST(Statistics, OnlyATrustedLibraryIsLoadedAndCalled) {
  rig::TrustRigAuthority();
  ReportReason reason{};
  {
    const rig::TempFolder folder;
    rig::WriteBytes(folder.Path(L"statistic.dll"),
                    rig::ReadBytes(rig::BinaryPath(L"tests/download/statistics_library.dll")));
    const ScopedValue path(kAppPaths + L"Lumora 3.exe", L"Path", folder.Path());
    EXPECT_EQ(StatInitialize(nullptr, 0), nullptr);
    EXPECT_TRUE(StatCanReportUrl(L"u", 1, ReportMode::kAlways, &reason, 0));
    EXPECT_EQ(reason, ReportReason::kDecidedByMode);
  }

  const ScopedValue path(kAppPaths + L"Lumora 3.exe", L"Path", rig::BinaryPath(L"tests/download"));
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
  rig::WriteBytes(tool, rig::ReadBytes(rig::BinaryPath(L"tests/download/statistic.dll")));
  SetEnvironmentVariableW(L"SUITE", folder.Path().c_str());
  const ScopedValue path(kAppPaths + L"Gardimo.exe", L"Path", L"%SUITE%");
  const ScopedValue id(util::GetSettings().suite_updater_key, L"mid", std::wstring(40, L'7'));
  EXPECT_EQ(GetSuiteToolPath(), tool);
  EXPECT_STREQ(GetSuiteToolVersion(), L"3.1.0.1015");
  EXPECT_EQ(GetSuiteMachineId(), std::wstring(31, L'7'));
}

}  // namespace
}  // namespace ostrel::download
