// The memory bound.
#include "core/memory.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "core/error.h"

namespace sigil {
namespace {

// The interpreter reads no files and no environment: nothing outside its input changes what it
// does. The two files of /proc read here at start are the exception, and only size the memory
// bound, which no line can see unless it would otherwise run the machine out of memory.

// The first number after `key` in the file at `path` (after nothing, for the first number of the
// file), or 0 when the file cannot be read or has no such number.
size_t number_in_file(const char* path, const char* key) {
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[8192];
  size_t used = 0;
  while (used < sizeof text - 1) {
    ssize_t n = ::read(fd, text + used, sizeof text - 1 - used);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    used += static_cast<size_t>(n);
  }
  ::close(fd);
  text[used] = '\0';
  const char* at = text;
  if (*key) {
    at = std::strstr(text, key);
    if (!at) return 0;
    at += std::strlen(key);
  }
  while (*at == ' ' || *at == '\t')
    ++at;
  size_t value = 0;
  for (; *at >= '0' && *at <= '9'; ++at)
    value = value * 10 + static_cast<size_t>(*at - '0');
  return value;
}

// The memory the machine can give without swapping: the kernel's own estimate, which counts
// the caches it can drop, or free memory and buffers where the kernel has no estimate.
size_t available_memory() {
  if (size_t kib = number_in_file("/proc/meminfo", "MemAvailable:")) return kib << 10;
  struct sysinfo info;
  if (sysinfo(&info) == 0 && info.freeram > 0)
    return static_cast<size_t>(info.freeram + info.bufferram) * info.mem_unit;
  long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? static_cast<size_t>(pages) * static_cast<size_t>(size)
                               : SIZE_MAX / 2;
}

// The address space the process holds now: the program, its static data and what the C library
// reserved at start. Counted as none when it cannot be read, which only leaves the heap less.
size_t address_space_in_use() {
  long size = sysconf(_SC_PAGESIZE);
  return size > 0 ? number_in_file("/proc/self/statm", "") * static_cast<size_t>(size) : 0;
}

// A tenth of the available memory stays for the rest of the machine.
size_t room_of(size_t available) {
  return available - available / 10;
}

bool measured = false;
size_t room = 0;

// The reserve is mapped on its own, so holding it takes address space but no memory, and
// giving it back returns the address space at once. It never comes from the allocator's heap,
// where it could be placed in the middle of memory that the values of a line have freed, and
// keep the heap from shrinking or from serving a large request with that memory.
void* reserve = nullptr;
size_t reserve_bytes = 0;

bool give_back_reserve() {
  if (!reserve) return false;
  munmap(reserve, reserve_bytes);
  reserve = nullptr;
  return true;
}

#ifdef SIGIL_FUZZ
size_t request_budget = SIZE_MAX;
#endif

}  // namespace

size_t memory_bound() {
  if (!measured) {
    room = room_of(available_memory());
    measured = true;
  }
  return room;
}

#ifdef SIGIL_FUZZ
void set_request_budget(size_t bytes) {
  request_budget = bytes;
}
#endif

void check_request(size_t bytes) {
  if (bytes > memory_bound()) throw_out_of_memory();
#ifdef SIGIL_FUZZ
  if (bytes > request_budget) throw_out_of_memory();
  request_budget -= bytes;
#endif
}

void hold_reserve() {
  // A sixteenth of the room, at most 64 MiB: releasing millions of values queues a few bytes
  // for each, and what is released first makes room for the rest.
  if (reserve) return;
  reserve_bytes = std::min(memory_bound() / 16, size_t{64} << 20);
  void* p =
      mmap(nullptr, reserve_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p != MAP_FAILED) reserve = p;
}

namespace {
int reserve_scopes = 0;
}

reserve_scope_s::reserve_scope_s() {
  ++reserve_scopes;
}
reserve_scope_s::~reserve_scope_s() {
  --reserve_scopes;
}

namespace {
bool (*reclaimer)() = nullptr;
}

void set_reclaim(bool (*reclaim)()) {
  reclaimer = reclaim;
}

bool reclaim_memory() {
  return reclaimer && reclaimer();
}

void* allocate_bytes(size_t size) {
  void* p = std::malloc(size);
  if (!p && reclaim_memory()) p = std::malloc(size);
  return p;
}

void* allocate_zeroed(size_t size) {
  void* p = std::calloc(1, size);
  if (!p && reclaim_memory()) p = std::calloc(1, size);
  return p;
}

void on_failed_allocation() {
  if (reclaim_memory()) return;
  if (give_back_reserve() && (std::uncaught_exceptions() > 0 || reserve_scopes > 0)) return;
  throw_out_of_memory();
}

size_t limit_memory(size_t stack) {
  // Every thread's allocations come from the one heap of the process. A thread of its own would
  // get an arena of 64 MiB heaps, which give address space back only when a whole heap is
  // free and can serve no request larger than a heap: after a line that filled memory with
  // small maps and let them go, a large text would still find no room. The process's own heap
  // joins what is freed into runs that any later request can use, and gives its top back.
  mallopt(M_ARENA_MAX, 1);
  size_t in_use = address_space_in_use();
  // Measured once: the names interned before main starts have already asked for it.
  room = memory_bound();
  rlimit r;
  if (getrlimit(RLIMIT_AS, &r) != 0) return stack;
  if (r.rlim_cur != RLIM_INFINITY) {
    // A limit set from outside is never raised, and the stack and the heap share what it
    // leaves. The stack takes at most half, so that its reservation can always be mapped whole
    // at start: the stack the process started with grows only as it is used, and could find
    // the address space taken by the heap just when a deep line needs it.
    size_t cur = static_cast<size_t>(r.rlim_cur);
    size_t left = cur > in_use ? cur - in_use : 0;
    stack = std::min(stack, left / 2);
    room = std::min(room, left - stack);
  }
#ifndef SIGIL_SANITIZED
  // The address space limit is what makes the bound hold for every allocation at once: the
  // value records' slabs, texts, arenas and the containers of the standard library alike, and
  // many small requests as well as one large one. Address space is a little more than the heap
  // uses (the allocator reserves some ahead), which only leaves the heap less.
  size_t limit = in_use + stack + room;
  if (r.rlim_cur == RLIM_INFINITY || limit < r.rlim_cur) {
    r.rlim_cur = limit;
    setrlimit(RLIMIT_AS, &r);
  }
#endif
  return stack;
}

}  // namespace sigil
