#include <gtest/gtest.h>

#include "rig/authority.h"
#include "rig/swap.h"
#include "util/fixtures/fixtures.h"
#include "util/signature.h"

namespace ostrel::util {
namespace {

TEST(Signature, OnlyAnAcceptedSignerWithAValidCodeSigningCertificatePasses) {
  rig::TrustRigAuthority();
  EXPECT_TRUE(IsTrustedFile(FixturePath(L"child.signer.exe")));
  for (const std::wstring identity :
       {L"stranger", L"self_signed", L"orphan", L"forged", L"sub_issued", L"expired",
        L"not_yet_valid", L"server_only", L"no_signing", L"nul_name"}) {
    const std::wstring path = FixturePath(L"child." + identity + L".exe");
    ASSERT_TRUE(rig::Exists(path));
    EXPECT_FALSE(IsTrustedFile(path)) << identity.c_str();
  }
}

TEST(Signature, AFileThatIsNotAsItWasSignedFails) {
  rig::TrustRigAuthority();
  const std::string good = rig::ReadBytes(FixturePath(L"child.signer.exe"));
  const auto altered = [&](size_t at) {
    std::string bytes = good;
    bytes.at(at) ^= 1;
    return bytes;
  };
  const std::pair<const char*, std::string> cases[] = {
      {"unsigned", rig::ReadBytes(FixturePath(L"child.exe"))},
      {"altered code", altered(0x500)},
      {"altered signature", altered(good.size() - 40)},
      {"cut short", good.substr(0, good.size() / 2)},
      {"empty", ""},
  };
  const rig::TempFolder temp;
  const std::wstring path = temp.Path(L"a.exe");
  EXPECT_FALSE(IsTrustedFile(path));
  for (const auto& [name, bytes] : cases) {
    rig::WriteBytes(path, bytes);
    EXPECT_FALSE(IsTrustedFile(path)) << name;
  }
  rig::WriteBytes(path, good);
  EXPECT_TRUE(IsTrustedFile(path));
  EXPECT_TRUE(DeleteFileW(path.c_str())) << "the check keeps the file open";
}

TEST(Signature, LoadsOnlyTheCheckedLibraryWhileItsFolderIsSwapped) {
  using namespace std::chrono_literals;
  rig::TrustRigAuthority();
  constexpr size_t kRounds = 20;
  constexpr size_t kAttempts = 5;
  const std::string library = rig::ReadBytes(FixturePath(L"sibling_table.signer.dll"));
  const rig::TempFolder temp;
  size_t swaps = 0;
  for (size_t round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    const std::wstring folder = temp.Path(L"Lumora" + std::to_wstring(round));
    const std::wstring path = folder + L"\\library.dll";
    rig::WriteBytes(path, library);
    // Another library, unsigned, which offers objects instead of a table.
    const rig::FolderSwap swap(path, library.size(),
                               rig::ReadBytes(FixturePath(L"sibling_objects.dll")));
    win::UniqueModule loaded;
    for (size_t attempt = 0; attempt < kAttempts && !loaded; ++attempt) {
      loaded = LoadTrustedLibrary(path, folder);
    }
    swaps += swap.Done(5s);
    ASSERT_TRUE(loaded);
    EXPECT_NE(GetProcAddress(loaded.Get(), "InitLibs"), nullptr);
    EXPECT_EQ(GetProcAddress(loaded.Get(), "CreateObject"), nullptr);
  }
  EXPECT_EQ(swaps, kRounds);
}

}  // namespace
}  // namespace ostrel::util
