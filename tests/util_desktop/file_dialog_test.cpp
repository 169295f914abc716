#include "win/windows.h"

#include <commdlg.h>
#include <gtest/gtest.h>

#include "rig/files.h"
#include "rig/wait.h"
#include "util/file_dialog.h"
#include "util/process.h"
#include "win/thread.h"

namespace ostrel::util {
namespace {

constexpr wchar_t kFilter[] = L"Texts\0*.txt\0Logs\0*.log\0";

/// Plays the user: waits for this process's dialog, notes where it is, and presses a button.
class User {
 public:
  explicit User(int button) {
    thread_.Start([this, button] {
      HWND dialog = nullptr;
      rig::WaitUntil([&] {
        dialog = FindProcessWindow(L"#32770", nullptr, 0);
        return IsWindowVisible(dialog);
      });
      EXPECT_NE(FindProcessWindow(L"#32770", nullptr, GetCurrentProcessId() + 1), dialog);
      // The answer comes once the dialog has finished showing itself.
      SendMessageW(dialog, WM_NULL, 0, 0);
      GetWindowRect(dialog, &bounds_);
      PostMessageW(dialog, WM_COMMAND, button, 0);
    });
  }

  RECT SeenBounds() const {
    thread_.Wait(rig::kPatience);
    return bounds_;
  }

 private:
  RECT bounds_{};
  win::Thread thread_;
};

TEST(FileDialog, OpeningGivesThePathAndTheNameUnlessCancelled) {
  const rig::TempFolder temp;
  const std::wstring path = temp.Path(L"note.txt");
  rig::WriteBytes(path, "");
  for (const int button : {IDCANCEL, IDOK}) {
    wchar_t file[MAX_PATH] = {};
    wchar_t title[MAX_PATH] = {};
    path.copy(file, MAX_PATH);
    const User user(button);
    EXPECT_EQ(ShowOpenFileDialog(file, title, nullptr, kFilter, L"txt"), button == IDOK);
    EXPECT_EQ(file, path);
    EXPECT_STREQ(title, button == IDOK ? L"note.txt" : L"");
  }
}

TEST(FileDialog, SavingIsCentredAndChangesThePathOnlyWhenConfirmed) {
  const rig::TempFolder temp;
  for (const int button : {IDCANCEL, IDOK}) {
    wchar_t path[MAX_PATH] = L"new";
    DWORD filter = 2;
    const User user(button);
    EXPECT_EQ(ShowSaveFileDialog(nullptr, nullptr, L"Keep", kFilter, path, L"log",
                                 OFN_ENABLEHOOK | OFN_EXPLORER | OFN_NOCHANGEDIR,
                                 button == IDOK ? &filter : nullptr, temp.Path().c_str()),
              button == IDOK);
    EXPECT_EQ(path, button == IDOK ? temp.Path(L"new.log") : L"new");
    EXPECT_EQ(filter, 2u);
    const RECT seen = user.SeenBounds();
    EXPECT_NEAR(seen.left + seen.right, GetSystemMetrics(SM_CXSCREEN), 1);
    EXPECT_NEAR(seen.top + seen.bottom, GetSystemMetrics(SM_CYSCREEN), 1);
  }
}

}  // namespace
}  // namespace ostrel::util
