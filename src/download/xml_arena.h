#pragma once

#include <expat.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace ostrel::download {

/// Memory for one parse, given out in order and returned all at once: the parser asks for a block
/// of its own for each element that is open, and the heap's bookkeeping for them would cost more
/// than reading the element. At most 256 MiB; beyond that the parse fails as out of memory.
///
/// Lives on the stack of the thread that parses, around the parser that `kSuite` is handed to;
/// one at a time on each thread.
class XmlArena {
 public:
  XmlArena();
  XmlArena(const XmlArena&) = delete;
  XmlArena& operator=(const XmlArena&) = delete;
  ~XmlArena();

  /// For `XML_ParserCreate_MM`: draws on the arena of the calling thread.
  static const XML_Memory_Handling_Suite kSuite;

 private:
  static void* Allocate(size_t size) noexcept;
  static void* Reallocate(void* old, size_t size) noexcept;
  static void Free(void*) noexcept {}

  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  size_t block_size_ = 0;
  size_t used_ = 0;
  size_t given_ = 0;
};

}  // namespace ostrel::download
