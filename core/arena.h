// arena_s: bulk storage for the tokens and syntax nodes of one input line.
//
// A line's records are made once, never changed after parsing and all dropped together, so they
// are bump-allocated here and released in one sweep: no per-record count, no per-record free,
// and no recursion however deep the syntax tree is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "core/text.h"

namespace sigil {

struct arena_s {
  arena_s() = default;
  arena_s(const arena_s&) = delete;
  arena_s& operator=(const arena_s&) = delete;
  ~arena_s() { release(); }

  // Drops every record at once; the arena can be used again.
  void release();

  // Zero-filled storage for `size` bytes, aligned to 8.
  void* allocate(size_t size) {
    size = (size + 7) & ~size_t{7};
    if (static_cast<size_t>(end_ - next_) < size) [[unlikely]]
      return fresh_chunk(size);
    void* p = next_;
    next_ += size;
    std::memset(p, 0, size);
    return p;
  }

  template <class T>
  T* make() {
    return new (allocate(sizeof(T))) T();
  }

  // A text field of a record in this arena: the arena drops its reference when it is released
  // (records in an arena are never destroyed one by one).
  void own(text_s* field) { owned_.push_back(field); }

 private:
  struct chunk_s {
    chunk_s* prev;
    size_t size;
  };
  // Most lines fit in their first chunk, which comes from a few kept from earlier lines.
  static constexpr size_t kFirstChunk = 4096;
  chunk_s* chunk_ = nullptr;
  char* next_ = nullptr;
  char* end_ = nullptr;
  size_t grow_ = kFirstChunk;
  std::vector<text_s*> owned_;
  void* fresh_chunk(size_t size);
};

}  // namespace sigil
