#include "ui/controls/lists/table_row.h"

#include "ui/controls/lists/table.h"
#include "ui/draw/bitmap_drawing.h"

namespace ostrel::ui {

DSTableRow::DSTableRow(DSTable* table) : table_(table) {}

void* DSTableRow::GetInterfaceByName(const wchar_t* name) {
  return NamesInterface(name, kTableRowInterface) ? this : DSContainerUI::GetInterfaceByName(name);
}

LRESULT DSTableRow::HandleEvent(UINT message, WPARAM wparam, LPARAM lparam, bool& /*handled*/) {
  if (GetParent()) GetParent()->ProcessMessage(message, wparam, lparam);
  return 0;
}

void DSTableRow::SetCell(int column, std::unique_ptr<TableCell> cell) {
  if (!cell || !table_ || !table_->HasColumn(column)) return;
  const Weak self(this);
  std::unique_ptr<DSControl> control = std::move(cell->control);
  const Cell replaced = std::exchange(cells_[column], {std::move(cell), control.get()});
  if (replaced.control) Remove(replaced.control.Get());
  if (self) Add(std::move(control));
}

void DSTableRow::SetSeparator(const ColumnSeparator& separator) {
  separator_ = separator;
  SetLayoutDirty(true);
}

template <typename Visit>
void DSTableRow::ForEachColumn(Visit visit) {
  const Weak self(this);
  RECT area = GetPos();
  for (int column = 0; self && table_ && table_->HasColumn(column); ++column) {
    area.right = AddClamped(area.left, table_->GetColumnWidth(column));
    const int next_left = AddClamped(area.right, separator_.width);
    const auto cell = cells_.find(column);
    visit(cell == cells_.end() ? nullptr : &cell->second, area, !table_->HasColumn(column + 1));
    area.left = next_left;
  }
}

void DSTableRow::SetPos(const RECT& rect) {
  const Weak self(this);
  DSContainerUI::SetPos(rect);
  if (!self || !table_) return;
  const int64_t separators = int64_t{table_->GetColCount() - 1} * separator_.width;
  table_->ShareOutWidth(AddClamped(SizeOf(GetPos()).cx, -separators));
  ForEachColumn([](const Cell* cell, const RECT& area, bool /*last*/) {
    if (!cell || !cell->control) return;
    const SIZE inset = cell->record->inset;
    cell->control->SetPos(PaddedRect(area, {inset.cx, inset.cy, inset.cx, inset.cy}));
  });
}

void DSTableRow::PaintBackground(HDC dc) {
  DSContainerUI::PaintBackground(dc);
  ForEachColumn([&](const Cell* cell, const RECT& area, bool last) {
    if (cell && cell->record->has_background) FillOpaque(dc, area, cell->record->background);
    if (separator_.width < 1 || last) return;
    FillOpaque(dc, RectAt({area.right, area.top}, {separator_.width, SizeOf(area).cy}),
               separator_.color);
  });
}

}  // namespace ostrel::ui
