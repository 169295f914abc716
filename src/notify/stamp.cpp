#include "notify/stamp.h"

#include "win/windows.h"

#include <ctime>

#include "util/ini_file.h"

namespace ostrel::notify {
namespace {

constexpr wchar_t kStampKey[] = L"t";
constexpr uint32_t kSecondsPerDay = 86400;

}  // namespace

uint32_t SecondsNow() { return static_cast<uint32_t>(std::time(nullptr)); }

uint32_t ReadDailyStamp(const std::wstring& file, const std::wstring& section) {
  return GetPrivateProfileIntW(section.c_str(), kStampKey, 0, file.c_str());
}

void WriteDailyStamp(const std::wstring& file, const std::wstring& section, uint32_t now) {
  util::IniFile(file.c_str())
      .WriteInt(section.c_str(), kStampKey, static_cast<int32_t>(now + kSecondsPerDay));
}

}  // namespace ostrel::notify
