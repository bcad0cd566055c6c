// sigil: the interactive interpreter. Command-line arguments are accepted and ignored.
#include "core/depth.h"
#include "core/memory.h"
#include "repl/base.h"

int main() {
  // Deeply nested input recurses deeply, so the interpreter runs on a thread with a large stack,
  // of which only the pages in use take memory. The nesting limit keeps far enough inside it in
  // every build type: a hundred thousand levels of brackets, blocks or literals and a hundred
  // thousand calls deep work, and past the limit a line fails with "Stack Overflow". Under a
  // lower bound on memory set from outside the stack is smaller, and deep lines fail sooner.
  constexpr size_t kStack = size_t{4} << 30;
#ifdef SIGIL_FUZZ
  // The generated sessions run thousands of processes under the sanitizers, so a fuzz build
  // bounds a whole process as the fuzz target bounds one input: shallow nesting, a budget of
  // steps that a generated session rarely spends (a runaway loop ends with "Out of fuel") and a
  // budget of requested bytes, which also keeps the printed text of a session small enough.
  constexpr size_t kLevels = 2000;
  sigil::depth.fuel = 2000000;
  sigil::set_request_budget(size_t{64} << 20);
#else
  constexpr size_t kLevels = 250000;
#endif
  size_t stack = sigil::limit_memory(kStack);
  return sigil::run_with_stack(stack, kLevels, sigil::repl_loop);
}
