/*
 * Measures and paints the label classes and checks sizes, ink bounds and colours instead of whole
 * pictures. Solid block characters make the text fill its place in one pure colour, so its bounds
 * can be found by that colour. For links the bounds also give the points to click, so a test
 * paints first and sends the mouse there afterwards.
 */
#include <gtest/gtest.h>

#include "ui/controls/text/label.h"
#include "ui/controls/text/log_label.h"
#include "ui/probe.h"
#include "ui/stage.h"

namespace ostrel::ui {
namespace {

using namespace rig;
using win::Height;

/// Solid blocks, in which a colour shows in full.
constexpr wchar_t kTwoLinks[] = L"<a #FF0000 #FF0000>██</a> and <a #0000FF #0000FF>██</a>";

POINT MiddleOf(const RECT& rect) {
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

TEST(Label, MeasuresOnceAfterEachChangeAndAddsItsPadding) {
  Stage stage;
  auto& label = stage.Add<DSLabel>(L"text=Some <b>words</b>");
  const SIZE bare = label.EstimateSize({});
  EXPECT_GT(bare.cx, 40);
  EXPECT_LT(bare.cx, 120);
  // The size offered now differs, but nothing in the label has changed, so the first measurement
  // stands.
  EXPECT_EQ(ToText(label.EstimateSize({300, 200})), ToText(bare));

  label.SetAttribute(L"padding", L"1 2 3 4");
  EXPECT_EQ(ToText(label.EstimateSize({})), ToText(SIZE{bare.cx + 4, bare.cy + 6}));

  label.SetText(L"two\nlines");
  const SIZE two_lines = label.EstimateSize({300, 0});
  // This text takes the full width offered, 300, and the padding adds 1 + 3.
  EXPECT_EQ(two_lines.cx, 304);
  label.ApplyAttributeList(L"font_distance=15;text=two\nlines");
  EXPECT_EQ(label.EstimateSize({}).cy, two_lines.cy + 10);
}

TEST(Label, AlignsByTheNumberInAlignStyle) {
  Stage stage;
  // 37 is DT_CENTER (1), DT_VCENTER (4) and DT_SINGLELINE (32). The centre is that of the area
  // inside the padding: (20 + 200) / 2 = 110 and (10 + 100) / 2 = 55.
  auto& label = stage.Add<DSLabel>(L"pos=0 0 200 100;padding=20 10 0 0;text=██;Align_Style=37");
  const POINT middle = MiddleOf(stage.Paint().BoundsOf(kBlack));
  EXPECT_NEAR(middle.x, 110, 2);
  EXPECT_NEAR(middle.y, 55, 3);

  label.SetAttribute(L"align_style", L"right");
  // A word is not read as a number: the text falls back to the left edge, at the padding of 20,
  // and the attribute is not stored.
  EXPECT_NEAR(stage.Paint().BoundsOf(kBlack).left, 20, 2);
  EXPECT_FALSE(label.GetAttributeStore().HasAttribute(L"align_style"));
}

TEST(Label, LinksFollowTheMouseAndTakePresses) {
  Stage stage;
  Probe parent;
  auto& label = stage.Add<DSLabel>(L"name=note;pos=10 10 300 40");
  label.SetText(kTwoLinks);
  // The probe records what the label passes on: a press on a link stays with the label, one beside
  // the links goes to the parent.
  label.SetParent(&parent);
  const Picture picture = stage.Paint();
  const POINT first = MiddleOf(picture.BoundsOf(kRed));
  const POINT second = MiddleOf(picture.BoundsOf(kBlue));

  EXPECT_TRUE(stage.Repaints([&] { stage.Move(first); }));
  EXPECT_FALSE(stage.Repaints([&] { stage.Move({first.x + 1, first.y}); }));
  EXPECT_TRUE(stage.Repaints([&] { stage.Move(second); }));
  // The state is the index of the link under the mouse, counted from 0. The click notification
  // carries the same index as its first number.
  EXPECT_EQ(label.GetAttributeStore().GetState(), 1);
  parent.TakeEvents();

  stage.Press(second);
  stage.Press(first);
  EXPECT_EQ(parent.TakeEvents(), "");
  stage.Press({290, 30});
  EXPECT_EQ(parent.TakeEvents(), "down");

  EXPECT_TRUE(stage.Repaints([&] { stage.Move({350, 200}); }));
  EXPECT_EQ(label.GetAttributeStore().GetState(), DSLabel::kNoLink);
  EXPECT_EQ(stage.TakeHeard({"click", "mouseleave"}), "note:click(1,0) note:click note:mouseleave");
}

TEST(Label, OnlyTheFirstTenLinksAnswerAndAListenerMayRemoveIt) {
  Stage stage;
  std::wstring text;
  for (int link = 0; link < 9; ++link) {
    text += L"<a>x</a> ";
  }
  // Nine links come before the two coloured ones, so red has index 9 and is the last to answer,
  // and blue with index 10 stays silent. Blue is clicked first, because the click on red removes
  // the label.
  auto& label = stage.Add<DSLabel>(L"name=note;pos=0 0 400 40;text=" + text + kTwoLinks);
  const Picture picture = stage.Paint();
  stage.on_notify = [&](NotifyMessage& message) {
    if (message.Is(L"click")) stage.Root().Remove(&label);
  };
  stage.Click(MiddleOf(picture.BoundsOf(kBlue)));
  stage.Click(MiddleOf(picture.BoundsOf(kRed)));
  EXPECT_EQ(stage.TakeHeard({"click"}), "note:click(9,0)");
  EXPECT_EQ(stage.Root().GetCount(), 0);
}

TEST(WarningPane, PaintsOneGreyLineWhateverItIsTold) {
  Stage stage;
  // The colour, the right alignment (2 is DT_RIGHT) and the line break are all overruled: the ink
  // is grey, starts at the left edge and is one line high.
  stage.Add<DSWarningPane>(L"pos=10 0 200 100;color_normal=#FF0000;align_style=2;text=██\n██");
  const RECT ink = stage.Paint().BoundsOf(0xFF707070);
  EXPECT_NEAR(ink.left, 10, 2);
  EXPECT_NEAR(MiddleOf(ink).y, 50, 3);
  EXPECT_LT(Height(ink), 20);
}

TEST(TextLabel, ShowsTagsAsTheyStandAndWrapsAtItsOwnWidth) {
  Stage stage;
  auto& label = stage.Add<DSTextLabel>(L"pos=0 0 400 40;color_normal=#00FF00;text=<c #FF0000>██");
  const Picture picture = stage.Paint();
  EXPECT_EQ(picture.Count(kRed), 0);
  EXPECT_NEAR(picture.BoundsOf(kGreen).right, label.EstimateSize({5, 5}).cx, 2);

  const auto measure = [&](const std::wstring& attributes) {
    return stage.Add<DSTextLabel>(L"text=one two three four five six seven;" + attributes)
        .EstimateSize({});
  };
  // 16 is DT_WORDBREAK, which wraps only at a width given in numbers; 48 adds DT_SINGLELINE (32),
  // and that prevents the wrapping.
  const SIZE line = measure(L"align_style=16;layout_width=wrap_content");
  const SIZE wrapped = measure(L"align_style=16;layout_width=70");
  EXPECT_LE(wrapped.cx, 70);
  EXPECT_GE(wrapped.cy, 3 * line.cy);
  EXPECT_EQ(ToText(measure(L"align_style=48;layout_width=70")), ToText(line));
}

TEST(LogLabel, PlacesItsImageByTheWordsInAlignStyle) {
  // The padding leaves 12 12 108 58 for an image of 20 by 10. A direction that is not named is
  // centred, and LEFT in capitals names none. A tight area shrinks the image to 10 by 6, but with
  // center it keeps its size and sticks out: in 11 by 7 it starts at 12 + (11 - 20) / 2 = 8 and 12
  // + (7 - 10) / 2 = 11, as integer division drops the fraction.
  const struct {
    const wchar_t* attributes;
    const char* bounds;
  } cases[] = {
      {L"", "12 12 32 22"},
      {L"align_style=right|bottom", "88 48 108 58"},
      {L"align_style=left", "12 30 32 40"},
      {L"align_style=top", "50 12 70 22"},
      {L"align_style=LEFT", "50 30 70 40"},
      {L"pos=10 10 24 20", "12 12 22 18"},
      {L"pos=10 10 25 21;align_style=center", "8 11 28 21"},
      {L"pos=10 10 12 12", "0 0 0 0"},
      {L"logbmp=missing", "0 0 0 0"},
  };
  Stage stage;
  stage.AddImage(L"logo", SolidPicture(20, 10, kRed));
  for (const auto& [attributes, bounds] : cases) {
    stage.Root().RemoveAll();
    stage.Add<DSLogLabel>(L"pos=10 10 110 60;padding=2;logbmp=logo").ApplyAttributeList(attributes);
    EXPECT_EQ(ToText(stage.Paint().InkBounds()), bounds) << Narrow(attributes);
  }
}

TEST(LogLabel, PaintsItsIconBeforeItsImageButMeasuresByTheImage) {
  Stage stage;
  stage.AddImage(L"logo", SolidPicture(48, 40, kRed));
  const win::UniqueBitmap green = MakeBitmap(SolidPicture(16, 16, kGreen));
  const HIMAGELIST skin_icons = stage.GetHost().GetSkin()->GetProvider().GetImageList();
  auto& label = stage.Add<DSLogLabel>(L"pos=10 10 110 110;padding=3 1");
  EXPECT_EQ(ToText(label.EstimateSize({50, 50})), "6 x 2");

  label.SetIconIndex(ImageList_Add(skin_icons, green.Get(), nullptr));
  label.SetIconSize(20);
  EXPECT_EQ(ToText(label.EstimateSize({})), "26 x 22");
  EXPECT_EQ(ToText(stage.Paint().InkBounds()), "13 11 33 31");

  label.SetAttribute(L"logbmp", L"logo");
  // The image is painted whole, so it takes the place of the icon set by index; only the one from
  // SetIcon goes before it.
  EXPECT_EQ(stage.Paint().Count(kRed), 48 * 40);

  label.SetIcon(stage.GetHost().GetSkin()->GetIcon(0, kSmallIconSize));
  EXPECT_EQ(ToText(stage.Paint().InkBounds()), "13 11 33 31");
  // Still the size of the hidden image, 48 + 2 * 3 by 40 + 2 * 1.
  EXPECT_EQ(ToText(label.EstimateSize({})), "54 x 42");
}

}  // namespace
}  // namespace ostrel::ui
