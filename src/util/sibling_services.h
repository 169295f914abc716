#pragma once

#include <cstdint>
#include <string>

#include "util/sibling_library.h"

namespace ostrel::util {

/// The second sibling library's answer to a numeric query. `value` changes only on success.
HRESULT QuerySecondLibraryValue(const SiblingLibraryLoader& loader, uint64_t argument,
                                uint64_t* value);

/// 1 when the second library has option bit 4 clear, 0 when it has it set, otherwise E_FAIL.
/// The path, which may be null, matters only while the loader has not tried to load.
int CheckSecondLibrary(SiblingLibraryLoader& loader, const wchar_t* path);

/// What the browser's application manager says about a PE image; 0 when it is not in the process.
int IsValidPEInProcess(const void* argument);

/// Starts the message centre that is installed below the folder. False when it did not start.
bool LaunchMessageCenter(const std::wstring& folder, int code);

}  // namespace ostrel::util
