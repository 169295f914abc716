/*
 * Runs groups of measurements, each in a child process, and prints their results as one Markdown
 * table. Groups register themselves as static objects. The parent prints the table's head and
 * starts this same program with the group switch; the child calls the group's function, which
 * hands its rows to `Report`. A missed target shows only in its row, while the exit code tells
 * whether the groups ran to their end.
 */
#include "bench.h"

#include "win/windows.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <map>
#include <string_view>

#include "util/code_page.h"
#include "util/path.h"
#include "util/process.h"

namespace ostrel::bench {
namespace {

/// With this and a group's name, the program measures that group alone.
constexpr std::string_view kGroupSwitch = "--group";

// A static local, built on first use: `Group` objects in other files register during static
// initialization, whose order between files is not fixed, so a plain global map might not exist
// yet.
std::map<std::string, void (*)()>& Groups() {
  static std::map<std::string, void (*)()> groups;
  return groups;
}

}  // namespace

// A second group of the same name would replace the first.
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
  // Rows already measured stay in the output even if the process dies later in the group.
  std::fflush(stdout);
}

double Time(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Sorts a copy, so the caller's order survives. An even count gives the upper of the two middle
// values: of 100, the 51st smallest. An empty vector makes `at` throw.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.at(values.size() / 2);
}

// Figure `i` of the result belongs to candidate `i`. `rounds` must be at least 1, or `Median` has
// no values and throws.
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

namespace {

int MeasureGroup(const std::string& name) {
  const auto group = Groups().find(name);
  if (group == Groups().end()) {
    std::fprintf(stderr, "There is no group \"%s\".\n", name.c_str());
    return 1;
  }
  try {
    group->second();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "A measurement of \"%s\" failed: %s\n", name.c_str(), error.what());
    return 1;
  }
  return 0;
}

/// Runs this program again for the group alone, so that it meets no thread, heap, connection or
/// library that an earlier group left: the system libraries behind a signature check, say, stay
/// loaded once used, and make every later load of a library cheaper. The rows go to our output.
bool MeasureInProcessOfItsOwn(const std::string& name) {
  // The child writes to the same output, so a table head still in our buffer would land below its
  // rows.
  std::fflush(stdout);
  STARTUPINFOW startup{.dwFlags = STARTF_USESTDHANDLES,
                       .hStdInput = GetStdHandle(STD_INPUT_HANDLE),
                       .hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE),
                       .hStdError = GetStdHandle(STD_ERROR_HANDLE)};
  for (const HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
    SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  }
  // The quotes keep a name with a space, such as "download speed", one argument, as `main` expects
  // exactly three.
  const std::wstring command = L'"' + util::GetModulePath(nullptr) + L"\" " +
                               util::Utf8ToWideString(kGroupSwitch) + L" \"" +
                               util::Utf8ToWideString(name) + L'"';
  const win::UniqueHandle process = util::StartProcess(command, startup, /*inherit_handles=*/true);
  // Stays 1 if the child cannot be started or waited for, so that this counts as a failure.
  DWORD exit_code = 1;
  if (!process || WaitForSingleObject(process.Get(), INFINITE) != WAIT_OBJECT_0 ||
      !GetExitCodeProcess(process.Get(), &exit_code)) {
    std::fprintf(stderr, "The group \"%s\" could not be run.\n", name.c_str());
  } else if (exit_code != 0) {
    std::fprintf(stderr, "The group \"%s\" ended with %#lx.\n", name.c_str(), exit_code);
  }
  return exit_code == 0;
}

}  // namespace
}  // namespace ostrel::bench

int main(int argc, char** argv) {
  using namespace ostrel::bench;
  if (argc == 3 && argv[1] == kGroupSwitch) return MeasureGroup(argv[2]);
  std::printf(
      "| Measurement | Result | Baseline | Ratio | Target | |\n|---|---|---|---|---|---|\n");
  bool all_measured = true;
  for (const auto& [name, measure] : Groups()) {
    // Part of a name is enough here: "download" picks "download speed" and "download memory"
    // alike.
    if (argc < 2 || name.find(argv[1]) != std::string::npos) {
      // `&=` does not short-circuit, so the groups after a failed one still run.
      all_measured &= MeasureInProcessOfItsOwn(name);
    }
  }
  return all_measured ? 0 : 1;
}
