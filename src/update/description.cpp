#include "update/description.h"

#include "notify/discovery.h"
#include "notify/paths.h"
#include "util/ini_file.h"

namespace ostrel::update {
namespace {

constexpr wchar_t kOffersSection[] = L"Ostrel";
constexpr size_t kValueCapacity = 260;

const wchar_t* File() { return notify::GetPaths().update_description.c_str(); }

std::wstring ReadText(const std::wstring& section, const std::wstring& key) {
  wchar_t value[kValueCapacity] = {};
  util::IniFile(File()).GetString(section.c_str(), key.c_str(), value, kValueCapacity, L"");
  return value;
}

int ReadNumber(const std::wstring& section, const std::wstring& key) {
  return static_cast<int>(GetPrivateProfileIntW(section.c_str(), key.c_str(), 0, File()));
}

bool RangeHolds(const std::wstring& range, const std::wstring& version) {
  const size_t dash = range.find(L'-');
  return dash != std::wstring::npos && !notify::IsVersionBelow(version, range.substr(0, dash)) &&
         !notify::IsVersionBelow(range.substr(dash + 1), version);
}

}  // namespace

std::wstring ReadOfferedVersion(Channel channel) {
  return ReadText(kOffersSection, channel == Channel::kBeta ? L"BetaVer" : L"ReleaseVer");
}

std::wstring ReadSetupUrl(Channel channel) {
  return ReadText(kOffersSection, channel == Channel::kBeta ? L"BetaSetup" : L"ReleaseSetup");
}

int ReadReleasePercent(const std::wstring& extension_id) {
  return ReadNumber(extension_id, L"Release");
}

int ReadBetaPercent(const std::wstring& extension_id, const std::wstring& range_version) {
  for (int index = 0;; ++index) {
    const std::wstring number = std::to_wstring(index);
    const std::wstring range = ReadText(extension_id, L"v" + number);
    if (range.empty()) return ReadNumber(extension_id, L"beta");
    if (RangeHolds(range, range_version)) return ReadNumber(extension_id, L"n" + number);
  }
}

}  // namespace ostrel::update
