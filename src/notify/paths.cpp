#include "notify/paths.h"

#include "util/path.h"
#include "win/lazy.h"

namespace ostrel::notify {
namespace {

constinit win::Lazy<Paths> paths;

}  // namespace

const Paths& GetPaths() {
  return paths.Get([] {
    const std::wstring home = util::GetAppDataFolder() + L"\\VexaNotify\\";
    return Paths{.home_folder = home,
                 .program_folder = home + L"Bin\\",
                 .notifier = home + L"Bin\\LumoraNotify.exe",
                 .update_description = home + L"Bin\\Vexawebmail_ver2.ini",
                 .state_file = home + L"Bin\\config.ini",
                 .image_folder = home + L"Bin\\Images\\",
                 .data_folder = home + L"Data\\",
                 .account_file = home + L"Data\\User\\AccountInfo.ini"};
  });
}

}  // namespace ostrel::notify
