#include <gtest/gtest.h>

#include <string>

#include "win/window.h"
#include "win/window_class.h"

namespace ostrel::win {
namespace {

class SelfClosingWindow : public Window {
 public:
  explicit SelfClosingWindow(const WindowTraits& traits) : Window(traits) {}

  bool ProcessWindowMessage(HWND window, UINT message, WPARAM, LPARAM, LRESULT& result,
                            DWORD) override {
    if (message != WM_APP) return false;
    DestroyWindow(window);
    log += "destroyed ";
    result = 7;
    return true;
  }
  void OnFinalMessage(HWND) override { log += "final"; }

  std::string log;
};

TEST(Window, TheFinalMessageWaitsForTheHandlerAndTheClassCanBeUnregistered) {
  SelfClosingWindow window({.class_name = L"SelfClosing", .superclass_name = L"EDIT"});
  const HWND handle = window.Create(HWND_MESSAGE, {}, L"two");
  ASSERT_TRUE(handle);
  EXPECT_EQ(SendMessageW(handle, EM_LINELENGTH, 0, 0), 3);
  EXPECT_EQ(SendMessageW(handle, WM_APP, 0, 0), 7);
  EXPECT_EQ(window.log, "destroyed final");

  WNDCLASSEXW description;
  EXPECT_TRUE(FindWindowClass(L"SelfClosing", description));
  UnregisterWindowClasses();
  EXPECT_FALSE(FindWindowClass(L"SelfClosing", description));
}

}  // namespace
}  // namespace ostrel::win
