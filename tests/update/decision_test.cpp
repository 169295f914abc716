#include <gtest/gtest.h>

#include "notify/paths.h"
#include "rig/files.h"
#include "rig/profile.h"
#include "update/decision.h"

namespace ostrel::update {
namespace {

using Verdict = UpdateDecision::Verdict;

constexpr uint32_t kDay = 86400;

uint32_t now = 1000;
uint32_t beta_draw = 0;
uint32_t release_draw = 0;
constexpr Chance kStaged{[] { return now; }, [] { return beta_draw; }, [] { return release_draw; }};

class Decision : public testing::Test {
 protected:
  static void Describe(const std::string& text) {
    rig::WriteBytes(notify::GetPaths().update_description, text);
  }
  static UpdateDescription Last() { return UpdateDescription::ReadLast(); }

  rig::Profile profile_;
  UpdateDecision decision_{kStaged};
};

TEST_F(Decision, APercentagePassesTheDrawsUpToItself) {
  const struct {
    int percent;
    uint32_t draw;
    bool passes;
  } cases[] = {{0, 100, false}, {1, 100, true},   {1, 2, false},
               {30, 130, true}, {30, 131, false}, {99, 32699, true}};
  for (const auto& [percent, draw, passes] : cases) {
    SCOPED_TRACE(draw);
    Describe("[ext]\nRelease=" + std::to_string(percent) + "\nbeta=" + std::to_string(percent));
    beta_draw = release_draw = draw;
    EXPECT_EQ(decision_.PassReleaseRollout(Last(), L"ext"), passes);
    EXPECT_EQ(decision_.PassBetaRollout(Last(), {L"ext", L"1"}, false), passes);
  }
}

TEST_F(Decision, TheFirstRangeThatHoldsTheVersionGivesTheBetaPercentage) {
  Describe(
      "[ext]\nbeta=10\nv0=5.2\nn0=99\nv1=5.0-5.9\nn1=30\nv2=5.0-7.0\nn2=50\nv4=8.0-9.0\nn4=99");
  const std::pair<const wchar_t*, uint32_t> cases[] = {{L"5.0", 30}, {L"5.2", 30}, {L"5.9", 30},
                                                       {L"6.0", 50}, {L"8.5", 10}, {L"10.0", 10}};
  for (const auto& [version, percent] : cases) {
    beta_draw = percent;
    EXPECT_TRUE(decision_.PassBetaRollout(Last(), {L"ext", version}, false)) << version;
    beta_draw = percent + 1;
    EXPECT_FALSE(decision_.PassBetaRollout(Last(), {L"ext", version}, false)) << version;
  }
}

TEST_F(Decision, OnceRaisedTheEx2FlagAllowsOneDrawADayForEachExtension) {
  Describe("[ext]\nRelease=100\nbeta=100\n[other]\nRelease=100");
  EXPECT_TRUE(decision_.PassReleaseRollout(Last(), L"ext"));
  decision_.RaiseEx2Flag();
  EXPECT_TRUE(decision_.PassReleaseRollout(Last(), L"ext"));
  EXPECT_EQ(rig::ReadBytes(notify::GetPaths().state_file), "[ext]\r\nt=87400\r\n");

  now += kDay;
  EXPECT_FALSE(decision_.PassReleaseRollout(Last(), L"ext"));
  EXPECT_FALSE(decision_.PassBetaRollout(Last(), {L"ext", L"1"}, false));
  EXPECT_TRUE(decision_.PassReleaseRollout(Last(), L"other"));
  now += 1;
  EXPECT_TRUE(decision_.PassBetaRollout(Last(), {L"ext", L"1"}, false));
  EXPECT_FALSE(decision_.PassReleaseRollout(Last(), L"ext"));
  EXPECT_TRUE(decision_.PassBetaRollout(Last(), {L"ext", L"1"}, /*force=*/true));
}

TEST_F(Decision, RaisesTheFlagThatTheSituationCallsFor) {
  rig::Profile::InstallNotifier(L"notifier.signer");
  const struct {
    const char* name;
    const char* offer;
    const wchar_t* required;
    bool silent;
    uint32_t flags;
    bool needed = flags != 0;
  } cases[] = {
      {"current, nothing on offer", "", L"2.0", true, 0},
      {"too old, nothing on offer", "", L"3.0", true, 0, true},
      {"10 is below 2 as text", "", L"10.0", true, 0},
      {"optional release", "ReleaseVer=3\n[e]\nRelease=100", L"2.0", true, kTakeRelease},
      {"not for a visible caller", "ReleaseVer=3\n[e]\nRelease=100", L"2.0", false, 0},
      {"release gate shuts out the beta", "ReleaseVer=3\nBetaVer=4\n[e]\nbeta=100", L"2.0", true,
       0},
      {"both gates", "ReleaseVer=3\nBetaVer=4\n[e]\nRelease=100\nbeta=100", L"2.0", true,
       kTakeBeta},
      {"optional beta", "ReleaseVer=2\nBetaVer=4\n[e]\nbeta=100", L"2.0", true, kTakeBeta},
      {"beta is no newer", "ReleaseVer=2\nBetaVer=2.0.0.0\n[e]\nbeta=100", L"2.0", true, 0},
      {"required release", "ReleaseVer=3\nBetaVer=4", L"3", false, kTakeRelease},
      {"required, beta drawn", "ReleaseVer=3\nBetaVer=4\n[e]\nbeta=100", L"3", false, kTakeBeta},
      {"release is too old", "ReleaseVer=3", L"4", false, kTakeBeta},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    Describe(std::string("[Ostrel]\n") + row.offer);
    now += 2 * kDay;
    UpdateDecision decision(kStaged);
    decision.RaiseEx2Flag();
    const Verdict verdict = decision.CheckNeedUpdate({L"e", L"1", L"", row.required}, row.silent);
    EXPECT_EQ(verdict == Verdict::kUpdateNeeded, row.needed);
    EXPECT_EQ(decision.Flags(), row.flags);
  }
}

TEST_F(Decision, FlagsAddUpButOnlyThisCallDecidesTheVerdict) {
  rig::Profile::InstallNotifier(L"notifier.signer");
  Describe("[Ostrel]\nReleaseVer=3");
  EXPECT_EQ(decision_.CheckNeedUpdate({L"e", L"1", L"9", L"2"}, false), Verdict::kUpdateNeeded);
  EXPECT_EQ(decision_.Flags(), kLibraryTooOld);
  EXPECT_EQ(decision_.CheckNeedUpdate({L"e", L"1", L"", L"3"}, false), Verdict::kUpdateNeeded);
  EXPECT_EQ(decision_.CheckNeedUpdate({L"e", L"1", L"", L"2"}, false), Verdict::kNothingToUpdate);
  EXPECT_EQ(decision_.Flags(), kLibraryTooOld | kTakeRelease);
}

}  // namespace
}  // namespace ostrel::update
