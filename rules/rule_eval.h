// The evaluators of the syntax tree: the dispatch by node kind.
#pragma once

#include "core/depth.h"
#include "rules/context.h"
#include "rules/rules.h"
#include "values/var.h"

namespace sigil {

// The evaluator of each rule kind; null where a kind has no value.
using eval_fn = Var (*)(R_s*, context_s*);
struct eval_table_s {
  eval_fn fn[kind_count];
};
extern const eval_table_s eval_table;
[[noreturn]] void no_evaluator();

// Evaluates any node with a value (a statement or an expression) by its kind. It is inline:
// every evaluation of a child passes here, and a call of its own would be one more frame.
[[gnu::always_inline]] inline Var eval_node(R_s* n, context_s* frame) {
  check_stack();
  eval_fn fn = eval_table.fn[n->kind < kind_count ? n->kind : 0];
  // Only statements and expressions have a value; the parser puts nothing else here.
  if (!fn) [[unlikely]]
    no_evaluator();
  return fn(n, frame);
}

}  // namespace sigil
