// Variable frames: the bindings of one scope, and the lookup of a name along the frame chain.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/ordered_map.h"
#include "core/paths.h"
#include "lexer/tokens.h"
#include "values/var.h"

namespace sigil {

// The variables of one scope: the global scope, one call, or the snapshot of a captured scope
// that a closure value gets when it is copied. Frames are shared: a closure value holds the frame
// it was made in, and a frame holds its parent.
//
// A binding's record lives at least as long as its frame. The evaluator relies on it: it reads
// a variable where it lives, through the record's address, without a handle of its own (see
// lookup), and a name's place in `vars` never changes (cached positions rely on that). A
// binding is never removed, and a rebinding (only a call binding a parameter named "args", or
// named like an earlier parameter, does it) keeps the record it replaces in `retired`.
//
// No operation is ever called through a null frame pointer: an evaluator's frame passes its
// contract's check first, and a closure's frame is tested before it is copied.
struct context_s {
  SIGIL_POOLED(context_s)
  uint32_t refs = 1;
  frame_ref parent;
  ordered_map_s<const symbol_s*, Var, name_traits_s> vars;
  std::vector<Var, pool_allocator_s<Var>> retired;
  // A kept frame's bindings are the parameters of the literal whose call id this is, in order,
  // their values dropped (see keep_parameters); zero when they are anything else.
  uint64_t params_of = 0;

  // The variable's own handle; a name no frame of the chain holds is created UNSET here.
  Var get(const symbol_s* name);
  // Binds the name in this frame, hiding a binding of an enclosing frame.
  void set(const symbol_s* name, Var v);
  // The handle of the innermost binding, or the null handle.
  Var find(const symbol_s* name);
  bool has(const symbol_s* name);
  // A new frame without parent holding deep copies of this frame's own variables.
  context_s* dup();
  // "Stack frame\r\n" per frame outwards, each followed by its variables.
  text_s toString();

  // A new empty frame whose parent is `parent` (held when not null).
  static context_s* make(context_s* parent);
  // Takes back a frame whose last reference is gone and whose bindings have been dropped.
  static void recycle(context_s* c);

  // What the heap needs of a frame, which releases and marks frames through these alone: the
  // records the frame holds, bound or retired, one by one, and its parent.
  size_t held_count() const { return vars.size() + retired.size(); }
  const Var& held(size_t i) const {
    return i < vars.size() ? vars.entries[i].value : retired[i - vars.size()];
  }
  context_s* parent_frame() const { return parent.get(); }
  // Lets go of every binding and of the parent, keeping the room the bindings took: a kept
  // frame (rules/rule_eval.cpp) is so used again.
  [[gnu::always_inline]] void drop_bindings() {
    params_of = 0;
    vars.clear();
    retired.clear();
    if (parent) parent.reset(nullptr);  // a function's frame has none: no call to reset
  }
  // The same for a kept frame whose call bound `k` parameters and nothing else: it keeps their
  // names, so that the next call of the same function binds them where they are, without
  // appending (see rules/rule_eval.cpp). Nothing reads such a frame before that call binds it.
  [[gnu::always_inline]] void keep_parameters(size_t k) {
    // The usual call binds its parameters and nothing else: no index was made for so few.
    if (vars.entries.size() != k || !retired.empty()) return keep_parameters_slow(k);
    for (auto& e : vars.entries)
      if (e.value.data) e.value = Var();
    if (parent) parent.reset(nullptr);
  }
  void keep_parameters_slow(size_t k);
  // Hands every record the frame holds to `drop` and lets go of its parent (the last reference
  // to it is then released through the heap's work list, as any other).
  template <class Drop>
  void drop_all(Drop drop) {
    for (auto& e : vars.entries)
      drop(e.value);
    for (Var& v : retired)
      drop(v);
    parent.reset(nullptr);
  }
};

// The record bound to an identifier in `frame` or an enclosing frame, created UNSET in `frame`
// when none binds it (as context_s::get does). The frame keeps the record alive (see context_s).
//
// The identifier remembers where it was last found in the frame it was read in: if that place of
// this frame binds the same name, it is the binding (a name has one place in a frame). Every
// frame of one function binds its names in the same order ("args", then the parameters), so the
// place holds for every call, and for every pass of a loop.
Var_data* lookup_slow(T_Identifier_s* id, context_s* frame);
[[gnu::always_inline]] inline Var_data* lookup(T_Identifier_s* id, context_s* frame) {
  if constexpr (kShortPaths) {
    // The place is tested in bytes: the number of entries would cost a division.
    auto& entries = frame->vars.entries;
    const size_t at = id->cached_at;
    const size_t bytes = reinterpret_cast<uintptr_t>(std::to_address(entries.end())) -
                         reinterpret_cast<uintptr_t>(entries.data());
    if (at * sizeof(entries[0]) < bytes && entries[at].key == id->name) [[likely]]
      return entries[at].value.data;
    if (id->cached_outer & T_Identifier_s::kMayBeOuter) {
      // A closure's captured variable, in the frame its call's frame hangs on.
      if (context_s* parent = frame->parent.get()) {
        auto& outer = parent->vars.entries;
        const size_t p = id->cached_outer & ~T_Identifier_s::kMayBeOuter;
        if (p < outer.size() && outer[p].key == id->name) return outer[p].value.data;
      }
    }
  }
  return lookup_slow(id, frame);
}

}  // namespace sigil
