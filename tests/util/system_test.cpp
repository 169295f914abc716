#include "win/windows.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "rig/pixels.h"
#include "util/calendar.h"
#include "util/dpi.h"
#include "util/failure_handlers.h"
#include "util/os_version.h"
#include "util/text.h"

namespace ostrel::util {
namespace {

TEST(OsVersion, IsClassifiedByNumberAndServicePack) {
  const struct {
    DWORD major, minor;
    const wchar_t* service_pack;
    int code;
  } cases[] = {{4, 0, L"", -1000},
               {5, 0, L"Service Pack 1", 1},
               {5, 1, L"", 2},
               {5, 1, L"service pack 3", 5},
               {5, 2, L"", 6},
               {5, 3, L"", -1000},
               {6, 0, L"Service Pack 3", 7},
               {6, 0, L"Service Pack 2", 8},
               {6, 1, L"", 9},
               {6, 3, L"", 11},
               {6, 4, L"", 1000},
               {10, 0, L"", 1000}};
  for (const auto& test : cases) {
    OSVERSIONINFOW version = {sizeof(version), test.major, test.minor, 0, VER_PLATFORM_WIN32_NT};
    CopyText(test.service_pack, version.szCSDVersion, std::size(version.szCSDVersion));
    EXPECT_EQ(ClassifyOsVersion(version), test.code) << test.major << "." << test.minor;
    version.dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
    EXPECT_EQ(ClassifyOsVersion(version), kOsUnknown);
  }
  EXPECT_TRUE(IsVistaOrLater());
  EXPECT_GE(GetOsMajorVersion(), kVistaMajorVersion);
}

TEST(Dpi, ScalesByTheScreensFactorAndTruncatesTowardZero) {
  EXPECT_EQ(ScaleBy(407, 1.25), 508);
  EXPECT_EQ(ScaleBy(-7, 1.25), -8);
  EXPECT_EQ(ScaleBy(INT_MAX, 1.5), INT_MAX);

  const int dpi = GetDeviceCaps(win::ClientDc().Get(), LOGPIXELSX);
  EXPECT_EQ(GetScreenDpiX(), dpi);
  EXPECT_EQ(GetScreenDpiY(), GetDeviceCaps(win::ClientDc().Get(), LOGPIXELSY));
  EXPECT_EQ(rig::ToText(ScaleRectForDpi({-96, 0, 96, 192})), rig::ToText({-dpi, 0, dpi, 2 * dpi}));
}

TEST(Calendar, SplitsSecondsByTheGregorianRules) {
  const struct {
    uint64_t seconds;
    int bias;
    DateRecord date;
  } cases[] = {
      {10, 3600, {0, 0, 0, 1, 0, 70}},
      {10, -3600, {10, 0, 1, 1, 0, 70}},
      {951'782'400, 0, {0, 0, 0, 29, 1, 100}},
      {978'307'200, 1, {59, 59, 23, 31, 11, 100}},
      {4'107'542'400, 0, {0, 0, 0, 1, 2, 200}},
      {13'574'563'200, 0, {0, 0, 0, 29, 1, 500}},
      {UINT64_MAX, INT_MIN, {59, 59, 23, 31, 11, 32767 - 1900}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(SplitSecondsToDate(test.seconds, test.bias), test.date) << test.seconds;
  }
}

TEST(Calendar, ReadsTheClockAsAFileTime) {
  constexpr int64_t kSecondsFrom1601To1970 = 11'644'473'600;
  const int64_t before = time(nullptr);
  const int64_t now = GetSystemFileTime() / 10'000'000 - kSecondsFrom1601To1970;
  EXPECT_GE(now, before - 1);
  EXPECT_LE(now, time(nullptr) + 1);
}

struct Abstract {
  Abstract() { CallThroughBase(); }
  virtual ~Abstract() = default;
  [[gnu::noipa]] void CallThroughBase() { Pure(); }
  virtual void Pure() = 0;
};

struct Concrete : Abstract {
  void Pure() override {}
};

TEST(FailureHandlersDeathTest, EndTheProcessWithCodeOne) {
  const volatile size_t too_much = SIZE_MAX / 4;
  const auto failed = testing::ExitedWithCode(1);
  EXPECT_EXIT((InstallFailureHandlers(), Concrete()), failed, "");
  EXPECT_EXIT((InstallFailureHandlers(), operator delete(operator new(too_much))), failed, "");
  EXPECT_EXIT((InstallFailureHandlers(), printf("%p", malloc(too_much))), failed, "");
}

}  // namespace
}  // namespace ostrel::util
