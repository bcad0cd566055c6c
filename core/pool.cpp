// The pool of small blocks: size classes of 16 bytes, each served from slabs of its own.
#include "core/pool.h"

#include <sys/mman.h>

#include <cstdint>

#include "core/error.h"
#include "core/memory.h"

namespace sigil {

#ifdef SIGIL_PLAIN_ALLOC

void* pool_allocate(size_t bytes) {
  return ::operator new(bytes);
}
void pool_free(void* p, size_t) {
  ::operator delete(p);
}
bool pool_trim() {
  return false;
}

#else

namespace {

constexpr size_t kGrain = 16;
constexpr size_t kClasses = kPoolLargest / kGrain;
// Slabs are aligned to their size, so that a block finds its slab by masking its address.
constexpr size_t kSlabBytes = size_t{256} << 10;

struct free_block_s {
  free_block_s* next;
};

struct slab_s {
  slab_s* prev;  // in its class's list of slabs that have room
  slab_s* next;
  free_block_s* free;  // blocks given back
  char* fresh;         // blocks never handed out start here...
  char* end;           // ...and end here
  uint32_t live;       // blocks handed out
  uint32_t cls;
  bool listed;  // in the list of slabs with room
};
constexpr size_t kHeader = (sizeof(slab_s) + kGrain - 1) / kGrain * kGrain;

struct class_s {
  slab_s* with_room;  // slabs that can hand out a block
  slab_s* spare;      // an empty slab kept for the next block (also in with_room)
};
class_s classes[kClasses];

slab_s* slab_of(void* p) {
  return reinterpret_cast<slab_s*>(reinterpret_cast<uintptr_t>(p) & ~(kSlabBytes - 1));
}

void link(class_s& c, slab_s* s) {
  s->prev = nullptr;
  s->next = c.with_room;
  if (c.with_room) c.with_room->prev = s;
  c.with_room = s;
  s->listed = true;
}

void unlink(class_s& c, slab_s* s) {
  if (s->prev)
    s->prev->next = s->next;
  else
    c.with_room = s->next;
  if (s->next) s->next->prev = s->prev;
  s->listed = false;
}

// Maps twice the size and keeps the aligned half.
void* map_aligned() {
  void* p =
      mmap(nullptr, 2 * kSlabBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  auto at = reinterpret_cast<uintptr_t>(p);
  uintptr_t aligned = (at + kSlabBytes - 1) & ~(kSlabBytes - 1);
  if (aligned > at) munmap(p, aligned - at);
  uintptr_t tail = at + 2 * kSlabBytes - (aligned + kSlabBytes);
  if (tail) munmap(reinterpret_cast<void*>(aligned + kSlabBytes), tail);
  return reinterpret_cast<void*>(aligned);
}

slab_s* new_slab(class_s& c, uint32_t cls) {
  void* room = map_aligned();
  if (!room && reclaim_memory()) room = map_aligned();
  if (!room) throw_out_of_memory();
  auto* s = static_cast<slab_s*>(room);
  s->free = nullptr;
  s->fresh = static_cast<char*>(room) + kHeader;
  const size_t block = (cls + 1) * kGrain;
  s->end = s->fresh + (kSlabBytes - kHeader) / block * block;
  s->live = 0;
  s->cls = cls;
  link(c, s);
  return s;
}

}  // namespace

void* pool_allocate(size_t bytes) {
  const uint32_t cls = bytes == 0 ? 0 : static_cast<uint32_t>((bytes - 1) / kGrain);
  class_s& c = classes[cls];
  slab_s* s = c.with_room;
  if (!s) s = new_slab(c, cls);
  if (s == c.spare) c.spare = nullptr;
  void* p;
  if (s->free) {
    p = s->free;
    s->free = s->free->next;
  } else {
    p = s->fresh;
    s->fresh += (cls + 1) * kGrain;
  }
  ++s->live;
  if (!s->free && s->fresh == s->end) unlink(c, s);
  return p;
}

void pool_free(void* p, size_t) {
  slab_s* s = slab_of(p);
  class_s& c = classes[s->cls];
  auto* b = static_cast<free_block_s*>(p);
  b->next = s->free;
  s->free = b;
  if (!s->listed) link(c, s);
  if (--s->live > 0) return;
  // Empty: kept as the class's spare, or given back when the class has one already.
  if (!c.spare) {
    c.spare = s;
    return;
  }
  unlink(c, s);
  munmap(s, kSlabBytes);
}

bool pool_trim() {
  bool any = false;
  for (class_s& c : classes) {
    if (!c.spare) continue;
    unlink(c, c.spare);
    munmap(c.spare, kSlabBytes);
    c.spare = nullptr;
    any = true;
  }
  return any;
}

#endif

}  // namespace sigil
