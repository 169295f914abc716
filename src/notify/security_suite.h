#pragma once

#include <string>

namespace ostrel::notify {

// Facts about the maker's security suite, each read once and empty when it is not installed.

const std::wstring& GetSuiteMachineId();

/// The suite's software manager.
const std::wstring& GetSuiteToolPath();

/// Null when that program is missing or its version, compared as text, is below 3.1.0.1015.
const wchar_t* GetSuiteToolVersion();

}  // namespace ostrel::notify
