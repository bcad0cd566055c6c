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
};

// Evaluates any node by its kind.
Var eval_node(R_s* node, context_s* frame);

}  // namespace sigil
