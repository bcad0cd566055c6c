// Nesting levels and the stack floor of the interpreter's thread.
#include "core/depth.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

#include "core/error.h"

#ifdef SIGIL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace sigil {

depth_s depth;

namespace {
const char* stack_bottom = nullptr;  // the lowest usable address of the interpreter's stack
const char* stack_top = nullptr;     // just above its highest
}  // namespace

void throw_stack_overflow() {
  throw_message("Stack Overflow");
}

void level_overflow() {
  prepare_to_unwind();
  throw_stack_overflow();
}

void depth_guard_s::overflow() {
  --depth.level;  // the destructor of a guard that throws from its constructor never runs
  level_overflow();
}

#ifdef SIGIL_FUZZ
void out_of_fuel() {
  ++depth.fuel;  // stays spent: every further entry fails too, until the next input refills it
  throw_message("Out of fuel");
}
#endif

#ifdef SIGIL_ASAN
void prepare_to_unwind() {
  char probe;
  if (!stack_top || &probe > stack_top || stack_top - &probe < (ptrdiff_t{32} << 20)) return;
  const char* from = &probe - 262144;
  if (from < stack_bottom) from = stack_bottom;
  __asan_unpoison_memory_region(from, static_cast<size_t>(stack_top - from));
}
#endif

void set_depth_limit(size_t levels, size_t reserve) {
  depth.limit = levels;
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
  void* base = nullptr;
  size_t size = 0;
  if (pthread_attr_getstack(&attr, &base, &size) == 0 && size > reserve) {
    // One page above the bottom: the lowest page of our own thread's stack is a guard page.
    stack_bottom = static_cast<const char*>(base) + sysconf(_SC_PAGESIZE);
    depth.stack_floor = static_cast<const char*>(base) + reserve;
    stack_top = static_cast<const char*>(base) + size;
  }
  pthread_attr_destroy(&attr);
}

namespace {

struct thread_job_s {
  int (*fn)();
  size_t levels;
  int result;
};

void* thread_main(void* arg) {
  auto* job = static_cast<thread_job_s*>(arg);
  // A failed operator new raises through throw_out_of_memory like every other exhaustion.
  std::set_new_handler([] { throw_out_of_memory(); });
  // A megabyte stays free below the floor: enough to unwind and report the error.
  set_depth_limit(job->levels, size_t{1} << 20);
  job->result = job->fn();
  return nullptr;
}

}  // namespace

int run_with_stack(size_t stack_bytes, size_t levels, int (*fn)()) {
  thread_job_s job{fn, levels, 0};
  void* stack = mmap(nullptr, stack_bytes, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  pthread_attr_t attr;
  pthread_t thread;
  bool started = stack != MAP_FAILED && pthread_attr_init(&attr) == 0;
  if (started) {
    // The lowest page traps instead of running into whatever lies below.
    mprotect(stack, static_cast<size_t>(sysconf(_SC_PAGESIZE)), PROT_NONE);
    started = pthread_attr_setstack(&attr, stack, stack_bytes) == 0 &&
              pthread_create(&thread, &attr, thread_main, &job) == 0;
    pthread_attr_destroy(&attr);
  }
  if (!started) {
    // Without a thread of our own, run here with this thread's stack.
    thread_main(&job);
    return job.result;
  }
  pthread_join(thread, nullptr);
  munmap(stack, stack_bytes);
  return job.result;
}

}  // namespace sigil
