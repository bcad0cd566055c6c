// spare_s: a few blocks of one size, kept when they are let go for the next one needed.
#pragma once

#include <cstddef>

namespace sigil {

// A block is let go with give (false when there is no room left, and the caller frees it) and
// taken again with take (null when none is kept). Sanitizer builds keep none, so that a use
// after release is seen.
template <size_t N>
struct spare_s {
#ifdef SIGIL_SANITIZED
  static constexpr size_t kept = 0;
#else
  static constexpr size_t kept = N;
#endif
  void* blocks[kept + 1];
  size_t count = 0;

  void* take() {
    return count > 0 ? blocks[--count] : nullptr;
  }
  bool give(void* block) {
    if (count >= kept) return false;
    blocks[count++] = block;
    return true;
  }
};

}  // namespace sigil
