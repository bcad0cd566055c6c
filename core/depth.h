// depth_guard_s: the guard at every recursive entry of the interpreter.
//
// Parsing nested brackets, evaluating nested expressions and calls, copying, printing and
// testing nested values all recurse once per level. Each such entry holds a guard, which counts
// the levels and also checks that the machine stack has room left. Past the limit the entry
// raises "Stack Overflow", an ordinary error that the loop reports before it goes on.
//
// The count makes the limit the same in every build type (so the output of a runaway recursion,
// such as the copy notices it prints, does not depend on how large a compiler makes its stack
// frames); the stack check is the safety net behind it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sigil {

struct depth_s {
  size_t level = 0;
  size_t limit = SIZE_MAX;            // levels allowed; unbounded until set_depth_limit
  const char* stack_floor = nullptr;  // below this address the stack is too short
};
extern depth_s depth;

[[noreturn]] void throw_stack_overflow();

struct depth_guard_s {
  depth_guard_s() {
    char probe;
    if (++depth.level > depth.limit || &probe < depth.stack_floor) [[unlikely]]
      overflow();
  }
  ~depth_guard_s() { --depth.level; }
  depth_guard_s(const depth_guard_s&) = delete;
  depth_guard_s& operator=(const depth_guard_s&) = delete;

 private:
  [[noreturn]] static void overflow();
};

// Sets the limit of nesting levels and measures the current thread's stack, keeping `reserve`
// bytes free for unwinding and reporting.
void set_depth_limit(size_t levels, size_t reserve);

}  // namespace sigil
