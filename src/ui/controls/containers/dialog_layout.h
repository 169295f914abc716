#pragma once

#include "win/windows.h"

#include <vector>

#include "ui/controls/containers/container.h"

namespace ostrel::ui {

enum StretchFlags : UINT {
  /// The room to spare is shared out anew among the entries that follow on this line.
  kStretchNewGroup = 1,
  /// The shares stay, but nothing before this entry pushes it.
  kStretchNewLine = 2,
  kStretchMoveX = 4,
  kStretchMoveY = 8,
  kStretchSizeX = 16,
  kStretchSizeY = 32,
};

/// A container whose children keep the rectangles that they were designed with, and move or grow
/// as it becomes larger than the area that they cover.
class DSDialogLayout : public DSContainerUI {
 public:
  void SetPos(const RECT& rect) override;
  void* GetInterfaceByName(const wchar_t* name) override;

  /// Registers the control with its present rectangle. Call it before the first layout.
  void SetStretchMode(DSControl* control, UINT flags);

 private:
  struct StretchEntry {
    Weak<DSControl> control;
    UINT flags;
    /// As designed; relative to the area once that is known.
    RECT rect;
  };

  /// Measures the designed area, once.
  void RecalcArea();
  /// How many entries share the room of the group that starts at `first`; at least 1.
  int CountSizedAfter(size_t first) const;

  std::vector<StretchEntry> entries_;
  RECT area_{};
  bool needs_recalc_ = true;
};

}  // namespace ostrel::ui
