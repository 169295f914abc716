#include "util/file_trust.h"

#include <wrl/client.h>

#include "util/file.h"
#include "util/version.h"

namespace ostrel::util {
namespace {

constexpr wchar_t kLastUnusableVersion[] = L"1.0.0.1014";

constexpr uint32_t kRateFileEntry = 10;
using RateFileFunction = BOOL WINAPI(const wchar_t* path, TrustLevel* level,
                                     TrustLevel* also_level);

constexpr CLSID kRaterClass = {
    0x6066F80A, 0x4B6D, 0x4D49, {0xB5, 0xDC, 0xDB, 0x9D, 0x1D, 0xD0, 0x72, 0x53}};
constexpr size_t kOpenFileSlot = 3;
constexpr size_t kPropertySlot = 21;

/// A level holds when the four bits at `shift` of a property lie from `least` to `most`.
struct Rating {
  int property;
  int shift;
  uint32_t least;
  uint32_t most;
  TrustLevel level;
};

constexpr Rating kRatings[] = {
    {4, 12, 2, 3, TrustLevel::kTrusted},
    {5, 16, 3, 3, TrustLevel::kVouchedFor},
    {3, 8, 3, 3, TrustLevel::kDoubtful},
};

TrustFlag trust_flag;
std::atomic<bool> load_tried;

TrustLevel AskRaterObject(const SiblingLibraryLoader& loader, const std::wstring& path) {
  Microsoft::WRL::ComPtr<IUnknown> rater;
  loader.CreateObject(kRaterClass, rater.GetAddressOf());
  if (!rater || !CallMethod<BOOL>(rater.Get(), kOpenFileSlot, path.c_str(), intptr_t{0})) {
    return TrustLevel::kUnknown;
  }
  for (const Rating& rating : kRatings) {
    const uint32_t field =
        CallMethod<uint32_t>(rater.Get(), kPropertySlot, rating.property) >> rating.shift & 0xF;
    if (field >= rating.least && field <= rating.most) return rating.level;
  }
  return TrustLevel::kUnknown;
}

}  // namespace

bool IsFileTrustLibraryUsable(const std::wstring& path) {
  std::wstring version;
  return PathExists(path) && ReadFileVersion(path, version) &&
         CompareVersionNumbers(version.c_str(), kLastUnusableVersion) > 0;
}

bool LoadFileTrustLibrary(TrustFlag& flag, const std::wstring& path) {
  if (!load_tried) {
    flag = GetFileTrustLoader().Load(path);
    load_tried = true;
  }
  return flag;
}

bool EnableFileTrustFlag(TrustFlag& flag, const std::wstring& path) {
  return IsFileTrustLibraryUsable(path) && LoadFileTrustLibrary(flag, path);
}

bool EnableFileTrust(const std::wstring& path) { return EnableFileTrustFlag(trust_flag, path); }

bool EnableFileTrustIfPresent(const std::wstring& path) {
  return PathExists(path) && EnableFileTrust(path);
}

bool CheckFileTrustLevel(const SiblingLibraryLoader& loader, const std::wstring& path,
                         TrustLevel& level) {
  if (const auto rate = reinterpret_cast<RateFileFunction*>(loader.GetFunction(kRateFileEntry))) {
    return rate(path.c_str(), &level, &level);
  }
  level = AskRaterObject(loader, path);
  return level != TrustLevel::kUnknown;
}

bool QueryFileTrustAnyLevel(const TrustFlag& flag, const std::wstring& path, TrustLevel& level) {
  return flag && CheckFileTrustLevel(GetFileTrustLoader(), path, level);
}

bool QueryFileTrustTopLevel(const TrustFlag& flag, const std::wstring& path, TrustLevel& level) {
  return QueryFileTrustAnyLevel(flag, path, level) && IsTopLevel(level);
}

bool QueryFileTrustMode(const std::wstring& path, bool strict, bool reserved) {
  TrustLevel level = TrustLevel::kUnknown;
  if (strict) return QueryFileTrustTopLevel(trust_flag, path, level);
  return !reserved && QueryFileTrustAnyLevel(trust_flag, path, level);
}

}  // namespace ostrel::util
