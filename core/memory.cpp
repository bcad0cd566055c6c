// The memory bound.
#include "core/memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include "core/error.h"

namespace sigil {

size_t machine_memory() {
  static const size_t bytes = [] {
    long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0 ? static_cast<size_t>(pages) * static_cast<size_t>(size)
                                 : SIZE_MAX / 2;
  }();
  return bytes;
}

#ifdef SIGIL_FUZZ
namespace {
size_t request_budget = SIZE_MAX;
}
void set_request_budget(size_t bytes) {
  request_budget = bytes;
}
#endif

void check_request(size_t bytes) {
  if (bytes > machine_memory()) throw_out_of_memory();
#ifdef SIGIL_FUZZ
  if (bytes > request_budget) throw_out_of_memory();
  request_budget -= bytes;
#endif
}

void limit_memory(size_t reserved) {
#ifndef SIGIL_SANITIZED
  // One GiB above the machine's memory and the stack covers the program, its libraries and the
  // allocator's own reservations.
  size_t limit = (size_t{1} << 30) + reserved + machine_memory();
  rlimit r;
  if (getrlimit(RLIMIT_AS, &r) == 0 && (r.rlim_max == RLIM_INFINITY || r.rlim_max > limit)) {
    r.rlim_cur = limit;
    setrlimit(RLIMIT_AS, &r);
  }
#else
  (void)reserved;
#endif
}

}  // namespace sigil
