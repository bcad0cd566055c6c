// The interpreter's bound on memory: what the heap may take, and requests beyond it fail as errors.
#pragma once

#include <cstddef>

namespace sigil {

// Bounds the heap by the memory available when the interpreter starts, less a tenth: the
// address space is limited to what is in use now, plus the reservation of the interpreter's
// stack, plus that room. Beyond it every allocation fails with std::bad_alloc, which the loop
// reports as "Out of memory", instead of the machine running out of memory and the process
// being killed. A lower limit set from outside stays, and the stack and the heap share what it
// leaves: returns the reservation the stack may have, `stack` or less. No limit is set under
// sanitizers, whose shadow memory needs the address space; the room still bounds
// check_request there.
size_t limit_memory(size_t stack);

// Raises std::bad_alloc at once when `bytes` exceed the heap's room: a request that can never
// be satisfied (a subrange of billions of places) fails before any of it is built.
void check_request(size_t bytes);

// The heap's room in bytes: as limit_memory set it, or the available memory less a tenth when
// it was never called.
size_t memory_bound();

// Memory held back while a line runs, for the line's own unwinding. When memory runs out, the
// error unwinds the line and destructors release what it built; releasing can itself need a
// little memory (the queue of what is left to release grows), and a failure there would end
// the process. Takes the reserve again if it was given back; the loop calls it before each line.
void hold_reserve();

// The new-handler of the interpreter. A failed allocation while an error unwinds, or while a
// reserve_scope_s stands, is given the reserve and is tried again; any other raises
// std::bad_alloc, and gives the reserve back first for the unwinding that follows.
void on_failed_allocation();

// Storage the interpreter keeps for reuse (value records that are gone stay in their slabs) can
// be given back when an allocation fails: the heap registers how, and every allocation that
// fails calls reclaim_memory once and is tried again when it gave something back.
void set_reclaim(bool (*reclaim)());
bool reclaim_memory();
// malloc and calloc, tried again after reclaim_memory when they fail; null when they still do.
void* allocate_bytes(size_t size);
void* allocate_zeroed(size_t size);

// While one stands, work that must not fail halfway (the cycle collector, which sets marks it
// must clear again) may use the reserve as an unwinding does.
struct reserve_scope_s {
  reserve_scope_s();
  ~reserve_scope_s();
  reserve_scope_s(const reserve_scope_s&) = delete;
  reserve_scope_s& operator=(const reserve_scope_s&) = delete;
};

#ifdef SIGIL_FUZZ
// The fuzz target's bound on memory: requests of one input may add up to `bytes` in all.
void set_request_budget(size_t bytes);
#endif

}  // namespace sigil
