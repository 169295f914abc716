/*
 * Checks what a skin hands out: fonts and colours by index, icons by size, and images by name from
 * a folder, the module's resources or a path. Temporary files and a resource module built from
 * small PNGs make the origin of an image visible by its colour. The last test compares shared and
 * unshared skins, and has an image outlive the skin it came from.
 */
#include <gtest/gtest.h>

#include "rig/files.h"
#include "rig/fonts.h"
#include "rig/leaks.h"
#include "rig/resource_module.h"
#include "ui/draw/painted.h"
#include "ui/draw/skin_holder.h"
#include "ui/draw/skin_resources.h"
#include "ui/draw/support.h"

namespace ostrel::ui {
namespace {

using namespace rig;

std::string Png(std::string_view sketch) { return EncodePng(SketchedPicture(sketch)); }

TEST(Skin, FontsFollowTheirIndexAndTheSystemVersion) {
  // From 512 on the index encodes size and style: 512 is 500 + 12, 562 is 550 + 12 in bold, and
  // 599 is 600 - 1 underlined, hence the size -1. The modern skin adds 4 to each of these. Indices
  // in the gaps, such as 16 and 500, give no font.
  const struct {
    int index;
    const wchar_t* classic;
    const wchar_t* modern;
  } cases[] = {
      {0, L"Tahoma 13", L"微软雅黑 17"},
      {4, L"Tahoma 13 bold", L"微软雅黑 18 bold"},
      {11, L"Tahoma 14 bold underlined", L"Tahoma 14 bold underlined"},
      {15, L"Tahoma 17 underlined", L"微软雅黑 19 underlined"},
      {512, L"Tahoma 12", L"微软雅黑 16"},
      {550, L"Tahoma 50", L"微软雅黑 54"},
      {562, L"Tahoma 12 bold", L"微软雅黑 16 bold"},
      {599, L"Tahoma -1 underlined", L"微软雅黑 3 underlined"},
      {720, L"Tahoma 20", L"Tahoma 24"},
      {898, L"微软雅黑 48 bold", L"微软雅黑 52 bold"},
      {-1, L"none", L"none"},
      {16, L"none", L"none"},
      {500, L"none", L"none"},
      {899, L"none", L"none"},
  };
  DSSkinResources classic(5);
  DSSkinResources modern(6);
  for (const auto& test : cases) {
    EXPECT_EQ(DescribeFont(classic.GetFont(test.index, false)), test.classic) << test.index;
    EXPECT_EQ(DescribeFont(modern.GetFont(test.index, false)), test.modern) << test.index;
  }
  // The flag matters for index 1 but not for index 2, and without it index 1 shares its font with
  // index 0.
  EXPECT_EQ(modern.GetFont(0, false), modern.GetFont(1, false));
  EXPECT_NE(modern.GetFont(1, true), modern.GetFont(1, false));
  EXPECT_EQ(modern.GetFont(2, true), modern.GetFont(2, false));
}

TEST(Skin, GivesBlackOrNothingForWhatItDoesNotHave) {
  const DSSkinResourceHolder skin(std::make_unique<DSSkinResources>());
  EXPECT_EQ(skin.GetColor(1), RGB(0x30, 0x74, 0xB3));
  EXPECT_EQ(skin.GetColor(13), RGB(0xBE, 0xBE, 0xBE));
  // The OR is 0 only if each of the three colours is 0, so the indices on either side of 1 to 13
  // give black.
  EXPECT_EQ(skin.GetColor(-1) | skin.GetColor(0) | skin.GetColor(14), 0u);
  EXPECT_FALSE(skin.GetImage(nullptr));
  EXPECT_FALSE(skin.GetImage(L""));
  EXPECT_FALSE(skin.GetIcon(0, 16));

  // ImageList_Add copies the pixels, so the temporary bitmap may go at once.
  ImageList_Add(skin.GetProvider().GetImageList(), MakeBitmap(SolidPicture(16, 16, kRed)).Get(),
                nullptr);
  EXPECT_TRUE(skin.GetIcon(0, 16));
  EXPECT_FALSE(skin.GetIcon(0, 20));
}

TEST(Skin, LooksInItsFolderThenInTheResourcesThenAtThePath) {
  const ResourceModule resources(
      {{L"BOTH", Png("R")}, {L"CORRUPT", Png("G")}, {L"TYPED", Png("Y"), L"OTHER"}});
  const TempFolder folder;
  WriteBytes(folder.Path(L"skin\\BOTH.png"), Png("B"));
  WriteBytes(folder.Path(L"skin\\CORRUPT.png"), "not a picture");
  WriteBytes(folder.Path(L"loose.png"), Png("C"));
  const auto found = [](DSSkinProvider& skin, const std::wstring& name,
                        const wchar_t* type = nullptr) {
    return ReadPicture(skin.GetImage(name.c_str(), type).Get()).Sketch();
  };

  DSSkinResources skin;
  EXPECT_EQ(found(skin, L"BOTH"), "R");
  skin.SetSkinFolder(folder.Path(L"skin").c_str());
  // A null folder does not reset the skin: the next lookup still finds the blue file, not the red
  // resource.
  skin.SetSkinFolder(nullptr);
  EXPECT_EQ(found(skin, L"BOTH"), "B");
  EXPECT_EQ(found(*skin.Clone(), L"BOTH"), "B");
  // The file in the folder cannot be decoded, so the search goes on to the resource of that name.
  EXPECT_EQ(found(skin, L"CORRUPT"), "G");
  // The resource exists under another type, so it is found only when that type is given.
  EXPECT_EQ(found(skin, L"TYPED"), "");
  EXPECT_EQ(found(skin, L"TYPED", L"OTHER"), "Y");
  EXPECT_EQ(found(skin, folder.Path(L"loose.png")), "C");

  EXPECT_TRUE(CheckFileExists(folder.Path(L"loose.png").c_str()));
  EXPECT_FALSE(CheckFileExists(folder.Path(L"absent.png").c_str()));
}

TEST(Skin, KeepsImagesOnlyWhenSharedAndLeaksNothingEitherWay) {
  const ResourceModule resources({{L"DOT", Png("RG")}});
  const auto use_skin = [](bool shared) {
    DSSkinResources skin;
    skin.SetShared(shared);
    skin.GetFont(1, true);
    skin.GetFont(512, false);
    skin.GetImageList();
    SkinImage image = skin.GetImage(L"DOT", nullptr);
    const SkinImage scaled = skin.GetScaledImage(L"DOT", nullptr);
    EXPECT_EQ(scaled.GetSize().cx, ScaleForDpi(2));
    // A shared skin returns the same bitmap again, while an unshared one makes a new one for each
    // call. The lookups by handle and by name below therefore find an object only when shared.
    EXPECT_EQ(skin.GetImage(L"DOT", nullptr).Get() == image.Get(), shared);
    EXPECT_EQ(skin.GetScaledImage(L"DOT", nullptr).Get() == scaled.Get(), shared);
    EXPECT_EQ(skin.GetImageObject(image.Get()), shared ? image.GetImageObject() : nullptr);
    EXPECT_EQ(skin.GetImageObjectByName(L"DOT"), skin.GetImageObject(image.Get()));
    EXPECT_EQ(skin.GetImageObjectByName(L"ABSENT"), nullptr);
    EXPECT_FALSE(skin.Clone()->IsShared());
    // The skin ends here, so the image has to keep alive whatever it needs to be drawn later.
    return image;
  };
  // A first round before the count, so that objects created once per process do not look like
  // leaks.
  use_skin(false);
  const int objects = CountGdiObjects();
  for (const bool shared : {false, true}) {
    SCOPED_TRACE(shared);
    // Destroyed at the end of each round, and so before the final count.
    const SkinImage outlives_skin = use_skin(shared);
    EXPECT_EQ(Painted(2, 1,
                      [&](HDC dc) {
                        outlives_skin.DrawNineGrid(dc, {0, 0, 2, 1});
                      })
                  .Sketch(),
              "RG");
  }
  EXPECT_EQ(CountGdiObjects(), objects);
}

}  // namespace
}  // namespace ostrel::ui
