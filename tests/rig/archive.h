#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ostrel::rig {

/// Names and contents.
using ZipEntries = std::vector<std::pair<std::string, std::string>>;

/// Writes a zip archive whose entries all bear `dos_time`. Throws when it cannot.
void WriteZip(const std::wstring& path, const ZipEntries& entries, int method = Z_DEFLATED,
              uint32_t dos_time = 0);

}  // namespace ostrel::rig
