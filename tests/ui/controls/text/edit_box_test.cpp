/*
 * Tests the three edit boxes against real Windows edit windows. A box opens its editor on getting
 * the focus and closes it on losing it; closing may need messages to run, so the tests wait with
 * Closes before they read the outcome. Type and PressKey go to whichever window has the focus, so
 * a box must be focused first. AnyEditBox runs each test for all three types, OneLineEditBox for
 * two, and the plain tests cover what is particular to one type.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "rig/leaks.h"
#include "rig/wait.h"
#include "ui/controls/text/edit.h"
#include "ui/controls/text/edit_ex.h"
#include "ui/probe.h"
#include "ui/stage.h"

namespace ostrel::ui {
namespace {

using namespace rig;

constexpr wchar_t kBox[] = L"name=box;pos=20 30 220 90;";

/// As the keyboard does: to the window that has the focus.
void Type(std::wstring_view text) {
  for (const wchar_t character : text) {
    // Asked anew for each character, because handling one may close the editor; without a focus
    // the rest is dropped.
    if (const HWND focus = GetFocus()) SendMessageW(focus, WM_CHAR, character, 0);
  }
}

void PressKey(UINT key) {
  // Posted and then pumped, so the key goes through the message queue, while Type calls the window
  // directly.
  PostMessageW(GetFocus(), WM_KEYDOWN, key, 0);
  PumpMessages();
}

std::wstring ClassOf(HWND window) {
  wchar_t name[MAX_PATH] = {};
  GetClassNameW(window, name, MAX_PATH);
  return name;
}

template <typename Box>
bool Closes(const Box& box) {
  return WaitUntil([&] { return !box.GetEditorWindow(); });
}

// Turns a pixel with red in its high byte into a COLORREF, which has red in the low one. RGB keeps
// the low byte of each argument, so 0xFF102030 gives RGB(0x10, 0x20, 0x30).
COLORREF ColorOf(uint32_t pixel) { return RGB(pixel >> 16, pixel >> 8, pixel); }

template <typename Box>
class AnyEditBox : public testing::Test {
 protected:
  Box& Add(const std::wstring& attributes = {}) { return stage_->Add<Box>(kBox + attributes); }

  // Held by pointer so that a test can destroy the stage halfway through and build another.
  std::unique_ptr<Stage> stage_ = std::make_unique<Stage>();
};

using Boxes = testing::Types<DSEdit, DSEditEx, DSMultiLineEditEx>;
TYPED_TEST_SUITE(AnyEditBox, Boxes);

TYPED_TEST(AnyEditBox, OpensAnEditorOverItselfAndTakesTheTypedTextBack) {
  Stage& stage = *this->stage_;
  auto& box = this->Add(L"text=ab");
  // The second round goes on from the text of the first, so a reopened editor must add at the end.
  for (const wchar_t* expected : {L"ab字c", L"ab字c字c"}) {
    stage.Click(CenterOf(box));
    PumpMessages();
    const HWND editor = box.GetEditorWindow();
    RECT rect{};
    ASSERT_TRUE(GetWindowRect(editor, &rect));
    // The two corners of the rectangle are mapped as two points, from screen to stage coordinates.
    // The editor then lies 2 pixels inside the box of 20 30 220 90.
    MapWindowPoints(nullptr, stage.GetHWND(), reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(ToText(rect), "22 32 218 88");
    EXPECT_TRUE(box.IsFocused());
    box.SetFocus(true);
    EXPECT_EQ(box.GetEditorWindow(), editor);

    Type(L"字c");
    // This is the Windows call, not the box's method: the box must notice by itself that its
    // editor lost the focus.
    SetFocus(stage.GetHWND());
    ASSERT_TRUE(Closes(box));
    EXPECT_EQ(box.GetText(), expected);
    EXPECT_FALSE(box.IsFocused());
    EXPECT_NE(stage.TakeHeard({"textchange"}), "");
  }
}

TYPED_TEST(AnyEditBox, OpeningAndClosingKeepsALongText) {
  // The ending shows whether the tail of the text was cut off.
  const std::wstring text = std::wstring(5000, L'x') + L"end";
  auto& box = this->Add(L"text=" + text);
  box.SetFocus(true);
  ASSERT_TRUE(box.GetEditorWindow());
  box.SetFocus(false);
  ASSERT_TRUE(Closes(box));
  EXPECT_EQ(box.GetText(), text);
}

TYPED_TEST(AnyEditBox, OpensNoEditorWhenReadOnlyOrDisabledOrWithoutAWindow) {
  for (const wchar_t* attributes : {L"ReadOnly=TRUE", L"enable=false"}) {
    auto& box = this->Add(attributes);
    this->stage_->Click(CenterOf(box));
    box.SetFocus(true);
    EXPECT_FALSE(box.GetEditorWindow()) << Narrow(attributes);
  }
  TypeParam loose;
  loose.SetFocus(true);
  EXPECT_FALSE(loose.GetEditorWindow());
}

TYPED_TEST(AnyEditBox, PaintsFrameAndTextByItsState) {
  Stage& stage = *this->stage_;
  stage.AddImage(L"frame", StripPicture(24, 24));
  auto& box = this->Add(
      L"mask=frame;text=██;color_normal=#000001;color_hot=#000002;color_hot=red;"
      L"color_readonly=#000003;color_placeholder=#000005;text_placeholder=██");
  // The text colours differ only in their last digit, so a count of one exact colour tells which
  // of them was used. The word red in the attributes is not taken as a colour, which is why the
  // hot state still shows 2.
  const auto shows = [&](uint32_t frame, uint32_t color) {
    const Picture picture = stage.Paint();
    return picture.At(20, 30) == frame && picture.Count(kBlack | color) > 0;
  };
  EXPECT_TRUE(shows(kRed, 1));
  EXPECT_TRUE(stage.Repaints([&] { stage.Move(CenterOf(box)); }));
  EXPECT_TRUE(shows(kGreen, 2));
  box.SetFocus(true);
  EXPECT_EQ(stage.Paint().At(20, 30), kBlue);
  // With the editor open, DSEdit paints no text of its own, while the other two go on painting it
  // in the normal colour.
  EXPECT_EQ(shows(kBlue, 1), (!std::is_same_v<TypeParam, DSEdit>));
  box.SetFocus(false);
  ASSERT_TRUE(Closes(box));
  box.SetReadOnly(true);
  EXPECT_TRUE(shows(kYellow, 3));
  box.SetEnabled(false);
  EXPECT_TRUE(shows(kYellow, 1)) << "a state without a colour has the normal one";
  box.SetAttribute(L"color_disable", L"#000004");
  EXPECT_TRUE(shows(kYellow, 4));
  box.SetText(L"");
  EXPECT_TRUE(shows(kYellow, 5));
}

TYPED_TEST(AnyEditBox, NeitherPaintsNorDescribesAPassword) {
  auto& box = this->Add(L"text=●●●●●●");
  const Picture circles = this->stage_->Paint();
  EXPECT_NE(box.Describe().find(L"text=●●"), std::wstring::npos);
  // 160 is ES_PASSWORD (32) with ES_AUTOHSCROLL (128). The word has six letters, so its mask must
  // look exactly like the six circles painted before.
  box.ApplyAttributeList(L"style=160;text=secret");
  EXPECT_TRUE(this->stage_->Paint() == circles);
  EXPECT_EQ(box.Describe().find(L"secret"), std::wstring::npos);
}

TYPED_TEST(AnyEditBox, EditsAPasswordMaskedOnOneLine) {
  for (const int style : {ES_PASSWORD, ES_PASSWORD | ES_MULTILINE}) {
    auto& box = this->Add(L"text=se;style=" + std::to_wstring(style));
    box.SetFocus(true);
    // Asks the focused window, because the editor window of some boxes is a popup around the real
    // edit control. ES_MULTILINE must be gone whenever ES_PASSWORD is set.
    EXPECT_EQ(GetWindowLongW(GetFocus(), GWL_STYLE) & (ES_PASSWORD | ES_MULTILINE), ES_PASSWORD);
    EXPECT_EQ(SendMessageW(GetFocus(), EM_GETPASSWORDCHAR, 0, 0), 0x25CF);
    Type(L"cret");
    box.SetFocus(false);
    ASSERT_TRUE(Closes(box));
    EXPECT_EQ(box.GetText(), L"secret");
  }
}

TYPED_TEST(AnyEditBox, LeavesNothingBehindWhenDestroyedWithItsEditorOpen) {
  std::unique_ptr<Stage>& stage = this->stage_;
  const std::function<void()> endings[] = {
      [&] { stage->Root().RemoveAll(); },
      [&] { DestroyWindow(stage->GetHWND()); },
      [&] { stage.reset(); },
  };
  // From outside, or by a listener at the first, second ... notification of an edit.
  for (int moment = 0; moment < 9; ++moment) {
    for (const auto& end : endings) {
      SCOPED_TRACE(std::to_string(moment) + " " + std::to_string(&end - endings));
      // The old stage must go first, or its windows would be part of the count to compare with.
      stage.reset();
      const int windows = CountWindows();
      stage = std::make_unique<Stage>();
      // Weak, because a listener may destroy the box inside any call below.
      const Weak box(&this->Add());
      int heard = 0;
      stage->on_notify = [&](NotifyMessage&) {
        if (++heard == moment) end();
      };
      box->SetFocus(true);
      const HWND editor = box ? box->GetEditorWindow() : nullptr;
      if (moment == 0) end();
      Type(L"a");
      if (IsWindow(editor)) PressKey(VK_RETURN);
      if (IsWindow(editor)) box->SetFocus(false);
      // At moment 0 nothing is pumped, so the ending itself must have destroyed the editor.
      if (moment != 0) PumpMessages();
      EXPECT_FALSE(IsWindow(editor));
      stage.reset();
      EXPECT_EQ(CountWindows(), windows);
    }
  }
}

TYPED_TEST(AnyEditBox, EditingLeaksNoGdiObject) {
  this->stage_->AddImage(L"frame", StripPicture(24, 24));
  auto& box = this->Add(L"mask=frame;text=a");
  const auto edit = [&](int times) {
    for (int time = 0; time < times; ++time) {
      box.SetFocus(true);
      this->stage_->Settle();
      box.SetFocus(false);
      ASSERT_TRUE(Closes(box));
    }
  };
  // Two rounds come first, so that objects made once and then kept are not taken for a leak.
  edit(2);
  const int objects = CountGdiObjects();
  edit(6);
  EXPECT_LE(CountGdiObjects(), objects);
}

template <typename Box>
class OneLineEditBox : public AnyEditBox<Box> {};

using OneLineBoxes = testing::Types<DSEdit, DSEditEx>;
TYPED_TEST_SUITE(OneLineEditBox, OneLineBoxes);

TYPED_TEST(OneLineEditBox, GivesItsEditorTheLimitAndThePasswordCharacter) {
  auto& box = this->Add(L"text_limit=3;style=160");
  box.SetFocus(true);
  EXPECT_EQ(SendMessageW(GetFocus(), EM_GETPASSWORDCHAR, 0, 0), 0x25CF);
  Type(L"abcde");
  PressKey(VK_RETURN);
  EXPECT_EQ(box.GetText(), L"abc");
}

TYPED_TEST(OneLineEditBox, EnterAndTabReachTheHost) {
  constexpr bool kBare = std::is_same_v<TypeParam, DSEdit>;
  Stage& stage = *this->stage_;
  auto& box = this->Add(L"taborder=1;defaultcontrol=true");
  auto& next = stage.Add<TypeParam>(L"name=next;pos=20 100 220 130;taborder=2");
  box.SetFocus(true);
  stage.TakeHeard();
  PressKey(VK_RETURN);
  EXPECT_TRUE(stage.TakeHeard().starts_with("box:textchange box:keydown_return "));
  // Enter leaves the editor of DSEdit open but closes that of DSEditEx, hence the new SetFocus
  // below.
  EXPECT_EQ(box.GetEditorWindow() != nullptr, kBare);

  box.SetFocus(true);
  Type(L"one");
  PressKey(VK_TAB);
  ASSERT_TRUE(Closes(box));
  // Nothing is clicked in between: Tab itself must have moved the focus to the box with the next
  // taborder and opened its editor.
  Type(L"two");
  PressKey(VK_RETURN);
  EXPECT_EQ(box.GetText() + next.GetText(), L"onetwo");
  EXPECT_EQ(stage.TakeHeard({"keydown_tab", "defaultcontrol"}),
            kBare ? "box:keydown_tab next:defaultcontrol" : "next:defaultcontrol");
}

TEST(Edit, IsNoContainerPassesTheWheelOnAndTakesReflectedChanges) {
  Stage stage;
  auto& box = stage.Add<DSEdit>(kBox);
  auto& probe = stage.Add<Probe>(L"pos=300 0 400 100");
  EXPECT_EQ(ContainerOf(&box), nullptr);
  stage.Move(CenterOf(probe));
  box.SetFocus(true);
  const HWND editor = box.GetEditorWindow();
  EXPECT_EQ(ClassOf(editor), L"DSEditWnd");

  bool wheel = false;
  probe.on_event = [&](const ControlEvent& event) { wheel |= event.message == WM_MOUSEWHEEL; };
  SendMessageW(editor, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  EXPECT_TRUE(WaitUntil([&] { return wheel; }));

  Type(L"a");
  EXPECT_EQ(box.GetText(), L"");
  // 0x2111 is WM_COMMAND (0x0111) reflected back to the control by adding 0x2000. DSEdit takes the
  // text over on this message, not on the typing itself.
  SendMessageW(editor, 0x2111, MAKEWPARAM(0, EN_CHANGE), 0);
  EXPECT_EQ(box.GetText(), L"a");
}

TEST(EditEx, ItsEditorTakesOnTheFrameAndTheColours) {
  Stage stage;
  // Only the first 4 columns are red, which shows the offset of the editor: it lies 2 pixels
  // inside the box, so its column 1 is column 3 of the frame, still red, and its column 2 is
  // column 4, green.
  stage.AddImage(L"frame", MakePicture(96, 24, [](int x, int) { return x < 4 ? kRed : kGreen; }));
  auto& box = stage.Add<DSEditEx>(std::wstring(kBox) + L"mask=frame;color_bgtext=#F0E0D0");
  stage.Move({399, 299});
  box.SetFocus(true);
  const HWND popup = box.GetEditorWindow();
  EXPECT_EQ(ClassOf(popup), L"DSEditWndEx");
  EXPECT_EQ(ClassOf(GetFocus()), L"DSEditExWnd");
  EXPECT_TRUE(GetPropW(popup, L"DseditWndEx_prop_name"));

  const win::UniqueBitmap bitmap = MakeBitmap(SolidPicture(8, 8, kClear));
  const win::MemoryDc dc(nullptr, bitmap.Get());
  const auto as_param = reinterpret_cast<WPARAM>(dc.Get());
  // Starts from another colour, so the check below proves that the message changed it.
  SetTextColor(dc.Get(), RGB(1, 2, 3));
  SendMessageW(popup, WM_CTLCOLOREDIT, as_param, reinterpret_cast<LPARAM>(GetFocus()));
  EXPECT_EQ(GetTextColor(dc.Get()), box.GetSkinColor(10));
  EXPECT_EQ(GetBkColor(dc.Get()), RGB(0xF0, 0xE0, 0xD0));
  SendMessageW(popup, WM_ERASEBKGND, as_param, 0);
  EXPECT_EQ(GetPixel(dc.Get(), 1, 0), ColorOf(kRed));
  EXPECT_EQ(GetPixel(dc.Get(), 2, 0), ColorOf(kGreen));

  box.SetAttribute(L"mask", L"");
  const RECT all = {0, 0, 8, 8};
  FillRect(dc.Get(), &all, box.MakeBackgroundBrush().Get());
  EXPECT_EQ(GetPixel(dc.Get(), 1, 0), RGB(0xF0, 0xE0, 0xD0));
}

TEST(MultiLineEdit, TakesLineBreaksAsTheyAreTypedAndWrapsOnlyByItsStyle) {
  Stage stage;
  // The limit of 1 has no effect on this type: four characters get through below.
  auto& box = stage.Add<DSMultiLineEditEx>(std::wstring(kBox) + L"text_limit=1");
  box.SetFocus(true);
  EXPECT_EQ(ClassOf(box.GetEditorWindow()), L"DSMultiLine EditWndEx");
  EXPECT_TRUE(GetPropW(box.GetEditorWindow(), L"DSMULTIEDITWndEx_prop_name"));
  Type(L"a\rb");
  EXPECT_EQ(box.GetText(), L"a\r\nb");
  EXPECT_TRUE(box.GetEditorWindow());

  box.SetAttribute(L"text", L"one two three four five six seven eight nine ten eleven twelve");
  EXPECT_LT(win::Height(stage.Paint().InkBounds()), 18);
  // 4 is ES_MULTILINE; with it the same text no longer fits the height of one line.
  box.SetAttribute(L"style", L"4");
  EXPECT_GT(win::Height(stage.Paint().InkBounds()), 18);
}

}  // namespace
}  // namespace ostrel::ui
