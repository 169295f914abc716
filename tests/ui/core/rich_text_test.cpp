/*
 * Checks how tagged text is measured, wrapped, aligned, coloured and drawn. Most expectations come
 * from GDI's own text metrics, or from a second drawing whose text spells out the wanted result,
 * so few depend on the look of a font. The fixture shares one host, style and link array between
 * its helpers. Each Draw overwrites the links and their count, and the host remembers enough of
 * one paint to affect the next, so the order of the Draw calls in a test matters.
 */
#include <gtest/gtest.h>

#include <array>

#include "rig/leaks.h"
#include "rig/resource_module.h"
#include "ui/core/control.h"
#include "ui/core/control_host.h"
#include "ui/core/rich_text.h"
#include "ui/draw/painted.h"
#include "ui/draw/skin_resources.h"
#include "ui/draw/skin_text.h"

namespace ostrel::ui {
namespace {

using namespace rig;

constexpr SIZE kCanvas = {300, 160};
constexpr RECT kWholeCanvas = RectOfSize(kCanvas);
/// Thick enough for pixels of the pure text colour.
constexpr int kHeavyFont = 870;

class RichText : public testing::Test {
 protected:
  // The skin comes first because Font() asks the host for it, and the font has to be selected
  // before GetTextMetricsW, which reports on whatever font the context holds.
  RichText() {
    host_.SetSkin(std::make_unique<DSSkinResourceHolder>(std::make_unique<DSSkinResources>()));
    style_.font = Font(kHeavyFont);
    const win::Selection selection(dc_.Get(), style_.font);
    GetTextMetricsW(dc_.Get(), &metrics_);
  }

  HFONT Font(int index) const { return host_.GetSkin()->GetFont(index, false); }
  int PlainWidth(const wchar_t* text, int font = kHeavyFont) const {
    return MeasureSkinText(dc_.Get(), text, kMeasureLine | DT_NOPREFIX, Font(font)).cx;
  }
  int LineHeight() const { return metrics_.tmHeight + metrics_.tmExternalLeading; }
  // The distance from one line to the next leaves out the descent, while the last line counts in
  // full. With a height of 20, a descent of 4, a spacing of 5 and no external leading, the pitch
  // is 21 and two lines take 41.
  int LinePitch() const { return LineHeight() - metrics_.tmDescent + style_.line_spacing; }

  // The height of 20 is no limit: a picture 50 high still measures 50.
  SIZE Measure(const std::wstring& text, int width = kUnboundedExtent) const {
    return MeasureRichText(dc_.Get(), text.c_str(), &host_, style_, {0, 0, width, 20});
  }
  Picture Draw(const std::wstring& text, RECT rect = kWholeCanvas) {
    return Painted(kCanvas.cx, kCanvas.cy, [&](HDC dc) {
      link_count_ = DrawRichText(dc, &rect, text.c_str(), &host_, style_, links_);
    });
  }

