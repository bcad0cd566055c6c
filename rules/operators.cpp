// The operators' rules that do not fit in a line.
#include "rules/operators.h"

namespace sigil {
namespace {

constexpr std::string_view kFile = "rule_eval";
constexpr std::string_view kModule = "rules";

}  // namespace

void assign_operator_failure(kind_e op) {
  if (op >= T_OrAss && op <= T_ShrAss)
    assert_failure(kFile, 410, "T_OrAss, T_AndAss, T_ShlAss, T_ShrAss are not implemented");
  assert_failure(kFile, 412);
}

Var join_value(const Var_data* l, const Var_data* r) {
  if (l->type != STRING && r->type != STRING) return make_unset();
  // The two texts stay in locals because concat reads them through views; the left one is
  // converted first.
  text_s a = text_of(l);
  text_s b = text_of(r);
  return make_string(concat(a.view(), b.view()));
}

number_s factor_number(const R_s* m, const Var_data* l, const Var_data* r) {
  if (l->type == INTEGER && r->type == INTEGER) {
    // Two integers, the usual operands: the integer case of the rule, without its dispatch.
    kind_e op = m->child(1, 849)->kind;
    if (op == T_Mul) return integer_number(wrap_mul(l->int_val, r->int_val));
    if (op == T_Mod) return integer_number(int_mod(l->int_val, r->int_val));
    if (op == T_Div) return integer_number(int_div(l->int_val, r->int_val));
    // Reached only when the operator is none of the three above, since each of them returns.
    switch_failure(kModule, 849);
  }
  operand_class_e cls = classify(l, r);
  if (cls == operand_class_e::OTHER) return unset_number();
  // The number class picks the line that both the operator's read and its switch error name.
  unsigned line = cls == operand_class_e::FLOAT ? 840 : 849;
  kind_e op = m->child(1, line)->kind;
  if (op != T_Mul && op != T_Div && op != T_Mod) switch_failure(kModule, line);
  return arithmetic_mixed(l, r, op);
}

number_s cmp_floats(const R_s* m, const Var_data* l, const Var_data* r) {
  double a = float_of(l), b = float_of(r);
  return integer_number(compare_floats(m->child(1, 638)->kind, a, b));
}

Var_data* element_of(const Var_data* target, const Var_data* key) {
  switch (target->type) {
    case ARRAY: {
      int64_t k = integer_of(key);
      const arr_buf_s* a = target->arr_val;
      // An array without a buffer counts as length 0, so no key gets as far as reading elems()
      // through null.
      int64_t len = a ? a->len : 0;
      // With length 3, key 2 reads the last element, key 3 gives null (UNSET to element_value),
      // and key -1 passes this test and fails on the next.
      if (k >= len) return nullptr;
      if (k < 0) bounds_failure(kModule, 1050);
      return a->elems()[k].data;
    }
    case MAP: {
      var_map_s* m = target->map_val;
      Var* found = m ? m->find(key) : nullptr;
      if (!found) bounds_failure(kModule, 1064);
      return found->data;
    }
    // Indexing a value that is neither array nor map is no error: the key is not even converted.
    default:
      return nullptr;
  }
}

Var element_value(const Var_data* target, const Var_data* key) {
  Var_data* e = element_of(target, key);
  if (!e) return make_unset();
  return Var::share(e);
}

}  // namespace sigil
