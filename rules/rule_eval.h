// Variable frames and the evaluators of the syntax tree.
#pragma once

#include <cstdint>

#include "core/ordered_map.h"
#include "rules/rules.h"
#include "values/var.h"

namespace sigil {

// The variables of one scope: the global scope, one call, or the snapshot of a captured scope
// that a closure value gets when it is copied. Frames are shared: a closure value holds the frame
// it was made in, and a frame holds its parent.
struct context_s {
  uint32_t refs = 1;
  context_s* parent = nullptr;  // held
  ordered_map_s<const symbol_s*, Var, name_traits_s> vars;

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
};

// Evaluates any node by its kind.
Var eval_node(R_s* node, context_s* frame);

// The record bound to an identifier in `frame` or an enclosing frame, created UNSET in `frame`
// when none binds it (as context_s::get). The frame keeps the record alive: bindings are never
// replaced while code runs in a frame.
//
// The identifier remembers where it was last found in the frame it was read in: if that place of
// this frame binds the same name, it is the binding (a frame binds a name once). Every frame of
// one function binds its names in the same order ("args", then the parameters), so the place
// holds for every call, and for every pass of a loop.
Var_data* lookup_slow(T_Identifier_s* id, context_s* frame);
[[gnu::always_inline]] inline Var_data* lookup(T_Identifier_s* id, context_s* frame) {
  auto& entries = frame->vars.entries;
  uint32_t at = id->cached_at;
  if (at < entries.size() && entries[at].key == id->name) [[likely]]
    return entries[at].value.data;
  return lookup_slow(id, frame);
}

}  // namespace sigil
