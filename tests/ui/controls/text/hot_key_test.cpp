/*
 * Sends key messages to DSHotKey and checks the value it stores, the text it shows and its
 * set_hotkey notifications. The value keeps the virtual key in its low byte and the modifiers
 * above it: 1 for Shift, 2 for Ctrl, 4 for Alt. The control takes keys only with the focus, so the
 * tests click it first.
 */
#include <gtest/gtest.h>

#include <array>

#include "rig/wait.h"
#include "ui/controls/text/hot_key.h"
#include "ui/stage.h"

namespace ostrel::ui {
namespace {

using namespace rig;

class HotKeyControl : public testing::Test {
 protected:
  // Replaces the whole keyboard state, so modifiers of an earlier call count as released. 0x80 is
  // the bit for a key that is down, and Windows sends WM_SYSKEYDOWN while Alt is held.
  void Press(UINT key, const std::vector<BYTE>& held = {}) {
    std::array<BYTE, 256> keyboard{};
    for (const BYTE modifier : held) {
      keyboard[modifier] = 0x80;
    }
    SetKeyboardState(keyboard.data());
    stage_.SendMessage(keyboard[VK_MENU] ? WM_SYSKEYDOWN : WM_KEYDOWN, key);
  }
  int Value() const { return control_.GetAttributeStore().GetState(); }
  static std::wstring Name(UINT key) { return DSHotKey::GetKeyName(key, false); }

  Stage stage_;
  DSHotKey& control_ = stage_.Add<DSHotKey>(L"name=key;pos=10 10 210 40");
};

TEST_F(HotKeyControl, CapturesCombinations) {
  const std::wstring ctrl = Name(VK_CONTROL) + L" + ";
  const std::wstring alt = Name(VK_MENU) + L" + ";
  // K is 0x4B, so Shift and Ctrl make 0x34B. A letter without modifiers gets Alt added, 0x44B,
  // while F5 may stand alone. Ctrl by itself gives 0x200 and a text that still waits for its key.
  const struct {
    UINT key;
    std::vector<BYTE> held;
    int value;
    std::wstring text;
  } cases[] = {
      {'K', {VK_SHIFT, VK_CONTROL}, 0x34B, ctrl + Name(VK_SHIFT) + L" + K"},
      {'K', {}, 0x44B, alt + L"K"},
      {VK_F5, {}, 0x074, L"F5"},
      {VK_F5, {VK_MENU, VK_CONTROL}, 0x674, ctrl + alt + L"F5"},
      {VK_CONTROL, {VK_CONTROL}, 0x200, ctrl},
  };
  ASSERT_NE(Name(VK_CONTROL), L"");
  stage_.Click(CenterOf(control_));
  for (const auto& [key, held, value, text] : cases) {
    Press(key, held);
    EXPECT_EQ(Value(), value);
    EXPECT_EQ(control_.GetHotKeyText(), text);
    EXPECT_EQ(stage_.TakeHeard({"set_hotkey"}), "key:set_hotkey");
  }

  // Releasing the modifier before a key was added drops the unfinished combination, and that is
  // notified too.
  stage_.SendMessage(WM_KEYUP, VK_CONTROL);
  EXPECT_EQ(control_.GetHotKeyText(), L"无");
  EXPECT_EQ(stage_.TakeHeard({"set_hotkey"}), "key:set_hotkey");
}

TEST_F(HotKeyControl, KeepsItsValueThroughEditingKeysAndWhileDisabled) {
  control_.SetHotKey(0x34B);
  stage_.Click(CenterOf(control_));
  for (const UINT key : {VK_RETURN, VK_BACK, VK_TAB}) {
    stage_.Key(key);
  }
  control_.SetEnabled(false);
  EXPECT_EQ(stage_.GetHost().GetFocus(), nullptr);
  stage_.Click(CenterOf(control_));
  stage_.Key('A');
  EXPECT_FALSE(control_.IsFocused());
  EXPECT_EQ(Value(), 0x34B);
  EXPECT_EQ(stage_.TakeHeard({"set_hotkey"}), "");
}

TEST_F(HotKeyControl, ShowsItsStateAndBlinksACaretOnlyWhileFocused) {
  stage_.AddImage(L"frame", StripPicture(24, 24));
  stage_.AddImage(L"caret", SolidPicture(1, 1, kMagenta));
  control_.ApplyAttributeList(L"mask=frame;logbmp=caret;state=116");
  EXPECT_EQ(stage_.Paint().At(200, 20), kRed);
  stage_.Move(CenterOf(control_));
  EXPECT_EQ(stage_.Paint().At(200, 20), kGreen);
  stage_.Press(CenterOf(control_));

  Picture picture;
  // Keeps the very picture in which the caret showed, since the next one may fall into the dark
  // half of the blink.
  ASSERT_TRUE(WaitUntil([&] { return (picture = stage_.Paint()).Count(kMagenta) > 0; }));
  const RECT caret = picture.BoundsOf(kMagenta);
  EXPECT_EQ(picture.At(200, 20), kBlue);
  EXPECT_EQ(win::Width(caret), 1);
  EXPECT_NEAR(caret.left, 26, 4);
  EXPECT_NEAR((caret.top + caret.bottom) / 2.0, 25, 7);
  EXPECT_EQ(stage_.Paint().Count(kMagenta), 0);

  const int painted = stage_.GetPaintCount();
  EXPECT_TRUE(WaitUntil([&] { return stage_.GetPaintCount() > painted + 2; }));
  control_.SetFocus(false);
  // Gives false because the blink timer has already ended with the focus.
  EXPECT_FALSE(stage_.GetHost().KillTimer(&control_, 1));
}

}  // namespace
}  // namespace ostrel::ui
