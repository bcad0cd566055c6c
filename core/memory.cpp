// The memory bound.
#include "core/memory.h"
#include "core/error.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <new>

#include "core/depth.h"

namespace sigil {
namespace {

// The address space in use now, from the process's own status.
[[maybe_unused]] size_t address_space_in_use() {
  size_t kb = 0;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "VmSize: %zu kB", &kb) == 1) break;
    std::fclose(f);
  }
  return kb * 1024;
}

}  // namespace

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
  size_t limit = address_space_in_use() + reserved + machine_memory();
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