  ResourceModule resources_{{{L"DOT", EncodePng(SolidPicture(12, 12, kGreen))}}};
  win::UniqueDc dc_{CreateCompatibleDC(nullptr)};
  DSControlHost host_;
  RichTextStyle style_;
  TEXTMETRICW metrics_ = {};
  std::array<RECT, 3> links_ = {};
  int link_count_ = 0;
};

TEST_F(RichText, MeasuresHowFarEachTagMovesThePen) {
  const int word = PlainWidth(L"word");
  const int line = LineHeight();
  // Sizes add up along the line. The picture tag with 30 50 4 9 0 2 takes 4 before, 30 of picture
  // and 2 after, which makes 36; the 9 only moves it down. The badge with 1 2 60 4 8 takes 4 + 1 +
  // word + 2 + 8, hence word + 15. An x tag sets the pen to a column, so going back to 5 does not
  // shrink the width, and a line after a newline starts at that column again, without its leading
  // blanks. An unknown tag such as bx counts as plain text.
  const struct {
    const wchar_t* text;
    SIZE size;
  } cases[] = {
      {L"", {0, line}},
      {L"<b>word</b>word", {PlainWidth(L"word", kBoldFont) + word, line}},
      {L"<f 540>word</f>word", {PlainWidth(L"word", 540) + word, Measure(L"<f 540>").cy}},
      {L"<f 16><q 1></z>word", {word, line}},
      {L"<bx>", {PlainWidth(L"<bx>"), line}},
      {L"&word", {word, line}},
      {L"<x 200>word<x 5>", {200 + word, line}},
      {L"<x 40>\n  word", {40 + word, LinePitch() + line}},
      {L"<i 3>\n", {18, LinePitch() + line}},
      {L"word<i 3 40>\n", {0, LinePitch() - line + 40 + line}},
      {L"<d DOT>", {16, line}},
      {L"<d DOT 30 50 4 9 0 2>", {36, 50}},
      {L"<d ABSENT 30 50 4 9 1 2>", {32, line}},
      {L"<t DOT word 1 2 60 4 8>", {word + 15, 60}},
      {L"<h>", {0, 12}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(ToText(Measure(test.text)), ToText(test.size)) << test.text;
  }
  EXPECT_GE(Measure(L"<f 540>").cy, 44);
  // Unlike a newline, the paragraph tag drops the column of 40 set before it, and it adds a
  // padding of 5.
  EXPECT_EQ(ToText(Measure(L"<x 40><p>word")),
            ToText(PaddedSize(Measure(L"<f 1>\nword"), {0, 5, 0, 0})));
  style_.format = DT_SINGLELINE | DT_NOPREFIX;
  EXPECT_EQ(ToText(Measure(L"&\nword")), ToText(SIZE{PlainWidth(L"&") + 5, line}));
}

TEST_F(RichText, WrapsAfterBlanksOrElseBetweenCharacters) {
  // Room for five letters and one pixel. Seven letters without a blank therefore break into five
  // and two, while with DT_WORDBREAK a blank is preferred even if more letters would have fitted
  // before the break.
  const RECT narrow = {0, 0, PlainWidth(L"mmmmm") + 1, kCanvas.cy};
  EXPECT_TRUE(Draw(L"mm mmmm", narrow) == Draw(L"mm mm\nmm"));
  style_.format = DT_WORDBREAK;
  EXPECT_TRUE(Draw(L"mm mmmm", narrow) == Draw(L"mm\nmmmm"));
  EXPECT_TRUE(Draw(L"mmmmmmm", narrow) == Draw(L"mmmmm\nmm"));
  EXPECT_EQ(ToText(Measure(L"mm mmmm", narrow.right)),
            ToText(SIZE{narrow.right, LinePitch() + LineHeight()}));
  style_.format = DT_SINGLELINE | DT_END_ELLIPSIS;
  EXPECT_TRUE(Draw(L"mmmmmmm", narrow) == Draw(L"mmmm<c>...", narrow));
  style_.format = DT_SINGLELINE;
  EXPECT_LE(Draw(L"mmmmmmm", narrow).InkBounds().right, narrow.right);
}

TEST_F(RichText, AlignsASingleLineByItsMeasuredSize) {
  const int top = kCanvas.cy / 2 - LineHeight() / 2;
  const struct {
    UINT format;
    POINT origin;
  } cases[] = {{kLeftLine, {0, top}},
               {kCentredLine, {142, top}},
               {DT_RIGHT | DT_SINGLELINE, {284, 0}},
               {DT_CENTER | DT_VCENTER, {0, 0}}};
  // The picture is shown 16 by 16 on a canvas 300 wide, so it starts at (300 - 16) / 2 = 142 when
  // centred and at 284 on the right. Vertically the height of the line is centred, not that of the
  // picture. Without DT_SINGLELINE neither centring applies.
  for (const auto& test : cases) {
    style_.format = test.format;
    EXPECT_EQ(ToText(Draw(L"<d DOT>").InkBounds()), ToText(RectAt(test.origin, {16, 16})));
  }
}

TEST_F(RichText, AlignsALineOfScaledFontsWithoutLosingItsEnd) {
  // Hands out the heavy font for every scaled request. If the line were measured with unscaled
  // fonts but drawn with scaled ones, it would start too far right and its closing picture would
  // not end at 300.
  struct EnlargingSkin : DSSkinResources {
    HFONT GetFont(int index, bool dpi_scaled) override {
      return DSSkinResources::GetFont(dpi_scaled ? kHeavyFont : index, false);
    }
  };
  host_.SetSkin(std::make_unique<DSSkinResourceHolder>(std::make_unique<EnlargingSkin>()));
  style_ = {.format = DT_RIGHT | DT_SINGLELINE, .dpi_scaled = true};
  EXPECT_EQ(ToText(Draw(L"<b>word</b><d DOT>").BoundsOf(kGreen)), "284 0 300 16");
}

TEST_F(RichText, ColoursTextBetweenItsTags) {
  style_.color = RGB(0, 0, 255);
  const int m = PlainWidth(L"m");
  const Picture picture = Draw(L"<c #FF0000>m<c #00ff00>m</c>m<c none><a #FFFF00>m</a>m");
  // Turns pixel bounds into letter positions; the right bound is exclusive, hence the - 1. Red
  // spans 0-2 because the end tag of the green letter at 1 brings red back for letter 2. The
  // colour none returns to the style's blue, seen at 4 once the yellow link at 3 has ended.
  const auto cells = [&](uint32_t pixel) {
    const RECT bounds = picture.BoundsOf(pixel);
    return std::to_string(bounds.left / m) + "-" + std::to_string((bounds.right - 1) / m);
  };
  EXPECT_EQ(cells(kRed), "0-2");
  EXPECT_EQ(cells(kGreen), "1-1");
  EXPECT_EQ(cells(kYellow), "3-3");
  EXPECT_EQ(cells(kBlue), "4-4");
}

TEST_F(RichText, PlacesPicturesAndLetsTheSelectorChoose) {
  ImageList_Add(host_.GetSkin()->GetProvider().GetImageList(),
                MakeBitmap(SolidPicture(16, 16, kCyan)).Get(), nullptr);
  const RECT rect = {10, 20, 290, 150};
  EXPECT_EQ(ToText(Draw(L"<d DOT 30 8 4 9>", rect).InkBounds()), "14 29 44 37");
  EXPECT_EQ(ToText(Draw(L"<x 7><i 0>", rect).BoundsOf(kCyan)), "17 20 33 36");
  EXPECT_EQ(ToText(Draw(L"<x 7><h>", rect).BoundsOf(0xFF707070)), "17 25 283 26");
  // The badge starts at 10 + 4 = 14 and is 20 + 2 wider than its letter, which begins no further
  // left than 14 + 20 = 34.
  const Picture badge = Draw(L"<t DOT m 20 2 30 4>", rect);
  EXPECT_EQ(ToText(badge.InkBounds()), ToText(RectAt({14, 20}, {22 + PlainWidth(L"m"), 30})));
  EXPECT_GE(badge.BoundsOf(kBlack).left, 34);
  EXPECT_GT(Draw(L"&m").InkBounds().bottom, Draw(L"m").InkBounds().bottom);

  const std::wstring mixed = L"<i 0><d DOT>m";
  style_.selector = RichTextSelector::kTextOnly;
  // Left out pictures keep their room: 18 for the image and 16 for the picture make 34.
  EXPECT_TRUE(Draw(mixed) == Draw(L"<i 0><x 34>m"));
  style_.selector = RichTextSelector::kImagesOnly;
  EXPECT_TRUE(Draw(mixed) == Draw(L"<i 0><d DOT>"));
  EXPECT_EQ(Draw(mixed).Count(kGreen), 16 * 16);
}

TEST_F(RichText, ReportsLinksAsFarAsThereIsRoom) {
  const int m = PlainWidth(L"m");
  Draw(L"<a>m</a><a>m</a><a>m</a><a>m</a>");
  EXPECT_EQ(link_count_, 3);

  // The link breaks after two of its letters and so fills two entries. The first reaches the right
  // edge of the rectangle, hence 2 * m + 1. The third entry, filled by the Draw before, has to be
  // cleared.
  Draw(L"m<a>mmm</a>m", {10, 20, 10 + 3 * m + 1, 150});
  ASSERT_EQ(link_count_, 2);
  EXPECT_EQ(ToText(links_[0]), ToText(RectAt({10 + m, 20}, {2 * m + 1, metrics_.tmHeight})));
  EXPECT_EQ(ToText(links_[1]), ToText(RectAt({10, 20 + LinePitch()}, {m, LineHeight()})));
  EXPECT_EQ(ToText(links_[2]), "0 0 0 0");

  for (RECT* links : {links_.data(), static_cast<RECT*>(nullptr)}) {
    RECT rect = kWholeCanvas;
    // Carries the room in the array in and the number of links written out.
    int count = 1;
    DrawRichText(dc_.Get(), &rect, L"<a>m</a><a>m</a>", 0, 0, links, &count, 0, &host_, nullptr, 5,
                 RichTextSelector::kEverything, false);
    EXPECT_EQ(count, links ? 1 : 0);
  }
}

TEST_F(RichText, ShowsLinksHotWhileTheMouseIsOnOneOfTheLastPaint) {
  // A host that has seen no mouse yet has it at 0, 0.
  const std::wstring text = L"<a #FF0000 #0000FF>m</a>";
  const Picture cold = Draw(text);
  // The first paint knew of no link yet; this one finds the mouse inside the link that paint
  // recorded, and so uses the second colour and an underline.
  const Picture hot = Draw(text);
  EXPECT_GT(cold.Count(kRed), 0);
  EXPECT_EQ(hot.Count(kRed), 0);
  EXPECT_GT(hot.BoundsOf(kBlue).bottom, cold.BoundsOf(kRed).bottom);
  // Only records the link one blank further right, so that the next Draw no longer finds the mouse
  // on it.
  Draw(L" " + text);
  EXPECT_EQ(Draw(L" " + text).Count(kBlue), 0);
}

TEST_F(RichText, AlwaysEndsAndNeverReadsPastTheText) {
  // Even a width of 1 takes one character per line, or wrapping would never end. The surrogate
  // pair counts as one character, which makes three lines and not four.
  EXPECT_EQ(Measure(L"mm\U0001F600", 1).cy, 2 * LinePitch() + LineHeight());
  EXPECT_EQ(Measure(L"<b word").cx, 0);

  // Every prefix ends at the edge of a page that nothing follows.
  constexpr size_t kPage = 4096;
  auto* const page =
      static_cast<wchar_t*>(VirtualAlloc(nullptr, kPage, MEM_COMMIT, PAGE_READWRITE));
  const std::wstring text =
      L"<a #F #1234567890>下 载&</a></><x -99999999999>m\n<d DOT 99999999999 9999999999 1><p>"
      L"<t DOT \xD83D 9><i 0 99999999999><f -1><h><x 99999>\xD83D<";
  for (size_t length = 0; length <= text.size(); ++length) {
    // The page holds 2048 characters. An empty prefix starts at index 2047, and for every length
    // the terminator lands on the last one.
    wchar_t* const start = page + kPage / sizeof(wchar_t) - length - 1;
    start[text.copy(start, length)] = L'\0';
    for (const UINT format : {0u, kCentredLine, UINT{DT_WORDBREAK | DT_END_ELLIPSIS}}) {
      for (RECT rect : {RECT{0, 0, 1, 50}, {0, 0, 60, 50}, {9, 9, 0, 0}}) {
        Painted(60, 50, [&](HDC dc) {
          DrawRichText(dc, &rect, start, length % 2 ? &host_ : nullptr,
                       {.format = format, .line_spacing = length % 3 ? 5 : INT_MAX}, links_);
        });
      }
    }
  }
  VirtualFree(page, 0, MEM_RELEASE);
}

TEST_F(RichText, LeavesTheContextAsItWasAndLeaksNothing) {
  const std::wstring text =
      L"<a #0000FF #FF00FF>A link</a>, <b>bold</b>, <c #C00000>red</c> and &mnemonic.<p>"
      L"<d DOT 12 12 0 3 0 4>下载失败，请检查网络连接后重试。<t DOT 新 4 4 18 6><p><h>\n"
      L"Name<x 80><f 12>A column whose text wraps onto a second line</f>";
  style_ = {.format = DT_WORDBREAK};
  for (const bool shared : {false, true}) {
    host_.SetShared(shared);
    // Drawn before the count, so that objects created on first use and then kept are not taken for
    // leaks.
    Draw(text);
    SavePicture(L"rich_text", Draw(text));
    const int objects = CountGdiObjects();
    Painted(kCanvas.cx, kCanvas.cy, [&](HDC dc) {
      const HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
      RECT rect = {0, 0, 200, 100};
      DrawRichText(dc, &rect, text.c_str(), &host_, style_, links_);
      EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
      // The point lies outside the text's rectangle but inside the canvas, so a clip region left
      // behind would hide it.
      EXPECT_TRUE(PtVisible(dc, 250, 150));
    });
    EXPECT_EQ(CountGdiObjects(), objects);
  }
}

TEST_F(RichText, MeasuresAControlsTextInItsOwnFont) {
  struct Caption : DSControl {
    void Paint(HDC, const RECT&) override {}
  };
  Caption* caption = host_.AttachNewRoot<Caption>();
  caption->SetText(L"<b>word");
  caption->SetAttribute(L"font_normal", L"530");
  // Tags have no meaning here: all seven characters count.
  EXPECT_EQ(MeasureControlTextWidth(*caption, nullptr), PlainWidth(L"<b>word", 530));
}

}  // namespace
}  // namespace ostrel::ui
