// The built DLL's update, when the installer's address leads to a metalink document.

#include "win/windows.h"

#include <stdexcept>

#include "bench.h"
#include "rig/browser.h"
#include "rig/profile.h"
#include "rig/update_server.h"
#include "rig/update_view.h"
#include "rig/wait.h"
#include "util/code_page.h"

namespace ostrel::bench {
namespace {

constexpr char kMirror[] = "/mirror/setup.exe";
constexpr size_t kManyAttributes = 90'000;
/// Far more than an update takes, however its document is read.
constexpr std::chrono::minutes kLongestUpdate{3};

/// A document that names the installer's one mirror, with `extra` before the mirror's type.
std::string Document(const rig::UpdateServer& server, const std::string& extra) {
  return "<metalink><files><file name='setup.exe'><resources><url" + extra + " type='http'>" +
         util::WideToAnsi(server.Url(kMirror)) + "</url></resources></file></files></metalink>";
}

/// From the export's call until the update has ended, in success or in failure.
double TimeUpdate(const rig::UpdateServer& server) {
  const rig::Profile profile;
  const rig::Browser browser(server.DescriptionUrl());
  return Time([&] {
    EXPORT(browser, LoadVexaNotifyExeEx)(L"2", L"", OSTREL_SHOW_PROGRESS);
    if (!rig::WaitUntil([] { return !rig::UpdateWindow() || rig::ShowsFailure(); },
                        kLongestUpdate)) {
      throw std::runtime_error("the update did not end");
    }
  });
}

void MeasureManyAttributes() {
  std::string attributes;
  for (size_t index = 0; index < kManyAttributes; ++index) {
    attributes += " a" + std::to_string(index) + "=''";
  }
  rig::UpdateServer plain;
  rig::UpdateServer crowded;
  for (rig::UpdateServer* server : {&plain, &crowded}) {
    server->Serve(kMirror, {.body = rig::Program(L"installer.signer")});
  }
  const auto offer = [](rig::UpdateServer& server, const std::string& document) {
    server.Offer({.body = document, .headers = {{"Content-Type", "application/metalink+xml"}}});
  };
  offer(plain, Document(plain, ""));
  offer(crowded, Document(crowded, attributes));
  const auto times = MediansOfOwnFigures(
      5, {[&] { return TimeUpdate(crowded); }, [&] { return TimeUpdate(plain); }});
  Report({"Update through a metalink document of 90,000 attributes", times[0], "a plain one",
          times[1], AtMost(1.5)});
}

const Group group("metalink", MeasureManyAttributes);

}  // namespace
}  // namespace ostrel::bench
