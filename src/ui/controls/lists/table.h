#pragma once

#include "win/windows.h"

#include <map>
#include <memory>

#include "ui/controls/containers/container.h"
#include "ui/controls/lists/table_row.h"

namespace ostrel::ui {

constexpr wchar_t kTableInterface[] = L"dstable";

/// A scrolling stack of rows that share one set of columns, within an optional border.
///
/// A row's index is its place among all children, where the lines between the rows and the scroll
/// bar count too. An index, a name or a column that finds nothing makes an operation do nothing.
class DSTable : public DSContainerUI {
 public:
  /// Every row visits every column, so a layout's number must have a limit.
  static constexpr int kMaxColumns = 4096;

  DSTable();

  void* GetInterfaceByName(const wchar_t* name) override;
  const wchar_t* GetClassName() const override { return L"dstable"; }
  /// Takes "col_count", "col_witdh", "border_width", "border_color", "row_border_width" and
  /// "row_border_color".
  void SetAttribute(const wchar_t* name, const wchar_t* value) override;
  /// With "wrap_content" in either direction, the size of all columns and all children.
  SIZE EstimateSize(SIZE available) override;
  /// The colour, or else the image; then the border.
  void PaintBackground(HDC dc) override;

  // The columns' settings show from the next layout on.
  void SetColCount(int count);
  int GetColCount() const { return column_count_; }
  /// Below 1, the column takes a share of what the others leave. It may be set before the count.
  void SetColumnWidth(int column, int width);
  /// 0 until a column without a width has got its share.
  int GetColumnWidth(int column) const;
  /// Divides what the other columns leave of `room` among those without a width, the last of which
  /// takes the remainder. They keep these widths for good.
  void ShareOutWidth(int room);

  /// The row lines' values are for the rows added from now on. Does not repaint.
  void SetBorders(int width, COLORREF color, int row_line_width, COLORREF row_line_color);
  void SetAddRowLines(bool add) { add_row_lines_ = add; }

  /// Appends an empty row and, unless that is turned off, a line. Gives the row's index.
  int AddRow(const wchar_t* name);
  /// The height is that of the whole row, and is taken even without a cell.
  void SetCell(int row_index, int column, std::unique_ptr<TableCell> cell, int row_height);
  void SetRowSeparator(int row_index, int width, COLORREF color, int user_value);
  /// Both take the line before the row with it, or else the one after it. Children that came from
  /// a layout count as rows here.
  void RemoveRowByName(const wchar_t* name) { RemoveRowAt(GetRowIndexByName(name)); }
  void RemoveRowAt(int index);
  /// -1 when no child has that name.
  int GetRowIndexByName(const wchar_t* name) const { return IndexOf(FindItemByName(name)); }

  bool HasColumn(int column) const { return column >= 0 && column < column_count_; }

 private:
  struct Stroke {
    int width = 0;
    COLORREF color = 0;
  };

  DSTableRow* GetRow(int index) const;
  SIZE MeasureContent(SIZE available);
  void PaintBorder(HDC dc) const;

  /// Only the columns that have a width, which is at least 1.
  std::map<int, int> column_widths_;
  int column_count_ = 0;
  Stroke border_;
  Stroke row_line_;
  bool add_row_lines_ = true;
};

}  // namespace ostrel::ui
