#include <gtest/gtest.h>

#include "rig/files.h"
#include "util/ini_file.h"
#include "util/ini_snapshot.h"
#include "util/settings.h"

namespace ostrel::util {
namespace {

class Ini : public testing::Test {
 protected:
  rig::TempFolder temp_;
  const std::wstring path_ = temp_.Path(L"a.ini");
  const IniFile file_{path_.c_str()};
};

TEST_F(Ini, ReadsWhatWasWrittenAndLeavesTheBuffersLastPlaceAlone) {
  EXPECT_EQ(file_.GetStringValue(L"s", L"k", L"fallback"), L"fallback");
  EXPECT_TRUE(file_.WriteInt(L"s", L"k", -12345));
  EXPECT_EQ(file_.GetStringValue(L"S", L"K"), L"-12345");
  wchar_t out[] = L"#####";
  EXPECT_EQ(file_.GetString(L"s", L"k", out, 0), 0u);
  EXPECT_EQ(file_.GetString(L"s", L"k", out, 5), 3u);
  EXPECT_EQ(std::wstring(out, 5), std::wstring(L"-12\0#", 5));
}

TEST_F(Ini, ChecksTheSumOfAStruct) {
  rig::WriteBytes(path_, "[s]\r\nlower=fe0301\r\nwrong=0102FF\r\nstub=0\r\n");
  const uint32_t stored = 0xF1E2D3C4;
  ASSERT_TRUE(file_.WriteStruct(L"s", L"written", &stored, sizeof stored));
  const struct {
    const wchar_t* key;
    bool good;
    DWORD size;
    uint64_t data;
  } cases[] = {{L"written", true, 4, stored},
               {L"lower", true, 2, 0x03FE},
               {L"wrong", false, 2, 0x0201},
               {L"stub", false, 8, 0},
               {L"missing", false, 8, 0}};
  for (const auto& c : cases) {
    uint64_t data = 0;
    DWORD size = sizeof data;
    EXPECT_EQ(file_.ReadStruct(L"s", c.key, &data, size), c.good) << c.key;
    EXPECT_EQ(size, c.size) << c.key;
    EXPECT_EQ(data, c.data) << c.key;
  }
}

TEST_F(Ini, ListsSectionsAndTheKeysThatHaveValues) {
  rig::WriteBytes(path_, "[z]\r\none=1\r\nempty=\r\ntwo=2\r\n[a]\r\nk=v\r\n");
  EXPECT_EQ(ReadSectionPairs(path_.c_str(), L"z", 100),
            (std::vector<IniPair>{{L"one", L"1"}, {L"two", L"2"}}));
  EXPECT_TRUE(ReadSectionPairs(path_.c_str(), L"z", 0).empty());
  EXPECT_EQ(ReadSectionNames(path_.c_str()), (std::vector<std::wstring>{L"z", L"a"}));
  EXPECT_EQ(ReadSectionNameSet(path_.c_str()), (std::set<std::wstring>{L"a", L"z"}));
}

TEST_F(Ini, OverridesTheDefaultSettingsKeyByKey) {
  const Settings defaults = ReadSettings(path_);
  EXPECT_TRUE(defaults.update_url.ends_with(L"/Vexawebmail_ver2.ini"));
  EXPECT_EQ(defaults.signers.size(), 5u);

  rig::WriteBytes(
      path_,
      "[Settings]\nUpdateUrl=u\nSigners= A Ltd. ||B|\nDownloadHosts=\nSuiteUpdaterKey=k\n"
      "SuiteToolPath=t\n");
  const Settings changed = ReadSettings(path_);
  EXPECT_EQ(changed.update_url + changed.suite_updater_key + changed.suite_tool_path, L"ukt");
  EXPECT_EQ(changed.signers, (std::vector<std::wstring>{L"A Ltd.", L"B"}));
  EXPECT_TRUE(changed.download_hosts.empty());
  EXPECT_EQ(changed.probe_server, defaults.probe_server);
}

TEST_F(Ini, ASnapshotReadsWhatTheSystemsProfileFunctionsRead) {
  const std::string utf16_text = std::string("\xFF\xFE[\0S\0]\0\n\0k\0=\0\xFC\0", 16);
  const std::string big_endian_text = std::string("\xFE\xFF\0[\0S\0]\0\n\0k\0=\1\xFC", 16);
  const struct {
    const char* name;
    std::string text;
  } files[] = {
      {"plain", "[s]\nk=v\n[t]\nk=w\n"},
      {"case and blanks", " [ S ] \r\n\tK \t=  two words \t\r\n"},
      {"quotes", "[s]\nk=\"quoted\"\nq='x'\nhalf=\"open\nlone=\"\n"},
      {"the first counts", "[s]\nk=first\nk=second\n[S]\nk=third\nother=4\n"},
      {"sections apart", "[t]\nq=1\n[s]\nother=2\n[t]\nk=w\n[s]\nk=x\n[u]\nk=y\n"},
      {"names out of order", "[t]\nq=1\nhalf=2\nK=3\n[s]\nother=4\nk\nk=5\nempty=6\n"},
      {"no line end, no value", "[s]\nnovalue\nempty=\nk=a=b"},
      {"before any section", "k=none\n[s]\n"},
      {"utf-8", "\xEF\xBB\xBF[s]\nk=\xC3\xBC\n"},
      {"utf-16", utf16_text},
      {"utf-16, big-endian", big_endian_text},
  };
  for (const auto& [name, text] : files) {
    SCOPED_TRACE(name);
    rig::WriteBytes(path_, text);
    const IniSnapshot snapshot = IniSnapshot::Read(path_, text.size());
    for (const wchar_t* section : {L"s", L"S", L"t"}) {
      for (const wchar_t* key :
           {L"k", L"K", L"q", L"half", L"lone", L"other", L"novalue", L"empty", L"missing"}) {
        wchar_t system[64] = {};
        GetPrivateProfileStringW(section, key, L"<none>", system, std::size(system), path_.c_str());
        const std::wstring_view* found = snapshot.Find(section, key);
        EXPECT_EQ(found ? *found : L"<none>", system) << section << L"/" << key;
      }
    }
  }
  EXPECT_FALSE(IniSnapshot::Read(path_, 3).HasSection(L"s")) << "Larger than the limit.";
  EXPECT_TRUE(IniSnapshot::Read(path_, 100).HasSection(L"s"));
}

}  // namespace
}  // namespace ostrel::util
