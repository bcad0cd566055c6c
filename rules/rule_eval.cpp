// Frames and the evaluators of every rule.
//
// Every evaluator keeps one contract: the frame is not null, the node is of the evaluator's own
// rule, the result is not null. A node that hands its single child's value up unchanged is
// skipped at run time (its `fast` points past it), so the long chains of one-operand levels
// that every expression has cost nothing.
#include "rules/rule_eval.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/depth.h"
#include "core/error.h"
#include "core/memory.h"
#include "core/output.h"
#include "lexer/common.h"

namespace sigil {
namespace {

constexpr std::string_view kFile = "rule_eval";
constexpr std::string_view kModule = "rules";

// The evaluator contract's entry checks: frame, node kind, node.
inline void enter(const R_s* self, context_s* frame, kind_e kind, unsigned frame_line,
                  unsigned kind_line, unsigned this_line) {
  check(frame != nullptr, kFile, frame_line);
  check_this(self, kFile, this_line);
  check(self->kind == kind, kFile, kind_line);
}
inline Var leave(Var result, unsigned line) {
  check(!result.is_null(), kFile, line);
  return result;
}

// The lines of an evaluator's contract checks.
struct contract_s {
  kind_e kind;
  unsigned self, frame, kind_line, result;
};
constexpr contract_s kTermContract{R_Expr_Term, 755, 758, 759, 764};
constexpr contract_s kFactorContract{R_Expr_Factor, 818, 821, 822, 827};

// The value of an expression that starts at `fast`. A name is the most common expression of
// all; its value, the variable's own record, is found here without the dispatch.
inline Var eval_value(R_s* fast, context_s* frame) {
  if (T_Identifier_s* name = plain_name(fast)) {
    Var_data* v = lookup(name, frame);
    ++v->refs;
    return Var::adopt(v);
  }
  return eval_node(fast, frame);
}

inline Var eval_child(const R_s* n, uint32_t i, unsigned line, context_s* frame) {
  return eval_value(n->rule(i, line)->fast, frame);
}

[[noreturn]] void divide_by_zero() {
  throw_message("Integer Divide by Zero");
}

// Signed 64-bit arithmetic that wraps around, and division that does not trap.
inline int64_t wrap_add(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
inline int64_t wrap_sub(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
inline int64_t wrap_mul(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}
inline int64_t int_div(int64_t a, int64_t b) {
  if (b == 0) divide_by_zero();
  if (b == -1) return static_cast<int64_t>(0 - static_cast<uint64_t>(a));  // INT64_MIN / -1
  return a / b;
}
inline int64_t int_mod(int64_t a, int64_t b) {
  if (b == 0) divide_by_zero();
  if (b == -1) return 0;
  return a % b;
}

// The result of the arithmetic rule: a number of the float or integer case, or UNSET.
struct number_s {
  var_type_e type;
  union {
    int64_t i;
    double f;
    uint64_t raw;
  };
};

enum class operand_class_e { FLOAT, INTEGER, OTHER };
inline operand_class_e classify(const Var_data* l, const Var_data* r) {
  var_type_e a = l->type, b = r->type;
  if (a == FLOAT || b == FLOAT) return operand_class_e::FLOAT;
  if (a == INTEGER || b == INTEGER) return operand_class_e::INTEGER;
  return operand_class_e::OTHER;
}

// "+", "-", "*", "/", "%" (and their assignment forms) by the arithmetic rule.
number_s arithmetic_mixed(const Var_data* l, const Var_data* r, kind_e op);

// Both operands integers, the usual case, is decided here; everything else below.
[[gnu::always_inline]] inline number_s arithmetic(const Var_data* l, const Var_data* r, kind_e op) {
  if (l->type == INTEGER && r->type == INTEGER && op <= T_Sub) {
    number_s n;
    n.type = INTEGER;
    n.i = op == T_Add ? wrap_add(l->int_val, r->int_val) : wrap_sub(l->int_val, r->int_val);
    return n;
  }
  return arithmetic_mixed(l, r, op);
}

number_s arithmetic_mixed(const Var_data* l, const Var_data* r, kind_e op) {
  number_s n;
  switch (classify(l, r)) {
    case operand_class_e::FLOAT: {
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
          n.f = a / b;
          break;
        default:
          n.f = std::fmod(a, b);  // exact; the sign of a
          break;
      }
      return n;
    }
    case operand_class_e::INTEGER: {
      int64_t a = integer_of(l), b = integer_of(r);
      n.type = INTEGER;
      switch (op) {
        case T_Add:
          n.i = wrap_add(a, b);
          break;
        case T_Sub:
          n.i = wrap_sub(a, b);
          break;
        case T_Mul:
          n.i = wrap_mul(a, b);
          break;
        case T_Div:
          n.i = int_div(a, b);
          break;
        default:
          n.i = int_mod(a, b);
          break;
      }
      return n;
    }
    case operand_class_e::OTHER:
      break;
  }
  n.type = UNSET;
  n.raw = 0;
  return n;
}

// A comparison's value is the INTEGER 1 or 0, or UNSET: only the 1 is true.
inline bool truth_of_comparison(const number_s& n) {
  return n.type == INTEGER && n.i != 0;
}

Var make_number(const number_s& n) {
  if (n.type == INTEGER) return make_integer(n.i);
  if (n.type == FLOAT) return make_float(n.f);
  return make_unset();
}

kind_e binary_op_of_assign(kind_e k) {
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

bool compare_integers(kind_e op, int64_t a, int64_t b) {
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
      assert_failure(kFile, 733);
  }
}

const symbol_s* args_name() {
  static const symbol_s* name = intern("args");
  return name;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Frames

namespace {
// Frames come and go with every call: the ones let go are kept, with the room their bindings
// took, for the next calls.
std::vector<context_s*>& spare_frames() {
  static auto* spare = new std::vector<context_s*>();
  return *spare;
}
}  // namespace

context_s* context_s::make(context_s* parent) {
  context_s* c;
  auto& spare = spare_frames();
  if (!spare.empty()) {
    c = spare.back();
    spare.pop_back();
    c->refs = 1;
  } else {
    c = new context_s();
  }
  c->parent = parent;
  if (parent) ++parent->refs;
  return c;
}

void context_s::recycle(context_s* c) {
  c->vars.clear();
  c->parent = nullptr;
  auto& spare = spare_frames();
  if (spare.size() < 1024 && c->vars.entries.capacity() <= 64) {
    spare.push_back(c);
  } else {
    delete c;
  }
}

Var_data* lookup_slow(T_Identifier_s* id, context_s* frame) {
  const symbol_s* name = id->name;
  check(!name->view().empty(), kFile, 84);
  for (context_s* c = frame; c; c = c->parent) {
    int64_t at = c->vars.find(name, name->hash);
    if (at < 0) continue;
    if (c == frame) id->cached_at = static_cast<uint32_t>(at);
    return c->vars.entries[at].value.data;
  }
  Var v = frame->get(name);
  id->cached_at = static_cast<uint32_t>(frame->vars.size() - 1);
  return v.data;
}

Var context_s::find(const symbol_s* name) {
  check(!name->view().empty(), kFile, 84);
  for (context_s* c = this; c; c = c->parent) {
    int64_t at = c->vars.find(name, name->hash);
    if (at >= 0) return c->vars.entries[at].value;
  }
  return Var();
}

bool context_s::has(const symbol_s* name) {
  check_this(this, kFile, 102);
  return !find(name).is_null();
}

Var context_s::get(const symbol_s* name) {
  check_this(this, kFile, 29);
  Var v = find(name);
  if (!v.is_null()) return v;
  // Created in this frame, the innermost, wherever the search ended.
  v = make_unset();
  vars.append(name, v, name->hash);
  check(has(name), kFile, 32);
  check(!v.is_null(), kFile, 33);
  return v;
}

void context_s::set(const symbol_s* name, Var v) {
  check_this(this, kFile, 55);
  auto& e = vars.set(name, std::move(v), name->hash);
  check(e.key == name, kFile, 58);
  check(!e.value.is_null(), kFile, 59);
}

context_s* context_s::dup() {
  check_this(this, kFile, 108);
  context_s* copy = make(nullptr);
  try {
    for (const auto& e : vars.entries)
      copy->vars.append(e.key, e.value.dup(), e.hash);
  } catch (...) {
    release(copy);
    throw;
  }
  return copy;
}

text_s context_s::toString() {
  check_this(this, kFile, 118);
  std::string out;
  for (context_s* c = this; c; c = c->parent) {
    out += "Stack frame\r\n";
    for (const auto& e : c->vars.entries) {
      out += '\'';
      out += e.key->view();
      out += "' -> ";
      out += e.value.toString().view();
      out += "\r\n";
    }
  }
  return text_s::copy_of(out);
}

// ---------------------------------------------------------------------------------------------
// Dispatch

Var eval_node(R_s* n, context_s* frame) {
  depth_guard_s guard;
  switch (n->kind) {
#define SIGIL_EVAL_CASE(name) \
  case name:                  \
    return static_cast<name##_s*>(n)->eval(frame);
    SIGIL_VALUE_RULES(SIGIL_EVAL_CASE)
#undef SIGIL_EVAL_CASE
    default:
      // Only statements and expressions have a value; the parser puts nothing else here.
      assert_failure(kFile, 226);
  }
}

// ---------------------------------------------------------------------------------------------
// Operands. The operators only read their operands, so an operand needs no handle of its own
// where its record cannot go away or be seen by anyone else: a variable's record is kept by its
// frame, whose bindings are never replaced while code runs in it, and an integer literal's value
// record would be new and unseen. Both are read in place, without counting or allocating.

namespace {

struct operand_s {
  const Var_data* d;
  Var held;          // the record of any other expression
  Var_data literal;  // the record an integer literal would have made
};

// In `literal`, the record an integer or a string literal would make (a string's shares the
// literal's text).
[[gnu::always_inline]] inline const Var_data* literal_record(const ast_s* c, Var_data& literal) {
  literal.refs = 2;  // never the only reference: nothing may take it over
  if (c->kind == T_Integer) {
    literal.type = INTEGER;
    literal.int_val = static_cast<const T_Integer_s*>(c)->value;
  } else {
    literal.type = STRING;
    literal.str_val = static_cast<const T_String_s*>(c)->value.buf.get();
  }
  return &literal;
}

// The value of a plain operand: the variable's record, or a literal's record in `literal`.
[[gnu::always_inline]] inline const Var_data* plain_value(const R_s* fast, context_s* frame,
                                                          Var_data& literal) {
  ast_s* c = fast->children[0];
  if (c->kind == T_Identifier) return lookup(static_cast<T_Identifier_s*>(c), frame);
  return literal_record(c, literal);
}

// The two operands of a plain node (see shape_e).
[[gnu::always_inline]] inline const Var_data* plain_left(const R_s* n, context_s* frame,
                                                         Var_data& literal) {
  return plain_value(static_cast<R_s*>(n->children[0])->fast, frame, literal);
}
[[gnu::always_inline]] inline const Var_data* plain_right(const R_s* n, context_s* frame,
                                                          Var_data& literal) {
  return plain_value(static_cast<R_s*>(n->children[n->count - 1])->fast, frame, literal);
}

// The arithmetic of a plain "+", "-", "*", "/" or "%" node, with its checks.
number_s plain_arithmetic(R_s* n, context_s* frame) {
  const contract_s& c = n->kind == R_Expr_Term ? kTermContract : kFactorContract;
  enter(n, frame, c.kind, c.frame, c.kind_line, c.self);
  Var_data la, ra;
  const Var_data* l = plain_left(n, frame, la);
  const Var_data* r = plain_right(n, frame, ra);
  kind_e op = n->children[1]->kind;
  if (n->kind == R_Expr_Term) {
    if (op != T_Add && op != T_Sub) assert_failure(kFile, 804);
  } else {
    operand_class_e cls = classify(l, r);
    if (cls == operand_class_e::OTHER) return number_s{UNSET, {0}};
    unsigned line = cls == operand_class_e::FLOAT ? 840 : 849;
    if (op != T_Mul && op != T_Div && op != T_Mod) switch_failure(kModule, line);
  }
  return arithmetic(l, r, op);
}

const Var_data* indexed_record(R_s* n, context_s* frame, Var_data& unset);

inline bool is_indexed_read(const R_s* n) {
  return n->shape == SHAPE_INDEXED;
}

// `last` tells that nothing else is evaluated before the operand is read, which an element read
// in place needs: a left operand is read after its right one has been evaluated, which may take
// the element away (a[0] + (a = 5)), so a left operand holds its element.
[[gnu::always_inline]] inline void eval_operand(R_s* n, context_s* frame, operand_s& o,
                                                bool last = true) {
  if (n->kind == R_Expr_Primary && n->count == 1) {
    ast_s* c = n->children[0];
    if (c->kind == T_Identifier) {
      o.d = lookup(static_cast<T_Identifier_s*>(c), frame);
      return;
    }
    if (c->kind == T_Integer || c->kind == T_String) {
      o.d = literal_record(c, o.literal);
      return;
    }
  }
  if (last && n->kind == R_Expr_Postfix && is_indexed_read(n)) {
    // An element read from a variable: the element's record is kept by the array (or map)
    // the variable holds, which nothing else touches before the operator has read it.
    o.d = indexed_record(n, frame, o.literal);
    return;
  }
  if (is_plain_arithmetic(n)) {
    // Arithmetic on two plain operands: its new value would be seen by nobody but the
    // operator reading it, so it needs no record either.
    number_s r = plain_arithmetic(n, frame);
    o.literal.refs = 2;
    o.literal.type = r.type;
    o.literal.raw = r.raw;
    o.d = &o.literal;
    return;
  }
  o.held = eval_node(n, frame);
  o.d = o.held.data;
}

[[gnu::always_inline]] inline void eval_left_operand(R_s* n, context_s* frame, operand_s& o) {
  eval_operand(n, frame, o, false);
}

// The record an assignment stores into: a variable's own, borrowed like an operand's, or the
// handle any other target expression gives.
struct place_s {
  Var_data* d;
  Var held;
};

[[gnu::always_inline]] inline void eval_place(R_s* n, context_s* frame, place_s& p) {
  if (T_Identifier_s* name = plain_name(n)) {
    p.d = lookup(name, frame);
    return;
  }
  p.held = eval_node(n, frame);
  p.d = p.held.data;
}

bool eval_truth(R_s* n, context_s* frame);

}  // namespace

// ---------------------------------------------------------------------------------------------
// Statements

template <>
Var R_Stmts_s::eval(context_s* frame) {
  enter(this, frame, R_Stmts, 166, 167, 163);
  // The value of a list is the value of its last statement, which may be a variable's own
  // handle; a list without statements gives a new UNSET value.
  Var result;
  for (uint32_t i = 0; i < count; ++i)
    result = eval_node(static_cast<R_s*>(children[i])->fast, frame);
  if (result.is_null()) result = make_unset();
  return leave(std::move(result), 172);
}

template <>
Var R_Stmt_s::eval(context_s* frame) {
  enter(this, frame, R_Stmt, 196, 197, 193);
  Var result;
  switch (child(0, 209)->kind) {
    case R_Stmt_If:
      result = static_cast<R_Stmt_If_s*>(child(0, 215))->eval(frame);
      break;
    case R_Stmt_For:
      result = static_cast<R_Stmt_For_s*>(child(0, 218))->eval(frame);
      break;
    case R_Stmt_ForEach:
      result = static_cast<R_Stmt_ForEach_s*>(child(0, 221))->eval(frame);
      break;
    case R_Stmt_Expr:
      result = static_cast<R_Stmt_Expr_s*>(child(0, 212))->eval(frame);
      break;
    case R_Stmt_Continue:
    case R_Stmt_Break:
    case R_Stmt_Return:
      assert_failure(kFile, 224, "Continuing, breaking and returning is not implemented");
    default:
      assert_failure(kFile, 226);
  }
  return leave(std::move(result), 202);
}

template <>
Var R_Stmt_Expr_s::eval(context_s* frame) {
  enter(this, frame, R_Stmt_Expr, 238, 239, 235);
  return leave(eval_child(this, 0, 249, frame), 244);
}

template <>
Var R_Stmt_If_s::eval(context_s* frame) {
  enter(this, frame, R_Stmt_If, 259, 260, 256);
  bool yes = eval_truth(rule(0, 272)->fast, frame);
  return leave(yes ? eval_child(this, 1, 275, frame) : eval_child(this, 2, 279, frame), 265);
}

template <>
Var R_Stmt_For_s::eval(context_s* frame) {
  enter(this, frame, R_Stmt_For, 291, 292, 288);
  // An omitted clause is a placeholder token of kind T_Undefined in its place.
  ast_s* init = child(0, 305);
  ast_s* cond = child(1, 306);
  ast_s* step = child(2, 308);
  R_s* body = rule(3, 310)->fast;
  if (init->kind != T_Undefined) eval_node(static_cast<R_s*>(init)->fast, frame);
  R_s* cond_node = cond->kind != T_Undefined ? static_cast<R_s*>(cond)->fast : nullptr;
  R_s* step_node = step->kind != T_Undefined ? static_cast<R_s*>(step)->fast : nullptr;
  Var result;
  for (;;) {
    if (cond_node && !eval_truth(cond_node, frame)) break;
    result = eval_node(body, frame);
    if (step_node) eval_node(step_node, frame);
  }
  if (result.is_null()) result = make_unset();
  return leave(std::move(result), 297);
}

template <>
Var R_Stmt_ForEach_s::eval(context_s* frame) {
  enter(this, frame, R_Stmt_ForEach, 322, 323, 319);
  assert_failure(kFile, 333, "Not yet implemented");
}

// ---------------------------------------------------------------------------------------------
// Assignment

namespace {

[[noreturn]] void assign_operator_failure(kind_e op) {
  if (op >= T_OrAss && op <= T_ShrAss)
    assert_failure(kFile, 410, "T_OrAss, T_AndAss, T_ShlAss, T_ShrAss are not implemented");
  assert_failure(kFile, 412);
}

}  // namespace

template <>
Var R_Expr_Assign_s::eval(context_s* frame) {
  check(frame != nullptr, kFile, 344);
  check_this(this, kFile, 341);
  if (kind != R_Expr_Assign) {
    check_index(kind, kind_count, kModule, 345);
    assert_failure(kFile, 345, kind_names[kind]);
  }
  if (count == 1) return leave(eval_child(this, 0, 355, frame), 350);
  if (shape == SHAPE_PLAIN) {
    // A name assigned a name or a number, as in the steps and bodies of most loops. Neither
    // side has effects beyond creating a name, so this is the general path without its
    // handles and temporaries.
    const R_s* target_node = static_cast<R_s*>(children[0])->fast;
    if (target_node->children[0]->kind == T_Identifier) {
      Var_data* t = lookup(static_cast<T_Identifier_s*>(target_node->children[0]), frame);
      Var_data literal;
      const Var_data* v = plain_right(this, frame, literal);
      kind_e op = children[1]->kind;
      if (op >= T_AddAss && op <= T_ModAss && op != T_CatAss) {
        number_s n = arithmetic(t, v, binary_op_of_assign(op));
        store_scalar(t, n.type, n.raw);
      } else if (op == T_Ass) {
        assign_copy_of(t, v);
      } else if (op == T_CatAss) {
        store_joined(t, v);
      } else {
        assign_operator_failure(op);
      }
      ++t->refs;
      return leave(Var::adopt(t), 350);
    }
  }
  // The target first, then the value; every step below sees the target as the value's
  // evaluation left it.
  place_s target;
  R_s* target_node = rule(0, 355)->fast;
  R_s* value_node = rule(2, 359)->fast;
  if (is_plain_operand(value_node) && is_indexed_read(target_node)) {
    // An element assigned a name or a number, as in a loop filling an array: the element is
    // found in place, and the value has no effects that could take it away.
    Var_data unset;
    const Var_data* e = indexed_record(target_node, frame, unset);
    if (e == &unset) {
      // Indexing gave a new UNSET value: the assignment goes to that fresh record.
      target.held = make_unset();
      target.d = target.held.data;
    } else {
      target.d = const_cast<Var_data*>(e);
      ++target.d->refs;
      target.held = Var::adopt(target.d);
    }
  } else {
    eval_place(target_node, frame, target);
  }
  kind_e op = child(1, 361)->kind;
  Var_data* t = target.d;
  switch (op) {
    case T_Ass: {
      operand_s value;
      eval_operand(value_node, frame, value);
      if (value.held.data) {
        assign_copy(t, value.held);  // a record of its own, which may be taken over
      } else {
        assign_copy_of(t, value.d);
      }
      break;
    }
    case T_AddAss:
    case T_SubAss:
    case T_MulAss:
    case T_DivAss:
    case T_ModAss: {
      operand_s value;
      eval_operand(value_node, frame, value);
      number_s n = arithmetic(t, value.d, binary_op_of_assign(op));
      // A number copies as its payload: it is stored without a record of its own.
      store_scalar(t, n.type, n.raw);
      break;
    }
    case T_CatAss: {
      operand_s value;
      eval_operand(value_node, frame, value);
      store_joined(t, value.d);
      break;
    }
    default:
      assign_operator_failure(op);
  }
  if (target.held.data) return leave(std::move(target.held), 350);
  ++t->refs;
  return leave(Var::adopt(t), 350);
}

// ---------------------------------------------------------------------------------------------
// Operators

namespace {

inline void enter(const R_s* self, context_s* frame, const contract_s& c) {
  enter(self, frame, c.kind, c.frame, c.kind_line, c.self);
}

// The nodes of a left spine, innermost last; a few inline, more on the heap.
struct spine_s {
  R_s* inline_[32];
  std::vector<R_s*> more;
  size_t size = 0;
  void push(R_s* n) {
    if (size < 32) {
      inline_[size] = n;
    } else {
      more.push_back(n);
    }
    ++size;
  }
  R_s* pop() {
    --size;
    if (size < 32) return inline_[size];
    R_s* n = more.back();
    more.pop_back();
    return n;
  }
};

// Evaluates a left-deep chain of one level (a - b - c, a || b || c) without recursing once per
// operator: the walk goes down the left operands to the innermost node, whose single child is
// evaluated first, and then applies each node's operator on the way back up. So every node
// still evaluates its left operand completely before its right one, and a line of a million
// terms needs no more stack than a line of one. `step` gets a node and its left operand's
// record and gives the node's value.
template <class Step>
Var eval_operator_chain(R_s* top, context_s* frame, const contract_s& c, unsigned left_line,
                        unsigned single_line, Step step) {
  R_s* n = top->rule(0, left_line);
  enter(n, frame, c);
  if (n->count == 1) {
    // One operator, the usual case.
    operand_s left;
    eval_left_operand(n->rule(0, single_line)->fast, frame, left);
    Var v = step(top, left.d);
    check(!v.is_null(), kFile, c.result);
    return v;
  }
  spine_s spine;
  spine.push(top);
  while (n->count != 1) {
    spine.push(n);
    n = n->rule(0, left_line);
    enter(n, frame, c);
  }
  Var acc;
  {
    operand_s left;
    eval_left_operand(n->rule(0, single_line)->fast, frame, left);
    acc = step(spine.pop(), left.d);
    check(!acc.is_null(), kFile, c.result);
  }
  while (spine.size) {
    R_s* m = spine.pop();
    acc = step(m, acc.data);
    check(!acc.is_null(), kFile, c.result);
  }
  return acc;
}

constexpr contract_s kOrOr{R_Expr_OrOr, 424, 427, 428, 433};
constexpr contract_s kAndAnd{R_Expr_AndAnd, 467, 470, 471, 476};
constexpr contract_s kOr{R_Expr_Or, 510, 513, 514, 519};
constexpr contract_s kXor{R_Expr_Xor, 545, 548, 549, 554};
constexpr contract_s kAnd{R_Expr_And, 580, 583, 584, 589};
constexpr contract_s kCmp{R_Expr_Cmp, 615, 618, 619, 624};
constexpr contract_s kTerm = kTermContract;
constexpr contract_s kFactor = kFactorContract;
constexpr contract_s kPostfix{R_Expr_Postfix, 909, 912, 913, 918};

// "|", "^", "&": both operands evaluated, then converted, left first.
template <class Op>
Var bitwise(R_s* top, context_s* frame, const contract_s& c, unsigned left, unsigned right,
            unsigned single, Op op) {
  enter(top, frame, c);
  return eval_operator_chain(top, frame, c, left, single, [&](R_s* m, const Var_data* l) {
    operand_s r;
    eval_operand(m->rule(1, right)->fast, frame, r);
    int64_t a = integer_of(l);
    return make_integer(op(a, integer_of(r.d)));
  });
}

// A comparison of two records, by the float or integer case.
inline number_s compare(const R_s* m, const Var_data* l, const Var_data* r) {
  number_s n;
  switch (classify(l, r)) {
    case operand_class_e::FLOAT: {
      double a = float_of(l), b = float_of(r);
      n.type = INTEGER;
      n.i = compare_floats(m->child(1, 638)->kind, a, b);
      return n;
    }
    case operand_class_e::INTEGER: {
      // Both operands are converted for every operator, "<>=" and "!<>=" included.
      int64_t a = integer_of(l), b = integer_of(r);
      n.type = INTEGER;
      n.i = compare_integers(m->child(1, 688)->kind, a, b);
      return n;
    }
    case operand_class_e::OTHER:
      break;
  }
  n.type = UNSET;
  n.raw = 0;
  return n;
}

// A condition: the truth of an expression's value. A comparison or a logical operator gives
// its truth without making the INTEGER 1 or 0 that its value would be.
bool eval_truth(R_s* n, context_s* frame) {
  depth_guard_s guard;
  switch (n->kind) {
    case R_Expr_Cmp:
      if (n->shape == SHAPE_PLAIN) {
        enter(n, frame, kCmp);
        Var_data la, ra;
        const Var_data* l = plain_left(n, frame, la);
        const Var_data* r = plain_right(n, frame, ra);
        if (l->type == INTEGER && r->type == INTEGER)
          return compare_integers(n->children[1]->kind, l->int_val, r->int_val);
        return truth_of_comparison(compare(n, l, r));
      }
      if (n->count == 3 && n->rule(0, 633)->count == 1) {
        enter(n, frame, kCmp);
        R_s* left = n->rule(0, 633);
        enter(left, frame, kCmp);
        operand_s l, r;
        eval_left_operand(left->rule(0, 746)->fast, frame, l);
        eval_operand(n->rule(2, 634)->fast, frame, r);
        return truth_of_comparison(compare(n, l.d, r.d));
      }
      break;
    case R_Expr_OrOr:
      if (n->count == 2 && n->rule(0, 442)->count == 1) {
        enter(n, frame, kOrOr);
        R_s* left = n->rule(0, 442);
        enter(left, frame, kOrOr);
        return eval_truth(left->rule(0, 458)->fast, frame) ||
               eval_truth(n->rule(1, 448)->fast, frame);
      }
      break;
    case R_Expr_AndAnd:
      if (n->count == 2 && n->rule(0, 485)->count == 1) {
        enter(n, frame, kAndAnd);
        R_s* left = n->rule(0, 485);
        enter(left, frame, kAndAnd);
        return eval_truth(left->rule(0, 501)->fast, frame) &&
               eval_truth(n->rule(1, 491)->fast, frame);
      }
      break;
    default:
      break;
  }
  operand_s o;
  eval_operand(n, frame, o);
  return truth_of(o.d);
}

}  // namespace

template <>
Var R_Expr_OrOr_s::eval(context_s* frame) {
  enter(this, frame, kOrOr);
  return eval_operator_chain(this, frame, kOrOr, 442, 458, [frame](R_s* m, const Var_data* l) {
    // The right operand is skipped when the left one decides.
    if (truth_of(l)) return make_bool(true);
    return make_bool(eval_truth(m->rule(1, 448)->fast, frame));
  });
}

template <>
Var R_Expr_AndAnd_s::eval(context_s* frame) {
  enter(this, frame, kAndAnd);
  return eval_operator_chain(this, frame, kAndAnd, 485, 501, [frame](R_s* m, const Var_data* l) {
    if (!truth_of(l)) return make_bool(false);
    return make_bool(eval_truth(m->rule(1, 491)->fast, frame));
  });
}

template <>
Var R_Expr_Or_s::eval(context_s* frame) {
  return bitwise(this, frame, kOr, 528, 529, 536, [](int64_t a, int64_t b) { return a | b; });
}

template <>
Var R_Expr_Xor_s::eval(context_s* frame) {
  return bitwise(this, frame, kXor, 563, 564, 571, [](int64_t a, int64_t b) { return a ^ b; });
}

template <>
Var R_Expr_And_s::eval(context_s* frame) {
  return bitwise(this, frame, kAnd, 598, 599, 606, [](int64_t a, int64_t b) { return a & b; });
}

template <>
Var R_Expr_Cmp_s::eval(context_s* frame) {
  enter(this, frame, kCmp);
  return eval_operator_chain(this, frame, kCmp, 633, 746, [frame](R_s* m, const Var_data* l) {
    operand_s r;
    eval_operand(m->rule(2, 634)->fast, frame, r);
    return make_number(compare(m, l, r.d));
  });
}

template <>
Var R_Expr_Term_s::eval(context_s* frame) {
  enter(this, frame, kTerm);
  if (shape == SHAPE_PLAIN && children[1]->kind != T_Cat) {
    Var_data la, ra;
    const Var_data* l = plain_left(this, frame, la);
    const Var_data* r = plain_right(this, frame, ra);
    kind_e op = children[1]->kind;
    if (op != T_Add && op != T_Sub) assert_failure(kFile, 804);
    return leave(make_number(arithmetic(l, r, op)), kTerm.result);
  }
  return eval_operator_chain(this, frame, kTerm, 773, 809, [frame](R_s* m, const Var_data* l) {
    operand_s r;
    eval_operand(m->rule(2, 774)->fast, frame, r);
    kind_e op = m->child(1, 776)->kind;
    switch (op) {
      case T_Add:
      case T_Sub:
        return make_number(arithmetic(l, r.d, op));
      case T_Cat:
        // Text joining: either operand a text; two numbers join to nothing.
        if (l->type == STRING || r.d->type == STRING) {
          text_s a = text_of(l);
          text_s b = text_of(r.d);
          return make_string(concat(a.view(), b.view()));
        }
        return make_unset();
      default:
        assert_failure(kFile, 804);
    }
  });
}

template <>
Var R_Expr_Factor_s::eval(context_s* frame) {
  enter(this, frame, kFactor);
  if (shape == SHAPE_PLAIN) {
    Var_data la, ra;
    const Var_data* l = plain_left(this, frame, la);
    const Var_data* r = plain_right(this, frame, ra);
    operand_class_e cls = classify(l, r);
    if (cls == operand_class_e::OTHER) return leave(make_unset(), kFactor.result);
    kind_e op = children[1]->kind;
    unsigned line = cls == operand_class_e::FLOAT ? 840 : 849;
    if (op != T_Mul && op != T_Div && op != T_Mod) switch_failure(kModule, line);
    return leave(make_number(arithmetic(l, r, op)), kFactor.result);
  }
  return eval_operator_chain(this, frame, kFactor, 835, 864, [frame](R_s* m, const Var_data* l) {
    operand_s r;
    eval_operand(m->rule(2, 836)->fast, frame, r);
    operand_class_e cls = classify(l, r.d);
    if (cls == operand_class_e::OTHER) return make_unset();
    unsigned line = cls == operand_class_e::FLOAT ? 840 : 849;
    kind_e op = m->child(1, line)->kind;
    if (op != T_Mul && op != T_Div && op != T_Mod) switch_failure(kModule, line);
    return make_number(arithmetic(l, r.d, op));
  });
}

template <>
Var R_Expr_Prefix_s::eval(context_s* frame) {
  enter(this, frame, R_Expr_Prefix, 875, 876, 872);
  if (count == 1) return leave(eval_child(this, 0, 901, frame), 881);
  // Prefix operators are accepted by the grammar only; the operand is not evaluated.
  assert_failure(kFile, 889, "Not implemented");
}

// ---------------------------------------------------------------------------------------------
// Postfix forms

namespace {

Var call(Var callee, R_Arguments_s* arg_list, context_s* frame) {
  var_list_s args;
  arg_list->eval(frame, args);
  // The callee's kind is read after its arguments, which may have changed it.
  var_type_e kind = callee.get_type();
  if (kind != FUNCTION && kind != CLOSURE) return make_unset();
  closure_s* fn = callee.data->fn_val;
  // Hold the literal's line: the body may overwrite the record the callee came from.
  source_ref line = source_ref::share(fn->line);
  R_s* node = fn->node;
  // A function's frame has no parent, so its body sees no variable of any other frame; a
  // closure's body sees the frame its value holds.
  counted<context_s> call_frame =
      counted<context_s>::adopt(context_s::make(kind == CLOSURE ? fn->ctx : nullptr));
  size_t n = args.size();
  arr_buf_s* copies = n ? arr_buf_s::allocate(n) : nullptr;
  Var all = make_array(copies);
  for (size_t i = 0; i < n; ++i)
    copies->elems()[i] = args[i].dup();
  // "args" holds the copies themselves: each parameter and its element of "args" are one
  // record. The frame is new, so the first binding of a name is an append; only a parameter
  // named "args" or named like an earlier one replaces a binding.
  const symbol_s* args_sym = args_name();
  call_frame->vars.append(args_sym, std::move(all), args_sym->hash);
  names_s params = static_cast<R_Params_s*>(node->rule(0, 966))->eval(frame);
  for (size_t i = 0; i < params.size(); ++i) {
    if (i >= n) bounds_failure(kModule, 968);
    const symbol_s* name = params[i];
    bool again = name == args_sym;
    for (size_t j = 0; j < i && !again; ++j)
      again = params[j] == name;
    if (again) {
      call_frame->set(name, copies->elems()[i]);
    } else {
      call_frame->vars.append(name, copies->elems()[i], name->hash);
    }
  }
  R_s* body = node->rule(1, 971);
  check(body->kind == R_Stmts, kFile, 972);
  return eval_node(body->fast, call_frame.get());
}

Var subrange(const Var& array, int64_t a, int64_t b) {
  const arr_buf_s* src = array.data->arr_val;
  const int64_t len = src ? src->len : 0;
  bool reversed = false;
  if (b < a) {
    std::swap(a, b);
    reversed = true;
  }
  if (a < 0) a += len;
  if (b < 0) b += len;
  // A start after the end, or more places than an array can have, makes no array.
  if (b < a || static_cast<uint64_t>(b) - static_cast<uint64_t>(a) > UINT32_MAX)
    bounds_failure(kModule, 1025);
  const int64_t n = b - a;
  // Every place gets a record of its own: a request beyond the machine fails before any is made.
  check_request(static_cast<size_t>(n) * (sizeof(Var) + sizeof(Var_data)));
  arr_buf_s* places = n ? arr_buf_s::allocate(static_cast<size_t>(n)) : nullptr;
  Var result = make_array(places);
  if (n > len) {
    // More places than elements: the elements from a on, as far as the array reaches, then
    // UNSET values.
    int64_t j = 0;
    if (a >= 0)
      for (; a + j < len && j < n; ++j)
        places->elems()[j] = src->elems()[a + j].dup();
    for (; j < n; ++j)
      places->elems()[j] = make_unset();
  } else {
    for (int64_t j = 0; j < n; ++j) {
      int64_t at = a + j;
      if (at < 0 || at >= len) bounds_failure(kModule, 1036);
      places->elems()[j] = src->elems()[at].dup();
    }
  }
  if (reversed && places) {
    Var* e = places->elems();
    for (int64_t i = 0, k = n - 1; i < k; ++i, --k)
      std::swap(e[i], e[k]);
  }
  return result;
}

// The record that indexing `target` with one `key` reads: an array's element or a map's stored
// value, or null where indexing gives a new UNSET value.
[[gnu::always_inline]] inline const Var_data* element_of(const Var_data* target,
                                                         const Var_data* key) {
  switch (target->type) {
    case ARRAY: {
      int64_t k = integer_of(key);
      const arr_buf_s* a = target->arr_val;
      int64_t len = a ? a->len : 0;
      if (k >= len) return nullptr;
      if (k < 0) bounds_failure(kModule, 1050);
      return a->elems()[k].data;
    }
    case MAP: {
      var_map_s* m = target->map_val;
      // A handle to the key only for the search (a literal's record is never the last).
      Var_data* probe = const_cast<Var_data*>(key);
      ++probe->refs;
      Var handle = Var::adopt(probe);
      Var* found = m ? m->find(handle) : nullptr;
      if (!found) bounds_failure(kModule, 1064);
      return found->data;
    }
    default:
      return nullptr;
  }
}

// A handle to what element_of reads, or a new UNSET value.
Var element_value(const Var_data* target, const Var_data* key) {
  const Var_data* e = element_of(target, key);
  if (!e) return make_unset();
  Var_data* d = const_cast<Var_data*>(e);
  ++d->refs;
  return Var::adopt(d);
}

// The record `name[index]` gives (see is_indexed_read), read in place: the element itself, the
// map's stored value, or `unset` made UNSET where indexing gives a new UNSET value. The checks
// and errors are those of the indexing below.
const Var_data* indexed_record(R_s* n, context_s* frame, Var_data& unset) {
  enter(n, frame, R_Expr_Postfix, 912, 913, 909);
  R_s* operand = n->rule(0, 927);
  enter(operand, frame, R_Expr_Postfix, 912, 913, 909);
  R_s* index_list = n->rule(1, 982);
  enter(index_list, frame, R_Index, 1311, 1312, 1308);
  const Var_data* target = lookup(static_cast<T_Identifier_s*>(operand->fast->children[0]), frame);
  operand_s value;
  eval_operand(index_list->rule(0, 982)->fast, frame, value);
  if (const Var_data* e = element_of(target, value.d)) return e;
  unset.refs = 2;
  unset.type = UNSET;
  unset.raw = 0;
  return &unset;
}

Var index(Var target, R_Index_s* index_list, context_s* frame) {
  if (index_list->count == 1) {
    // One index, as in every loop over an array or a map: read as an operand, without a list
    // of values.
    enter(index_list, frame, R_Index, 1311, 1312, 1308);
    operand_s value;
    eval_operand(index_list->rule(0, 982)->fast, frame, value);
    return element_value(target.data, value.d);
  }
  var_list_s idx;
  index_list->eval(frame, idx);
  // The operand's kind is read after the index values, which may have changed it.
  switch (target.get_type()) {
    case ARRAY: {
      if (idx.size() == 0) return target.dup();
      // The element itself, so that assigning to it changes the array.
      if (idx.size() == 1) return element_value(target.data, idx[0].data);
      check_index(1, idx.size(), kModule, 1003);
      int64_t lo = idx[0].to_integer();
      int64_t hi = idx[1].to_integer();
      return subrange(target, lo, hi);
    }
    case MAP: {
      if (idx.size() == 0) return make_unset();
      return element_value(target.data, idx[0].data);
    }
    default:
      return make_unset();
  }
}

}  // namespace

namespace {

// A chain of postfix suffixes (f(1)(2)[3].x), walked like an operator chain: the operand of
// each suffix is the value of everything written before it, evaluated first.
template <class Step>
Var eval_postfix_chain(R_s* top, context_s* frame, Step step) {
  R_s* operand = top->rule(0, 927);
  if (operand->count == 1) {
    // One suffix, the usual case.
    enter(operand, frame, kPostfix);
    Var acc = eval_child(operand, 0, 1078, frame);
    check(!acc.is_null(), kFile, kPostfix.result);
    acc = step(top, std::move(acc));
    check(!acc.is_null(), kFile, kPostfix.result);
    return acc;
  }
  spine_s spine;
  R_s* n = top;
  while (n->count != 1) {
    spine.push(n);
    n = n->rule(0, 927);
    enter(n, frame, kPostfix);
  }
  Var acc = eval_child(n, 0, 1078, frame);
  check(!acc.is_null(), kFile, kPostfix.result);
  while (spine.size) {
    acc = step(spine.pop(), std::move(acc));
    check(!acc.is_null(), kFile, kPostfix.result);
  }
  return acc;
}

}  // namespace

template <>
Var R_Expr_Postfix_s::eval(context_s* frame) {
  enter(this, frame, kPostfix);
  return eval_postfix_chain(this, frame, [frame](R_s* m, Var operand) {
    ast_s* suffix = m->child(1, 929);
    switch (suffix->kind) {
      case T_Identifier:
        return operand.member(static_cast<T_Identifier_s*>(m->child(1, 932))->name);
      case T_AddAdd:
      case T_SubSub: {
        // The old value as a copy; then the operand's own record becomes the integer.
        Var old = operand.dup();
        int64_t v = operand.to_integer();
        operand.set_integer(suffix->kind == T_AddAdd ? wrap_add(v, 1) : wrap_sub(v, 1));
        return old;
      }
      case R_Arguments:
        return call(std::move(operand), static_cast<R_Arguments_s*>(m->rule(1, 946)), frame);
      case R_Index:
        return index(std::move(operand), static_cast<R_Index_s*>(m->rule(1, 982)), frame);
      default:
        assert_failure(kFile, 1073);
    }
  });
}

// ---------------------------------------------------------------------------------------------
// Primaries and literals

template <>
Var R_Expr_Primary_s::eval(context_s* frame) {
  check(frame != nullptr, kFile, 1089);
  check_this(this, kFile, 1086);
  check(kind == R_Expr_Primary, kFile, 1090);
  check(count != 0, kFile, 1092);
  check(children[0] != nullptr, kFile, 1093);
  ast_s* c = child(0, 1093);
  switch (c->kind) {
    case T_Identifier: {
      // The variable's own record: found in this frame or an enclosing one, or new here.
      Var_data* v = lookup(static_cast<T_Identifier_s*>(c), frame);
      ++v->refs;
      return leave(Var::adopt(v), 1098);
    }
    case T_String:
      // A new value sharing the literal's text.
      return leave(make_string(static_cast<T_String_s*>(c)->value), 1098);
    case T_Integer:
      return leave(make_integer(static_cast<T_Integer_s*>(c)->value), 1098);
    case T_Float:
      return leave(make_float(static_cast<double>(static_cast<T_Float_s*>(c)->value)), 1098);
    case R_Expr_Assign:
    case R_Lit_Array:
    case R_Lit_Map:
    case R_Lit_Aggregate:
    case R_Lit_Closure:
    case R_Lit_Function:
      return leave(eval_node(static_cast<R_s*>(c)->fast, frame), 1098);
    default:
      assert_failure(kFile, 1137);
  }
}

template <>
Var R_Lit_Array_s::eval(context_s* frame) {
  enter(this, frame, R_Lit_Array, 1148, 1149, 1145);
  arr_buf_s* elems = count ? arr_buf_s::allocate(count) : nullptr;
  Var result = make_array(elems);
  // The elements are the handles their expressions gave: a variable named as an element is
  // shared until the array is copied.
  for (uint32_t i = 0; i < count; ++i)
    elems->elems()[i] = eval_child(this, i, 1163, frame);
  return leave(std::move(result), 1154);
}

template <>
Var R_Lit_Map_s::eval(context_s* frame) {
  enter(this, frame, R_Lit_Map, 1175, 1176, 1172);
  var_map_s* m = count ? new var_map_s() : nullptr;
  Var result = make_map(m);
  for (uint32_t i = 0; i < count; i += 2) {
    Var key = eval_child(this, i, 1190, frame);
    Var value = eval_child(this, i + 1, 1191, frame);
    // A key that is already present keeps its first handle and takes the new value.
    m->set(key, std::move(value));
  }
  return leave(std::move(result), 1181);
}

template <>
Var R_Lit_Aggregate_s::eval(context_s* frame) {
  enter(this, frame, R_Lit_Aggregate, 1204, 1205, 1201);
  agg_map_s* m = count ? new agg_map_s() : nullptr;
  Var result = make_aggregate(m);
  for (uint32_t i = 0; i < count; i += 2) {
    const symbol_s* name = static_cast<T_Identifier_s*>(child(i, 1219))->name;
    Var value = eval_child(this, i + 1, 1220, frame);
    m->set(name, std::move(value));
  }
  return leave(std::move(result), 1210);
}

template <>
Var R_Lit_Function_s::eval(context_s* frame) {
  enter(this, frame, R_Lit_Function, 1234, 1235, 1231);
  return leave(make_function(this, line), 1240);
}

template <>
Var R_Lit_Closure_s::eval(context_s* frame) {
  enter(this, frame, R_Lit_Closure, 1255, 1256, 1252);
  // The frame itself, not a copy: copying the value later takes the snapshot.
  return leave(make_closure(frame, this, line), 1261);
}

void R_Arguments_s::eval(context_s* frame, var_list_s& out) {
  enter(this, frame, R_Arguments, 1278, 1279, 1275);
  for (uint32_t i = 0; i < count; ++i) {
    out.push_back(eval_value(static_cast<R_s*>(children[i])->fast, frame));
    check(!out[i].is_null(), kFile, 1287);
  }
}

void R_Index_s::eval(context_s* frame, var_list_s& out) {
  enter(this, frame, R_Index, 1311, 1312, 1308);
  for (uint32_t i = 0; i < count; ++i) {
    out.push_back(eval_value(static_cast<R_s*>(children[i])->fast, frame));
    check(!out[i].is_null(), kFile, 1320);
  }
}

names_s R_Params_s::eval(context_s* frame) {
  enter(this, frame, R_Params, 1343, 1344, 1340);
  names_s names{this};
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i]->view().empty()) assert_failure(kFile, 1352, names[i]->view());
  return names;
}

}  // namespace sigil
