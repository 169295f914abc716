#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::util {

/// Cuts at every separator and keeps empty pieces, so an empty text is one empty piece. What
/// follows the first `maximum` pieces is dropped.
std::vector<std::wstring> SplitAtChar(std::wstring_view text, wchar_t separator,
                                      size_t maximum = SIZE_MAX);
std::vector<std::string> SplitAtCharA(std::string_view text, char separator,
                                      size_t maximum = SIZE_MAX);

/// Cuts at any of the delimiters and leaves out empty pieces.
std::vector<std::wstring> SplitAtDelimiters(std::wstring_view text, std::wstring_view delimiters);

/// Gives `out` what stands between the first `begin` and the `end` that follows it. An empty
/// `end` asks for all the rest, and an empty rest is then a failure. A missing marker is a
/// failure that leaves `out` alone.
bool TextBetween(std::wstring_view source, std::wstring_view begin, std::wstring_view end,
                 std::wstring& out);
bool TextBetween(std::string_view source, std::string_view begin, std::string_view end,
                 std::string& out);

}  // namespace ostrel::util
