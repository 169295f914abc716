#pragma once

#include "win/windows.h"

#include <string>
#include <string_view>

namespace ostrel::util {

/// Unpacks a zlib stream, or with `detect_header` also a gzip one. The result is zlib's: 0, or
/// an error that leaves `output` empty. A stream that is cut short is a data error.
int InflateToBuffer(std::string_view input, std::string& output, bool detect_header);

/// Writes what a zlib or gzip stream holds. False also when it holds nothing.
bool InflateToFile(std::string_view input, HANDLE file);

/// `InflateToFile`, followed by four zero bytes.
bool InflateToFileWithZeroTail(std::string_view input, HANDLE file);

}  // namespace ostrel::util
