#include "update/description.h"

#include <algorithm>
#include <climits>

#include "notify/discovery.h"
#include "notify/paths.h"
#include "util/file.h"

namespace ostrel::update {
namespace {

constexpr wchar_t kOffersSection[] = L"Ostrel";
/// What a 260-character buffer keeps of a value: the profile functions are given one character
/// less than its room, and keep the last of that for the NUL.
constexpr size_t kValueLength = 258;

const wchar_t* VersionKey(Channel channel) {
  return channel == Channel::kBeta ? L"BetaVer" : L"ReleaseVer";
}

const wchar_t* SetupKey(Channel channel) {
  return channel == Channel::kBeta ? L"BetaSetup" : L"ReleaseSetup";
}

/// As the profile functions read a number: an optional sign, then the digits that follow it.
int ParseNumber(std::wstring_view text) {
  const bool negative = text.starts_with(L'-');
  if (negative || text.starts_with(L'+')) text.remove_prefix(1);
  int64_t value = 0;
  for (const wchar_t digit : text) {
    if (digit < L'0' || digit > L'9') break;
    value = std::min<int64_t>(value * 10 + (digit - L'0'), int64_t{INT_MAX} + 1);
  }
  return static_cast<int>(std::clamp<int64_t>(negative ? -value : value, INT_MIN, INT_MAX));
}

bool RangeHolds(const std::wstring& range, const std::wstring& version) {
  const size_t dash = range.find(L'-');
  return dash != std::wstring::npos && !notify::IsVersionBelow(version, range.substr(0, dash)) &&
         !notify::IsVersionBelow(range.substr(dash + 1), version);
}

}  // namespace

UpdateDescription UpdateDescription::Read(const std::wstring& path) {
  return UpdateDescription(util::IniSnapshot::Read(path, kDescriptionSizeLimit));
}

UpdateDescription UpdateDescription::ReadLast() {
  return Read(notify::GetPaths().update_description);
}

std::optional<UpdateDescription> UpdateDescription::ReadDownloaded(
    const std::wstring& path, std::optional<uint64_t> announced_size) {
  const std::string bytes = util::ReadWholeFile(path, kDescriptionSizeLimit);
  if (announced_size && bytes.size() != *announced_size) return std::nullopt;
  return UpdateDescription(util::IniSnapshot::Parse(bytes));
}

std::wstring UpdateDescription::OfferedVersion(Channel channel) const {
  return Text(kOffersSection, VersionKey(channel)).first;
}

std::wstring UpdateDescription::SetupUrl(Channel channel) const {
  auto [url, cut] = Text(kOffersSection, SetupKey(channel));
  return cut ? std::wstring() : url;
}

int UpdateDescription::ReleasePercent(const std::wstring& extension_id) const {
  return Number(extension_id, L"Release");
}

int UpdateDescription::BetaPercent(const std::wstring& extension_id,
                                   const std::wstring& range_version) const {
  for (int index = 0;; ++index) {
    const std::wstring number = std::to_wstring(index);
    const std::wstring range = Text(extension_id, L"v" + number).first;
    if (range.empty()) return Number(extension_id, L"beta");
    if (RangeHolds(range, range_version)) return Number(extension_id, L"n" + number);
  }
}

std::pair<std::wstring, bool> UpdateDescription::Text(const std::wstring& section,
                                                      const std::wstring& key) const {
  const std::wstring_view* value = ini_.Find(section, key);
  if (!value) return {};
  return {std::wstring(value->substr(0, kValueLength)), value->size() > kValueLength};
}

int UpdateDescription::Number(const std::wstring& section, const std::wstring& key) const {
  return ParseNumber(Text(section, key).first);
}

}  // namespace ostrel::update
