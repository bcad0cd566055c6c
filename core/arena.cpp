// Chunked bump allocation for the records of one line.
#include "core/arena.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

#include "core/error.h"
#include "core/memory.h"
#include "core/spare.h"

namespace sigil {

namespace {

// First chunks of lines that are gone, for the next lines: a line then costs no call into the
// allocator for its records.
spare_s<16> spare_chunks;

// Chunks double up to this size.
constexpr size_t kLargestGrowth = size_t{32} << 20;
constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kHugeChunk = size_t{4} << 20;

}  // namespace

void arena_s::release() {
  for (text_s* field : owned_)
    field->~text_s();
  owned_.clear();
  while (chunk_) {
    chunk_s* prev = chunk_->prev;
    if (chunk_->size != kFirstChunk || !spare_chunks.give(chunk_)) std::free(chunk_);
    chunk_ = prev;
  }
  next_ = end_ = nullptr;
  grow_ = kFirstChunk;
}

void* arena_s::fresh_chunk(size_t size) {
  // Chunks double up to kLargestGrowth, so a short line costs one small chunk and a long one a
  // few large ones.
  size_t want = grow_;
  if (grow_ < kLargestGrowth) grow_ *= 2;
  if (want < size) want = size;
  void* raw = want == kFirstChunk ? spare_chunks.take() : nullptr;
  if (!raw) {
    raw = allocate_bytes(sizeof(chunk_s) + want);
    if (!raw) throw_out_of_memory();
    // A large chunk is filled at once by a long line: huge pages spare the kernel most of the
    // faults, which took as long as the parsing itself.
    if (want >= kHugeChunk) {
      auto from = (reinterpret_cast<uintptr_t>(raw) + kHugePage - 1) & ~(kHugePage - 1);
      auto to = (reinterpret_cast<uintptr_t>(raw) + sizeof(chunk_s) + want) & ~(kHugePage - 1);
      if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    }
  }
  auto* c = static_cast<chunk_s*>(raw);
  c->prev = chunk_;
  c->size = want;
  chunk_ = c;
  char* base = reinterpret_cast<char*>(c + 1);
  next_ = base + size;
  end_ = base + want;
  std::memset(base, 0, size);
  return base;
}

}  // namespace sigil
