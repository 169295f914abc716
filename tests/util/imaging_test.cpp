#include "win/windows.h"

#include <gtest/gtest.h>

#include "rig/files.h"
#include "rig/fonts.h"
#include "rig/leaks.h"
#include "rig/pixels.h"
#include "rig/resource_module.h"
#include "util/compositing.h"
#include "util/font_cache.h"
#include "util/image_loading.h"
#include "util/resource_images.h"

auto* memory_stream_import asm("__imp_SHCreateMemStream") = ostrel::rig::CreateWatchedStream;

namespace ostrel::util {
namespace {

using namespace rig;

std::string Sketch(const win::UniqueBitmap& bitmap) { return ReadPicture(bitmap.Get()).Sketch(); }

/// The sketch of a clear bitmap after `draw`.
std::string Drawn(int width, int height, const std::function<void(HDC)>& draw) {
  const win::UniqueBitmap canvas = CreateDib32(nullptr, width, height, nullptr);
  draw(win::MemoryDc(nullptr, canvas.Get()).Get());
  return Sketch(canvas);
}

TEST(FontCache, MakesEachFontOnceForItsSystemAndFreesThemAll) {
  const struct {
    HFONT (FontCache::*get)();
    const wchar_t* classic;
    const wchar_t* modern;
  } cases[] = {
      {&FontCache::GetNormalFont, L"Tahoma 16", L"微软雅黑 22"},
      {&FontCache::GetLargeFont, L"Tahoma 20", L"微软雅黑 25"},
      {&FontCache::GetBoldFont, L"Tahoma 16 bold", L"微软雅黑 22 bold"},
      {&FontCache::GetLargeBoldFont, L"Tahoma 20 bold", L"微软雅黑 25 bold"},
      {&FontCache::GetUnderlinedFont, L"Tahoma 16 underlined", L"微软雅黑 22 underlined"},
      {&FontCache::GetLargeUnderlinedFont, L"Tahoma 16 underlined", L"微软雅黑 22 underlined"},
      {&FontCache::GetTitleFont, L"Tahoma 21", L"微软雅黑 27"},
      {&FontCache::GetSmallBoldFont, L"Tahoma 12 bold", L"Tahoma 12 bold"},
      {&FontCache::GetSecondLargeBoldFont, L"Tahoma 20 bold", L"微软雅黑 25 bold"},
  };
  const int objects = CountGdiObjects();
  {
    FontCache classic(kOsServer2003, 1.25);
    FontCache modern(kOsVista, 1.25);
    for (const auto& test : cases) {
      const HFONT font = (classic.*test.get)();
      EXPECT_EQ(DescribeFont(font), test.classic);
      EXPECT_EQ((classic.*test.get)(), font);
      EXPECT_EQ(DescribeFont((modern.*test.get)()), test.modern);
    }
  }
  EXPECT_EQ(CountGdiObjects(), objects);
  EXPECT_TRUE(DescribeFont(FontCache::GetInstance().GetNormalFont()).starts_with(kModernFace));
}

TEST(ImageLoading, GivesPremultipliedPixelsOrNothingAndLeavesNothingRunning) {
  const std::string png = EncodePng({2, 2, {kRed, 0x80FF0000, 0x00FFFFFF, kBlue}});
  const Picture premultiplied = {2, 2, {kRed, 0x80800000, kClear, kBlue}};
  const ResourceModule resources({{L"GOOD", png}, {L"CUT", png.substr(0, 20)}});
  const TempFolder folder;
  WriteBytes(folder.Path(L"图.png"), png);
  WriteBytes(folder.Path(L"cut.png"), png.substr(0, 20));
  WriteBytes(folder.Path(L"empty.png"), "");
  const auto load_all = [&] {
    // The copy of the image in memory goes with its stream, decoded or not.
    EXPECT_EQ(ReadPicture(LoadPngFromResource(L"GOOD").Get()), premultiplied);
    EXPECT_EQ(ReleaseWatchedStream(), 0U);
    EXPECT_FALSE(LoadPngFromResource(L"CUT"));
    EXPECT_EQ(ReleaseWatchedStream(), 0U);
    for (const wchar_t* name : {L"ABSENT", static_cast<const wchar_t*>(nullptr)}) {
      EXPECT_FALSE(LoadPngFromResource(name));
    }
    for (const auto load : {LoadImageFile, LoadImageFileViaStream}) {
      EXPECT_EQ(ReadPicture(load(folder.Path(L"图.png").c_str()).Get()), premultiplied);
      for (const wchar_t* name : {L"cut.png", L"empty.png", L"absent.png", L""}) {
        EXPECT_FALSE(load(folder.Path(name).c_str())) << name;
      }
      EXPECT_FALSE(load(nullptr));
    }
  };
  const int threads = CountThreads();
  load_all();
  const int objects = CountGdiObjects();
  const int handles = CountKernelHandles();
  load_all();
  EXPECT_EQ(CountGdiObjects(), objects);
  EXPECT_EQ(CountKernelHandles(), handles);
  EXPECT_EQ(CountThreads(), threads);
}

TEST(Compositing, SlicesAFrameOfAStrip) {
  const win::UniqueBitmap strip = MakeBitmap(SketchedPicture("KKKRGBK KKKYWCK KKKMKRK"));
  const auto frame = [&](int index, int count, const RECT& margins) {
    return Drawn(6, 3, [&](HDC dc) {
      DrawStripFrameNineSlice(dc, {0, 0, 6, 3}, strip.Get(), margins, index, count, kOpaque);
    });
  };
  EXPECT_EQ(frame(1, 2, {1, 1, 1, 1}), "RGGGGB YWWWWC MKKKKR");
  EXPECT_EQ(frame(1, 2, {}), "RRGGBB YYWWCC MMKKRR");
  EXPECT_EQ(frame(0, 0, {}), "...... ...... ......");
}

TEST(Compositing, CombinesResourceImages) {
  const ResourceModule resources({{L"BASE", EncodePng(SketchedPicture("RRRR GGGG"))},
                                  {L"MARK", EncodePng(SketchedPicture("B."))}});
  LoadPngFromResource(L"BASE");
  const int objects = CountGdiObjects();
  EXPECT_EQ(Sketch(ComposeResourceImages(L"BASE", L"MARK")), "BBRR BBGG");
  EXPECT_EQ(Sketch(ComposeResourceImages(L"BASE", L"ABSENT")), "RRRR GGGG");
  EXPECT_FALSE(ComposeResourceImages(L"ABSENT", L"MARK"));
  EXPECT_EQ(Sketch(CutResourceImage(L"BASE", {2, 1, 5, 2})), "GG.");
  EXPECT_FALSE(CutResourceImage(L"BASE", {2, 1, 2, 2}));
  EXPECT_EQ(Drawn(3, 2, [](HDC dc) { DrawResourceImage(dc, {1, 1}, L"MARK"); }), "... .B.");
  {
    const win::UniqueBitmap base = LoadPngFromResource(L"BASE");
    EXPECT_EQ(OverlayResourceImage(base.Get(), L"MARK", 2, 4), base.Get());
    EXPECT_EQ(OverlayBitmap(base.Get(), MakeBitmap(SketchedPicture(".Y"))), base.Get());
    EXPECT_EQ(Sketch(base), "RYBR GGBG");
  }
  EXPECT_EQ(CountGdiObjects(), objects);
}

LRESULT CALLBACK PaintMarkedBackground(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto dc = reinterpret_cast<HDC>(wparam);
  if (message == WM_ERASEBKGND) return PatBlt(dc, 0, 0, 40, 40, WHITENESS);
  if (message == WM_PRINTCLIENT) return SetPixelV(dc, 11, 20, RGB(255, 0, 0));
  return DefWindowProcW(window, message, wparam, lparam);
}

TEST(Compositing, MakesABrushOfWhatLiesBehindAChild) {
  const win::UniqueWindow parent(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 100, 100, 40, 40,
                                                 nullptr, nullptr, nullptr, nullptr));
  const HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 10, 20, 2, 2, parent.Get(),
                                     nullptr, nullptr, nullptr);
  SetWindowLongPtrW(parent.Get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PaintMarkedBackground));
  const win::UniqueBrush brush = CaptureParentBackgroundBrush(child, parent.Get());
  Drawn(2, 2, [&](HDC dc) {
    const RECT all = {0, 0, 2, 2};
    FillRect(dc, &all, brush.Get());
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));
  });
  EXPECT_FALSE(CaptureParentBackgroundBrush(nullptr, parent.Get()));
}

}  // namespace
}  // namespace ostrel::util
