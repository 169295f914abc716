#pragma once

#include <string>

namespace ostrel::util {

/// A new GUID in upper case and without braces; empty when the system makes none.
std::wstring MakeGuidText();

}  // namespace ostrel::util
