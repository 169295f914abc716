#pragma once

#include "win/windows.h"

#include <string>

namespace ostrel::util {

/// A text value of at most 259 characters. Empty when it is absent, longer, or not a text.
std::wstring ReadRegistryText(HKEY root, const std::wstring& key, const wchar_t* value);

/// The folder that a program, such as "a.exe", has registered under "App Paths". May be empty.
std::wstring GetAppPathsFolder(const std::wstring& program);

}  // namespace ostrel::util
