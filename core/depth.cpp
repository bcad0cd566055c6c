// Nesting levels and the stack floor of the interpreter's thread.
#include "core/depth.h"

#include <pthread.h>

#include "core/error.h"

namespace sigil {

depth_s depth{0, SIZE_MAX, nullptr};

void throw_stack_overflow() {
  throw_message("Stack Overflow");
}

void depth_guard_s::overflow() {
  --depth.level;  // the destructor of a guard that throws from its constructor never runs
  throw_stack_overflow();
}

void set_depth_limit(size_t levels, size_t reserve) {
  depth.limit = levels;
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
  void* base = nullptr;
  size_t size = 0;
  if (pthread_attr_getstack(&attr, &base, &size) == 0 && size > reserve)
    depth.stack_floor = static_cast<const char*>(base) + reserve;
  pthread_attr_destroy(&attr);
}

}  // namespace sigil
