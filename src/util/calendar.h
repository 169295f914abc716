#pragma once

#include "win/windows.h"

#include <cstdint>

namespace ostrel::util {

struct DateRecord {
  int second;
  int minute;
  int hour;
  /// From 1.
  int day;
  /// From 0.
  int month;
  /// Counted from 1900.
  int year;

  bool operator==(const DateRecord&) const = default;
};

/// The time now, in UTC, as 100 ns units since 1601.
uint64_t GetSystemFileTime();

/// The Gregorian date of `seconds` - `bias` after the start of 1970. An earlier moment counts as
/// that start, and one after the year 32767 as its last second.
DateRecord SplitSecondsToDate(uint64_t seconds, int bias);

}  // namespace ostrel::util
