// The rule of each operator, applied to its operands' records.
//
// Each rule is written once, with its operator check and the line that check names, and is
// used alike by the evaluators' general path and by the short paths, which differ only in how
// they read the operands (rules/shape.h).
#pragma once

#include "core/error.h"
#include "core/paths.h"
#include "rules/arith.h"
#include "rules/rule_base.h"
#include "values/var.h"

namespace sigil {

// "+", "-" or "~": the operator token of an R_Expr_Term node.
inline kind_e term_operator(const R_s* m) {
  return m->child(1, 776)->kind;
}
// "+" or "-" of two records; any other operator but "~" fails the term level's assertion.
[[gnu::always_inline]] inline number_s term_number(kind_e op, const Var_data* l,
                                                   const Var_data* r) {
  if (op != T_Add && op != T_Sub) [[unlikely]]
    assert_failure("rule_eval", 804);
  return arithmetic(l, r, op);
}
// "~": the texts of the two joined when either is a STRING, else UNSET (also for two numbers).
Var join_value(const Var_data* l, const Var_data* r);
// The value of an R_Expr_Term node's operator `op` on two records.
inline Var term_value(kind_e op, const Var_data* l, const Var_data* r) {
  if (op == T_Cat) return join_value(l, r);
  return make_number(term_number(op, l, r));
}
inline Var term_value(const R_s* m, const Var_data* l, const Var_data* r) {
  return term_value(term_operator(m), l, r);
}

// "*", "/" or "%" of an R_Expr_Factor node on two records. With operands of neither number
// kind the operator is not even read; another operator is a switch error of the line that
// reads it.
number_s factor_number(const R_s* m, const Var_data* l, const Var_data* r);

// The comparison of an R_Expr_Cmp node on two records: INTEGER 1 or 0, or UNSET.
number_s cmp_floats(const R_s* m, const Var_data* l, const Var_data* r);
[[gnu::always_inline]] inline number_s cmp_number(const R_s* m, const Var_data* l,
                                                  const Var_data* r) {
  switch (classify(l, r)) {
    case operand_class_e::FLOAT:
      return cmp_floats(m, l, r);
    case operand_class_e::INTEGER: {
      // Both operands are converted for every operator, "<>=" and "!<>=" included.
      int64_t a = integer_of(l), b = integer_of(r);
      return integer_number(compare_integers(m->child(1, 688)->kind, a, b));
    }
    case operand_class_e::OTHER:
      break;
  }
  return unset_number();
}

// "|", "^" or "&" (the rule of the node, `level`) of two records, converted left first.
inline int64_t bitwise_value(kind_e level, const Var_data* l, const Var_data* r) {
  int64_t a = integer_of(l);
  int64_t b = integer_of(r);
  return level == R_Expr_Or ? a | b : level == R_Expr_Xor ? a ^ b : a & b;
}

// An assignment of operator `op` into the target's record, the value read as `value`: held by
// `held` when the value is a record of its own (whose contents a plain store may then take over),
// else a record that is only read.
[[noreturn]] void assign_operator_failure(kind_e op);
[[gnu::always_inline]] inline void assign_value(kind_e op, Var_data* target, const Var_data* value,
                                                const Var& held) {
  switch (op) {
    case T_Ass:
      // A number or UNSET copies as its payload, the usual value assigned.
      if (kShortPaths && value->type <= FLOAT && value->type != REFERENCE)
        return store_scalar(target, value->type, value->raw);
      if (held.data) return assign_copy(target, held);
      return assign_copy_of(target, value);
    case T_AddAss:
    case T_SubAss:
    case T_MulAss:
    case T_DivAss:
    case T_ModAss: {
      // The target is read as the value's evaluation left it.
      number_s n = arithmetic(target, value, binary_op_of_assign(op));
      // A number copies as its payload: it is stored without a record of its own.
      return store_scalar(target, n.type, n.raw);
    }
    case T_CatAss:
      return store_joined(target, value);
    default:
      assign_operator_failure(op);
  }
}

// The record that indexing `target` with one `key` reads: an array's element or a map's stored
// value, or null where indexing gives a new UNSET value. A negative index into an array and a
// key that a map does not hold fail.
Var_data* element_of(const Var_data* target, const Var_data* key);
// A handle to what element_of reads, or a new UNSET value.
Var element_value(const Var_data* target, const Var_data* key);

}  // namespace sigil
