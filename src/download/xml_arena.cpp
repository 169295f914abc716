#include "download/xml_arena.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace ostrel::download {
namespace {

constexpr size_t kAlignment = 16;
constexpr size_t kBlockSize = 1024 * 1024;
constexpr size_t kCapacity = 256 * 1024 * 1024;

// The parser's allocation functions take no context of their own.
thread_local XmlArena* current = nullptr;

}  // namespace

const XML_Memory_Handling_Suite XmlArena::kSuite = {Allocate, Reallocate, Free};

// Room for the blocks up front: a block's place is never allocated while the parser waits.
XmlArena::XmlArena() {
  blocks_.reserve(kCapacity / kBlockSize + 1);
  current = this;
}

XmlArena::~XmlArena() { current = nullptr; }

// The parser is C, so these never throw: they fail as its own allocator would.
void* XmlArena::Allocate(size_t size) noexcept {
  XmlArena& arena = *current;
  if (size > kCapacity) return nullptr;
  const size_t needed = kAlignment + (size + kAlignment - 1) / kAlignment * kAlignment;
  if (arena.given_ + needed > kCapacity) return nullptr;
  if (arena.blocks_.empty() || arena.used_ + needed > arena.block_size_) {
    const size_t block_size = std::max(kBlockSize, needed);
    std::unique_ptr<std::byte[]> block(new (std::nothrow) std::byte[block_size]);
    if (!block || arena.blocks_.size() == arena.blocks_.capacity()) return nullptr;
    arena.blocks_.push_back(std::move(block));
    arena.block_size_ = block_size;
    arena.used_ = 0;
  }
  std::byte* start = arena.blocks_.back().get() + arena.used_;
  arena.used_ += needed;
  arena.given_ += needed;
  *reinterpret_cast<size_t*>(start) = size;
  return start + kAlignment;
}

void* XmlArena::Reallocate(void* old, size_t size) noexcept {
  if (!old) return Allocate(size);
  const size_t old_size = *reinterpret_cast<size_t*>(static_cast<std::byte*>(old) - kAlignment);
  if (size <= old_size) return old;
  void* moved = Allocate(size);
  if (moved) std::memcpy(moved, old, old_size);
  return moved;
}

}  // namespace ostrel::download
