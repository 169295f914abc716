#include "ui/core/state_flags.h"

#include "ui/core/control.h"
#include "ui/core/control_host.h"

namespace ostrel::ui {

int GetStateAtCursor(const DSControl& control, int flags_under_cursor) {
  const int state = control.GetAttributeStore().GetState();
  if (!(state & flags_under_cursor)) return state;
  const DSControlHost* const host = control.GetHost();
  return host && control.Contains(host->GetCursorPoint()) ? state : state & ~flags_under_cursor;
}

bool ChangeStateFlags(DSControl& control, int add, int remove) {
  DSAttributeStore& store = control.GetAttributeStore();
  store.SetState((store.GetState() | add) & ~remove);
  if (control.HasState(kStateDisabled)) control.SetHot(false);

  if (add & kStateChecked) {
    if (!control.SendNotify(L"checkchange", 1)) return false;
    const Weak alive(&control);
    const std::wstring group = store.GetAttribute(L"group");
    if (control.GetHost() && !group.empty()) {
      control.GetHost()->UncheckGroup(&control, group.c_str());
    }
    if (!alive) return false;
  }
  return !(remove & kStateChecked) || control.SendNotify(L"checkchange", 0);
}

bool ChangeStateAndRepaint(DSControl& control, int add, int remove) {
  const Weak alive(&control);
  if (ChangeStateFlags(control, add, remove)) control.Invalidate();
  return static_cast<bool>(alive);
}

void ClickAndCheck(DSControl& control, bool checkable) {
  const int check = checkable ? kStateChecked : 0;
  if (ChangeStateAndRepaint(control, kStateHot | check, kStatePushed)) {
    control.SendNotify(L"click", 0, check);
  }
}

bool IsOtherGroupMember(const DSControl& control, const DSControl* sender, const wchar_t* group) {
  return &control != sender && group && control.GetAttributeStore().GetAttribute(L"group") == group;
}

}  // namespace ostrel::ui
