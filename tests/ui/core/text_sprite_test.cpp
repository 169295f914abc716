/*
 * Checks that a text sprite shows the same pixels as rich text drawn directly, and that it can be
 * changed, moved and drawn in part afterwards. Each picture is drawn on a fresh canvas and read
 * back, so no test sees the pixels of an earlier drawing. A sprite has to be initialised with a
 * context or rendered once before it shows anything; from then on its setters take effect at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "rig/leaks.h"
#include "rig/pixels.h"
#include "ui/core/control_host.h"
#include "ui/core/rich_text.h"
#include "ui/core/text_sprite.h"

namespace ostrel::ui {
namespace {

using rig::Picture;
using rig::ToText;

constexpr COLORREF kRedText = RGB(255, 0, 0);
constexpr int kLargeFont = 12;

Picture Drawn(const std::function<void(HDC)>& draw) {
  const DibSurface canvas(nullptr, 300, -120);
  draw(canvas.GetDC());
  return rig::ReadPicture(canvas.GetDC());
}

Picture Drawn(const TextSprite& sprite, int x = 0, int y = 0,
              const DrawOptions* options = nullptr) {
  return Drawn([&](HDC dc) { sprite.Draw(dc, x, y, options); });
}

TEST(TextSprite, ShowsWhatRichTextWouldAndOutlivesItsSkin) {
  constexpr wchar_t kText[] = L"准备 one <a #0000FF>two</a> three four five six";
  const auto play = [&] {
    auto host = std::make_unique<DSControlHost>();
    host->AttachWindow(nullptr);
    RECT rect = {10, 5, 130, 120};
    RECT link = {};
    const Picture direct = Drawn([&](HDC dc) {
      DrawRichText(dc, &rect, kText, host.get(),
                   {kRedText, DT_WORDBREAK, host->GetSkin()->GetFont(kLargeFont, false), 9},
                   {&link, 1});
    });
    // Makes sure the text has wrapped, as equal pictures of one short line would prove little.
    ASSERT_GT(direct.InkBounds().bottom, 40);

    TextSprite sprite;
    RECT links[2] = {};
    int link_count = 2;
    const Picture first = Drawn([&](HDC dc) {
      sprite.Init(dc, kText, rect, kRedText, kLargeFont, DT_WORDBREAK, links, &link_count,
                  host.get(), 9);
    });
    rig::SavePicture(L"text_sprite", first);
    EXPECT_TRUE(first == direct);
    EXPECT_EQ(link_count, 1);
    // The sprite reports links relative to its own corner, direct drawing relative to the canvas.
    OffsetRect(&link, -10, -5);
    EXPECT_EQ(ToText(links[0]), ToText(link));

    host.reset();
    // 120 is the width it already had, 130 - 10, so the picture must stay the same although host
    // and skin are gone.
    sprite.SetFixedWidth(120);
    EXPECT_TRUE(Drawn(sprite, 10, 5) == direct);
  };
  // The first run fills whatever is kept after first use; only the second is counted.
  play();
  const int objects = rig::CountGdiObjects();
  play();
  EXPECT_EQ(rig::CountGdiObjects(), objects);
}

TEST(TextSprite, IsRenderedAgainOnlyOnceItHasBeenRendered) {
  TextSprite sprite;
  sprite.SetText(L"one two three four");
  sprite.SetFixedWidth(0);
  EXPECT_FALSE(sprite.IsValid());
  EXPECT_EQ(ToText(Drawn(sprite).InkBounds()), ToText(RECT{}));
  ASSERT_TRUE(sprite.Render());
  EXPECT_EQ(ToText(sprite.GetSize()), ToText(SIZE{1, 1}));

  // The same call as before Render, which then led to a size of 1 by 1, now gives the full line.
  sprite.SetFixedWidth(0);
  const SIZE line = sprite.GetSize();
  EXPECT_NEAR(Drawn(sprite).InkBounds().right, line.cx, 3);
  sprite.SetFixedWidth(line.cx / 2);
  EXPECT_EQ(ToText(sprite.GetSize()), ToText(SIZE{line.cx / 2, line.cy}));
  sprite.SetFormat(DT_WORDBREAK);
  EXPECT_GT(Drawn(sprite).InkBounds().bottom, line.cy);
}

TEST(TextSprite, PlacesTheSecondTextAndDrawsAnyPart) {
  TextSprite sprite;
  sprite.SetText(L"<c #FF0000>HH</c>");
  sprite.SetSecondText(L"<c #0000FF>HH</c>");
  sprite.SetRects({}, {20, 10, 120, 40}, {70, 10, 120, 40});
  // Accepts any shade made of the colour's own bits, as smoothed edges produce, and asks for some
  // ink because an empty picture would pass the second condition.
  const auto has_only = [](const Picture& picture, uint32_t pixel) {
    return picture.InkBounds().right > 0 &&
           std::ranges::all_of(picture.pixels, [&](uint32_t each) { return (each & ~pixel) == 0; });
  };
  const DrawOptions left_half = {.flags = DrawOptions::kUseSource, .source = {0, 0, 50, 30}};
  EXPECT_TRUE(has_only(Drawn(sprite, 0, 0, &left_half), rig::kRed));
  const Picture right_half = Drawn([&](HDC dc) {
    // The part from 50 to 100 is drawn at twice its size from 200 on, so a letter starting one
    // pixel in appears at about 202.
    sprite.DrawPart(dc, {200, 0, 300, 60}, {50, 0, 100, 30});
  });
  EXPECT_TRUE(has_only(right_half, rig::kBlue));
  EXPECT_NEAR(right_half.InkBounds().left, 202, 3);
}

}  // namespace
}  // namespace ostrel::ui
