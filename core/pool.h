// Small blocks (the tables of maps, aggregates and frames, closures, short texts and arrays) from
// slabs of their own, which go back to the system as soon as they are empty.
//
// Values of these kinds are made by the million: a map of maps doubled in a loop is millions of
// tables of a few dozen bytes. From the allocator's heap they would leave it fragmented once let
// go: the freed room is scattered between the few blocks still in use, the heap cannot shrink
// past them, and the address space that the memory bound counts stays taken, so that a large
// text could find no room after the values that filled memory are gone. Here a slab holds
// blocks of one size only, and a slab whose blocks are all free is unmapped at once (one empty
// slab of each size stays for the next block, so that making and dropping one value at a slab's
// edge costs no system call each time).
//
// A block is freed with the size it was asked for, which tells whether it came from the pool or
// from the allocator: every owner knows its block's size (a table's capacity, a text's, an
// array's length). Sanitizer builds take every block from the allocator instead, so that a use
// after release is seen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace sigil {

// The largest block the pool serves; larger ones come from the allocator.
inline constexpr size_t kPoolLargest = 512;

// A block of `bytes` (at most kPoolLargest), 16-aligned; raises std::bad_alloc when no slab can
// be had even after reclaim_memory.
void* pool_allocate(size_t bytes);
void pool_free(void* p, size_t bytes);
// Unmaps the empty slabs still kept; whether one went.
bool pool_trim();

// Any size: from the pool when it is small enough, else through operator new (whose failure
// reclaims memory and raises std::bad_alloc). Freed with the same size.
inline void* allocate_block(size_t bytes) {
  return bytes <= kPoolLargest ? pool_allocate(bytes) : ::operator new(bytes);
}
inline void free_block(void* p, size_t bytes) {
  if (bytes <= kPoolLargest) return pool_free(p, bytes);
  ::operator delete(p);
}

// The allocator of the containers inside values, so that their storage comes from the pool too.
template <class T>
struct pool_allocator_s {
  using value_type = T;
  pool_allocator_s() = default;
  template <class U>
  pool_allocator_s(const pool_allocator_s<U>&) {}
  T* allocate(size_t n) {
    if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(allocate_block(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) { free_block(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const pool_allocator_s<U>&) const {
    return true;
  }
};

// Gives a record type operator new and delete from the pool.
#define SIGIL_POOLED(T)                                \
  static void* operator new(size_t bytes) {            \
    return ::sigil::allocate_block(bytes);             \
  }                                                    \
  static void operator delete(void* p, size_t bytes) { \
    ::sigil::free_block(p, bytes);                     \
  }

}  // namespace sigil
