// The evaluators of the syntax tree: the dispatch by node kind.
#pragma once

#include "rules/context.h"
#include "rules/rules.h"
#include "values/var.h"

namespace sigil {

// Evaluates any node with a value (a statement or an expression) by its kind.
Var eval_node(R_s* node, context_s* frame);

}  // namespace sigil
