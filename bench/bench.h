#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ostrel::bench {

/// Names a group of measurements for `./dev bench`: `const Group group("download", Measure);`
/// Each group is measured in a process of its own, as if it were run alone.
struct Group {
  Group(const char* name, void (*measure)());
};

struct Target {
  enum class Kind { kAtMost, kAtLeast, kNone } kind;
  double ratio;
};
constexpr Target AtMost(double ratio) { return {Target::Kind::kAtMost, ratio}; }
constexpr Target AtLeast(double ratio) { return {Target::Kind::kAtLeast, ratio}; }
/// For a ratio that is only worth knowing.
constexpr Target kNoTarget = {Target::Kind::kNone, 0};

/// One line of the table. The ratio is `value` over `baseline`.
struct Row {
  std::string what;
  double value;
  std::string against;
  double baseline;
  Target target;
  std::string unit = "ms";
};
void Report(const Row& row);

/// How long one call takes, in milliseconds.
double Time(const std::function<void()>& work);

double Median(std::vector<double> values);

/// Runs the candidates in turn, round after round, so that all of them meet the same machine.
/// Gives the median of what each one measured.
std::vector<double> MediansOfOwnFigures(int rounds,
                                        const std::vector<std::function<double()>>& candidates);

/// The same for candidates that are timed whole, in milliseconds.
std::vector<double> MediansInTurn(int rounds, const std::vector<std::function<void()>>& candidates);

}  // namespace ostrel::bench
