// The number rules: division, the arithmetic rule's float and integer cases, comparisons.
#include "rules/arith.h"

#include <cmath>

#include "core/error.h"

namespace sigil {
namespace {

// The comparisons' checks belong to the evaluator of their level.
constexpr std::string_view kFile = "rule_eval";

}  // namespace

// This must never return: int_div and int_mod go straight on to the machine division after calling
// it.
void divide_by_zero() {
  throw_message("Integer Divide by Zero");
}

number_s arithmetic_mixed(const Var_data* l, const Var_data* r, kind_e op) {
  number_s n;
  switch (classify(l, r)) {
    case operand_class_e::FLOAT: {
      // Separate declarators run in order, so the left operand is converted before the right; as
      // two arguments of one call their order would be unspecified.
      double a = float_of(l), b = float_of(r);
      n.type = FLOAT;
      switch (op) {
        case T_Add:
          n.f = a + b;
          break;
        case T_Sub:
          n.f = a - b;
          break;
        case T_Mul:
          n.f = a * b;
          break;
        case T_Div:
          // A zero divisor raises nothing here: 1.0 / 0.0 is infinity and 0.0 / 0.0 is NaN, unlike
          // the integer case.
          n.f = a / b;
          break;
        default:
          n.f = std::fmod(a, b);  // exact, with the sign of a
          break;
      }
      return n;
    }
    case operand_class_e::INTEGER: {
      int64_t a = integer_of(l), b = integer_of(r);
      switch (op) {
        case T_Add:
          return integer_number(wrap_add(a, b));
        case T_Sub:
          return integer_number(wrap_sub(a, b));
        case T_Mul:
          return integer_number(wrap_mul(a, b));
        case T_Div:
          return integer_number(int_div(a, b));
        default:
          return integer_number(int_mod(a, b));
      }
    }
    case operand_class_e::OTHER:
      break;
  }
  // Neither operand is FLOAT or INTEGER, so two strings give UNSET.
  return unset_number();
}

bool compare_floats(kind_e op, double a, double b) {
  bool unordered = std::isnan(a) || std::isnan(b);
  switch (op) {
    case T_EqEq:
      return a == b;
    case T_Lt:
      return a < b;
    case T_Gt:
      return a > b;
    case T_LtEq:
      return a <= b;
    case T_GtEq:
      return a >= b;
    case T_LtGt:
      return a < b || a > b;
    case T_LtGtEq:
      return !unordered;
    case T_NotEq:
      return !(a == b);
    case T_NotLt:
      // Not the same as a >= b: with a NaN operand this is true and a >= b is false. Only
      // compare_integers may merge such pairs.
      return !(a < b);
    case T_NotGt:
      return !(a > b);
    case T_NotLtEq:
      return !(a <= b);
    case T_NotGtEq:
      return !(a >= b);
    case T_NotLtGt:
      return !(a < b || a > b);
    case T_NotLtGtEq:
      return unordered;
    default:
      assert_failure(kFile, 683);
  }
}

// Defined here because kFile is local to this file, while compare_integers is inlined from the
// header.
void bad_integer_comparison() {
  assert_failure(kFile, 733);
}

}  // namespace sigil
