// The interpreter's bound on memory: requests the machine cannot satisfy fail as errors.
#pragma once

#include <cstddef>

namespace sigil {

// Limits the process's address space to the machine's memory plus `reserved` (the interpreter
// stack's reservation), so that an allocation beyond what the machine has fails with
// std::bad_alloc, which the loop reports as "Out of memory", instead of the process being
// killed. Not done under sanitizers, whose shadow memory needs the address space.
void limit_memory(size_t reserved);

// Raises std::bad_alloc at once when `bytes` exceed the machine's memory: a request that can
// never be satisfied (a subrange of billions of places) fails before any of it is built.
void check_request(size_t bytes);

// The machine's memory in bytes.
size_t machine_memory();

#ifdef SIGIL_FUZZ
// The fuzz target's bound on memory: requests of one input may add up to `bytes` in all.
void set_request_budget(size_t bytes);
#endif

}  // namespace sigil
