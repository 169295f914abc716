// The built DLL's update, when the installer's address leads to a metalink document.

#include "win/windows.h"

#include <expat.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench.h"
#include "download/metalink.h"
#include "download/xml_arena.h"
#include "rig/browser.h"
#include "rig/files.h"
#include "rig/metalink_shapes.h"
#include "rig/profile.h"
#include "rig/update_server.h"
#include "rig/update_view.h"
#include "rig/wait.h"
#include "util/code_page.h"

namespace ostrel::bench {
namespace {

constexpr char kMirror[] = "/mirror/setup.exe";
/// Far more than an update takes, however its document is read.
constexpr std::chrono::minutes kLongestUpdate{3};
/// Processor time in one figure, in milliseconds: the system counts it in steps of 10 ms or more.
constexpr double kTimePerFigure = 400;
constexpr int kRunsPerStep = 10;

/// The processor time that the process spends on the work, in milliseconds.
double ProcessorTime(const std::function<void()>& work) {
  const auto spent = [] {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto ticks = [](FILETIME time) {
      return (uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime) / 10'000.0;
    };
    return ticks(kernel) + ticks(user);
  };
  const double start = spent();
  work();
  return spent() - start;
}

/// From the export's call until the update has ended, as it should: in success, or in failure.
double UpdateTime(const rig::UpdateServer& server, bool succeeds) {
  const rig::Profile profile;
  const rig::Browser browser(server.DescriptionUrl());
  const double time = ProcessorTime([&] {
    EXPORT(browser, LoadVexaNotifyExeEx)(L"2", L"", OSTREL_SHOW_PROGRESS);
    if (!rig::WaitUntil([] { return !rig::UpdateWindow() || rig::ShowsFailure(); },
                        kLongestUpdate)) {
      throw std::runtime_error("the update did not end");
    }
  });
  if (rig::ShowsFailure() == succeeds) throw std::runtime_error("an update ended otherwise");
  return time;
}

/// The plain document last, behind the shapes.
std::vector<rig::MetalinkShape> Shapes(const std::string& mirror) {
  std::vector<rig::MetalinkShape> shapes = rig::HostileMetalinks(mirror);
  shapes.push_back({"plain", rig::PlainMetalink(mirror), true});
  return shapes;
}

/// The costliest shape beside the plain document, which comes last.
void ReportCostliest(const std::string& what, const std::vector<rig::MetalinkShape>& shapes,
                     const std::vector<double>& times, const std::string& against) {
  const auto costliest = std::max_element(times.begin(), times.end() - 1) - times.begin();
  Report({what + " (" + shapes[costliest].name + ")", times[costliest], against, times.back(),
          AtMost(1.5)});
}

/// The processor time of one run of the work, in milliseconds, from runs enough to be seen.
double ProcessorTimeOfEach(const std::function<void()>& work) {
  int runs = 0;
  double time = 0;
  while (time < kTimePerFigure) {
    time += ProcessorTime([&] {
      for (int run = 0; run < kRunsPerStep; ++run) work();
    });
    runs += kRunsPerStep;
  }
  return time / runs;
}

/// The parser alone, with no handler and its own memory: what any reader that uses it spends at
/// the least. Whether the parse succeeds does not matter.
void ParseOnly(const std::string& document) {
  const download::XmlArena arena;
  const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(
      XML_ParserCreate_MM(nullptr, &download::XmlArena::kSuite, nullptr), XML_ParserFree);
  if (!parser) throw std::runtime_error("no parser");
  XML_Parse(parser.get(), document.data(), static_cast<int>(document.size()), XML_TRUE);
}

/// The reading alone, on this thread: the document is on disk, as the engine leaves it. Each
/// shape beside the parser alone on it, and the costliest beside the densest valid document and
/// the plain one.
void MeasureReading() {
  const rig::TempFolder folder;
  const std::wstring path = folder.Path(L"document.xml");
  const std::string mirror = "http://127.0.0.1/setup.exe";
  std::vector<rig::MetalinkShape> shapes = Shapes(mirror);
  shapes.insert(shapes.end() - 1, {"densest", rig::DensestMetalink(mirror), true});
  std::vector<std::function<double()>> candidates;
  for (const rig::MetalinkShape& shape : shapes) {
    candidates.emplace_back([&] {
      rig::WriteBytes(path, shape.document);
      return ProcessorTimeOfEach([&] {
        if (download::ReadMetalinkEntry(path, 0).mirrors.empty() == shape.read) {
          throw std::runtime_error(std::string("read otherwise: ") + shape.name);
        }
      });
    });
    candidates.emplace_back(
        [&] { return ProcessorTimeOfEach([&] { ParseOnly(shape.document); }); });
  }
  const std::vector<double> times = MediansOfOwnFigures(5, candidates);
  const auto reading = [&](size_t shape) { return times[2 * shape]; };
  const auto floor = [&](size_t shape) { return times[2 * shape + 1]; };
  // The hostile shapes come first, then the densest and the plain document.
  const size_t hostile = shapes.size() - 2;
  size_t costliest = 0;
  for (size_t shape = 1; shape < hostile; ++shape) {
    if (reading(shape) > reading(costliest)) costliest = shape;
  }
  const std::string what = std::string("Reading the costliest hostile metalink document (") +
                           shapes[costliest].name + ")";
  Report({what, reading(costliest), "the parser alone on it, with no handlers", floor(costliest),
          AtMost(1.3)});
  Report(
      {what, reading(costliest), "the densest valid one of 1 MiB", reading(hostile), AtMost(1.5)});
  Report({what, reading(costliest), "a plain one of 1 MiB", reading(hostile + 1), kNoTarget});
}

/// The update through each shape served as the installer's metalink document.
void MeasureUpdates() {
  std::vector<std::unique_ptr<rig::UpdateServer>> servers;
  std::vector<rig::MetalinkShape> shapes;
  std::vector<std::function<double()>> candidates;
  const std::vector<rig::MetalinkShape> named = Shapes("");
  for (size_t index = 0; index < named.size(); ++index) {
    auto& server = *servers.emplace_back(std::make_unique<rig::UpdateServer>());
    server.Serve(kMirror, {.body = rig::Program(L"installer.signer")});
    shapes.push_back(Shapes(util::WideToAnsi(server.Url(kMirror)))[index]);
    server.Offer({.body = shapes.back().document,
                  .headers = {{"Content-Type", "application/metalink+xml"}}});
    candidates.emplace_back(
        [&server, read = shapes.back().read] { return UpdateTime(server, read); });
  }
  ReportCostliest("Update through the costliest hostile metalink document", shapes,
                  MediansOfOwnFigures(3, candidates), "a plain one of 1 MiB");
}

void Measure() {
  MeasureReading();
  MeasureUpdates();
}

const Group group("metalink", Measure);

}  // namespace
}  // namespace ostrel::bench
