/*
 * Sends a window the dump message and compares the bytes it leaves in the log file, for the whole
 * control tree and for one control at a point. The fixture fills that file before each test body
 * and deletes it afterwards, so its path has to match the one the dump writes to.
 */
#include <gtest/gtest.h>

#include <string>

#include "rig/files.h"
#include "ui/core/tree_dump.h"
#include "ui/probe.h"
#include "ui/stage.h"
#include "util/path.h"

namespace ostrel::ui {
namespace {

using rig::Probe;
using rig::Stage;

class SecretProbe : public Probe {
 public:
  bool HasSecretText() const override { return true; }
};

class TreeDump : public testing::Test {
 protected:
  // 5000 bytes are more than the expected dumps hold, so a dump that overwrites without truncating
  // leaves '#' at the end.
  TreeDump() { rig::WriteBytes(path_, std::string(5000, '#')); }
  ~TreeDump() override { DeleteFileW(path_.c_str()); }

  std::string Dump(LPARAM lparam) {
    stage_.SendMessage(kDumpTreeMessage, 0, lparam);
    return rig::ReadBytes(path_);
  }

  const std::wstring path_ = util::GetAppDataFolder() + L"\\Lumora6\\apps\\data\\common\\test.log";
  Stage stage_;
};

TEST_F(TreeDump, ListsTheVisibleControlsDepthFirstAndKeepsSecrets) {
  auto& group = stage_.Add<DSContainerUI>(L"name=group;pos=0 0 100 100");
  // The %s has to come through unformatted, and the lone \n turns into \r\n while the final \r\n
  // is not doubled.
  Stage::AddTo<Probe>(group, L"name=inner;text=100%s\nsure\r\n;pos=1 2 3 4");
  auto& hidden = stage_.Add<DSContainerUI>(L"name=hidden");
  Stage::AddTo<Probe>(hidden, L"name=below");
  hidden.SetVisible(false);
  stage_.Add<SecretProbe>(L"name=pin;text=1234;pos=200 0 300 50");
  EXPECT_EQ(Dump(0),
            "pos=0 0 400 300|||name=root|||text=|||class=dscontainerui\r\n"
            "pos=0 0 100 100|||name=group|||text=|||class=dscontainerui\r\n"
            "pos=1 2 3 4|||name=inner|||text=100%s\r\nsure\r\n|||class=probe\r\n"
            "pos=200 0 300 50|||name=pin|||text=***|||class=probe\r\n");
}

TEST_F(TreeDump, DescribesTheControlAtAPointOrLeavesTheFileAlone) {
  stage_.Add<Probe>(L"name=one;pos=10 10 30 30");
  const std::string line = "pos=10 10 30 30|||name=one|||text=|||class=probe";
  EXPECT_EQ(Dump(MAKELPARAM(20, 20)), line);
  // x = -5 hits no control, so the line from the previous dump has to survive.
  EXPECT_EQ(Dump(MAKELPARAM(-5, 20)), line);
  stage_.GetHost().AttachNewRoot<Probe>();
  EXPECT_EQ(Dump(0), line);
}

}  // namespace
}  // namespace ostrel::ui
