#include "bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <map>

namespace ostrel::bench {
namespace {

std::map<std::string, void (*)()>& Groups() {
  static std::map<std::string, void (*)()> groups;
  return groups;
}

}  // namespace

Group::Group(const char* name, void (*measure)()) { Groups()[name] = measure; }

void Report(const Row& row) {
  const bool at_most = row.target.kind == Target::Kind::kAtMost;
  const double ratio = row.value / row.baseline;
  const bool met = at_most ? ratio <= row.target.ratio : ratio >= row.target.ratio;
  std::printf("| %s | %.2f %s | %s: %.2f %s | %.2f | ", row.what.c_str(), row.value,
              row.unit.c_str(), row.against.c_str(), row.baseline, row.unit.c_str(), ratio);
  if (row.target.kind == Target::Kind::kNone) {
    std::printf("| |\n");
  } else {
    std::printf("at %s %g | %s |\n", at_most ? "most" : "least", row.target.ratio,
                met ? "met" : "MISSED");
  }
  std::fflush(stdout);
}

double Time(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.at(values.size() / 2);
}

std::vector<double> MediansOfOwnFigures(int rounds,
                                        const std::vector<std::function<double()>>& candidates) {
  std::vector<std::vector<double>> figures(candidates.size());
  for (int round = 0; round < rounds; ++round) {
    for (size_t i = 0; i < candidates.size(); ++i) figures[i].push_back(candidates[i]());
  }
  std::vector<double> medians(figures.size());
  std::transform(figures.begin(), figures.end(), medians.begin(), Median);
  return medians;
}

std::vector<double> MediansInTurn(int rounds,
                                  const std::vector<std::function<void()>>& candidates) {
  std::vector<std::function<double()>> timed;
  timed.reserve(candidates.size());
  for (const auto& candidate : candidates) timed.emplace_back([&] { return Time(candidate); });
  return MediansOfOwnFigures(rounds, timed);
}

}  // namespace ostrel::bench

int main(int argc, char** argv) {
  std::printf(
      "| Measurement | Result | Baseline | Ratio | Target | |\n|---|---|---|---|---|---|\n");
  try {
    for (const auto& [name, measure] : ostrel::bench::Groups()) {
      if (argc < 2 || name.find(argv[1]) != std::string::npos) measure();
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "A measurement failed: %s\n", error.what());
    return 1;
  }
  return 0;
}
