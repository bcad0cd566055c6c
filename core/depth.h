// depth_guard_s: the guard at every entry that nests the interpreter one level deeper.
//
// Parsing nested brackets, calling a function and copying, printing and testing nested values
// all recurse once per level. Each such entry holds a guard, which counts the levels and also
// checks that the machine stack has room left. Past the limit the entry raises "Stack
// Overflow", an ordinary error that the loop reports before it goes on.
//
// The levels are counted where every way of evaluating a line passes alike: a call is one
// level, whatever its body's expressions make the evaluator do, so the limit is the same in
// every build type and with or without the evaluator's short paths (the output of a runaway
// recursion, such as the copy notices it prints, does not depend on how large a compiler makes
// its stack frames). The evaluator's own recursion through a line's syntax tree is not counted:
// the parser has already bounded the tree's depth, and check_stack is the safety net behind it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sigil {

#if defined(__SANITIZE_ADDRESS__)
#define SIGIL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SIGIL_ASAN 1
#endif
#endif

struct depth_s {
#ifdef SIGIL_FUZZ
  // The fuzz target's bound on work: every guarded entry spends one step, so that no input can
  // run forever there (a loop without end is the script's own choice anywhere else).
  size_t fuel = SIZE_MAX;
#endif
  size_t level = 0;
  size_t limit = SIZE_MAX;            // levels allowed; unbounded until set_depth_limit
  const char* stack_floor = nullptr;  // below this address the stack is too short
};
extern depth_s depth;

[[noreturn]] void throw_stack_overflow();

// Where a level check fails. Under AddressSanitizer it is not declared [[noreturn]]: the
// sanitizer clears the stack's marks before every call of such a function, and a check that
// fails deep in a large stack must clear the marks of the frames it unwinds first (see
// prepare_to_unwind), or the sanitizer's own clearing trips over the stale marks of frames that
// an earlier error unwound.
#ifdef SIGIL_ASAN
void level_overflow();
#else
[[noreturn]] void level_overflow();
#endif
#ifdef SIGIL_FUZZ
[[noreturn]] void out_of_fuel();
#endif

struct depth_guard_s {
  depth_guard_s() {
    char probe;
#ifdef SIGIL_FUZZ
    if (--depth.fuel == 0) [[unlikely]]
      out_of_fuel();
#endif
    if (++depth.level > depth.limit || &probe < depth.stack_floor) [[unlikely]]
      overflow();
  }
  ~depth_guard_s() {
    --depth.level;
  }
  depth_guard_s(const depth_guard_s&) = delete;
  depth_guard_s& operator=(const depth_guard_s&) = delete;

 private:
#ifdef SIGIL_ASAN
  static void overflow();
#else
  [[noreturn]] static void overflow();
#endif
};

// The check of a guarded entry that nests nothing further (the copy of a number): it fails
// exactly where its guard would, without taking the level and giving it back.
[[gnu::always_inline]] inline void check_leaf_level() {
  char probe;
#ifdef SIGIL_FUZZ
  if (--depth.fuel == 0) [[unlikely]]
    out_of_fuel();
#endif
  if (depth.level >= depth.limit || &probe < depth.stack_floor) [[unlikely]]
    level_overflow();
}

// The check of an entry that is no level of its own (the evaluator's dispatch): the machine
// stack still has room. In the fuzz target it spends a step of fuel as well.
[[gnu::always_inline]] inline void check_stack() {
#ifdef SIGIL_FUZZ
  if (--depth.fuel == 0) [[unlikely]]
    out_of_fuel();
#endif
  if (static_cast<const char*>(__builtin_frame_address(0)) < depth.stack_floor) [[unlikely]]
    level_overflow();
}

// Sets the limit of nesting levels and measures the current thread's stack, keeping `reserve`
// bytes free for unwinding and reporting.
void set_depth_limit(size_t levels, size_t reserve);

// Called right before an error is raised. Under AddressSanitizer an error raised deep in a
// large stack is a problem of the sanitizer's: it declines to clear more than 64 MiB of unwound
// stack, and the stale marks of the unwound frames then fail its own checks while the error
// passes on up. Every frame between here and the top of the stack is about to be unwound, so
// this clears their marks first. Elsewhere it does nothing.
#ifdef SIGIL_ASAN
void prepare_to_unwind();
#else
inline void prepare_to_unwind() {}
#endif

// Runs fn on a new thread whose stack is `stack_bytes` large (reserved, and only backed by
// memory as it is used), with `levels` as the nesting limit, and returns fn's result.
int run_with_stack(size_t stack_bytes, size_t levels, int (*fn)());

}  // namespace sigil
