#pragma once

#include "win/windows.h"

#include <string>

// A diagnostic aid. Each dump replaces the file's contents with `DSControl::Describe` texts in the
// thread's code page. Any failure ends it silently, and the file's folder is never created.

namespace ostrel::ui {

class DSControl;
class DSControlHost;

/// Below the user's application-data folder; empty when there is none.
std::wstring GetTreeDumpPath();

/// Answers `kDumpTreeMessage`: the whole tree for an `lparam` of 0, else the control at that point.
void WriteTreeDump(const DSControlHost& host, LPARAM lparam);

/// Writes a line for each visible control below the container, depth first.
void DumpControlTree(HANDLE file, DSControl& container);

}  // namespace ostrel::ui
