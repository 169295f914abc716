#include <gtest/gtest.h>

#include "util/file_trust.h"
#include "util/fixtures/fixtures.h"
#include "util/sibling_library.h"
#include "util/sibling_services.h"

namespace ostrel::util {
namespace {

/// A fixture that the host has loaded already, as a loader demands.
class Sibling {
 public:
  explicit Sibling(std::wstring file)
      : path(std::move(file)), module_(LoadLibraryW(path.c_str())) {}
  uint32_t* Data(const char* name) const {
    return reinterpret_cast<uint32_t*>(GetProcAddress(module_.Get(), name));
  }

  const std::wstring path;

 private:
  win::UniqueModule module_;
};

const std::wstring kTable = FixturePath(L"sibling_table.dll");
const std::wstring kObjects = FixturePath(L"sibling_objects.dll");

TEST(SiblingLibrary, IsNotLoadedFromDiskAndNotTriedTwice) {
  SiblingLibraryLoader loader;
  EXPECT_FALSE(loader.Load(kTable));
  EXPECT_FALSE(GetModuleHandleW(kTable.c_str()));
  const Sibling table(kTable);
  EXPECT_FALSE(loader.Load(kTable));
  EXPECT_TRUE(loader.IsLoadTried());
  EXPECT_EQ(loader.CallEntry1(1, 2, 3, 4), -6);
  EXPECT_FALSE(SiblingLibraryLoader().Load(L"kernel32.dll"));
}

TEST(SiblingLibrary, IsHeldByItsLoaderUnlessItFailsToStart) {
  for (const bool starts : {true, false}) {
    {
      SiblingLibraryLoader loader;
      {
        const Sibling table(kTable);
        *table.Data("init_result") = !starts;
        EXPECT_EQ(loader.Load(L"sibling_table.dll"), starts);
      }
      EXPECT_EQ(GetModuleHandleW(kTable.c_str()) != nullptr, starts);
      EXPECT_EQ(loader.CallEntry9(1, 2, 3, 4), starts ? 91234 : E_FAIL);
    }
    EXPECT_FALSE(GetModuleHandleW(kTable.c_str()));
  }
}

TEST(SiblingLibrary, EntriesBeyondTheCountFallBack) {
  const Sibling table(kTable);
  const std::pair<uint32_t, std::vector<int>> cases[] = {
      {1000, {11234, 21234, 21234, 31234, 31234, 41234}},
      {2, {11234, -6, 0, -6, 0, 4}},
  };
  for (const auto& [count, answers] : cases) {
    *table.Data("offered_count") = count;
    SiblingLibraryLoader loader;
    ASSERT_TRUE(loader.Load(kTable));
    EXPECT_EQ((std::vector{loader.CallEntry1(1, 2, 3, 4), loader.CallEntry2(1, 2, 3, 4),
                           loader.CallEntry2(1, 2, 3, 4, 5, 6, 7, 8, 9, 10),
                           loader.CallEntry3(1, 2, 3, 4, 5), loader.CallEntry3(1, 2, 3, 4, 5, 6),
                           loader.CallEntry4(1, 2, 3, 4)}),
              answers);
    EXPECT_EQ(loader.GetFunction(256), nullptr);
  }
}

TEST(FileTrust, AsksTheTableWhenItHasARater) {
  const Sibling table(kTable);
  SiblingLibraryLoader loader;
  TrustLevel level{};
  EXPECT_FALSE(CheckFileTrustLevel(loader, L"four", level));
  EXPECT_EQ(level, TrustLevel::kUnknown);
  loader.Load(kTable);
  EXPECT_TRUE(CheckFileTrustLevel(loader, L"four", level));
  EXPECT_EQ(level, TrustLevel::kVouchedFor);
}

TEST(FileTrust, RatesFilesOnlyOnceANewEnoughLibraryIsEnabled) {
  const Sibling too_old(kTable);
  const Sibling objects(kObjects);
  uint32_t* properties = objects.Data("properties");
  properties[4] = 0x2000;
  EXPECT_FALSE(EnableFileTrustIfPresent(FixturePath(L"missing.dll")));
  EXPECT_FALSE(EnableFileTrustIfPresent(too_old.path));
  EXPECT_FALSE(QueryFileTrust(L"a"));
  ASSERT_TRUE(EnableFileTrustIfPresent(objects.path));
  EXPECT_FALSE(QueryFileTrust(L""));
  EXPECT_FALSE(QueryFileTrustMode(L"a", false, true));

  const std::pair<std::array<uint32_t, 3>, int> cases[] = {
      {{0x300, 0x2000, 0x30000}, 1}, {{0, 0xF3FFF, 0}, 1}, {{0x300, 0x4000, 0x30000}, 4},
      {{0x300, 0x1000, 0x20000}, 3}, {{0x200, 0, 0}, -1},
  };
  for (const auto& [answers, expected] : cases) {
    std::ranges::copy(answers, properties + 3);
    TrustLevel level{};
    CheckFileTrustLevel(GetFileTrustLoader(), L"a", level);
    EXPECT_EQ(static_cast<int>(level), expected);
    EXPECT_EQ(QueryFileTrust(L"a"), expected != -1);
    EXPECT_EQ(QueryFileTrustStrict(L"a"), expected == 1 || expected == 4);
  }
  EXPECT_EQ(*objects.Data("references"), 0u);
}

TEST(SiblingLibrary, TheSecondOneAnswersWithItsOptionBit) {
  const Sibling objects(kObjects);
  SiblingLibraryLoader loader;
  uint64_t value = 0;
  EXPECT_EQ(QuerySecondLibraryValue(loader, 1, nullptr), E_INVALIDARG);
  EXPECT_EQ(QuerySecondLibraryValue(loader, 1, &value), E_NOTIMPL);
  EXPECT_EQ(CheckSecondLibrary(loader, nullptr), E_FAIL);
  EXPECT_EQ(CheckSecondLibrary(loader, kObjects.c_str()), 1);
  *objects.Data("options") = 16;
  EXPECT_EQ(CheckSecondLibrary(loader, nullptr), 0);
  EXPECT_EQ(*objects.Data("references"), 0u);
}

TEST(SiblingLibrary, TheApplicationManagerJudgesImagesWhileItIsLoaded) {
  const rig::TempFolder temp;
  rig::WriteBytes(temp.Path(L"lmappmgr.dll"), rig::ReadBytes(kTable));
  {
    const Sibling manager(temp.Path(L"lmappmgr.dll"));
    EXPECT_EQ(IsValidPEInProcess("M"), 'M');
  }
  EXPECT_EQ(IsValidPEInProcess("M"), 0);
}

}  // namespace
}  // namespace ostrel::util
