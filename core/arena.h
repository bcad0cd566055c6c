// arena_s: bulk storage for the tokens and syntax nodes of one input line, and the 32-bit links
// by which those records name each other.
//
// A line's records are made once, never changed after parsing and all dropped together, so they
// are bump-allocated here and released in one sweep: no per-record count, no per-record free,
// and no recursion however deep the syntax tree is.
//
// Every arena's chunks lie in one window of address space of 16 GiB (arena.cpp), so a record
// names another by a link of 32 bits, the signed distance from itself in units of 8 bytes: a
// syntax node is then 8 bytes where two pointers would make it 24, and a long line's tree
// half the size. A link is read with no more than the address of the record that holds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "core/text.h"

namespace sigil {

namespace link_detail {
inline constexpr uintptr_t kWindow = uintptr_t{16} << 30;
}  // namespace link_detail

// The link from the record at `from` to the one at `to`. Both are records of arenas, aligned to
// 8 and inside the window (which fresh_chunk makes sure of for every chunk), so the distance
// is always within a link's reach.
[[gnu::always_inline]] inline uint32_t link_from(const void* from, const void* to) {
  const auto d =
      static_cast<intptr_t>(reinterpret_cast<uintptr_t>(to) - reinterpret_cast<uintptr_t>(from));
  return static_cast<uint32_t>(static_cast<int32_t>(d >> 3));
}
// The record that the link `l` held by the record at `from` names.
template <class T>
[[gnu::always_inline]] inline T* follow(const void* from, uint32_t l) {
  const auto d = static_cast<intptr_t>(static_cast<int32_t>(l)) * 8;
  return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(from) + static_cast<uintptr_t>(d));
}

// A field of a record (one aligned to 8) that refers to another record of the window, read and
// written as a pointer. Link 0 would be the record itself; null has a link of its own.
template <class T>
struct link_s {
  static constexpr uint32_t kNull = 0x80000000u;
  uint32_t at = kNull;
  [[gnu::always_inline]] const void* holder() const {
    return reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(this) & ~uintptr_t{7});
  }
  [[gnu::always_inline]] operator T*() const {
    return at != kNull ? follow<T>(holder(), at) : nullptr;
  }
  // The record, where the link is known not to be null.
  [[gnu::always_inline]] T* get() const { return follow<T>(holder(), at); }
  [[gnu::always_inline]] T* operator->() const { return get(); }
  link_s& operator=(T* p) {
    at = p != nullptr ? link_from(holder(), p) : kNull;
    return *this;
  }
};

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
    size_t size;  // the bytes mapped, this header included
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
