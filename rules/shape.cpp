// The choice of a finished node's form.
#include "rules/shape.h"

namespace sigil {
namespace {

const R_s* node_at(const R_s* n, uint32_t i) {
  return static_cast<const R_s*>(n->children()[i]);
}

shape_e primary_shape(const R_s* n) {
  if (!n->single()) return SHAPE_ANY;
  switch (n->children()[0]->kind) {
    case T_Identifier:
      return SHAPE_NAME;
    case T_Integer:
      return SHAPE_INTEGER;
    case T_String:
      return SHAPE_STRING;
    default:
      return SHAPE_ANY;
  }
}

const symbol_s* name_of(const R_s* fast) {
  return fast->shape == SHAPE_NAME ? static_cast<const T_Identifier_s*>(fast->children()[0])->name
                                   : nullptr;
}

// `s = s ~ e`: the value joins the target's own name with one operand.
bool appends_to_itself(const R_s* n) {
  const R_s* value = node_at(n, 2)->fast();
  if (n->children()[1]->kind != T_Ass || value->kind != R_Expr_Term || value->count() != 3)
    return false;
  if (value->children()[1]->kind != T_Cat || !node_at(value, 0)->single()) return false;
  const symbol_s* target = name_of(node_at(n, 0)->fast());
  return target && name_of(node_at(value, 0)->fast()) == target;
}

shape_e assign_shape(const R_s* n) {
  if (n->count() != 3 || node_at(n, 0)->fast()->shape != SHAPE_NAME) return SHAPE_ANY;
  return appends_to_itself(n) ? SHAPE_APPEND : SHAPE_ANY;
}

}  // namespace

// Whether a node hands its single child's value up unchanged: every chain level with one
// child, a bracketed expression, a statement list of one statement. A statement that is a
// continue, break or return refuses to run, so it is no such node.
bool passes_through(const R_s* n) {
  if (!n->single() || !is_node(n->children()[0])) return false;
  switch (n->kind) {
    case R_Stmt: {
      kind_e k = n->children()[0]->kind;
      return k != R_Stmt_Continue && k != R_Stmt_Break && k != R_Stmt_Return;
    }
    case R_Stmts:
    case R_Stmt_Expr:
    case R_Expr_Assign:
    case R_Expr_OrOr:
    case R_Expr_AndAnd:
    case R_Expr_Or:
    case R_Expr_Xor:
    case R_Expr_And:
    case R_Expr_Cmp:
    case R_Expr_Term:
    case R_Expr_Factor:
    case R_Expr_Prefix:
    case R_Expr_Postfix:
    case R_Expr_Primary:
      return true;
    default:
      return false;
  }
}

void classify_node(R_s* n) {
  if constexpr (!kShortPaths) return;
  // Only a node of one child may pass it through; most nodes of a line are such levels, whose
  // form is the general one unless they are a primary.
  if (n->single() && passes_through(n)) {
    pass_through(n, node_at(n, 0));
    if (n->kind != R_Expr_Primary) return;
  }
  switch (n->kind) {
    case R_Expr_Primary:
      n->shape = primary_shape(n);
      break;
    case R_Expr_Assign:
      n->shape = assign_shape(n);
      break;
    default:
      break;
  }
}

}  // namespace sigil
