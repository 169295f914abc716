#include <gtest/gtest.h>

#include <optional>

#include "rig/files.h"
#include "rig/wait.h"
#include "util/held_file.h"
#include "util/text.h"
#include "win/event.h"

namespace ostrel::util {
namespace {

/// Whether somebody else could open the path, itself and not what a link leads to, with `access`.
bool CanOpen(const std::wstring& path, DWORD access) {
  return static_cast<bool>(win::AdoptHandle(CreateFileW(
      path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr)));
}

/// Opens folders as the library does, except that `refusing` answers every opening of the kind
/// `refused` with `error`, and `link` says that it is a link.
FolderOpener Playing(const std::wstring& refusing, DWORD error,
                     FolderHold refused = FolderHold::kEntry, const std::wstring& link = {}) {
  return [=](const std::wstring& folder, FolderHold hold) {
    if (EqualsNoCase(folder, refusing) && hold == refused) return OpenFolder{.error = error};
    OpenFolder opened = OpenFolderToHold(folder, hold);
    opened.is_link |= EqualsNoCase(folder, link) && hold == FolderHold::kEntry;
    return opened;
  };
}

/// A program in a folder of the caller's own, below one that is not.
class HoldFileTest : public testing::Test {
 protected:
  HoldFileTest() { rig::WriteBytes(file_, "program"); }

  /// Whether nothing that must be held can be moved, deleted or written.
  bool IsHeld() const {
    return !CanOpen(own_, DELETE) && !CanOpen(bin_, DELETE) && !CanOpen(file_, GENERIC_WRITE) &&
           !CanOpen(file_, DELETE);
  }

  const rig::TempFolder temp_;
  const std::wstring roaming_ = temp_.Path(L"Roaming");
  const std::wstring own_ = roaming_ + L"\\VexaNotify";
  const std::wstring bin_ = own_ + L"\\Bin";
  const std::wstring file_ = bin_ + L"\\program.exe";
};

TEST_F(HoldFileTest, PassesOverOnlyAFolderAboveItsOwnThatDeniesAccess) {
  const std::wstring first_below_root = file_.substr(0, file_.find(L'\\', 3));
  const struct {
    const char* name;
    std::wstring refusing;
    DWORD error;
    std::wstring own_folder;
    bool held;
  } cases[] = {
      {"none refuses", {}, ERROR_ACCESS_DENIED, own_, true},
      {"the parent of its own", roaming_, ERROR_ACCESS_DENIED, own_, true},
      {"the first below the root", first_below_root, ERROR_ACCESS_DENIED, own_, true},
      {"own folder with a separator, in other letter case", roaming_, ERROR_ACCESS_DENIED,
       temp_.Path(L"ROAMING\\vexanotify\\"), true},
      {"its own", own_, ERROR_ACCESS_DENIED, own_, false},
      {"one below its own", bin_, ERROR_ACCESS_DENIED, own_, false},
      {"above, for another reason", roaming_, ERROR_SHARING_VIOLATION, own_, false},
      {"above, with an own folder elsewhere", roaming_, ERROR_ACCESS_DENIED,
       temp_.Path(L"Elsewhere"), false},
      {"above, with an own folder that only begins alike", roaming_, ERROR_ACCESS_DENIED,
       own_ + L"\\Bi", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HeldFile held = HoldFile(file_, c.own_folder, Playing(c.refusing, c.error));
    EXPECT_EQ(static_cast<bool>(held), c.held);
    EXPECT_EQ(IsHeld(), c.held);
    if (c.held) {
      EXPECT_EQ(held.Path(), file_);
    }
  }
  EXPECT_FALSE(IsHeld());
}

TEST_F(HoldFileTest, DoesNotPassOverAFolderThatSomebodyKeepsOpenToDelete) {
  const win::UniqueHandle deleter = win::AdoptHandle(
      CreateFileW(roaming_.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  ASSERT_TRUE(deleter);
  EXPECT_FALSE(HoldFile(file_, own_));
  EXPECT_FALSE(IsHeld());
}

TEST_F(HoldFileTest, HoldsALinkOnItsPathAsItself) {
  const struct {
    const char* name;
    std::wstring link;
    std::optional<FolderHold> refused;
    bool held;
    bool link_held;
  } cases[] = {
      {"its own folder", own_, {}, true, true},
      {"its own folder, which cannot be held as a link", own_, FolderHold::kLink, false, false},
      {"its own folder, whose target cannot be held", own_, FolderHold::kTarget, false, false},
      {"above", roaming_, {}, true, true},
      {"above, which cannot be held as a link", roaming_, FolderHold::kLink, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      const HeldFile held = HoldFile(file_, own_,
                                     Playing(c.refused ? c.link : L"", ERROR_ACCESS_DENIED,
                                             c.refused.value_or(FolderHold::kEntry), c.link));
      EXPECT_EQ(static_cast<bool>(held), c.held);
      EXPECT_EQ(IsHeld(), c.held);
      // Pointing a link elsewhere takes a handle to the link itself with write access.
      EXPECT_EQ(CanOpen(c.link, FILE_WRITE_DATA), !c.link_held);
      EXPECT_EQ(CanOpen(c.link, DELETE), !c.link_held);
    }
    EXPECT_TRUE(CanOpen(c.link, FILE_WRITE_DATA));
  }
}

TEST_F(HoldFileTest, TheUnloadLetsGoOfWhatATerminatedThreadHeldAndOfNothingElse) {
  struct Holder {
    std::wstring file;
    std::wstring own;
    win::Event holds{};
    win::Event never{};
  } holder{file_, own_};
  const auto hold = [](void* context) -> DWORD {
    auto& self = *static_cast<Holder*>(context);
    const HeldFile held = HoldFile(self.file, self.own);
    self.holds.Set();
    self.never.Wait(win::kForever);
    return 0;
  };
  {
    const HeldFile mine = HoldFile(file_, own_);
    const win::UniqueHandle thread(CreateThread(nullptr, 0, hold, &holder, 0, nullptr));
    ASSERT_TRUE(holder.holds.Wait(rig::kPatience));
    TerminateThread(thread.Get(), 1);
    ASSERT_EQ(WaitForSingleObject(thread.Get(), INFINITE), WAIT_OBJECT_0);

    CloseHandlesLeftByEndedThreads();
    BY_HANDLE_FILE_INFORMATION information;
    EXPECT_TRUE(GetFileInformationByHandle(mine.Handle(), &information));
    EXPECT_TRUE(IsHeld());
  }
  EXPECT_FALSE(IsHeld());
  EXPECT_TRUE(CanOpen(own_, DELETE));
}

}  // namespace
}  // namespace ostrel::util
