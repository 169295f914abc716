#pragma once

#include "win/windows.h"

#include <string_view>

#include "win/unique.h"

namespace ostrel::win {

/// Memory that lives as long as the process, and that every load of this library finds again by
/// its name, whichever copy of the library it is: for what must outlive one load, such as counts
/// of threads that outlive it. The first load to ask for it keeps it for good, at the cost of one
/// handle and 64 KiB of address space for the whole process; a later one lets go of its own view
/// when it goes. Zeroed when it is made, and never again. Safe from any thread; the memory's use is
/// the caller's to synchronise, and a lock in it must be one that is valid when zeroed.
///
/// The name is the process's own (its id is part of it), but another program of the same user
/// could open the memory: keep nothing in it whose change could do more than skew a count.
class ProcessBlock {
 public:
  /// Null memory when the system refuses. Give the block a new name whenever its layout changes.
  ProcessBlock(std::wstring_view name, size_t size);
  ProcessBlock(const ProcessBlock&) = delete;
  ProcessBlock& operator=(const ProcessBlock&) = delete;
  ~ProcessBlock();

  void* Memory() const { return view_; }

 private:
  UniqueHandle section_;
  void* view_ = nullptr;
  /// Whether this load made the block, and so keeps it for the rest of the process.
  bool keeps_ = false;
};

}  // namespace ostrel::win
