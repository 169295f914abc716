#include "util/calendar.h"

#include <algorithm>
#include <chrono>

namespace ostrel::util {

uint64_t GetSystemFileTime() {
  SYSTEMTIME now;
  GetSystemTime(&now);
  FILETIME time = {};
  SystemTimeToFileTime(&now, &time);
  return uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime;
}

DateRecord SplitSecondsToDate(uint64_t seconds, int bias) {
  namespace chrono = std::chrono;
  constexpr int kFirstYear = 1900;
  constexpr chrono::sys_seconds kEnd =
      chrono::sys_days(chrono::year::max() / chrono::December / chrono::last) + chrono::days(1);
  constexpr int64_t kLastSecond = kEnd.time_since_epoch().count() - 1;

  const auto unbiased = static_cast<int64_t>(std::min<uint64_t>(seconds, INT64_MAX / 2)) - bias;
  const chrono::sys_seconds moment(chrono::seconds(std::clamp<int64_t>(unbiased, 0, kLastSecond)));
  const auto midnight = chrono::floor<chrono::days>(moment);
  const chrono::year_month_day date(midnight);
  const chrono::hh_mm_ss time(moment - midnight);
  return {.second = static_cast<int>(time.seconds().count()),
          .minute = static_cast<int>(time.minutes().count()),
          .hour = static_cast<int>(time.hours().count()),
          .day = static_cast<int>(static_cast<unsigned>(date.day())),
          .month = static_cast<int>((date.month() - chrono::January).count()),
          .year = static_cast<int>(date.year()) - kFirstYear};
}

}  // namespace ostrel::util
