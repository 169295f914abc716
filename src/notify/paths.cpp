#include "notify/paths.h"

#include "util/path.h"
#include "util/text.h"
#include "win/lazy.h"

namespace ostrel::notify {
namespace {

constinit win::Lazy<Paths> paths;

}  // namespace

const Paths& GetPaths() {
  return paths.Get([] {
    const std::wstring home = util::GetAppDataFolder() + L"\\VexaNotify\\";
    const auto below = [&](const wchar_t* name) { return util::CutText(home + name, MAX_PATH); };
    return Paths{.program_folder = below(L"Bin\\"),
                 .notifier = below(L"Bin\\LumoraNotify.exe"),
                 .update_description = below(L"Bin\\Vexawebmail_ver2.ini"),
                 .state_file = below(L"Bin\\config.ini"),
                 .image_folder = below(L"Bin\\Images\\"),
                 .data_folder = below(L"Data\\"),
                 .account_file = below(L"Data\\User\\AccountInfo.ini")};
  });
}

}  // namespace ostrel::notify
