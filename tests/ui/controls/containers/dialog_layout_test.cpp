#include <gtest/gtest.h>

#include "ui/controls/containers/dialog_layout.h"
#include "ui/probe.h"
#include "ui/stage.h"

namespace ostrel::ui {
namespace {

using namespace rig;

TEST(DialogLayout, SharesSpareRoomWithinEachGroup) {
  const struct {
    const wchar_t* designed;
    UINT flags;
    const char* stretched;
  } children[] = {
      {L"10 10 20 20", kStretchNewGroup, "100 200 110 210"},
      {L"20 10 30 20", kStretchSizeX, "110 200 140 210"},
      {L"30 10 40 20", kStretchMoveX | kStretchSizeX | kStretchSizeY, "140 200 170 215"},
      {L"40 10 50 20", kStretchMoveX | kStretchMoveY, "170 210 180 220"},
      {L"10 20 20 30", kStretchNewLine | kStretchMoveX | kStretchSizeX, "100 210 130 220"},
      {L"20 20 30 30", kStretchNewGroup | kStretchSizeX, "110 210 160 220"},
      {L"30 20 40 30", 0, "120 210 130 220"},
  };
  DSDialogLayout layout;
  for (const auto& child : children) {
    Probe* const control = layout.AddNew<Probe>();
    control->SetAttribute(L"pos", child.designed);
    if (child.flags) layout.SetStretchMode(control, child.flags);
  }
  layout.SetPos({0, 0, 5, 5});
  EXPECT_EQ(ToText(layout.GetItemAt(3)->GetPos()), "30 0 40 10");
  layout.SetPos({100, 200, 180, 230});
  for (int index = 0; index < layout.GetCount(); ++index) {
    EXPECT_EQ(ToText(layout.GetItemAt(index)->GetPos()), children[index].stretched);
  }

  layout.Remove(layout.GetItemAt(0));
  layout.SetPos({0, 0, 40, 20});
  EXPECT_EQ(ToText(layout.GetItemAt(0)->GetPos()), "10 0 20 10");
}

}  // namespace
}  // namespace ostrel::ui
