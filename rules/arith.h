// The number rules of the operators: wrapping integer arithmetic, division that does not trap,
// the classes of two operands, the arithmetic rule and the fourteen comparisons. Pure functions
// of values: the evaluators, their short paths and the unit tests all call these.
#pragma once

#include <cstdint>

#include "lexer/common.h"
#include "values/heap.h"
#include "values/var.h"

namespace sigil {

// Signed 64-bit arithmetic that wraps around.
inline int64_t wrap_add(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
inline int64_t wrap_sub(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
inline int64_t wrap_mul(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}
// Division truncating toward zero and its remainder, which has the sign of the dividend. A zero
// divisor raises "Integer Divide by Zero"; the most negative integer divided by -1 is itself,
// with remainder 0, where the machine instruction would trap.
[[noreturn]] void divide_by_zero();
inline int64_t int_div(int64_t a, int64_t b) {
  if (b == 0) [[unlikely]]
    divide_by_zero();
  if (b == -1) [[unlikely]]
    return static_cast<int64_t>(0 - static_cast<uint64_t>(a));
  return a / b;
}
inline int64_t int_mod(int64_t a, int64_t b) {
  if (b == 0) [[unlikely]]
    divide_by_zero();
  if (b == -1) [[unlikely]]
    return 0;
  return a % b;
}

// The result of an arithmetic or comparison rule before any record is made for it: an INTEGER,
// a FLOAT or UNSET.
struct number_s {
  var_type_e type;
  union {
    int64_t i;
    double f;
    uint64_t raw;
  };
};

inline number_s integer_number(int64_t i) {
  number_s n;
  n.type = INTEGER;
  n.i = i;
  return n;
}
inline number_s unset_number() {
  number_s n;
  n.type = UNSET;
  n.raw = 0;
  return n;
}

// A new record holding the number, made inline: most operators end here.
[[gnu::always_inline]] inline Var make_number(const number_s& n) {
  Var_data* d = new_record(n.type);  // UNSET keeps the zero payload of a new record
  if (n.type != UNSET) d->raw = n.raw;
  return Var::adopt(d);
}

// The class of two operands: the float case when either is FLOAT, else the integer case when
// either is INTEGER, else neither (and neither operand is converted).
enum class operand_class_e { FLOAT, INTEGER, OTHER };
inline operand_class_e classify(const Var_data* l, const Var_data* r) {
  var_type_e a = l->type, b = r->type;
  if (a == FLOAT || b == FLOAT) return operand_class_e::FLOAT;
  if (a == INTEGER || b == INTEGER) return operand_class_e::INTEGER;
  return operand_class_e::OTHER;
}

// "+", "-", "*", "/" or "%" (`op`) on two records by their class, the left operand converted
// first. The compound assignments use it with their operator's `op`.
number_s arithmetic_mixed(const Var_data* l, const Var_data* r, kind_e op);
// Two integers added or subtracted, the usual case, are decided inline.
[[gnu::always_inline]] inline number_s arithmetic(const Var_data* l, const Var_data* r, kind_e op) {
  if (l->type == INTEGER && r->type == INTEGER && op <= T_Sub)
    return integer_number(op == T_Add ? wrap_add(l->int_val, r->int_val)
                                      : wrap_sub(l->int_val, r->int_val));
  return arithmetic_mixed(l, r, op);
}

// The operator of a compound assignment ("+=" gives "+").
inline kind_e binary_op_of_assign(kind_e k) {
  switch (k) {
    case T_AddAss:
      return T_Add;
    case T_SubAss:
      return T_Sub;
    case T_MulAss:
      return T_Mul;
    case T_DivAss:
      return T_Div;
    default:
      return T_Mod;
  }
}

// The fourteen comparisons of two floating-point and of two integer values. Any other `op`
// fails the assertion the comparison level makes for it.
bool compare_floats(kind_e op, double a, double b);
[[noreturn]] void bad_integer_comparison();
[[gnu::always_inline]] inline bool compare_integers(kind_e op, int64_t a, int64_t b) {
  switch (op) {
    case T_EqEq:
    case T_NotLtGt:
      return a == b;
    case T_Lt:
    case T_NotGtEq:
      return a < b;
    case T_Gt:
    case T_NotLtEq:
      return a > b;
    case T_LtEq:
    case T_NotGt:
      return a <= b;
    case T_GtEq:
    case T_NotLt:
      return a >= b;
    case T_LtGt:
    case T_NotEq:
      return a != b;
    case T_LtGtEq:
      return true;
    case T_NotLtGtEq:
      return false;
    default:
      bad_integer_comparison();
  }
}

// A comparison's value is the INTEGER 1 or 0, or UNSET: only the 1 is true.
inline bool truth_of_comparison(const number_s& n) {
  return n.type == INTEGER && n.i != 0;
}

}  // namespace sigil
