#include "ui/controls/groups/tool_bar.h"

#include "ui/controls/groups/row_layout.h"

namespace ostrel::ui {
namespace {

constexpr SIZE kDefaultPadding = {10, 5};

}  // namespace

DSToolBar::DSToolBar() { GetAttributeStore().SetPaddingSize(kDefaultPadding); }

void DSToolBar::SetPos(const RECT& rect) {
  BeginLayout(rect);
  LayOutRow(*this, [](DSControl& child, const RECT& rest) {
    return RECT{rest.left, rest.top, AddClamped(rest.left, child.EstimateSize({}).cx), rest.bottom};
  });
}

}  // namespace ostrel::ui
