#include <memory>
#include <stdexcept>
#include <string>

#include "bench.h"
#include "ui/controls/lists/table.h"
#include "ui/controls/text/label.h"
#include "ui/stage.h"

namespace ostrel::bench {
namespace {

constexpr int kFewRows = 1'000;
constexpr int kManyRows = 10'000;
constexpr int kColumns = 3;
constexpr int kRowHeight = 20;
constexpr int kRounds = 7;

void AddRows(ui::DSTable& table, int count) {
  for (int number = 0; number < count; ++number) {
    const std::wstring name = L"Row " + std::to_wstring(number);
    const int row = table.AddRow(name.c_str());
    table.SetRowSeparator(row, 1, RGB(0xC0, 0xC0, 0xC0), 0);
    for (int column = 0; column < kColumns; ++column) {
      auto cell = std::make_unique<ui::TableCell>();
      cell->control = std::make_unique<ui::DSLabel>();
      cell->control->SetText(name.c_str());
      table.SetCell(row, column, std::move(cell), kRowHeight);
    }
  }
}

/// Destroying the table is not timed.
double TimeTable(rig::Stage& stage, int rows) {
  auto& table = stage.Add<ui::DSTable>(L"pos=0 0 400 300;border_width=1");
  table.SetColCount(kColumns);
  const double elapsed = Time([&] {
    AddRows(table, rows);
    stage.Paint();
  });
  if (!table.GetScrollBar() || table.GetScrollBar()->GetScrollRange() < rows * kRowHeight) {
    throw std::runtime_error("The rows were not laid out");
  }
  stage.Root().RemoveAll();
  return elapsed;
}

void Measure() {
  rig::Stage stage;
  const auto times = MediansOfOwnFigures(kRounds, {[&] { return TimeTable(stage, kManyRows); },
                                                   [&] { return TimeTable(stage, kFewRows); }});
  Report({"Fill, lay out and paint a table of 10,000 rows", times[0], "1,000 rows", times[1],
          AtMost(12)});
}

const Group group("table", Measure);

}  // namespace
}  // namespace ostrel::bench
