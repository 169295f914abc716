#include "notify/account_counts.h"

#include "notify/host_table.h"
#include "notify/paths.h"
#include "notify/stamp.h"
#include "util/text.h"
#include "win/lock.h"

namespace ostrel::notify {
namespace {

constexpr wchar_t kNoAccountSection[] = L"0";
constexpr wchar_t kTotalKey[] = L"Total";

win::Lock first_badge_lock;

}  // namespace

uint32_t ReadAccountCount(const std::wstring& key) {
  const std::optional<std::wstring> account_id = GetHostTable().GetSignedInId();
  const std::wstring section = account_id.value_or(kNoAccountSection);
  const std::wstring& file = GetPaths().account_file;
  const uint32_t count = GetPrivateProfileIntW(section.c_str(), key.c_str(), 0, file.c_str());
  if (count != 0 || !account_id || !util::EqualsNoCase(key, kTotalKey)) return count;

  const win::Locked locked(first_badge_lock);
  const uint32_t now = SecondsNow();
  if (now <= ReadDailyStamp(file, section)) return 0;
  WriteDailyStamp(file, section, now);
  return 1;
}

}  // namespace ostrel::notify
