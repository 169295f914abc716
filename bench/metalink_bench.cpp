// The built DLL's update, when the installer's address leads to a metalink document.

#include "win/windows.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "bench.h"
#include "download/metalink.h"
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

/// A document that names the installer's one mirror, with `extra` before the mirror's type, and
/// `after` behind the files.
std::string Document(const rig::UpdateServer& server, const std::string& extra,
                     const std::string& after = "") {
  return "<metalink><files><file name='setup.exe'><resources><url" + extra + " type='http'>" +
         util::WideToAnsi(server.Url(kMirror)) + "</url></resources></file></files>" + after +
         "</metalink>";
}

/// The costliest document that the bounds let through, as far as its shape goes: elements nested
/// as deep as allowed, with the most attributes allowed around the innermost one, which holds as
/// many character references as may stand among them; then references up to the size allowed.
/// The parser looks through the attributes around each piece of text, and those in a namespace
/// cost the most: each one is a "space" in a namespace whose name differs from XML's own only in
/// its last letter.
std::string DeepestDocument(const rig::UpdateServer& server) {
  using download::kMaxMetalinkDepth;
  using download::kMaxMetalinkOpenAttributes;
  // Declared on the outermost of them, they count among its attributes.
  constexpr size_t kNamespaces = kMaxMetalinkOpenAttributes / kMaxMetalinkDepth;
  std::string declarations;
  std::string attributes;
  for (size_t index = 0; index < kNamespaces; ++index) {
    const std::string prefix = "p" + std::to_string(index);
    declarations +=
        " xmlns:" + prefix + "='http://www.w3.org/XML/1998/namespac" + std::to_string(index) + "'";
    attributes += " " + prefix + ":space=''";
  }
  std::string open = "<d" + declarations + ">";
  std::string close = "</d>";
  for (size_t level = 2; level < kMaxMetalinkDepth; ++level) {
    open += "<d" + attributes + ">";
    close += "</d>";
  }
  constexpr std::string_view kReference = "&lt;";
  const auto references = [&](size_t count) {
    std::string text;
    for (size_t index = 0; index < count; ++index) text += kReference;
    return text;
  };
  const size_t around = kNamespaces * (kMaxMetalinkDepth - 1);
  // Each of their tags also looks through the attributes around it.
  std::string document = Document(
      server, "",
      open + references(download::kMaxMetalinkTextWork / around - 2 * kMaxMetalinkDepth) + close);
  const size_t room = download::kMaxMetalinkDocumentSize - document.size();
  return document.insert(document.rfind("</metalink>"), references(room / kReference.size()));
}

/// From the export's call until the update has ended, as it should: in success, or in failure.
double TimeUpdate(const rig::UpdateServer& server, bool succeeds) {
  const rig::Profile profile;
  const rig::Browser browser(server.DescriptionUrl());
  const double time = Time([&] {
    EXPORT(browser, LoadVexaNotifyExeEx)(L"2", L"", OSTREL_SHOW_PROGRESS);
    if (!rig::WaitUntil([] { return !rig::UpdateWindow() || rig::ShowsFailure(); },
                        kLongestUpdate)) {
      throw std::runtime_error("the update did not end");
    }
  });
  if (rig::ShowsFailure() == succeeds) throw std::runtime_error("an update ended otherwise");
  return time;
}

struct Case {
  std::string (*document)(const rig::UpdateServer& server);
  bool succeeds;
};

/// The update through each document, and last through a plain one, in the same rounds.
std::vector<double> TimeUpdates(const std::vector<Case>& cases) {
  std::vector<std::unique_ptr<rig::UpdateServer>> servers;
  std::vector<std::function<double()>> candidates;
  for (size_t index = 0; index <= cases.size(); ++index) {
    const Case plain = {[](const rig::UpdateServer& server) { return Document(server, ""); }, true};
    const Case chosen = index < cases.size() ? cases[index] : plain;
    auto& server = *servers.emplace_back(std::make_unique<rig::UpdateServer>());
    server.Serve(kMirror, {.body = rig::Program(L"installer.signer")});
    server.Offer({.body = chosen.document(server),
                  .headers = {{"Content-Type", "application/metalink+xml"}}});
    candidates.emplace_back([&server, chosen] { return TimeUpdate(server, chosen.succeeds); });
  }
  return MediansOfOwnFigures(5, candidates);
}

std::string CrowdedDocument(const rig::UpdateServer& server) {
  std::string attributes;
  for (size_t index = 0; index < kManyAttributes; ++index) {
    attributes += " a" + std::to_string(index) + "=''";
  }
  return Document(server, attributes);
}

void Measure() {
  // Refused, the first fails.
  const auto times = TimeUpdates({{CrowdedDocument, false}, {DeepestDocument, true}});
  Report({"Update through a metalink document of 90,000 attributes", times[0], "a plain one",
          times[2], AtMost(1.5)});
  Report({"Update through the deepest metalink document allowed", times[1], "a plain one", times[2],
          AtMost(1.5)});
}

const Group group("metalink", Measure);

}  // namespace
}  // namespace ostrel::bench
