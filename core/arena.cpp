// Chunked bump allocation for the records of one line.
#include "core/arena.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/error.h"

namespace sigil {

arena_s::~arena_s() {
  for (text_s* field : owned_)
    field->~text_s();
  while (chunk_) {
    chunk_s* prev = chunk_->prev;
    std::free(chunk_);
    chunk_ = prev;
  }
}

void* arena_s::allocate(size_t size) {
  size = (size + 7) & ~size_t{7};
  if (static_cast<size_t>(end_ - next_) < size) return fresh_chunk(size);
  void* p = next_;
  next_ += size;
  return p;
}

void* arena_s::fresh_chunk(size_t size) {
  // Chunks double up to 1 MiB, so a short line costs one small allocation and a long one a
  // few large ones.
  size_t want = grow_;
  if (grow_ < (size_t{1} << 20)) grow_ *= 2;
  if (want < size) want = size;
  void* raw = std::calloc(1, sizeof(chunk_s) + want);
  if (!raw) throw_out_of_memory();
  auto* c = static_cast<chunk_s*>(raw);
  c->prev = chunk_;
  c->size = want;
  chunk_ = c;
  char* base = reinterpret_cast<char*>(c + 1);
  next_ = base + size;
  end_ = base + want;
  return base;
}

}  // namespace sigil
