/*
 * Measures how often a window repaints, what many sibling containers cost to paint compared with
 * one, and how the cost of a long list grows. Repaints are counted over a fixed number of ticks.
 * For the timings, stages are filled first and closures over them go to `MediansInTurn`. The timed
 * targets compare a large tree with a smaller one, so they bound growth and not milliseconds.
 */
#include "win/windows.h"

#include <stdexcept>

#include "bench.h"
#include "ui/draw/dib_surface.h"
#include "ui/probe.h"
#include "ui/stage.h"

namespace ostrel::bench {
namespace {

using rig::Probe;
using rig::Stage;
using ui::DSContainerUI;

constexpr SIZE kWindowSize{1000, 800};
constexpr RECT kWindowArea = ui::RectOfSize(kWindowSize);
constexpr RECT kChildArea = ui::PaddedRect(kWindowArea, ui::UniformMargins(25));
constexpr int kRounds = 101;

void MeasureRepaints() {
  constexpr int kTicks = 25;
  constexpr int kInvalidations = 10000;
  Stage stage;
  stage.Root().EnableScroll(true);
  auto& probe = stage.Add<Probe>(L"estimate=0 1000");
  const auto repaints_after = [&](int invalidations) -> double {
    // Repaints still pending from the set-up or an earlier call must not count for this one.
    stage.Settle();
    const int before = stage.GetPaintCount();
    for (int i = 0; i < invalidations; ++i) {
      probe.Invalidate();
    }
    stage.RunTicks(kTicks);
    return stage.GetPaintCount() - before;
  };
  Report({"Idle layered window", repaints_after(0), "one per tick", kTicks, AtMost(0), "repaints"});
  Report({"10,000 invalidations in one tick", repaints_after(kInvalidations), "one invalidation",
          repaints_after(1), AtMost(1), "repaints"});
}

/// Covers the window with containers, each with a background and a child that overflows it.
void AddGrid(Stage& stage, int side) {
  // Integer division, so `side` must divide both 1000 and 800 or a strip stays uncovered. With 10,
  // cells are 100 by 80, and index 37 lands in column 7, row 3, at (700, 240).
  const SIZE cell{kWindowSize.cx / side, kWindowSize.cy / side};
  for (int index = 0; index < side * side; ++index) {
    auto& container = stage.Add<DSContainerUI>(L"bg=#204060");
    container.SetPos(ui::RectAt({index % side * cell.cx, index / side * cell.cy}, cell));
    auto& child = Stage::AddTo<Probe>(container, L"bg=#C08040");
    child.pixel = rig::kClear;
    // The same rectangle whatever the container, so that the clipped pieces add up to the picture
    // a single container shows.
    child.SetPos(kChildArea);
  }
}

void MeasureSiblings() {
  Stage many({.size = kWindowSize});
  Stage one({.size = kWindowSize});
  AddGrid(many, 10);
  AddGrid(one, 1);
  // The times are comparable only if both trees draw the same picture.
  if (many.Paint() != one.Paint()) throw std::runtime_error("The containers' pixels differ");

  const ui::DibSurface surface(nullptr, kWindowSize.cx, -kWindowSize.cy);
  const auto paint = [&](Stage& stage) {
    return [&] { stage.GetHost().PaintRoot(surface.GetDC(), kWindowArea); };
  };
  // Narrow rectangles cost GDI more per pixel than wide ones, whoever fills them.
  const auto bare_fills = [&] {
    const auto brush = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    // Two fills for each container: its whole cell, then the part of its child inside the cell.
    many.Root().ForEachChild([&](ui::DSControl& container) {
      const RECT cell = container.GetPos();
      const RECT child = ui::Intersection(cell, kChildArea);
      FillRect(surface.GetDC(), &cell, brush);
      FillRect(surface.GetDC(), &child, brush);
    });
  };
  const auto times = MediansInTurn(kRounds, {paint(many), paint(one), bare_fills});
  Report(
      {"Painting 100 sibling containers", times[0], "one of the same area", times[1], AtMost(3)});
  Report({"Painting 100 sibling containers", times[0], "their bare fills", times[2], kNoTarget});
  const auto whole =
      MediansInTurn(kRounds, {[&] { many.UpdateLayered(); }, [&] { one.UpdateLayered(); }});
  Report({"A whole window image with 100 sibling containers", whole[0], "with one", whole[1],
          AtMost(3)});
}

void MeasureLongLists() {
  constexpr int kRowHeight = 20;
  const ui::DibSurface surface(nullptr, kWindowSize.cx, -kWindowSize.cy);
  const auto fill = [](Stage& stage, int rows) {
    for (int row = 0; row < rows; ++row) {
      Probe& probe = *stage.Root().AddNew<Probe>();
      probe.estimate = {0, kRowHeight};
      probe.pixel = rig::kClear;
      probe.GetAttributeStore().SetBkColor(RGB(row, 0, 0));
    }
  };
  // Fills and scrolls the list once, untimed. Only the closure it returns is timed, and that marks
  // the layout dirty in each round so that layout is measured along with painting.
  const auto lay_out_and_paint = [&](Stage& stage, int rows) {
    stage.Root().EnableScroll(true);
    fill(stage, rows);
    stage.Paint();
    // The middle of the list: 100,000 for 10,000 rows. A window 800 high has room for about 40
    // rows of either list, so the lists differ in the children out of view.
    stage.Root().SetScrollPos(rows * kRowHeight / 2);
    return [&] {
      stage.Root().SetLayoutDirty(true);
      stage.GetHost().PaintRoot(surface.GetDC(), kWindowArea);
    };
  };
  Stage long_list({.size = kWindowSize});
  Stage short_list({.size = kWindowSize});
  auto times = MediansInTurn(
      kRounds, {lay_out_and_paint(long_list, 10000), lay_out_and_paint(short_list, 1000)});
  // Linear cost gives a ratio of about 10, and quadratic cost about 100.
  Report({"Laying out and painting 10,000 scrolled children", times[0], "1,000", times[1],
          AtMost(12)});

  // Both lists are still full from the measurement above, so even the first round has children to
  // destroy. `rows` is copied because the parameter is gone when the closure runs.
  const auto refill = [&](Stage& stage, int rows) {
    return [&, rows] {
      stage.Root().RemoveAll();
      fill(stage, rows);
    };
  };
  times = MediansInTurn(kRounds, {refill(long_list, 10000), refill(short_list, 1000)});
  Report({"Destroying and adding 10,000 children", times[0], "1,000", times[1], kNoTarget});
}

const Group group("controls", [] {
  MeasureRepaints();
  MeasureSiblings();
  MeasureLongLists();
});

}  // namespace
}  // namespace ostrel::bench
