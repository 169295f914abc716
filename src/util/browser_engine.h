#pragma once

#include <string>

namespace ostrel::util {

constexpr int kUnknownBrowserEngine = 1000;

/// The version of the system's web engine, from the registry or else from its program file.
/// Empty when neither tells.
std::wstring GetBrowserEngineVersionText();

/// 1 to 4 for a version that begins with 6 to 9, remembered from then on. Otherwise
/// `kUnknownBrowserEngine`, and the next call looks again.
int GetBrowserEngineClass();

}  // namespace ostrel::util
