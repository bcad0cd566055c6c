// The heap of values: where value records come from and go back to, the release of what a
// dropped record holds, and the collection of the cycles that counting alone cannot free.
#pragma once

#include "core/depth.h"
#include "core/output.h"
#include "core/paths.h"
#include "values/var.h"

namespace sigil {

#ifdef SIGIL_PLAIN_ALLOC
// Sanitizer builds take every record from the allocator, so that a use after release is seen.
Var_data* new_record(var_type_e type);
#else
// Records come from slabs and go back to a free list: making a value is a pop, dropping it a
// push. The slabs stay for the life of the process. A record on the free list has the kind
// kFreeRecord.
// The free list itself, and give_record, are in values/var.h, where a handle drops a record
// that holds nothing.
namespace heap_detail {
void add_slab();

// This, new_record and share_function are forced inline: left to itself, the compiler made them
// calls in the path of a call, whose copies they make (a recursive call took 6 % longer).
[[gnu::always_inline]] inline Var_data* take_record() {
  if (!free_records) [[unlikely]]
    add_slab();
  Var_data* d = free_records;
  free_records = d->ref_val;
  ++live_records;
  return d;
}
}  // namespace heap_detail

// A new record of `type` with a zero payload and one reference.
[[gnu::always_inline]] inline Var_data* new_record(var_type_e type) {
  Var_data* d = heap_detail::take_record();
  d->refs = 1;
  d->type = type;
  d->raw = 0;
  return d;
}
#endif

// Makes the record `r`, which holds nothing, a copy of the function whose payload is `fn`: the
// copy shares the payload (see closure_s::refs), after the notice every copy writes. The record
// becomes a function only then, so that a notice that fails leaves nothing to release.
[[gnu::always_inline]] inline void share_function(Var_data* r, closure_s* fn) {
  print_line(copy_notice);
  ++fn->refs;
  r->type = FUNCTION;
  r->fn_val = fn;
}

// Var_data::dup, with the kinds whose copy is their payload (the usual argument) and functions
// copied inline.
// The copy is one level of nesting like any other, so it fails where dup's guard would: with
// `Checked`, the caller has made that check (check_leaf_level) in its own frame already, once
// for the copies it makes at one level, before the first, so that each fails where it would.
template <bool Checked = false>
[[gnu::always_inline]] inline Var dup_record(const Var_data* v) {
  if (kShortPaths && (v->type == INTEGER || v->type == UNSET || v->type == FLOAT)) {
    if constexpr (!Checked) check_leaf_level();
    Var_data* d = new_record(v->type);
    d->raw = v->raw;
    return Var::adopt(d);
  }
  if (kShortPaths && v->type == FUNCTION && v->fn_val) {
    // A function passed on, as recursion through a parameter passes itself: the copy shares the
    // payload (see closure_s::refs), after the notice that every copy writes.
    if constexpr (!Checked) check_leaf_level();
    Var out = Var::adopt(new_record(UNSET));
    share_function(out.data, v->fn_val);
    return out;
  }
  return v->dup();
}

// Whether a record of this kind holds other records, frames or tables, which its release hands
// to the work list.
inline bool has_children(var_type_e t) {
  constexpr uint32_t kinds =
      1u << AGGREGATE | 1u << ARRAY | 1u << MAP | 1u << FUNCTION | 1u << CLOSURE | 1u << REFERENCE;
  return t < 32 && (kinds >> t & 1u);
}

}  // namespace sigil
