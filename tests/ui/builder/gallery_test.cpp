#include <gtest/gtest.h>

#include <array>

#include "rig/leaks.h"
#include "rig/wait.h"
#include "ui/builder/layout_builder.h"
#include "ui/stage.h"

namespace ostrel::ui {
namespace {

using namespace rig;

constexpr SIZE kGallerySize = {720, 520};

constexpr const wchar_t* kControlTags[] = {
    L"dsbutton",           L"dsbitmapbutton",  L"dssimplebmpbutton",
    L"dsbitmapmaskbutton", L"dsoptionbutton",  L"dscheckbutton",
    L"dsdropdownbutton",   L"dspretteybtn",    L"dstabbutton",
    L"dsboxbutton",        L"dsstepbutton",    L"dsline",
    L"dsprogress",         L"dstab",           L"dsbox",
    L"dstoolbar",          L"dslabel",         L"dstextlabel",
    L"dswarningpane",      L"dsloglabel",      L"dsedit",
    L"dseditex",           L"dsmultilineedit", L"dshotkey",
    L"dsdropcombo",        L"dstable",         L"dssubitem",
    L"dscontainerui",      L"dslinearlayout",  L"dsrelativelayout"};

/// A window that shows the layout with every tag.
class GalleryStage : public Stage {
 public:
  explicit GalleryStage(bool shared_skin = false)
      : Stage({.size = kGallerySize, .shared_skin = shared_skin}) {
    const std::wstring folder = SourcePath(L"tests/ui/builder/gallery");
    GetHost().GetSkin()->GetProvider().SetSkinFolder((folder + L"\\skin").c_str());
    DSLayoutBuilder().BuildFromFile((folder + L"\\every_tag.xml").c_str(), &GetHost(), nullptr);
  }

  DSControl& Find(const wchar_t* name) {
    DSControl* const control = GetHost().FindControlByName(name);
    if (!control) throw std::runtime_error("No control is named " + Narrow(name));
    return *control;
  }
};

std::wstring ClassNameFor(std::wstring_view tag) {
  if (tag == L"dstabbutton") return L"dsbutton";
  if (tag == L"dstab") return L"dscontainerui";
  if (tag == L"dsmultilineedit") return L"dsmultilineeditex";
  return std::wstring(tag);
}

RECT BoundsOfChange(const Picture& before, const Picture& after) {
  return MakePicture(
             before.width, before.height,
             [&](int x, int y) { return before.At(x, y) == after.At(x, y) ? kClear : kRed; })
      .InkBounds();
}

bool Covers(const RECT& outer, const RECT& inner) {
  const RECT common = Intersection(outer, inner);
  return !IsRectEmpty(&inner) && EqualRect(&common, &inner);
}

TEST(Gallery, ShowsAControlOfEveryTagInItsPlace) {
  GalleryStage stage;
  stage.Settle();
  const Picture picture = stage.Paint();
  SavePicture(L"every_tag", picture);

  for (const wchar_t* tag : kControlTags) {
    SCOPED_TRACE(Narrow(tag));
    DSControl& control = stage.Find(tag);
    const RECT place = control.GetPos();
    EXPECT_TRUE(util::EqualsNoCase(control.GetClassName(), ClassNameFor(tag)));
    EXPECT_TRUE(!control.GetParent() || Covers(control.GetParent()->GetPaddedRect(), place));
    EXPECT_TRUE(stage.GetHost().FindControlAt(CenterOf(control))->IsWithin(&control));

    control.SetVisible(false);
    const RECT painted = BoundsOfChange(picture, stage.Paint());
    control.SetVisible(true);
    EXPECT_TRUE(Covers(place, painted)) << ToText(painted) << " in " << ToText(place);
  }
  EXPECT_TRUE(GalleryStage(true).Paint() == picture) << "a shared skin must look the same";
}

TEST(Gallery, GivesItemsToTheTabStrip) {
  GalleryStage stage;
  EXPECT_EQ(ChildListOf(&stage.Find(L"dstab"))->GetCount(), 3);
  EXPECT_EQ(stage.Find(L"first_tab").GetToolTip(), L"The first");
  EXPECT_EQ(stage.Find(L"second_tab").GetText(), L"Second tab");
}

TEST(Gallery, LeaksNothingHoweverOftenItIsBuiltUsedAndDestroyed) {
  // Each window is destroyed with another editor or popup open.
  const auto use = [] {
    bool shared_skin = false;
    for (const wchar_t* last : {L"dsedit", L"dseditex", L"dsmultilineedit", L"dsdropcombo"}) {
      GalleryStage stage(std::exchange(shared_skin, !shared_skin));
      stage.Paint();
      for (const wchar_t* tag : kControlTags) {
        stage.Move(CenterOf(stage.Find(tag)));
        stage.Paint();
      }
      const int windows = CountWindows();
      stage.Click(CenterOf(stage.Find(last)));
      EXPECT_GT(CountWindows(), windows) << Narrow(last);
    }
    PumpMessages();
  };
  const auto count = [] {
    return std::array{CountGdiObjects(), CountWindows(), CountKernelHandles()};
  };
  // The first round lets the system and the library fill their caches.
  use();
  const auto before = count();
  use();
  use();
  EXPECT_EQ(count(), before);
}

}  // namespace
}  // namespace ostrel::ui
