#include <ctime>
#include <thread>

#include "dll/fixture.h"

namespace ostrel {
namespace {

class Queries : public InBrowser {
 protected:
  /// Has the library start notifier 2.0.0.0 for whoever is signed in.
  void StartNotifier() {
    const size_t running = Count(rig::kNotifierStarted);
    if (running == 0) rig::Profile::InstallNotifier(L"notifier.signer");
    EXPORT(browser_, LoadVexaNotifyExeEx)(L"2", L"", OSTREL_SHOW_NOTHING);
    rig::Profile::AwaitNotifier(running + 1);
  }

  std::wstring Uid(int capacity = 200) {
    wchar_t text[200] = L"untouched";
    const int signed_in = EXPORT(browser_, GetVexaUID)(text, capacity);
    return std::to_wstring(signed_in) + L" " + text;
  }
};

TEST_F(Queries, TheAccountTextFollowsTheHostTable) {
  EXPECT_EQ(Uid(), L"0 ");
  rig::SignIn(rig::Account{});
  EXPECT_EQ(Uid(), L"1 _VexaID:alice");
  EXPECT_EQ(Uid(11), L"1 _VexaID:al");
  EXPECT_EQ(Uid(0), L"0 untouched");
  EXPECT_EQ(EXPORT(browser_, GetVexaUID)(nullptr, 10), 0);
  EXPECT_EQ(EXPORT(browser_, AppInit)(nullptr), 1);
  EXPECT_EQ(Uid(), L"1 _VexaID:alice");

  static const OstrelHostOperations kOnlyOneSlot{[](OstrelHost*, void* table, int32_t) {
    static_cast<OstrelAccountTable*>(table)->is_account_logged_in = [] { return 1; };
  }};
  OstrelHost host{&kOnlyOneSlot};
  EXPORT(browser_, AppInit)(&host);
  EXPECT_EQ(Uid(), L"1 _VexaID:");
}

TEST_F(Queries, FolderPathsKeepTheBuffersLastCharacterFree) {
  wchar_t path[MAX_PATH] = L"untouched";
  EXPORT(browser_, GetMailIconsPath)(nullptr, MAX_PATH);
  for (const int capacity : {-1, 0, 1}) {
    EXPORT(browser_, GetMailIconsPath)(path, capacity);
  }
  EXPECT_STREQ(path, L"untouched");
  EXPORT(browser_, GetMailIconsPath)(path, MAX_PATH);
  EXPECT_EQ(path, rig::NotifierHome(L"Bin\\Images\\"));
  EXPORT(browser_, GetVexaNotifyDataPath)(path, MAX_PATH);
  EXPECT_EQ(path, rig::NotifierHome(L"Data\\"));
  EXPORT(browser_, GetVexaNotifyDataPath)(path, 10);
  EXPECT_EQ(path, rig::NotifierHome().substr(0, 8));
}

TEST_F(Queries, CountsComeFromTheAccountsSectionWithAFirstBadgeOnceADay) {
  const std::wstring file = rig::NotifierHome(L"Data\\User\\AccountInfo.ini");
  rig::WriteBytes(file, "[0]\r\nMail=3\r\n[alice]\r\nMail=7\r\nt=5\r\n");
  const auto count = EXPORT(browser_, GetAccountCount);
  EXPECT_EQ(count(L"Mail"), 3U);
  EXPECT_EQ(count(L"Total"), 0U);
  rig::SignIn(rig::Account{});
  EXPECT_EQ(count(L"Mail"), 7U);
  EXPECT_EQ(count(L""), 0U);
  EXPECT_EQ(count(nullptr), 0U);
  EXPECT_EQ(count(L"total"), 1U);
  EXPECT_EQ(count(L"Total"), 0U);
  EXPECT_NEAR(GetPrivateProfileIntW(L"alice", L"t", 0, file.c_str()), std::time(nullptr) + 86400,
              60);
}

TEST_F(Queries, FindersTellAccountsAndVersionsApart) {
  const auto plain = EXPORT(browser_, GetVexaNotifyExeWnd);
  const auto ex = EXPORT(browser_, GetVexaNotifyExeWndEx);
  const auto by_version = EXPORT(browser_, GetVexaNotifyExeWndByVer);
  const auto external = EXPORT(browser_, GetVexaNotifyExeWndExternal);
  EXPECT_FALSE(plain(L"1"));
  StartNotifier();
  const HWND nobodys = plain(L"2.0.0.0");
  ASSERT_TRUE(nobodys);
  EXPECT_EQ(plain(L"10.0"), nobodys);
  EXPECT_EQ(ex(L""), nobodys);
  for (const wchar_t* refused : {L"2.0.0.01", L"", static_cast<const wchar_t*>(nullptr)}) {
    EXPECT_FALSE(plain(refused));
  }
  EXPECT_FALSE(ex(nullptr));

  rig::SignIn(rig::Account{});
  EXPECT_FALSE(ex(L"1"));
  StartNotifier();
  const HWND alices = ex(L"1");
  EXPECT_TRUE(alices && alices != nobodys);
  EXPECT_EQ(plain(L"1"), nobodys);
  EXPECT_EQ(by_version(L"e", L"1", L"1", L"2", 0), alices);
  EXPECT_FALSE(by_version(L"e", L"1", L"1", L"3", 0));
  EXPECT_FALSE(by_version(nullptr, L"1", L"1", L"2", 0));
  EXPECT_EQ(external(L"e", L"1", L"1", L"2", 0, L"alice"), alices);
  EXPECT_EQ(external(L"e", L"1", L"1", L"2", 0, nullptr), nobodys);
  EXPECT_FALSE(external(L"e", L"1", L"1", L"2", 0, L"bob"));
}

TEST_F(Queries, ADueUpdateHidesTheWindowUntilARolloutLoadWasCalled) {
  StartNotifier();
  const auto find = EXPORT(browser_, GetVexaNotifyExeWndByVer);
  EXPECT_TRUE(find(L"e", L"1", L"1", L"2", 1));
  rig::WriteBytes(rig::NotifierHome(L"Bin\\Vexawebmail_ver2.ini"),
                  "[Ostrel]\r\nReleaseVer=3\r\n[e]\r\nRelease=100\r\n");
  EXPECT_TRUE(find(L"e", L"1", L"1", L"2", 0));
  EXPECT_FALSE(find(L"e", L"1", L"1", L"2", 1));
  EXPORT(browser_, LoadVexaNotifyExeEx2)(L"e", L"1", L"1", L"2", L"", OSTREL_SHOW_PROGRESS);
  EXPECT_TRUE(find(L"e", L"1", L"1", L"2", 1));
}

TEST_F(Queries, ASidebarClickArrivesInTheAccountsNotifier) {
  StartNotifier();
  rig::SignIn(rig::Account{});
  EXPORT(browser_, OnSidebarClick)(0, 1);
  StartNotifier();
  for (const uint32_t kind : {0, 1, 7}) {
    EXPORT(browser_, OnSidebarClick)(kind, 0x100000000 + kind);
  }

  ASSERT_TRUE(rig::WaitUntil([] { return Count(rig::kNotifierClicked) >= 3; }));
  Arguments clicks;
  for (const rig::JournalEntry& click : rig::ReadJournal(rig::kNotifierClicked)) {
    EXPECT_EQ(click.process_id, rig::ReadJournal(rig::kNotifierStarted)[1].process_id);
    clicks.push_back(click.detail);
  }
  EXPECT_EQ(clicks, (Arguments{L"5 4294967296", L"4 4294967297", L"1 4294967303"}));
}

TEST_F(Queries, OtherThreadsNeverSeeAHalfFilledTable) {
  rig::SignIn(rig::Account{});
  const std::jthread refiller([init = EXPORT(browser_, AppInit)](const std::stop_token& stop) {
    while (!stop.stop_requested()) {
      init(rig::Host());
    }
  });
  for (int round = 0; round < 20000; ++round) {
    ASSERT_EQ(Uid(), L"1 _VexaID:alice");
  }
}

}  // namespace
}  // namespace ostrel
