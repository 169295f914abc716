#pragma once

#include <string>
#include <vector>

namespace ostrel::util {

/// Asks the probe server of the settings which servers serve the name, and blocks until it has
/// answered. Only the first 2084 bytes of the answer count, so the last server may be cut.
///
/// False, with the list untouched, on any failure and for a name that cannot stand in a request
/// header: an empty one, one that is too long, or one with a line break.
bool ProbeServerList(const std::wstring& name, std::vector<std::wstring>& servers);

}  // namespace ostrel::util
