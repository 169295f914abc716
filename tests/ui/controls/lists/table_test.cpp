/*
 * Checks DSTable by the positions of probes in its cells, by small painted pictures and by the
 * order of its children. AddRow returns an index among all children, and a row added while row
 * lines are on is followed by a line that takes an index too, so rows and indexes do not run in
 * step. Fill returns a weak handle that shows whether the table kept the control. Positions are
 * read only after SetPos or Paint has laid the table out.
 */
#include <gtest/gtest.h>

#include "ui/controls/lists/table.h"
#include "ui/probe.h"
#include "ui/stage.h"

namespace ostrel::ui {
namespace {

using namespace rig;

std::unique_ptr<TableCell> ProbeCell(SIZE inset = {}) {
  return std::make_unique<TableCell>(
      TableCell{.control = std::make_unique<Probe>(), .inset = inset});
}

/// Gives the cell's control, which is gone at once when the table does not take it.
Weak<DSControl> Fill(DSTable& table, int row, int column, int height = 20, SIZE inset = {}) {
  auto cell = ProbeCell(inset);
  // Taken before the move below, which leaves the cell pointer empty.
  Weak control(cell->control.get());
  table.SetCell(row, column, std::move(cell), height);
  return control;
}

/// The rows by name, and the lines as dashes.
std::string Outline(DSTable& table) {
  std::string text;
  table.ForEachChild([&](DSControl& child) {
    text += child.GetInterfaceByName(L"dsline") ? "-" : Narrow(child.GetName());
  });
  return text;
}

class Table : public testing::Test {
 protected:
  Stage stage_;
};

TEST_F(Table, SharesOutTheWidthThatIsLeftOnceAndForAll) {
  // Column 0 is fixed at 100 and the two separators take 2 each, so 400 leaves 296, or 148 for
  // each open column: the second runs from 102 to 250. The third starts at 252, and its inset of 3
  // makes that 255 and 397. At 401 the odd pixel goes to the last column. A width of -1 counts as
  // open, like 0.
  const struct {
    int width, second_column;
    const char *second, *third;
  } cases[] = {{400, 0, "102 0 250 20", "255 1 397 19"},
               {401, 0, "102 0 250 20", "255 1 398 19"},
               {400, -1, "102 0 250 20", "255 1 397 19"},
               {400, 50, "102 0 152 20", "157 1 397 19"}};
  for (const auto& test : cases) {
    SCOPED_TRACE(testing::Message() << test.width << " " << test.second_column);
    auto& table = stage_.Add<DSTable>(L"COL_WITDH=0,100;col_count=3");
    table.SetColumnWidth(1, test.second_column);
    const int row = table.AddRow(L"row");
    table.SetRowSeparator(row, 2, 0, 0);
    const auto second = Fill(table, row, 1);
    const auto third = Fill(table, row, 2, 20, {3, 1});
    // There is nothing to share at the first width, and the third comes too late.
    for (const int width : {60, test.width, 900}) {
      table.SetPos({0, 0, width, 100});
    }
    EXPECT_EQ(ToText(second->GetPos()), test.second);
    EXPECT_EQ(ToText(third->GetPos()), test.third);
  }
}

TEST_F(Table, PaintsItsBorderLinesSeparatorsAndCells) {
  stage_.AddImage(L"paper", SolidPicture(12, 12, kWhite));
  Stage small({.size = {12, 9}});
  auto& table = small.Add<DSTable>(
      L"col_count=3;padding=1;border_width=1;border_color=#000000;row_border_width=1;"
      L"row_border_color=#0000FF");
  table.SetBackground(kNoColor, stage_.Root().LoadSkinImage(L"paper"));
  const int first = table.AddRow(L"first");
  table.SetRowSeparator(first, 1, RGB(0, 0xFF, 0), 0);
  auto cell = ProbeCell({1, 1});
  cell->has_background = true;
  cell->background = RGB(0xFF, 0xFF, 0);
  table.SetCell(first, 2, std::move(cell), 3);
  // Turned off after the first row, so only that row has a line behind it.
  table.SetAddRowLines(false);
  Fill(table, table.AddRow(L"second"), 1, 2);
  table.SetPos({0, 0, 12, 9});

  // Inside the padding 10 pixels remain; two separators leave 8, so the columns are 2, 2 and, with
  // the rest, 4 wide. The second row has no separators, so its probe starts at 3 instead of 4 but
  // is still 2 wide.
  EXPECT_EQ(small.Paint().Sketch(),
            "KKKKKKKKKKKK "
            "KWWGWWGYYYYK "
            "KWWGWWGYRRYK "
            "KWWGWWGYYYYK "
            "KBBBBBBBBBBK "
            "KWWRRWWWWWWK "
            "KWWRRWWWWWWK "
            "KWWWWWWWWWWK "
            "KKKKKKKKKKKK");
  table.SetBackground(RGB(0x10, 0x20, 0x30));
  EXPECT_EQ(small.Paint().At(5, 7) & 0xFFFFFF, 0x102030u) << "a colour wins over the image";
}

TEST_F(Table, RemovesARowWithOneOfItsLines) {
  auto& table = stage_.Add<DSTable>();
  EXPECT_EQ(table.AddRow(L"a"), 0);
  EXPECT_EQ(table.AddRow(L"b"), 2);
  table.SetAddRowLines(false);
  for (const wchar_t* name : {L"c", L"d", L"e"}) {
    table.AddRow(name);
  }
  EXPECT_EQ(table.GetRowIndexByName(L"d"), 5);
  EXPECT_EQ(table.GetRowIndexByName(L"x"), -1);

  // Index 1 is a line, and 7 is one past the last child; neither may remove anything.
  for (const int no_row : {INT_MIN, -1, 1, 7, INT_MAX}) {
    table.RemoveRowAt(no_row);
  }
  table.RemoveRowByName(L"x");
  table.RemoveRowByName(nullptr);
  EXPECT_EQ(Outline(table), "a-b-cde");
  table.RemoveRowAt(5);
  EXPECT_EQ(Outline(table), "a-b-ce");
  // A removed row takes a neighbouring line along: c loses the one before it, and a, being first,
  // the one behind it. The row d had no line beside it, so none went.
  table.RemoveRowByName(L"c");
  EXPECT_EQ(Outline(table), "a-be");
  table.RemoveRowByName(L"a");
  EXPECT_EQ(Outline(table), "be");
}

TEST_F(Table, ReplacesCellsAndIgnoresPlacesThatItDoesNotHave) {
  auto& table = stage_.Add<DSTable>(L"col_count=2;pos=0 0 100 100");
  DSContainerUI& row = *ContainerOf(table.GetItemAt(table.AddRow(L"row")));
  const auto replaced = Fill(table, 0, 1);
  const auto present = Fill(table, 0, 1, 30);
  EXPECT_FALSE(replaced);
  for (const auto& [index, column] : {std::pair{-1, 0}, {1, 0}, {2, 0}, {0, -1}, {0, 2}}) {
    EXPECT_FALSE(Fill(table, index, column, 77)) << index << " " << column;
    // For a bad column the separator goes to row 9, which does not exist; on row 0 it would take
    // width and spoil the position checked below.
    table.SetRowSeparator(index == 0 ? 9 : index, 8, 0, 0);
  }
  stage_.Paint();
  EXPECT_EQ(row.GetCount(), 1);
  EXPECT_EQ(ToText(present->GetPos()), "50 0 100 30");

  // A null cell keeps the control that is there and changes only the height.
  table.SetCell(0, 1, nullptr, 40);
  stage_.Paint();
  EXPECT_EQ(ToText(present->GetPos()), "50 0 100 40");

  row.RemoveAll();
  table.SetAttribute(L"col_count", L"2000000000");
  EXPECT_EQ(stage_.Paint().Count(kRed), 0);
}

TEST_F(Table, MeasuresByItsLayoutAttributes) {
  stage_.Root().SetPadding({10, 20, 30, 40});
  // Content is 60 + 40 + 2 * 2 = 104 wide and 40 + 5 + 2 * 3 = 51 high, where 5 is the row line;
  // one wrap_content gives both. Only fill_parent in both directions measures by the parent; alone
  // it takes the offered 500 or 600.
  const struct {
    const wchar_t *width, *height;
    SIZE size;
  } cases[] = {{L"fill_parent", L"fill_parent", {360, 240}},
               {L"fill_parent", L"30", {500, 30}},
               {L"70", L"fill_parent", {70, 600}},
               {L"70", L"30", {70, 30}},
               {L"fill_parent", L"0", {0, 0}},
               {L"70", L"wrap_content", {104, 51}},
               {L"wrap_content", L"fill_parent", {104, 51}}};
  auto& table = stage_.Add<DSTable>(L"col_count=2;col_witdh=0 60;padding=2 3");
  table.SetColumnWidth(1, 40);
  table.SetBorders(0, 0, 5, 0);
  Fill(table, table.AddRow(L"row"), 0, 40);
  table.SetPos({0, 0, 100, 20});
  ASSERT_TRUE(table.GetScrollBar());
  for (const auto& test : cases) {
    table.SetAttribute(L"layout_width", test.width);
    table.SetAttribute(L"layout_height", test.height);
    EXPECT_EQ(ToText(table.EstimateSize({500, 600})), ToText(test.size))
        << Narrow(test.width) << " " << Narrow(test.height);
  }

  DSTable root;
  root.ApplyAttributeList(L"layout_width=fill_parent;layout_height=fill_parent");
  EXPECT_EQ(ToText(root.EstimateSize({500, 600})), ToText(SIZE{500, 600}));
}

TEST_F(Table, ScrollsByTheWheelAndKeysOverACell) {
  auto& table = stage_.Add<DSTable>(L"col_count=1;pos=0 0 200 100");
  Weak<DSControl> last;
  for (int count = 0; count < 20; ++count) {
    last = Fill(table, table.AddRow(L"row"), 0, 19);
  }
  stage_.Paint();
  stage_.Wheel({50, 50}, -WHEEL_DELTA);
  EXPECT_EQ(table.GetScrollPos(), 50);
  stage_.Key(VK_END);
  stage_.Paint();
  // Twenty rows of 19 with a line of 1 make 400, so the end lies at scroll position 300 and the
  // last row at 380 - 300 = 80. The scroll bar takes 16 of the 200 in width.
  EXPECT_EQ(ToText(last->GetPos()), "0 80 184 99");
}

}  // namespace
}  // namespace ostrel::ui
