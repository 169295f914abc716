#pragma once

#include <cstdint>

namespace ostrel::ui {

/// Tells the receiver of a drop what was dragged.
struct DragData {
  static constexpr uint32_t kControlKind = 2;

  uint32_t size = sizeof(DragData);
  uint32_t kind = kControlKind;
  uint32_t reserved = 0;
  wchar_t name[259] = {};
  uint8_t unused[22] = {};
};
static_assert(sizeof(DragData) == 552);

}  // namespace ostrel::ui
