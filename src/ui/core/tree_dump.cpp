#include "ui/core/tree_dump.h"

#include "ui/core/child_list.h"
#include "ui/core/control_host.h"
#include "util/code_page.h"
#include "util/file.h"
#include "util/path.h"
#include "util/text_edit.h"

namespace ostrel::ui {
namespace {

constexpr wchar_t kDumpFile[] = L"\\Lumora6\\apps\\data\\common\\test.log";
constexpr wchar_t kLineEnd[] = L"\r\n";

win::UniqueHandle OpenDump() {
  return util::OpenFileHandle(GetTreeDumpPath(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              CREATE_ALWAYS);
}

void WriteDescription(HANDLE file, const DSControl& control, const wchar_t* ending) {
  std::wstring text = control.Describe();
  // A control's own text may hold line ends of either kind.
  util::ReplaceAll(text, kLineEnd, L"\n");
  util::ReplaceAll(text, L"\n", kLineEnd);
  util::WriteToFile(file, util::WideToMultiByte(text + ending, CP_THREAD_ACP));
}

}  // namespace

std::wstring GetTreeDumpPath() {
  const std::wstring folder = util::GetAppDataFolder();
  return folder.empty() ? folder : folder + kDumpFile;
}

void WriteTreeDump(const DSControlHost& host, LPARAM lparam) {
  const bool whole_tree = lparam == 0;
  DSControl* const control =
      whole_tree ? host.GetRoot() : host.FindControlAt(win::PointFromParam(lparam));
  if (!control || (whole_tree && !ChildListOf(control))) return;
  const win::UniqueHandle file = OpenDump();
  if (!file) return;
  WriteDescription(file.Get(), *control, whole_tree ? kLineEnd : L"");
  if (whole_tree) DumpControlTree(file.Get(), *control);
}

void DumpControlTree(HANDLE file, DSControl& container) {
  const DSChildList* const children = ChildListOf(&container);
  for (int i = 0; children && i < children->GetCount(); ++i) {
    DSControl* const child = children->GetItemAt(i);
    if (!child->IsVisible()) continue;
    WriteDescription(file, *child, kLineEnd);
    DumpControlTree(file, *child);
  }
}

}  // namespace ostrel::ui
