// The evaluators of the syntax tree: the dispatch by node kind.
#pragma once

#include "core/depth.h"
#include "lexer/common.h"
#include "rules/context.h"
#include "rules/rules.h"
#include "values/var.h"

namespace sigil {

// The evaluator of each kind; a kind without a value (no statement or expression, which the
// parser never puts where a value is read) has one that fails the dispatch's check.
using eval_fn = Var (*)(R_s*, context_s*);
struct eval_table_s {
  eval_fn fn[kind_count];
};
extern const eval_table_s eval_table;

// Evaluates any node with a value (a statement or an expression) by its kind; inline, as every
// level of an evaluation passes here.
[[gnu::always_inline]] inline Var eval_node(R_s* node, context_s* frame) {
  check_stack();
  return eval_table.fn[node->kind < kind_count ? node->kind : 0](node, frame);
}

}  // namespace sigil
