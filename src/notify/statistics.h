#pragma once

#include "win/windows.h"

#include <cstdint>

#include "download/download_item.h"

namespace ostrel::notify {

using download::ReportMode;
using download::ReportReason;

// Calls into the browser's statistics library, which says what their numbers mean. Without the
// library or the function they do nothing and answer 0. Safe from any thread, but not in DllMain.

/// The library if it is in the process already or is trusted, otherwise null; the file that is
/// checked is the one that is loaded. It then stays.
HMODULE LoadStatisticsLibrary();

/// The version of `module` goes with every value from now on.
void* StatInitialize(HMODULE module, intptr_t value);
void StatUpdateAll();

/// Nothing happens for an empty key.
void StatSetValue(const wchar_t* key, intptr_t a, intptr_t b);
void StatAddValue(const wchar_t* key, intptr_t a, intptr_t b);

/// The library's answer, or that of `CheckReportUrl` when it has none. `reason` may be null.
bool StatCanReportUrl(const wchar_t* url, uint32_t type, ReportMode mode, ReportReason* reason,
                      int flag);

int StatGetTypeInfo(uint32_t type, void* buffer);
int StatSetPrivacyState(intptr_t a, intptr_t b);

/// The version of the module given to `StatInitialize`. False when there is none.
bool GetStatContextVersion(wchar_t* buffer, size_t capacity);
bool GetFixedFileVersionText(const wchar_t* path, wchar_t* buffer, size_t capacity);

}  // namespace ostrel::notify
