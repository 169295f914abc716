/*
 * Runs attribute text through the free parsers and through a DSAttributeStore that belongs to a
 * Probe, and compares the results with fixed values. The first three tests need no control. The
 * later ones set attributes by name, then read back both the parsed value and the raw text. The
 * last one puts the control on a Stage, because bitmaps have to be found by name and painted.
 */
#include <gtest/gtest.h>

#include "ui/core/attribute_store.h"
#include "ui/probe.h"
#include "ui/stage.h"

namespace ostrel::ui {
namespace {

using namespace rig;

TEST(AttributeText, ReadsNumbersAndFallsBackOnDefaults) {
  // Leading blanks and a trailing unit are skipped, text without a leading number gives 0, and a
  // number too large for int stops at INT_MAX or INT_MIN instead of wrapping.
  const std::pair<const wchar_t*, int> integers[] = {{L" -12px", -12},
                                                     {L"+7", 7},
                                                     {L"", 0},
                                                     {L"-", 0},
                                                     {L"x1", 0},
                                                     {L"99999999999999999999999", INT_MAX},
                                                     {L"-99999999999", INT_MIN}};
  for (const auto& [text, value] : integers) {
    EXPECT_EQ(ParseIntAttr(text), value) << text;
  }
  // COLORREF keeps red in its low byte, so in "#80102030" the 80 is dropped and 10, 20, 30 become
  // 0x302010. A missing "#" gives kNoColor, while bad digits after one give 0, which is black.
  const std::pair<const wchar_t*, COLORREF> colors[] = {
      {L"#00FF80", RGB(0, 255, 128)}, {L"#ff0000 ", RGB(255, 0, 0)},
      {L"#80102030", 0x302010},       {L"#zz", 0},
      {L"FF0000", kNoColor},          {L"", kNoColor}};
  for (const auto& [text, color] : colors) {
    EXPECT_EQ(ParseColorAttr(text), color) << text;
  }
}

TEST(AttributeText, ReadsRectanglesInBothNotations) {
  // ParseRect splits at spaces alone, so "1,2,3,4,5" is one piece that reads as 1 and fills four
  // sides. ParseRectList also splits at commas, keeps the place of an empty entry as 0, pads with
  // 0 and ignores a fifth number.
  const struct {
    const wchar_t* text;
    const char *rect, *list, *size;
  } cases[] = {
      {L"4", "4 4 4 4", "4 0 0 0", "0 x 0"},
      {L" 1  -2 ", "1 -2 1 -2", "1 -2 0 0", "1 x -2"},
      {L"1 2 3", "0 0 0 0", "1 2 3 0", "0 x 0"},
      {L"1 2 3 4", "1 2 3 4", "1 2 3 4", "0 x 0"},
      {L"1,2,3,4,5", "1 1 1 1", "1 2 3 4", "0 x 0"},
      {L"1,,3", "1 1 1 1", "1 0 3 0", "0 x 0"},
      {L"", "0 0 0 0", "0 0 0 0", "0 x 0"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(Narrow(test.text));
    EXPECT_EQ(ToText(ParseRect(test.text)), test.rect);
    EXPECT_EQ(ToText(ParseRectList(test.text)), test.list);
    EXPECT_EQ(ToText(ParseSize(test.text)), test.size);
  }
}

TEST(AttributeText, SplitsWithoutAnEmptyLastPiece) {
  using Pieces = std::vector<std::wstring>;
  EXPECT_EQ(SplitString(L"::a::::b::", L"::", false), (Pieces{L"", L"a", L"", L"b"}));
  EXPECT_EQ(SplitString(L"::a::::b::", L"::", true), (Pieces{L"a", L"b"}));
  EXPECT_EQ(SplitString(L"ab", L"", false), Pieces{L"ab"});
}

TEST(AttributeStore, ParsesSharedAttributesByExactNameAndKeepsTheirText) {
  Probe control;
  DSAttributeStore& store = control.GetAttributeStore();
  store.SetDirty(false);
  // Names match by case, so "Enable" leaves the control enabled, and "True" does not count as
  // true. State 72 has the bits 64 and 8 set, from which a single paint state must be chosen.
  control.ApplyAttributeList(
      L"visible=True;Enable=false;drag=true;state=72;font_normal=1;font_hot=2;font_check=3;"
      L"color_normal=red;color_hot=#000001;color_check=#000002;color_disable=#000003;"
      L"innerpadding=1 2;bgckground=#FFFFFF;empty=");
  EXPECT_FALSE(control.IsVisible());
  EXPECT_TRUE(control.IsEnabled() && control.IsDragEnabled());
  EXPECT_EQ(PaintStateOf(store.GetState()), PaintState::kPushed);
  EXPECT_EQ(std::tuple(store.GetFontNormal(), store.GetFontHot(), store.GetFontCheck()),
            std::tuple(1, 2, 3));
  const TextColors colors = store.Colors();
  EXPECT_EQ((std::array{colors.normal, colors.hot, colors.check, colors.disable}),
            (std::array{kNoColor, RGB(0, 0, 1), RGB(0, 0, 2), RGB(0, 0, 3)}));
  EXPECT_EQ(ToText(store.GetInnerPadding()), "1 2 1 2");
  EXPECT_EQ(store.GetAttribute(L"visible"), L"True");
  EXPECT_TRUE(store.HasAttribute(L"empty") && !store.HasAttribute(L"bgmask"));

  for (const wchar_t* name : {L"text", L"padding", L"logbmp"}) {
    EXPECT_FALSE(store.IsDirty());
    store.SetIntAttribute(name, 4);
    EXPECT_TRUE(store.IsDirty()) << name;
    store.SetDirty(false);
  }
}

TEST(AttributeStore, ReadsReferencesWithTheirMargins) {
  // The whole text after "@id/" is the id. Only a space splits a number off, so "7" stays an id
  // with number 0.
  const struct {
    const wchar_t *value, *id, *anchor;
    int number;
  } cases[] = {{L"@id/title 5", L"title 5", L"title", 5},
               {L"@id/7", L"7", L"7", 0},
               {L"@id/", L"", L"", 0},
               {L"12", L"", L"", 12}};
  Probe control;
  DSAttributeStore& store = control.GetAttributeStore();
  for (const auto& test : cases) {
    store.SetAttribute(L"margin", test.value);
    int number = -1;
    EXPECT_EQ(store.GetIdRef(L"margin"), test.id);
    EXPECT_EQ(store.GetIdRefAndNumber(L"margin", &number), test.anchor);
    EXPECT_EQ(number, test.number);
  }
}

TEST(AttributeStore, DeletesAReplacedImageUnlessTheSkinIsShared) {
  for (const bool shared : {false, true}) {
    Stage stage({.shared_skin = shared});
    stage.AddImage(L"BACK", SolidPicture(4, 4, kBlue));
    auto& control = stage.Add<Probe>(L"pos=0 0 20 20;bg=BACK");
    control.pixel = kClear;
    DSAttributeStore& store = control.GetAttributeStore();
    EXPECT_EQ(store.GetAttribute(L"bgmask"), L"BACK");
    EXPECT_EQ(stage.Paint().Count(kBlue), 400);

    const HBITMAP first = store.GetBkBitmap();
    control.SetBackgroundImageName(L"MISSING");
    // GetObjectType returns 0 for a deleted handle, so the old bitmap must still exist exactly
    // when the skin is shared.
    EXPECT_EQ(GetObjectType(first) == OBJ_BITMAP, shared);
    EXPECT_EQ(stage.Paint().Count(kBlue), 0);
  }
}

}  // namespace
}  // namespace ostrel::ui
