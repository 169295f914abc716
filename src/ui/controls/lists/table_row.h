#pragma once

#include "win/windows.h"

#include <map>
#include <memory>

#include "ui/controls/containers/container.h"

namespace ostrel::ui {

class DSTable;

constexpr wchar_t kTableRowInterface[] = L"dstablerow";

/// What a row shows in one column.
struct TableCell {
  /// The caller's own.
  UINT_PTR user_data = 0;
  /// Moves into the row's children. A cell may have none.
  std::unique_ptr<DSControl> control;
  bool has_background = false;
  COLORREF background = 0;
  /// Between the cell's edges and its control: at the left and right, and above and below.
  SIZE inset{};
};

/// The line between two columns of a row.
struct ColumnSeparator {
  int width = 0;
  COLORREF color = 0;
  /// Only kept.
  int user_value = 0;
};

/// One row of a `DSTable`, with a control for each column at most.
class DSTableRow : public DSContainerUI {
 public:
  /// The table whose columns it uses. Without one, and after it, the row has no columns.
  explicit DSTableRow(DSTable* table);

  /// Has the table share out the row's width, and places the cells.
  void SetPos(const RECT& rect) override;
  void* GetInterfaceByName(const wchar_t* name) override;
  /// Hands the message to the parent's `ProcessMessage`, where it ends.
  LRESULT HandleEvent(UINT message, WPARAM wparam, LPARAM lparam, bool& handled) override;
  const wchar_t* GetClassName() const override { return L"dstablerow"; }
  SIZE EstimateSize(SIZE /*available*/) override { return {0, height_}; }
  /// The row's own, then those of the cells and the separators.
  void PaintBackground(HDC dc) override;

  /// Destroys the cell that was there. Ignores null, and a column that the table does not have.
  void SetCell(int column, std::unique_ptr<TableCell> cell);
  void SetRowHeight(int height) { height_ = height; }
  /// Does not repaint.
  void SetSeparator(const ColumnSeparator& separator);

 private:
  struct Cell {
    std::unique_ptr<TableCell> record;
    Weak<DSControl> control;
  };

  /// Calls `visit` with each column's cell or null, its rectangle, and whether it is the last. It
  /// ends when the row or the table is destroyed.
  template <typename Visit>
  void ForEachColumn(Visit visit);

  Weak<DSTable> table_;
  std::map<int, Cell> cells_;
  int height_ = 0;
  ColumnSeparator separator_;
};

}  // namespace ostrel::ui
