// Chunked bump allocation for the records of one line, in one window of address space.
#include "core/arena.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define SIGIL_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SIGIL_LSAN 1
#endif
#endif
#ifdef SIGIL_LSAN
#include <sanitizer/lsan_interface.h>
#endif

#include "core/error.h"
#include "core/memory.h"
#include "core/spare.h"

namespace sigil {

namespace {

// First chunks of lines that are gone, for the next lines: a line then costs no call into the
// kernel for its records.
spare_s<16> spare_chunks;

// Chunks double up to this size.
constexpr size_t kLargestGrowth = size_t{32} << 20;
constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kHugeChunk = size_t{4} << 20;

// The window, where the records of every line lie, so that any two are within a link's reach.
// Its base is fixed when the first chunk is mapped; the arithmetic is modular, so the base may
// lie below address zero. The kernel is asked for each chunk at a chosen place and the chunk is
// taken wherever it lands inside the window. Places of unmapped chunks are asked for again by the
// next chunks of their size, so that a long session does not use the window up.
//
// The first chunk is asked for a terabyte below where the kernel puts mappings of its own
// choosing, where nothing else comes; the window is centred on wherever it lands (a tool that
// chooses every place itself, as valgrind does, then still keeps the chunks together).
struct window_s {
  bool started = false;
  uintptr_t base = 0;
  uintptr_t bump = 0;  // the place asked for when no unmapped place of the size is known
  std::vector<uintptr_t> unmapped[64];  // by log2 of the chunk size

  bool inside(uintptr_t at, size_t size) const {
    const uintptr_t from = at - base;
    return from < link_detail::kWindow && size <= link_detail::kWindow - from;
  }

  // A fresh mapping of `size` bytes (a power of two) near `hint`; null when the kernel has no
  // memory left, even after the interpreter gave back what it keeps.
  static void* map_near(uintptr_t hint, size_t size) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      void* p = mmap(reinterpret_cast<void*>(hint), size, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (p != MAP_FAILED) return p;
      if (!reclaim_memory()) break;
    }
    return nullptr;
  }

  void start(size_t size) {
    uintptr_t hint = 0;
    if (void* probe = map_near(0, 4096)) {
      const auto at = reinterpret_cast<uintptr_t>(probe);
      munmap(probe, 4096);
      constexpr uintptr_t kAway = uintptr_t{1} << 40;
      if (at > 2 * kAway) hint = (at - kAway) & ~(kHugePage - 1);
    }
    void* first = map_near(hint, size);
    if (!first) throw_out_of_memory();
    base = reinterpret_cast<uintptr_t>(first) - link_detail::kWindow / 2;
    bump = reinterpret_cast<uintptr_t>(first);
    started = true;
    munmap(first, size);
  }

  char* map(size_t size) {
    if (!started) start(size);
    auto& known = unmapped[std::countr_zero(size)];
    const uintptr_t align = size < kHugePage ? size : kHugePage;
    const uintptr_t fresh = (bump + align - 1) & ~(align - 1);
    // A known place of the size, the next fresh place, then any the kernel chooses.
    uintptr_t hints[3] = {known.empty() ? fresh : known.back(), fresh, 0};
    if (!known.empty()) known.pop_back();
    for (uintptr_t hint : hints) {
      void* p = map_near(hint, size);
      if (!p) throw_out_of_memory();
      const auto at = reinterpret_cast<uintptr_t>(p);
      if (inside(at, size)) {
        if (at + size > bump) bump = at + size;
#ifdef SIGIL_LSAN
        // The leak checker looks for references in the heap, not in mappings of our own: the
        // records here hold the texts of string literals.
        __lsan_register_root_region(p, size);
#endif
        return static_cast<char*>(p);
      }
      munmap(p, size);
    }
    // The window is full of this session's lines.
    throw_out_of_memory();
  }

  void unmap(void* chunk, size_t size) {
#ifdef SIGIL_LSAN
    __lsan_unregister_root_region(chunk, size);
#endif
    munmap(chunk, size);
    auto& known = unmapped[std::countr_zero(size)];
    if (known.size() < 64) known.push_back(reinterpret_cast<uintptr_t>(chunk));
  }
};

window_s window;

}  // namespace

void arena_s::release() {
  for (text_s* field : owned_)
    field->~text_s();
  owned_.clear();
  while (chunk_) {
    chunk_s* prev = chunk_->prev;
    if (chunk_->size != kFirstChunk || !spare_chunks.give(chunk_))
      window.unmap(chunk_, chunk_->size);
    chunk_ = prev;
  }
  next_ = end_ = nullptr;
  grow_ = kFirstChunk;
}

void* arena_s::fresh_chunk(size_t size) {
  // Chunks double up to kLargestGrowth, so a short line costs one small chunk and a long one a
  // few large ones. A record larger than that gets a chunk of the next power of two.
  size_t want = grow_;
  if (grow_ < kLargestGrowth) grow_ *= 2;
  if (want < sizeof(chunk_s) + size) want = std::bit_ceil(sizeof(chunk_s) + size);
  void* raw = want == kFirstChunk ? spare_chunks.take() : nullptr;
  if (!raw) {
    raw = window.map(want);
    // A large chunk is filled at once by a long line: huge pages spare the kernel most of the
    // faults, which took as long as the parsing itself.
    if (want >= kHugeChunk) {
      auto from = (reinterpret_cast<uintptr_t>(raw) + kHugePage - 1) & ~(kHugePage - 1);
      auto to = (reinterpret_cast<uintptr_t>(raw) + want) & ~(kHugePage - 1);
      if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    }
  }
  auto* c = static_cast<chunk_s*>(raw);
  c->prev = chunk_;
  c->size = want;
  chunk_ = c;
  char* base = reinterpret_cast<char*>(c + 1);
  next_ = base + size;
  end_ = reinterpret_cast<char*>(c) + want;
  std::memset(base, 0, size);
  return base;
}

}  // namespace sigil
