#pragma once

#include "win/windows.h"

#include <wininet.h>

#include "win/unique.h"

namespace ostrel::win {

using UniqueInternet = Unique<HINTERNET, InternetCloseHandle>;

}  // namespace ostrel::win
