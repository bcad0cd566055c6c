// The choice of a finished node's form, and the short paths that need more than a few lines.
#include "rules/shape.h"

#include "core/depth.h"
#include "rules/contract.h"
#include "rules/operators.h"

namespace sigil {
namespace {

const R_s* node_at(const R_s* n, uint32_t i) {
  return static_cast<const R_s*>(n->children()[i]);
}

bool is_plain(const R_s* fast) {
  return fast->shape == SHAPE_NAME || fast->shape == SHAPE_INTEGER || fast->shape == SHAPE_STRING;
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

// A two-operand node with one operator: its left operand is a node of one child (the first
// operand of a chain).
bool one_operator(const R_s* n) {
  uint32_t operands =
      n->kind == R_Expr_Cmp || n->kind == R_Expr_Term || n->kind == R_Expr_Factor ? 3 : 2;
  return n->count() == operands && node_at(n, 0)->single();
}

bool plain_operands(const R_s* n) {
  return is_plain(node_at(n, 0)->fast()) && is_plain(node_at(n, n->count() - 1)->fast());
}

shape_e operator_shape(const R_s* n) {
  if (!one_operator(n)) return SHAPE_ANY;
  bool plain = plain_operands(n);
  switch (n->kind) {
    case R_Expr_Term:
      if (!plain) return SHAPE_ANY;
      return n->children()[1]->kind == T_Cat ? SHAPE_PLAIN_JOIN : SHAPE_PLAIN_ARITH;
    case R_Expr_Factor:
      return plain ? SHAPE_PLAIN_ARITH : SHAPE_ANY;
    case R_Expr_Cmp:
      if (!plain) return SHAPE_ONE_TEST;
      return node_at(n, 0)->fast()->shape == SHAPE_NAME &&
                     node_at(n, 2)->fast()->shape == SHAPE_INTEGER
                 ? SHAPE_COUNT_TEST
                 : SHAPE_PLAIN_CMP;
    case R_Expr_OrOr:
    case R_Expr_AndAnd:
      return SHAPE_ONE_TEST;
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
  if (is_plain(node_at(n, 2)->fast())) {
    kind_e op = n->children()[1]->kind;
    bool step = (op == T_AddAss || op == T_SubAss) && node_at(n, 2)->fast()->shape == SHAPE_INTEGER;
    return step ? SHAPE_COUNT_STEP : SHAPE_PLAIN_STORE;
  }
  return appends_to_itself(n) ? SHAPE_APPEND : SHAPE_NAME_STORE;
}

shape_e postfix_shape(const R_s* n) {
  if (n->count() != 2) return SHAPE_ANY;
  const R_s* operand = node_at(n, 0);
  if (n->children()[1]->kind == R_Arguments) {
    if (!operand->single() || operand->fast()->shape != SHAPE_NAME) return SHAPE_ANY;
    const R_s* args = node_at(n, 1);
    if (args->count() > kPlainArguments) return SHAPE_CALL;
    for (uint32_t i = 0; i < args->count(); ++i)
      if (!is_plain(node_at(args, i)->fast())) return SHAPE_CALL;
    return SHAPE_CALL_PLAIN;
  }
  if (n->children()[1]->kind != R_Index) return SHAPE_ANY;
  const R_s* index = node_at(n, 1);
  if (!operand->single() || !index->single()) return SHAPE_ANY;
  if (operand->fast()->shape != SHAPE_NAME) return SHAPE_ANY;
  const R_s* i = node_at(index, 0)->fast();
  return is_plain(i) || i->shape == SHAPE_PLAIN_ARITH ? SHAPE_INDEXED : SHAPE_ANY;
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
    case R_Expr_OrOr:
    case R_Expr_AndAnd:
    case R_Expr_Cmp:
    case R_Expr_Term:
    case R_Expr_Factor:
      n->shape = operator_shape(n);
      break;
    case R_Expr_Postfix:
      n->shape = postfix_shape(n);
      break;
    default:
      break;
  }
}

namespace detail {

// A SHAPE_PLAIN_ARITH node read as an operand: its number, in `out`.
const Var_data* plain_arithmetic(const R_s* n, context_s* frame, stack_record_s& out) {
  stack_record_s l_own, r_own;
  number_s v;
  if (n->kind == R_Expr_Term) {
    enter(static_cast<const R_Expr_Term_s*>(n), frame);
    const Var_data* l = plain_left(n, frame, l_own);
    const Var_data* r = plain_right(n, frame, r_own);
    v = term_number(plain_operator(n), l, r);
  } else {
    enter(static_cast<const R_Expr_Factor_s*>(n), frame);
    const Var_data* l = plain_left(n, frame, l_own);
    const Var_data* r = plain_right(n, frame, r_own);
    v = factor_number(n, l, r);
  }
  return out.hold(v.type, v.raw);
}

// A SHAPE_INDEXED node read in place: the element itself, the map's stored value, or `fresh`
// where indexing gives a new UNSET value. The checks and errors are those of the indexing.
const Var_data* indexed_record(const R_s* n, context_s* frame, stack_record_s& fresh) {
  enter(static_cast<const R_Expr_Postfix_s*>(n), frame);
  const R_s* operand = n->rule(0, 927);
  enter(static_cast<const R_Expr_Postfix_s*>(operand), frame);
  const R_s* index_list = n->rule(1, 982);
  enter(static_cast<const R_Index_s*>(index_list), frame);
  const Var_data* target = lookup(static_cast<T_Identifier_s*>(operand->fast()->sole()), frame);
  operand_s key;
  read_operand(index_list->rule(0, 982)->fast(), frame, key);
  if (const Var_data* e = element_of(target, key.d)) return e;
  return fresh.hold(UNSET, 0);
}

// The truth of a SHAPE_PLAIN_CMP, SHAPE_COUNT_TEST or SHAPE_ONE_TEST node.
bool eval_test(R_s* n, context_s* frame) {
  check_stack();
  switch (n->kind) {
    case R_Expr_Cmp: {
      enter(static_cast<R_Expr_Cmp_s*>(n), frame);
      if (n->shape == SHAPE_PLAIN_CMP || n->shape == SHAPE_COUNT_TEST) {
        stack_record_s l_own, r_own;
        const Var_data* l = plain_left(n, frame, l_own);
        const Var_data* r = plain_right(n, frame, r_own);
        return truth_of_comparison(cmp_number(n, l, r));
      }
      R_s* left = n->rule(0, 633);
      enter(static_cast<R_Expr_Cmp_s*>(left), frame);
      operand_s l, r;
      read_left_operand(left->rule(0, 746)->fast(), frame, l);
      read_operand(n->rule(2, 634)->fast(), frame, r);
      return truth_of_comparison(cmp_number(n, l.d, r.d));
    }
    case R_Expr_OrOr: {
      enter(static_cast<R_Expr_OrOr_s*>(n), frame);
      R_s* left = n->rule(0, 442);
      enter(static_cast<R_Expr_OrOr_s*>(left), frame);
      return eval_truth(left->rule(0, 458)->fast(), frame) ||
             eval_truth(n->rule(1, 448)->fast(), frame);
    }
    default: {
      enter(static_cast<R_Expr_AndAnd_s*>(n), frame);
      R_s* left = n->rule(0, 485);
      enter(static_cast<R_Expr_AndAnd_s*>(left), frame);
      return eval_truth(left->rule(0, 501)->fast(), frame) &&
             eval_truth(n->rule(1, 491)->fast(), frame);
    }
  }
}

}  // namespace detail
}  // namespace sigil
