/*
 * Multiplies the padded rectangle of a host's top layout and the sizes and margins of its direct
 * children by a factor, and marks the children's fonts as scaled. The results overwrite the
 * attributes that they were read from, so a second run scales them again: a width of 100 at 1.5
 * becomes 150, then 225.
 */
#include "ui/controls/containers/layout_scaling.h"

#include "ui/controls/containers/layout_flags.h"
#include "ui/core/child_list.h"
#include "util/dpi.h"

namespace ostrel::ui {
namespace {

constexpr const wchar_t* kScaledAttributes[] = {
    L"layout_marginLeft",   L"layout_marginTop", L"layout_marginRight",
    L"layout_marginBottom", kLayoutWidth,        kLayoutHeight,
};

void ScaleChild(DSControl& child, double factor) {
  child.SetFontScaled(true);
  DSAttributeStore& store = child.GetAttributeStore();
  for (const wchar_t* name : kScaledAttributes) {
    // Keywords such as "fill_parent" read as 0 and are skipped, since writing a number back would
    // replace them.
    if (const int value = store.GetIntAttribute(name)) {
      store.SetIntAttribute(name, util::ScaleBy(value, factor));
    }
  }
}

}  // namespace

void ScaleLayout(DSControlHost& host, double factor) {
  const DSChildList* const top_level = ChildListOf(host.GetRoot());
  DSControl* const layout = top_level ? top_level->GetItemAt(0) : nullptr;
  if (!layout) return;

  const auto scale = [factor](int value) { return ClampCoordinate(util::ScaleBy(value, factor)); };
  const RECT inner = layout->GetPaddedRect();
  layout->SetPadding(
      {scale(inner.left), scale(inner.top), scale(inner.right), scale(inner.bottom)});

  const DSChildList* const children = ChildListOf(layout);
  // Without a child list there is nothing more to do, but the padding has been scaled.
  for (int index = 0; children && index < children->GetCount(); ++index) {
    ScaleChild(*children->GetItemAt(index), factor);
  }
}

void ScaleLayoutForDpi(DSLayeredWindow& window) {
  ScaleLayout(window.GetHost(), util::GetDpiScale());
}

}  // namespace ostrel::ui
