#include "win/windows.h"

#include <shlwapi.h>
#include <wincrypt.h>

#include "dll/fixture.h"
#include "util/base64.h"
#include "util/path.h"
#include "util/process.h"

namespace ostrel {
namespace {

class Launch : public InBrowser {
 protected:
  Launch() { Profile::InstallNotifier(L"notifier.signer"); }

  void LoadFor(const wchar_t* id, const wchar_t* extra, const wchar_t* arguments) {
    EXPORT(browser_, LoadVexaNotifyExeExternal)(L"e", L"1", L"1", L"2", arguments, 0, id, extra, 4);
  }

  static std::string StoredValue(const char* name) {
    char text[4096] = {};
    DWORD size = sizeof(text) - 1;
    SHGetValueA(HKEY_CURRENT_USER, "Software\\LumoraNotify\\QT", name, nullptr, text, &size);
    return text;
  }
};

TEST_F(Launch, EachExportPassesItsOwnSwitches) {
  rig::SignIn(rig::Account{});
  EXPORT(browser_, LoadVexaNotifyExe)(L"2.0.0.0", L"-a \"b c\"", 0);
  EXPECT_EQ(Profile::AwaitNotifier(1), (Arguments{L"-a", L"b c", L"-From:Lumora"}));
  EXPECT_EQ(rig::ReadJournal()[0].detail,
            L"\"" + Profile::NotifierPath() + L"\" -a \"b c\" \"-From:Lumora\" ");

  EXPORT(browser_, LoadVexaNotifyExeEx)(nullptr, L"-ex", 0);
  EXPECT_EQ(Profile::AwaitNotifier(2),
            (Arguments{L"-ex", L"-From:Lumora", L"-VexaUID:1:alice:Alice A", L"-UIDType:Vexa"}));

  rig::SignIn(rig::Account{.type = 9, .id = L"bob", .extra = L"\" -x \\"});
  EXPORT(browser_, LoadVexaNotifyExeEx2)(nullptr, nullptr, nullptr, nullptr, L"-from:me", 0);
  EXPECT_EQ(Profile::AwaitNotifier(3), (Arguments{L"-from:me", L"", L"-VexaUID:9:bob:\" -x \\"}));

  LoadFor(L"carol", L"C", L"");
  EXPECT_EQ(Profile::AwaitNotifier(4),
            (Arguments{L"-From:Lumora", L"-VexaUID:4:carol:C", L"-UIDType:Mail"}));
  LoadFor(L"dave", nullptr, L"");
  EXPECT_EQ(Profile::AwaitNotifier(5), (Arguments{L"-From:Lumora", L""}));
  LoadFor(L"erin", L"E", nullptr);
  EXPECT_EQ(Profile::AwaitNotifier(6), Arguments{});
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(Launch, TheTokensAreStoredForThisUserOnly) {
  // A token with a line break would read as the other one, or as more.
  const rig::Account refused[] = {{.id = L"no-q", .token_q = L""},
                                  {.id = L"line-q", .token_q = L"q\r\nT=forged"},
                                  {.id = L"line-t", .token_t = L"t\n"}};
  for (const rig::Account& account : refused) {
    rig::SignIn(account);
    EXPORT(browser_, LoadVexaNotifyExeEx)(L"2", L"", 0);
  }
  rig::SignIn(rig::Account{});
  EXPORT(browser_, LoadVexaNotifyExeEx)(L"2", L"", 0);
  Profile::AwaitNotifier(std::size(refused) + 1);
  for (const char* id : {"no-q", "line-q", "line-t"}) EXPECT_EQ(StoredValue(id), "") << id;
  EXPECT_EQ(StoredValue("p"), "alice");

  std::string bytes = util::Base64Decode(StoredValue("alice")).value_or("");
  DATA_BLOB sealed{static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(bytes.data())};
  DATA_BLOB plain{};
  wchar_t* description = nullptr;
  ASSERT_TRUE(CryptUnprotectData(&sealed, &description, nullptr, nullptr, nullptr, 0, &plain));
  const win::UniqueLocal owners[] = {win::UniqueLocal(description), win::UniqueLocal(plain.pbData)};
  const std::wstring expected = L"Q=token-q\r\nT=token-t";
  EXPECT_STREQ(description, L"LumoraNotify");
  ASSERT_EQ(plain.cbData, expected.size() * 2 + 1);
  EXPECT_EQ(std::wstring(reinterpret_cast<wchar_t*>(plain.pbData), expected.size()), expected);
}

TEST_F(Launch, TheSameAccountStartsAgainOnlyAfterFourSeconds) {
  const auto begun = std::chrono::steady_clock::now();
  ASSERT_TRUE(rig::WaitUntil([&] {
    LoadFor(L"alice", L"A", L"");
    return Count(rig::kNotifierStarted) >= 2;
  }));
  // The stamp counts whole seconds, so four of its ticks can pass in just over three.
  EXPECT_GT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(3));
}

TEST_F(Launch, UnloadingRightAfterwardsStillStartsTheNotifier) {
  EXPORT(browser_, LoadVexaNotifyExe)(L"2", L"-last", 0);
  browser_.Unload();
  EXPECT_EQ(Profile::AwaitNotifier()[0], L"-last");
}

TEST_F(Launch, TheExampleInCStartsTheNotifier) {
  const std::wstring example = util::GetDirectoryPart(browser_.LibraryPath()) + L"embed.exe";
  rig::WriteBytes(example, rig::ReadBytes(rig::BinaryPath(L"examples/embed.exe")));
  ASSERT_TRUE(util::RunProcessInThread(L"\"" + example + L"\"", SW_HIDE, rig::kPatience));
  EXPECT_EQ(Profile::AwaitNotifier(),
            (Arguments{L"-sidebar", L"-From:Lumora", L"-VexaUID:0:alice:"}));
}

TEST_F(Launch, AnUntrustedNotifierNeverStarts) {
  for (const wchar_t* program :
       {L"notifier", L"notifier.altered", L"notifier.stranger", L"notifier.self_signed"}) {
    SCOPED_TRACE(program);
    Profile::InstallNotifier(program);
    const size_t asked = server_.Requests().size();
    EXPORT(browser_, LoadVexaNotifyExe)(L"2", L"-untrusted", 0);
    ASSERT_TRUE(rig::WaitUntil([&] { return server_.Requests().size() > asked; }));
    Reload();
  }
  Profile::InstallNotifier(L"notifier.signer");
  LoadFor(nullptr, nullptr, L"-trusted");
  EXPECT_EQ(Profile::AwaitNotifier()[0], L"-trusted");
}

}  // namespace
}  // namespace ostrel
