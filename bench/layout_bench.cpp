/*
 * Times building a column of labels from XML and laying it out, with 10,000 and 1,000 labels in
 * turn on one stage, to catch a cost that grows faster than the number of labels.
 */
#include <stdexcept>
#include <string>

#include "bench.h"
#include "ui/builder/layout_builder.h"
#include "ui/stage.h"
#include "util/text.h"

namespace ostrel::bench {
namespace {

constexpr int kFewLabels = 1'000;
constexpr int kManyLabels = 10'000;
constexpr int kRounds = 7;
constexpr RECT kColumnRect = {0, 0, 400, 300};

std::string ColumnOfLabels(int count) {
  std::string xml = "<dslinearlayout scroll='true' layout_space='2'>";
  for (int index = 0; index < count; ++index) {
    xml += util::FormatNarrow(
        "<dslabel name='label_%d' text='Label %d' layout_width='fill_parent'"
        " layout_height='wrap_content'/>",
        index, index);
  }
  return xml + "</dslinearlayout>";
}

/// Destroying the tree is not timed.
double TimeColumn(rig::Stage& stage, int count) {
  // Made before the clock starts, so that formatting the text is not timed.
  const std::string xml = ColumnOfLabels(count);
  ui::DSControl* column = nullptr;
  const double elapsed = Time([&] {
    column =
        ui::DSLayoutBuilder().BuildFromNarrowText(xml.c_str(), &stage.GetHost(), &stage.Root());
    column->SetPos(kColumnRect);
  });
  const ui::DSControl* const last = ui::ChildListOf(column)->GetItemAt(count - 1);
  // The last label must start at least one pixel down for each label: at 1,000 or lower for 1,000
  // labels, far below the column's 300. A layout that stopped at the visible edge would fail here.
  if (!last || last->GetPos().top < count) throw std::runtime_error("The labels were not laid out");
  // The next call shares the stage and must find it empty.
  stage.Root().RemoveAll();
  return elapsed;
}

void Measure() {
  rig::Stage stage;
  const auto times = MediansOfOwnFigures(kRounds, {[&] { return TimeColumn(stage, kManyLabels); },
                                                   [&] { return TimeColumn(stage, kFewLabels); }});
  Report(
      {"Build and lay out 10,000 labels from XML", times[0], "1,000 labels", times[1], AtMost(12)});
}

const Group group("layout", Measure);

}  // namespace
}  // namespace ostrel::bench
