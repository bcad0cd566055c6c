// The resolve pass, which makes the resolved form of a loop or a body, and the evaluators of
// its operations.
#include "rules/code.h"

#include <new>
#include <type_traits>
#include <vector>

#include "core/depth.h"
#include "rules/arith.h"
#include "rules/operators.h"
#include "values/heap.h"

namespace sigil {
namespace {

// ---------------------------------------------------------------------------------------------
// Readers shared by the operations

// A handle to the value that `o` holds, for whoever keeps it: its own handle, a new record for
// a number made on the stack, or another handle to a record read where it lives. No operation
// whose value is kept reads a text into the stack record (a string literal has an evaluator of
// its own).
[[gnu::always_inline]] inline Var value_of(operand_s& o) {
  if (o.held.data) return std::move(o.held);
  if (o.d == &o.own) {
    Var_data* d = new_record(o.own.type);
    d->raw = o.own.raw;
    return Var::adopt(d);
  }
  return Var::share(const_cast<Var_data*>(o.d));
}

// Replaces the operand's value by the number n, computed from it.
[[gnu::always_inline]] inline void set_number(operand_s& o, const number_s& n) {
  Var old = std::move(o.held);
  o.d = o.own.hold(n.type, n.raw);
}

struct name_op_s : op_s {
  T_Identifier_s* id;
};
struct integer_op_s : op_s {
  int64_t value;
};
struct string_op_s : op_s {
  const T_String_s* token;
};

// The reader of every operand: a name, an integer or a string literal inline, any other form
// through its operation's reader.
[[gnu::always_inline]] inline void read(const op_s* op, context_s* frame, operand_s& o) {
  // Tests, not a switch: a jump through a table costs more than the two tests it saves.
  if (op->form == op_s::NAME) {
    o.d = lookup(static_cast<const name_op_s*>(op)->id, frame);
  } else if (op->form == op_s::INTEGER) {
    o.d = o.own.hold(INTEGER, static_cast<uint64_t>(static_cast<const integer_op_s*>(op)->value));
  } else if (op->form == op_s::STRING) {
    o.d = o.own.hold(STRING, reinterpret_cast<uintptr_t>(
                                 static_cast<const string_op_s*>(op)->token->value.buf.get()));
  } else {
    op->read(op, frame, o);
  }
}
// An operand that another is evaluated after: an element is held (see op_s::place).
[[gnu::always_inline]] inline void read_first(const op_s* op, context_s* frame, operand_s& o) {
  if (op->place) [[unlikely]] {
    o.held = op->eval(op, frame);
    o.d = o.held.data;
    return;
  }
  read(op, frame, o);
}
// The same where the operand evaluated after it is `next`: an element stays where it is when
// reading `next` changes nothing.
[[gnu::always_inline]] inline void read_first(const op_s* op, const op_s* next, context_s* frame,
                                              operand_s& o) {
  if (op->place && next->form == op_s::OTHER) [[unlikely]] {
    o.held = op->eval(op, frame);
    o.d = o.held.data;
    return;
  }
  read(op, frame, o);
}

// The defaults, each made from one of the others.
Var eval_by_read(const op_s* op, context_s* frame) {
  operand_s o;
  op->read(op, frame, o);
  return value_of(o);
}
void read_by_eval(const op_s* op, context_s* frame, operand_s& o) {
  o.held = op->eval(op, frame);
  o.d = o.held.data;
}
bool test_by_read(const op_s* op, context_s* frame) {
  operand_s o;
  op->read(op, frame, o);
  return truth_of(o.d);
}
void run_by_eval(const op_s* op, context_s* frame) {
  op->eval(op, frame);
}

template <class T>
T* make_op(arena_s& arena, size_t extra = 0) {
  T* op = new (arena.allocate(sizeof(T) + extra)) T();
  op->eval = eval_by_read;
  op->read = read_by_eval;
  op->test = test_by_read;
  op->run = run_by_eval;
  return op;
}

// ---------------------------------------------------------------------------------------------
// Names and literals

void name_read(const op_s* op, context_s* frame, operand_s& o) {
  o.d = lookup(static_cast<const name_op_s*>(op)->id, frame);
}
Var name_eval(const op_s* op, context_s* frame) {
  return Var::share(lookup(static_cast<const name_op_s*>(op)->id, frame));
}
bool name_test(const op_s* op, context_s* frame) {
  return truth_of(lookup(static_cast<const name_op_s*>(op)->id, frame));
}

void integer_read(const op_s* op, context_s*, operand_s& o) {
  o.d = o.own.hold(INTEGER, static_cast<uint64_t>(static_cast<const integer_op_s*>(op)->value));
}
Var integer_eval(const op_s* op, context_s*) {
  return make_integer(static_cast<const integer_op_s*>(op)->value);
}
bool integer_test(const op_s* op, context_s*) {
  return static_cast<const integer_op_s*>(op)->value != 0;
}

void string_read(const op_s* op, context_s*, operand_s& o) {
  const text_s& t = static_cast<const string_op_s*>(op)->token->value;
  o.d = o.own.hold(STRING, reinterpret_cast<uintptr_t>(t.buf.get()));
}
Var string_eval(const op_s* op, context_s*) {
  return make_string(static_cast<const string_op_s*>(op)->token->value);
}

// What the resolved form does not cover: the node's own evaluator.
struct tree_op_s : op_s {
  R_s* node;
};
Var tree_eval(const op_s* op, context_s* frame) {
  return eval_node(static_cast<const tree_op_s*>(op)->node, frame);
}
bool tree_test(const op_s* op, context_s* frame) {
  return eval_truth(static_cast<const tree_op_s*>(op)->node, frame);
}

// ---------------------------------------------------------------------------------------------
// Chains of operators

// One operator of a chain: its node (whose operator token the rules read), the operator and
// its right operand.
struct step_s {
  const R_s* m;
  kind_e op;
  const op_s* right;
};
// A chain of one rule's operators, `a + b - c`: the first operand, then each operator applied
// to the value so far and its right operand, innermost node first, as the syntax tree's
// evaluator applies them.
struct chain_op_s : op_s {
  kind_e level;
  uint32_t n;
  const op_s* first;
  step_s steps[1];
};

void chain_read(const op_s* op, context_s* frame, operand_s& o) {
  check_stack();
  auto* c = static_cast<const chain_op_s*>(op);
  read_first(c->first, c->steps[0].right, frame, o);
  for (uint32_t i = 0; i < c->n; ++i) {
    const step_s& s = c->steps[i];
    switch (c->level) {
      case R_Expr_OrOr: {
        // The right operand is skipped when the left one decides.
        const bool v = truth_of(o.d) || s.right->test(s.right, frame);
        set_number(o, integer_number(v));
        break;
      }
      case R_Expr_AndAnd: {
        const bool v = truth_of(o.d) && s.right->test(s.right, frame);
        set_number(o, integer_number(v));
        break;
      }
      case R_Expr_Or:
      case R_Expr_Xor:
      case R_Expr_And: {
        operand_s r;
        read(s.right, frame, r);
        set_number(o, integer_number(bitwise_value(c->level, o.d, r.d)));
        break;
      }
      case R_Expr_Cmp: {
        operand_s r;
        read(s.right, frame, r);
        set_number(o, cmp_number(s.m, o.d, r.d));
        break;
      }
      case R_Expr_Term: {
        operand_s r;
        read(s.right, frame, r);
        if (s.op != T_Cat) {
          set_number(o, term_number(s.op, o.d, r.d));
        } else if (i > 0 && o.held.data && o.held.data->refs == 1 && o.held.data->type == STRING) {
          // The text joined so far, which only the chain holds, grows in place.
          store_joined(o.held.data, r.d);
        } else {
          Var joined = join_value(o.d, r.d);
          o.held = std::move(joined);
          o.d = o.held.data;
        }
        break;
      }
      default: {  // R_Expr_Factor
        operand_s r;
        read(s.right, frame, r);
        set_number(o, factor_number(s.m, o.d, r.d));
        break;
      }
    }
  }
}

bool chain_test(const op_s* op, context_s* frame) {
  auto* c = static_cast<const chain_op_s*>(op);
  if (c->n == 1) {
    // One operator, the usual condition: its truth without the value it would make.
    const step_s& s = c->steps[0];
    switch (c->level) {
      case R_Expr_Cmp: {
        check_stack();
        operand_s l, r;
        read_first(c->first, frame, l);
        read(s.right, frame, r);
        return truth_of_comparison(cmp_number(s.m, l.d, r.d));
      }
      case R_Expr_OrOr:
        check_stack();
        return c->first->test(c->first, frame) || s.right->test(s.right, frame);
      case R_Expr_AndAnd:
        check_stack();
        return c->first->test(c->first, frame) && s.right->test(s.right, frame);
      default:
        break;
    }
  }
  return test_by_read(op, frame);
}

// One operator of the levels of numbers and comparisons, the usual expression (`a + 1`,
// `i < n`): its operator was read once, when it was resolved, and two integers take the rule's
// integer case at once.
template <kind_e L>
[[gnu::always_inline]] inline number_s step_number(const step_s& s, const Var_data* l,
                                                   const Var_data* r) {
  if constexpr (L == R_Expr_Term) {
    return term_number(s.op, l, r);
  } else if constexpr (L == R_Expr_Factor) {
    if (l->type == INTEGER && r->type == INTEGER) {
      if (s.op == T_Mul) return integer_number(wrap_mul(l->int_val, r->int_val));
      if (s.op == T_Mod) return integer_number(int_mod(l->int_val, r->int_val));
      if (s.op == T_Div) return integer_number(int_div(l->int_val, r->int_val));
    }
    return factor_number(s.m, l, r);
  } else {
    if (l->type == INTEGER && r->type == INTEGER)
      return integer_number(compare_integers(s.op, l->int_val, r->int_val));
    return cmp_number(s.m, l, r);
  }
}
template <kind_e L>
[[gnu::always_inline]] inline number_s binary_number(const chain_op_s* c, const Var_data* l,
                                                     const Var_data* r) {
  return step_number<L>(c->steps[0], l, r);
}
template <kind_e L>
void binary_read(const op_s* op, context_s* frame, operand_s& o) {
  check_stack();
  auto* c = static_cast<const chain_op_s*>(op);
  read_first(c->first, c->steps[0].right, frame, o);
  operand_s r;
  read(c->steps[0].right, frame, r);
  set_number(o, binary_number<L>(c, o.d, r.d));
}
// A chain of one number level's operators, `a + b - c`, `i % 7 * 2` (no "~"): each operator
// was read when it was resolved, and the value so far stays a number on the stack.
template <kind_e L>
void number_chain_read(const op_s* op, context_s* frame, operand_s& o) {
  check_stack();
  auto* c = static_cast<const chain_op_s*>(op);
  read_first(c->first, c->steps[0].right, frame, o);
  for (uint32_t i = 0; i < c->n; ++i) {
    const step_s& s = c->steps[i];
    operand_s r;
    read(s.right, frame, r);
    set_number(o, step_number<L>(s, o.d, r.d));
  }
}
// The truth of one comparison, the usual condition; `OP` is its operator, chosen when it was
// resolved, or T_Undefined for the rarer ones, which the step's operator then names.
template <kind_e OP>
bool comparison_test(const op_s* op, context_s* frame) {
  check_stack();
  auto* c = static_cast<const chain_op_s*>(op);
  operand_s l, r;
  read_first(c->first, c->steps[0].right, frame, l);
  read(c->steps[0].right, frame, r);
  if (OP != T_Undefined && l.d->type == INTEGER && r.d->type == INTEGER)
    return compare_integers(OP, l.d->int_val, r.d->int_val);
  return truth_of_comparison(binary_number<R_Expr_Cmp>(c, l.d, r.d));
}
// Calls `f` with the comparison operator `op` as a constant, for the six usual ones, else with
// T_Undefined: an evaluator made for one operator then has its comparison decided when it is
// compiled, and the rarer operators share one evaluator that reads its operator.
template <class F>
auto with_comparison(kind_e op, F f) {
  switch (op) {
    case T_EqEq:
      return f(std::integral_constant<kind_e, T_EqEq>());
    case T_NotEq:
      return f(std::integral_constant<kind_e, T_NotEq>());
    case T_Lt:
      return f(std::integral_constant<kind_e, T_Lt>());
    case T_Gt:
      return f(std::integral_constant<kind_e, T_Gt>());
    case T_LtEq:
      return f(std::integral_constant<kind_e, T_LtEq>());
    case T_GtEq:
      return f(std::integral_constant<kind_e, T_GtEq>());
    default:
      return f(std::integral_constant<kind_e, T_Undefined>());
  }
}

// ---------------------------------------------------------------------------------------------
// Arithmetic on names and integer literals

// Arithmetic of several operators whose operands are all names and integer literals, the usual
// expression of a loop's body (`(a + b * c) % m`, `i * j % 10`), run as one program on machine
// integers: each operand pushed in the order the chain's evaluators read it, each operator
// applied to the two values on top as they apply it, with the same integer rules: a zero
// divisor fails at the same operator, after reading the same operands. Where an operand is no
// integer, the program stops and the chains evaluate the expression from its start. That changes
// nothing: reading a name changes nothing the chains see, except that a name no frame binds is
// bound UNSET, and the program stops at that name, the first operand the chains read that is no
// integer, after reading the same names before it that they read.
struct number_entry_s {
  // An operand pushed; an operator applied to the two values on top; an operator applied to the
  // value on top and an operand that the entry names, the usual right operand. ORDER matters:
  // an operator's three forms are five apart (the resolver adds 5 or 10 to ADD..MOD), and the
  // dispatch table of number_program_read lists the entries in this order.
  enum what_e : uint8_t {
    NAME,
    INTEGER,
    ADD,
    SUB,
    MUL,
    DIV,
    MOD,
    ADD_NAME,
    SUB_NAME,
    MUL_NAME,
    DIV_NAME,
    MOD_NAME,
    ADD_INTEGER,
    SUB_INTEGER,
    MUL_INTEGER,
    DIV_INTEGER,
    MOD_INTEGER,
  } what;
  union {
    T_Identifier_s* id;
    int64_t value;
  };
};
static_assert(number_entry_s::ADD_NAME == number_entry_s::ADD + 5 &&
              number_entry_s::ADD_INTEGER == number_entry_s::ADD + 10 &&
              number_entry_s::MOD_INTEGER == number_entry_s::MOD + 10);
// The program, and the chain of the same expression, which evaluates it in every other case.
struct number_program_op_s : op_s {
  const op_s* general;
  uint32_t n;
  number_entry_s code[1];
};
// Bounds on a program: the stack of values is on the machine stack.
constexpr uint32_t kProgramEntries = 48;
constexpr uint32_t kProgramStack = 16;

// The integer that the name of entry `e` holds, or false when it holds something else.
[[gnu::always_inline]] inline bool integer_named(const number_entry_s* e, context_s* frame,
                                                 int64_t& v) {
  const Var_data* d = lookup(e->id, frame);
  v = d->int_val;
  return d->type == INTEGER;
}

// The integer rule of arithmetic operator OP, as the chains apply it to two integers.
template <kind_e OP>
[[gnu::always_inline]] inline int64_t integer_rule(int64_t a, int64_t b) {
  if constexpr (OP == T_Add) {
    return wrap_add(a, b);
  } else if constexpr (OP == T_Sub) {
    return wrap_sub(a, b);
  } else if constexpr (OP == T_Mul) {
    return wrap_mul(a, b);
  } else if constexpr (OP == T_Div) {
    return int_div(a, b);
  } else {
    static_assert(OP == T_Mod, "an arithmetic operator");
    return int_mod(a, b);
  }
}

void number_program_read(const op_s* op, context_s* frame, operand_s& o) {
  check_stack();
  auto* p = static_cast<const number_program_op_s*>(op);
  // The value on top is `top`; those below it are on `stack`.
  int64_t stack[kProgramStack];
  int64_t* below = stack;
  int64_t top = 0, v;
  // Each entry's code jumps to the next entry's itself (labels as values, which g++ and clang++
  // both have): a jump of its own for each kind of entry is predicted far better than one jump
  // that all entries share. The table is in the order of what_e.
  static const void* const kEntry[] = {&&name,     &&integer,  &&add,      &&sub,      &&mul,
                                       &&div,      &&mod,      &&add_name, &&sub_name, &&mul_name,
                                       &&div_name, &&mod_name, &&add_int,  &&sub_int,  &&mul_int,
                                       &&div_int,  &&mod_int};
  static_assert(sizeof(kEntry) / sizeof(kEntry[0]) == number_entry_s::MOD_INTEGER + 1);
  const number_entry_s* e = p->code;
  const number_entry_s* const end = e + p->n;
#define SIGIL_NEXT_ENTRY()   \
  if (++e == end) goto done; \
  goto* kEntry[e->what]
  goto* kEntry[e->what];
name:
  if (!integer_named(e, frame, v)) [[unlikely]]
    goto general;
  *below++ = top;
  top = v;
  SIGIL_NEXT_ENTRY();
integer:
  *below++ = top;
  top = e->value;
  SIGIL_NEXT_ENTRY();
  // The three forms of operator OP: on the two values on top, on the value on top and the
  // entry's name, on the value on top and the entry's literal.
  // clang-format off
#define SIGIL_OPERATOR(label, OP)                   \
  label:                                            \
  top = integer_rule<OP>(*--below, top);            \
  SIGIL_NEXT_ENTRY();                               \
  label##_name:                                     \
  if (!integer_named(e, frame, v)) [[unlikely]]     \
    goto general;                                   \
  top = integer_rule<OP>(top, v);                   \
  SIGIL_NEXT_ENTRY();                               \
  label##_int:                                      \
  top = integer_rule<OP>(top, e->value);            \
  SIGIL_NEXT_ENTRY();
  // clang-format on
  SIGIL_OPERATOR(add, T_Add)
  SIGIL_OPERATOR(sub, T_Sub)
  SIGIL_OPERATOR(mul, T_Mul)
  SIGIL_OPERATOR(div, T_Div)
  SIGIL_OPERATOR(mod, T_Mod)
#undef SIGIL_OPERATOR
#undef SIGIL_NEXT_ENTRY
done:
  o.d = o.own.hold(INTEGER, static_cast<uint64_t>(top));
  return;
general:
  // An operand that is no integer: the chains evaluate the expression from its start.
  p->general->read(p->general, frame, o);
}

// ---------------------------------------------------------------------------------------------
// Assignment

struct assign_op_s : op_s {
  kind_e op;
  T_Identifier_s* name;  // the target when it is a name, else null
  const op_s* target;
  const op_s* value;
  // `s = s ~ e`: e, the operand joined to the target's own text; else null.
  const op_s* appended;
  // The target's record where it lives, for an element or a member of a name assigned a value
  // whose reading changes nothing (which could otherwise take the element away); else null.
  Var_data* (*target_place)(const op_s* target, context_s* frame, Var& hold);
  // `x = x + e`, `p.m = p.m * e`: a value of one operator whose first operand reads the target
  // itself (the same name, or the same member or element of it, read where it lives), which is
  // then the target's record: the operator's rule on it, else null.
  number_s (*on_itself)(const chain_op_s* value, const Var_data* target, const Var_data* right);
};

// Makes the assignment and gives the target's record; `hold` holds it unless it is a variable's.
Var_data* assign_run(const assign_op_s* a, context_s* frame, Var& hold) {
  check_stack();
  // The target first, then the value; the operator sees the target as the value's evaluation
  // left it.
  Var_data* t;
  if (a->name) {
    t = lookup(a->name, frame);
  } else if (a->target_place) {
    t = a->target_place(a->target, frame, hold);
  } else {
    hold = a->target->eval(a->target, frame);
    t = hold.data;
  }
  if (a->on_itself) {
    auto* c = static_cast<const chain_op_s*>(a->value);
    operand_s r;
    read(c->steps[0].right, frame, r);
    const number_s n = a->on_itself(c, t, r.d);
    store_scalar(t, n.type, n.raw);
    return t;
  }
  if (a->appended) {
    // While s holds a text, the join is the append that "~=" makes.
    operand_s r;
    read(a->appended, frame, r);
    if (t->type == STRING) {
      store_joined(t, r.d);
    } else {
      Var joined = join_value(t, r.d);
      assign_copy(t, joined);
    }
    return t;
  }
  operand_s v;
  read(a->value, frame, v);
  assign_value(a->op, t, v.d, v.held);
  return t;
}
void assign_run_only(const op_s* op, context_s* frame) {
  Var hold;
  assign_run(static_cast<const assign_op_s*>(op), frame, hold);
}
// A name assigned a value, the usual statement of a loop or a body: the operator `OP` (or the
// node's own, for T_Undefined) was read when it was resolved.
template <kind_e OP>
[[gnu::always_inline]] inline Var_data* assign_name(const op_s* op, context_s* frame) {
  auto* a = static_cast<const assign_op_s*>(op);
  check_stack();
  Var_data* t = lookup(a->name, frame);
  operand_s v;
  read(a->value, frame, v);
  assign_value(OP == T_Undefined ? a->op : OP, t, v.d, v.held);
  return t;
}
// Calls `f` with the arithmetic operator `op` as a constant, else with T_Undefined.
template <class F>
auto with_arithmetic(kind_e op, F f) {
  switch (op) {
    case T_Add:
      return f(std::integral_constant<kind_e, T_Add>());
    case T_Sub:
      return f(std::integral_constant<kind_e, T_Sub>());
    case T_Mul:
      return f(std::integral_constant<kind_e, T_Mul>());
    case T_Div:
      return f(std::integral_constant<kind_e, T_Div>());
    case T_Mod:
      return f(std::integral_constant<kind_e, T_Mod>());
    default:
      return f(std::integral_constant<kind_e, T_Undefined>());
  }
}

// The rule of `x = x + e` (see assign_op_s::on_itself) for the target's record `t`, whose
// operator `OP` was chosen when it was resolved, or T_Undefined for a comparison.
template <kind_e L, kind_e OP>
number_s itself_number(const chain_op_s* c, const Var_data* t, const Var_data* r) {
  if constexpr (OP != T_Undefined) {
    if (t->type == INTEGER && r->type == INTEGER)
      return integer_number(integer_rule<OP>(t->int_val, r->int_val));
  }
  return binary_number<L>(c, t, r);
}

// `x = a + b`, a name assigned a number of one operator: the number goes straight into the
// variable's record, as a store of that number does. `OP` is the operator, chosen when it was
// resolved, or T_Undefined for a comparison.
template <kind_e L, kind_e OP>
[[gnu::always_inline]] inline Var_data* assign_binary(const op_s* op, context_s* frame) {
  auto* a = static_cast<const assign_op_s*>(op);
  check_stack();
  Var_data* t = lookup(a->name, frame);
  auto* c = static_cast<const chain_op_s*>(a->value);
  operand_s l, r;
  if (a->on_itself) {
    l.d = t;
  } else {
    read_first(c->first, c->steps[0].right, frame, l);
  }
  read(c->steps[0].right, frame, r);
  // Two integers into a variable that holds one, the usual `s = s + i`: the result is the
  // record's new payload, as the store below would make it.
  if constexpr (OP != T_Undefined) {
    if (l.d->type == INTEGER && r.d->type == INTEGER && t->type == INTEGER) {
      t->int_val = integer_rule<OP>(l.d->int_val, r.d->int_val);
      return t;
    }
  }
  const number_s n = binary_number<L>(c, l.d, r.d);
  store_scalar(t, n.type, n.raw);
  return t;
}
// The evaluators of an assignment to a name made by `Assign`, which gives the name's record.
using assign_fn = Var_data* (*)(const op_s*, context_s*);
template <assign_fn Assign>
void assign_to_name_run(const op_s* op, context_s* frame) {
  Assign(op, frame);
}
template <assign_fn Assign>
Var assign_to_name_eval(const op_s* op, context_s* frame) {
  return Var::share(Assign(op, frame));
}
template <assign_fn Assign>
void assign_to_name_read(const op_s* op, context_s* frame, operand_s& o) {
  o.d = Assign(op, frame);
}
Var assign_eval(const op_s* op, context_s* frame) {
  Var hold;
  Var_data* t = assign_run(static_cast<const assign_op_s*>(op), frame, hold);
  if (hold.data) return hold;
  return Var::share(t);
}
void assign_read(const op_s* op, context_s* frame, operand_s& o) {
  o.d = assign_run(static_cast<const assign_op_s*>(op), frame, o.held);
}

// ---------------------------------------------------------------------------------------------
// Postfix suffixes

enum suffix_kind_e : uint8_t {
  SUFFIX_MEMBER,  // `.name`
  SUFFIX_CALL,    // `(a, b)`, with at most kPlainArguments arguments
  SUFFIX_INDEX,   // `[i]`, one index
  SUFFIX_TREE,    // any other: "++", "--", a longer argument list, two indexes
};
struct suffix_s {
  R_s* m;  // the suffix's node
  suffix_kind_e kind;
  uint32_t count;  // arguments of a call
  const symbol_s* name;
  mutable uint32_t hint;              // where a member was found last (see member_record)
  const op_s* args[kPlainArguments];  // a call's arguments; an index's index first
};
// `operand suffix suffix ...`: each suffix applied to the value of everything before it.
struct postfix_op_s : op_s {
  uint32_t n;
  const op_s* operand;
  T_Identifier_s* name;  // the operand when it is a name, else null
  suffix_s suffixes[1];
};

// A call of `callee` (a record that the arguments' evaluation may change: its kind is read
// after them). A call is one level of nesting, its arguments' evaluation included.
Var call_suffix(const Var_data* callee, const suffix_s& s, context_s* frame) {
  depth_guard_s guard;
  operand_s value[kPlainArguments];
  const Var_data* d[kPlainArguments];
  for (uint32_t i = 0; i < s.count; ++i) {
    read_first(s.args[i], frame, value[i]);
    d[i] = value[i].d;
  }
  return detail::call_records(callee, d, s.count, frame);
}

// `name(a, b)`, the usual call, with N arguments: the callee is the variable's own record,
// called by `call` with the records of the arguments once they are read.
template <uint32_t N, class Call>
[[gnu::always_inline]] inline auto call_name(const op_s* op, context_s* frame, Call call) {
  auto* p = static_cast<const postfix_op_s*>(op);
  const suffix_s& s = p->suffixes[0];
  const Var_data* callee = lookup(p->name, frame);
  depth_guard_s guard;
  operand_s value[N ? N : 1];
  const Var_data* d[N ? N : 1];
  for (uint32_t i = 0; i < N; ++i) {
    read_first(s.args[i], frame, value[i]);
    d[i] = value[i].d;
  }
  return call(callee, d);
}
template <uint32_t N>
Var call_name_eval(const op_s* op, context_s* frame) {
  return call_name<N>(op, frame, [frame](const Var_data* callee, const Var_data* const* d) {
    return detail::call_records<N>(callee, d, frame);
  });
}
constexpr Var (*call_name_evals[kPlainArguments + 1])(const op_s*, context_s*) = {
    call_name_eval<0>, call_name_eval<1>, call_name_eval<2>, call_name_eval<3>, call_name_eval<4>};
// The same read as an operand: a number the body ends in stays on the stack.
template <uint32_t N>
void call_name_read(const op_s* op, context_s* frame, operand_s& o) {
  call_name<N>(op, frame, [frame, &o](const Var_data* callee, const Var_data* const* d) {
    detail::call_records<N>(callee, d, frame, o);
  });
}
constexpr void (*call_name_reads[kPlainArguments + 1])(const op_s*, context_s*, operand_s&) = {
    call_name_read<0>, call_name_read<1>, call_name_read<2>, call_name_read<3>, call_name_read<4>};
static_assert(kPlainArguments == 4, "one evaluator for each number of arguments");

Var apply_suffix(const suffix_s& s, Var operand, context_s* frame) {
  switch (s.kind) {
    case SUFFIX_MEMBER:
      return Var::share(member_record(operand.data, s.name, s.hint));
    case SUFFIX_CALL:
      return call_suffix(operand.data, s, frame);
    case SUFFIX_INDEX: {
      operand_s key;
      read(s.args[0], frame, key);
      return element_value(operand.data, key.d);
    }
    default:
      return detail::postfix_step(s.m, std::move(operand), frame);
  }
}

Var postfix_eval(const op_s* op, context_s* frame) {
  check_stack();
  auto* p = static_cast<const postfix_op_s*>(op);
  Var acc;
  uint32_t i = 0;
  if (p->name && p->suffixes[0].kind == SUFFIX_CALL) {
    // A call of a variable's value reads the callee where it lives, as a member does its
    // aggregate.
    acc = call_suffix(lookup(p->name, frame), p->suffixes[0], frame);
    i = 1;
  } else if (p->name && p->suffixes[0].kind == SUFFIX_MEMBER) {
    const suffix_s& s = p->suffixes[0];
    acc = Var::share(member_record(lookup(p->name, frame), s.name, s.hint));
    i = 1;
  } else if (p->name && p->suffixes[0].kind == SUFFIX_INDEX) {
    const Var_data* target = lookup(p->name, frame);
    operand_s key;
    read(p->suffixes[0].args[0], frame, key);
    acc = element_value(target, key.d);
    i = 1;
  } else {
    acc = p->operand->eval(p->operand, frame);
  }
  for (; i < p->n; ++i)
    acc = apply_suffix(p->suffixes[i], std::move(acc), frame);
  return acc;
}

// element_of, with an array's element at an integer index found inline.
[[gnu::always_inline]] inline Var_data* element_at(const Var_data* target, const Var_data* key) {
  if (target->type == ARRAY && key->type == INTEGER && target->arr_val) {
    const uint64_t k = static_cast<uint64_t>(key->int_val);
    if (k < target->arr_val->len) return target->arr_val->elems()[k].data;
  }
  return element_of(target, key);
}

// `name[i]` read in place: the element itself, the map's stored value, or a new UNSET value.
void element_read(const op_s* op, context_s* frame, operand_s& o) {
  check_stack();
  auto* p = static_cast<const postfix_op_s*>(op);
  const Var_data* target = lookup(p->name, frame);
  operand_s key;
  read(p->suffixes[0].args[0], frame, key);
  if (const Var_data* e = element_at(target, key.d)) {
    o.d = e;
    return;
  }
  o.d = o.own.hold(UNSET, 0);
}

// The same two as assignment targets (see assign_op_s::target_place): an index past the end gives a
// new UNSET record, which the assignment then goes into, as into the value the indexing gives.
Var_data* element_target(const op_s* op, context_s* frame, Var& hold) {
  auto* p = static_cast<const postfix_op_s*>(op);
  const Var_data* target = lookup(p->name, frame);
  operand_s key;
  read(p->suffixes[0].args[0], frame, key);
  if (Var_data* e = element_at(target, key.d)) return e;
  hold = make_unset();
  return hold.data;
}
// `name[i][j]...`, a chain of single indexes on a name, each after the first a name or a
// literal, whose reading changes nothing: no level can be taken away while the next index is
// read, so each level is indexed where it lives, as element_value indexes it. A level that gives
// a new UNSET value is read as one on the stack (`own`): every level after it gives one too.
const Var_data* element_chain(const postfix_op_s* p, context_s* frame, stack_record_s& own) {
  const Var_data* t = lookup(p->name, frame);
  for (uint32_t i = 0; i < p->n; ++i) {
    operand_s key;
    read(p->suffixes[i].args[0], frame, key);
    const Var_data* e = element_at(t, key.d);
    t = e ? e : own.hold(UNSET, 0);
  }
  return t;
}
void elements_read(const op_s* op, context_s* frame, operand_s& o) {
  check_stack();
  o.d = element_chain(static_cast<const postfix_op_s*>(op), frame, o.own);
}
Var_data* elements_target(const op_s* op, context_s* frame, Var& hold) {
  stack_record_s own;
  const Var_data* e = element_chain(static_cast<const postfix_op_s*>(op), frame, own);
  if (e != &own) return const_cast<Var_data*>(e);
  hold = make_unset();
  return hold.data;
}
// `name[i] = v`, an element of a name assigned a value that leaves it where it lives (see
// assign_op_s::target_place), the usual store of a loop over an array: the operator `OP` (or
// the node's own, for T_Undefined) was read when it was resolved.
template <kind_e OP>
[[gnu::always_inline]] inline Var_data* assign_element(const op_s* op, context_s* frame,
                                                       Var& hold) {
  auto* a = static_cast<const assign_op_s*>(op);
  check_stack();
  Var_data* t = element_target(a->target, frame, hold);
  operand_s v;
  read(a->value, frame, v);
  assign_value(OP == T_Undefined ? a->op : OP, t, v.d, v.held);
  return t;
}
template <kind_e OP>
Var assign_element_eval(const op_s* op, context_s* frame) {
  Var hold;
  Var_data* t = assign_element<OP>(op, frame, hold);
  if (hold.data) return hold;
  return Var::share(t);
}
template <kind_e OP>
void assign_element_run(const op_s* op, context_s* frame) {
  Var hold;
  assign_element<OP>(op, frame, hold);
}
template <kind_e OP>
void assign_element_read(const op_s* op, context_s* frame, operand_s& o) {
  o.d = assign_element<OP>(op, frame, o.held);
}
Var_data* member_target(const op_s* op, context_s* frame, Var&) {
  auto* p = static_cast<const postfix_op_s*>(op);
  const suffix_s& s = p->suffixes[0];
  return member_record(lookup(p->name, frame), s.name, s.hint);
}

// `name.member` read in place: the member's record, which the aggregate holds.
void member_read(const op_s* op, context_s* frame, operand_s& o) {
  auto* p = static_cast<const postfix_op_s*>(op);
  const suffix_s& s = p->suffixes[0];
  o.d = member_record(lookup(p->name, frame), s.name, s.hint);
}

// ---------------------------------------------------------------------------------------------
// Statements

struct stmts_op_s : op_s {
  uint32_t n;
  const op_s* statements[1];
};
Var stmts_eval(const op_s* op, context_s* frame) {
  check_stack();
  auto* s = static_cast<const stmts_op_s*>(op);
  // The value of a list is the value of its last statement; a list without statements gives a
  // new UNSET value.
  if (s->n == 0) return make_unset();
  for (uint32_t i = 0; i + 1 < s->n; ++i)
    s->statements[i]->run(s->statements[i], frame);
  return s->statements[s->n - 1]->eval(s->statements[s->n - 1], frame);
}
void stmts_read(const op_s* op, context_s* frame, operand_s& o) {
  check_stack();
  auto* s = static_cast<const stmts_op_s*>(op);
  if (s->n == 0) {
    o.held = make_unset();
    o.d = o.held.data;
    return;
  }
  for (uint32_t i = 0; i + 1 < s->n; ++i)
    s->statements[i]->run(s->statements[i], frame);
  s->statements[s->n - 1]->read(s->statements[s->n - 1], frame, o);
}
void stmts_run(const op_s* op, context_s* frame) {
  check_stack();
  auto* s = static_cast<const stmts_op_s*>(op);
  for (uint32_t i = 0; i < s->n; ++i)
    s->statements[i]->run(s->statements[i], frame);
}

struct if_op_s : op_s {
  const op_s* cond;
  const op_s* yes;
  const op_s* no;
};
Var if_eval(const op_s* op, context_s* frame) {
  check_stack();
  auto* s = static_cast<const if_op_s*>(op);
  return s->cond->test(s->cond, frame) ? s->yes->eval(s->yes, frame) : s->no->eval(s->no, frame);
}
void if_read(const op_s* op, context_s* frame, operand_s& o) {
  check_stack();
  auto* s = static_cast<const if_op_s*>(op);
  const op_s* branch = s->cond->test(s->cond, frame) ? s->yes : s->no;
  branch->read(branch, frame, o);
}
void if_run(const op_s* op, context_s* frame) {
  check_stack();
  auto* s = static_cast<const if_op_s*>(op);
  const op_s* branch = s->cond->test(s->cond, frame) ? s->yes : s->no;
  branch->run(branch, frame);
}

struct for_op_s : op_s {
  const op_s* init;  // each clause null when omitted
  const op_s* cond;
  const op_s* step;
  const op_s* body;
  // A counted loop, `# (...; i < n; i += 1)` or `i = i + 1`: the name the test compares and the
  // step counts, the test's operator and other operand (a name or an integer literal), and what
  // a step adds.
  T_Identifier_s* counter;
  kind_e test_op;
  const op_s* bound;
  kind_e step_op;  // T_Add or T_Sub
  int64_t by;
  T_Identifier_s* by_name;  // what a step adds when it is a name (`j += i`), else null
};

// The loop, keeping the value of the body's last pass when `Value`.
template <bool Value>
Var for_loop(const for_op_s* s, context_s* frame) {
  check_stack();
  if (s->init) s->init->run(s->init, frame);
  Var result;
  bool ran = false;
  for (;;) {
    check_stack();  // where the fuzz target spends fuel, so that no loop runs forever there
    if (s->cond && !s->cond->test(s->cond, frame)) break;
    if (Value && !s->body->yields) {
      result = s->body->eval(s->body, frame);
    } else {
      s->body->run(s->body, frame);
      ran = true;
    }
    if (s->step) s->step->run(s->step, frame);
  }
  // A body whose value is a variable gives that variable, found again (see op_s::yields).
  if (Value && ran && s->body->yields) result = Var::share(lookup(s->body->yields, frame));
  return result;
}

// A counted loop. The counter's record and the bound's are found once, by the first test, as
// that test would find them: a binding keeps its record for as long as its frame lives (no
// rebinding happens in a frame that is running), so every later pass reads the same records.
// While both hold integers, test and step are decided on them; otherwise each clause takes its
// own operation for that pass.
// `Test` is the test's operator, chosen when the loop was resolved, or T_Undefined for the rarer
// ones, which the loop then names. What a pass reads of the loop is read once, before the first:
// nothing changes it while the loop runs.
template <bool Value, kind_e Test>
Var counted_loop(const for_op_s* s, context_s* frame) {
  check_stack();
  if (s->init) s->init->run(s->init, frame);
  Var_data* v = lookup(s->counter, frame);
  operand_s bound;
  read(s->bound, frame, bound);
  const kind_e test = Test == T_Undefined ? s->test_op : Test;
  const op_s* body = s->body;
  const bool value = Value && !body->yields;
  const bool adds = s->step_op == T_Add;
  T_Identifier_s* by_name = s->by_name;
  // The record of a step's name, found by the first step, which is made by the step's own
  // operation: that step binds the name if no frame does, as the general path has it.
  const Var_data* by = nullptr;
  Var result;
  bool ran = false;
  for (;;) {
    check_stack();  // where the fuzz target spends fuel, so that no loop runs forever there
    const bool yes = v->type == INTEGER && bound.d->type == INTEGER
                         ? compare_integers(test, v->int_val, bound.d->int_val)
                         : s->cond->test(s->cond, frame);
    if (!yes) break;
    if (value) {
      result = body->eval(body, frame);
    } else {
      body->run(body, frame);
      ran = true;
    }
    if (v->type == INTEGER && (!by_name || (by && by->type == INTEGER))) [[likely]] {
      const int64_t k = by_name ? by->int_val : s->by;
      v->int_val = adds ? wrap_add(v->int_val, k) : wrap_sub(v->int_val, k);
    } else {
      s->step->run(s->step, frame);
      if (by_name) by = lookup(by_name, frame);
    }
  }
  if (Value && ran && body->yields) result = Var::share(lookup(body->yields, frame));
  return result;
}

// `Test` is the test's operator of a counted loop (see counted_loop).
template <bool Counted, kind_e Test>
Var for_eval(const op_s* op, context_s* frame) {
  auto* s = static_cast<const for_op_s*>(op);
  Var result = Counted ? counted_loop<true, Test>(s, frame) : for_loop<true>(s, frame);
  if (result.is_null()) result = make_unset();
  return result;
}
template <bool Counted, kind_e Test>
void for_run(const op_s* op, context_s* frame) {
  auto* s = static_cast<const for_op_s*>(op);
  if constexpr (Counted) {
    counted_loop<false, Test>(s, frame);
  } else {
    for_loop<false>(s, frame);
  }
}
template <bool Counted, kind_e Test = T_Undefined>
void set_loop(op_s* op) {
  op->eval = for_eval<Counted, Test>;
  op->run = for_run<Counted, Test>;
}

// ---------------------------------------------------------------------------------------------
// The resolve pass

class resolver_s {
 public:
  // `closure` is the closure literal whose body is resolved, or null.
  resolver_s(arena_s& arena, const R_s* closure) : arena_(arena) {
    if (!closure) return;
    in_closure_ = true;
    const R_s* params = node_child(closure, 0);
    for (uint32_t i = 0; params && i < params->count(); ++i)
      params_.push_back(static_cast<const T_Identifier_s*>(params->children()[i])->name);
  }

  const op_s* resolve(R_s* n) {
    check_stack();
    n = skip_levels(n);
    switch (n->kind) {
      case R_Expr_Primary:
        return primary(n);
      case R_Stmts:
        return statements(n);
      case R_Stmt_If:
        return if_statement(n);
      case R_Stmt_For:
        return for_statement(n);
      case R_Expr_Assign:
        return assignment(n);
      case R_Expr_OrOr:
      case R_Expr_AndAnd:
      case R_Expr_Or:
      case R_Expr_Xor:
      case R_Expr_And:
      case R_Expr_Cmp:
      case R_Expr_Term:
      case R_Expr_Factor:
        return chain(n);
      case R_Expr_Postfix:
        return postfix(n);
      default:
        return tree(n);
    }
  }
  // The same for code whose value is read as an operand, a body's (see operand).
  const op_s* value(R_s* n) { return operand(resolve(n)); }

 private:
  arena_s& arena_;
  bool in_closure_ = false;
  std::vector<const symbol_s*> params_;  // of the closure literal

  // A name of a closure's body that the call never binds may be read in the captured frame
  // (see T_Identifier_s::cached_outer).
  void mark_outer(T_Identifier_s* id) const {
    if (!in_closure_ || id->name == args_symbol) return;
    for (const symbol_s* p : params_)
      if (p == id->name) return;
    id->cached_outer |= T_Identifier_s::kMayBeOuter;
  }

  static R_s* node_child(const R_s* n, uint32_t i) {
    const ast_s* a = n->children()[i];
    return is_node(a) ? static_cast<R_s*>(const_cast<ast_s*>(a)) : nullptr;
  }

  // Passes over the levels that hand their single child's value up unchanged.
  static R_s* skip_levels(R_s* n) {
    while (passes_through(n))
      n = static_cast<R_s*>(n->children()[0]);
    return n;
  }

  const op_s* tree(R_s* n) {
    auto* op = make_op<tree_op_s>(arena_);
    op->node = n->fast();
    op->eval = tree_eval;
    op->test = tree_test;
    return op;
  }

  const op_s* primary(R_s* n) {
    if (!n->single()) return tree(n);
    ast_s* c = n->children()[0];
    switch (c->kind) {
      case T_Identifier: {
        auto* op = make_op<name_op_s>(arena_);
        op->id = static_cast<T_Identifier_s*>(c);
        mark_outer(op->id);
        op->eval = name_eval;
        op->read = name_read;
        op->test = name_test;
        op->form = op_s::NAME;
        op->yields = op->id;
        return op;
      }
      case T_Integer: {
        auto* op = make_op<integer_op_s>(arena_);
        op->value = static_cast<T_Integer_s*>(c)->value;
        op->eval = integer_eval;
        op->read = integer_read;
        op->test = integer_test;
        op->form = op_s::INTEGER;
        return op;
      }
      case T_String: {
        auto* op = make_op<string_op_s>(arena_);
        op->token = static_cast<T_String_s*>(c);
        op->eval = string_eval;
        op->read = string_read;
        op->form = op_s::STRING;
        return op;
      }
      default:
        return tree(n);
    }
  }

  const op_s* statements(R_s* n) {
    const uint32_t count = n->count();
    for (uint32_t i = 0; i < count; ++i)
      if (!node_child(n, i)) return tree(n);
    auto* op = make_op<stmts_op_s>(arena_, (count ? count - 1 : 0) * sizeof(const op_s*));
    op->n = count;
    op->eval = stmts_eval;
    op->read = stmts_read;
    op->run = stmts_run;
    for (uint32_t i = 0; i < count; ++i)
      op->statements[i] = resolve(node_child(n, i));
    if (count) op->yields = op->statements[count - 1]->yields;
    return op;
  }

  const op_s* if_statement(R_s* n) {
    if (n->count() != 3 || !node_child(n, 0) || !node_child(n, 1) || !node_child(n, 2))
      return tree(n);
    auto* op = make_op<if_op_s>(arena_);
    op->eval = if_eval;
    op->read = if_read;
    op->run = if_run;
    op->cond = resolve(node_child(n, 0));
    op->yes = resolve(node_child(n, 1));
    op->no = resolve(node_child(n, 2));
    return op;
  }

  // A clause of a for statement: null when omitted (a placeholder token in its place).
  const op_s* clause(R_s* n, uint32_t i) {
    R_s* c = node_child(n, i);
    return c ? resolve(c) : nullptr;
  }

  const op_s* for_statement(R_s* n) {
    if (n->count() != 4 || !node_child(n, 3)) return tree(n);
    for (uint32_t i = 0; i < 3; ++i)
      if (!node_child(n, i) && n->children()[i]->kind != T_Undefined) return tree(n);
    auto* op = make_op<for_op_s>(arena_);
    set_loop<false>(op);
    op->init = clause(n, 0);
    op->cond = clause(n, 1);
    op->step = clause(n, 2);
    op->body = resolve(node_child(n, 3));
    if (counts(op))
      with_comparison(op->test_op, [op](auto k) { set_loop<true, decltype(k)::value>(op); });
    return op;
  }

  // Whether a loop is counted (see counted_loop): its test compares a name with a name or an
  // integer literal, and its step adds a name or an integer literal to that name or takes one
  // from it.
  static bool counts(for_op_s* op) {
    if (!op->cond || !op->step || op->cond->read != binary_read<R_Expr_Cmp>) return false;
    auto* test = static_cast<const chain_op_s*>(op->cond);
    const T_Identifier_s* counter = name_of(test->first);
    const op_s* bound = test->steps[0].right;
    if (!counter || (bound->form != op_s::NAME && bound->form != op_s::INTEGER)) return false;
    auto* step = static_cast<const assign_op_s*>(op->step);
    if (step->eval != assign_to_name_eval<assign_name<T_AddAss>> &&
        step->eval != assign_to_name_eval<assign_name<T_SubAss>> &&
        step->eval != assign_to_name_eval<assign_binary<R_Expr_Term, T_Add>> &&
        step->eval != assign_to_name_eval<assign_binary<R_Expr_Term, T_Sub>>)
      return false;
    if (step->name->name != counter->name) return false;
    const op_s* by = step->value;
    op->step_op = step->op == T_SubAss ? T_Sub : T_Add;
    if (step->op == T_Ass) {
      // `i = i + 1`: the value adds to the counter's own value.
      if (by->read != binary_read<R_Expr_Term>) return false;
      auto* value = static_cast<const chain_op_s*>(by);
      const T_Identifier_s* first = name_of(value->first);
      if (!first || first->name != counter->name) return false;
      op->step_op = value->steps[0].op;
      by = value->steps[0].right;
    }
    if (by->form != op_s::INTEGER && by->form != op_s::NAME) return false;
    op->counter = const_cast<T_Identifier_s*>(counter);
    op->test_op = test->steps[0].op;
    op->bound = bound;
    if (by->form == op_s::INTEGER) {
      op->by = static_cast<const integer_op_s*>(by)->value;
    } else {
      op->by_name = const_cast<T_Identifier_s*>(name_of(by));
    }
    return true;
  }

  // Whether evaluating `value` leaves every element and member where it is, so that an
  // assignment's target read in place before it stays alive: a name, a literal, an element read
  // (which changes nothing) at such an index, a member of the target's own variable (already an
  // aggregate once the target is read, so at most a member is added to it), and one operator on
  // such operands.
  static bool leaves_in_place(const op_s* value, const op_s* target) {
    if (value->form != op_s::OTHER || value->read == number_program_read) return true;
    if (value->read == element_read || value->read == elements_read)
      return leaves_in_place(static_cast<const postfix_op_s*>(value)->suffixes[0].args[0], target);
    if (value->read == member_read)
      return target->read == member_read &&
             static_cast<const postfix_op_s*>(value)->name->name ==
                 static_cast<const postfix_op_s*>(target)->name->name;
    if (value->read != binary_read<R_Expr_Term> && value->read != binary_read<R_Expr_Factor> &&
        value->read != binary_read<R_Expr_Cmp>)
      return false;
    auto* c = static_cast<const chain_op_s*>(value);
    return leaves_in_place(c->first, target) && leaves_in_place(c->steps[0].right, target);
  }

  // Whether two operands read the same record: one name, or one member or element of one
  // name (its index a name or a literal), with nothing evaluated between them that could
  // change which.
  static bool same_place(const op_s* a, const op_s* b) {
    if (a->form == op_s::NAME && b->form == op_s::NAME) return name_of(a)->name == name_of(b)->name;
    const bool members = a->read == member_read && b->read == member_read;
    const bool elements = a->read == element_read && b->read == element_read;
    if (!members && !elements) return false;
    auto* p = static_cast<const postfix_op_s*>(a);
    auto* q = static_cast<const postfix_op_s*>(b);
    if (p->name->name != q->name->name) return false;
    if (members) return p->suffixes[0].name == q->suffixes[0].name;
    const op_s* i = p->suffixes[0].args[0];
    const op_s* k = q->suffixes[0].args[0];
    if (i->form == op_s::NAME && k->form == op_s::NAME) return name_of(i)->name == name_of(k)->name;
    return i->form == op_s::INTEGER && k->form == op_s::INTEGER &&
           static_cast<const integer_op_s*>(i)->value == static_cast<const integer_op_s*>(k)->value;
  }
  // The rule of an assignment's value that applies one operator to the target itself.
  static auto rule_on_itself(const assign_op_s* op)
      -> number_s (*)(const chain_op_s*, const Var_data*, const Var_data*) {
    const op_s* value = op->value;
    if (value->read != binary_read<R_Expr_Term> && value->read != binary_read<R_Expr_Factor> &&
        value->read != binary_read<R_Expr_Cmp>)
      return nullptr;
    auto* c = static_cast<const chain_op_s*>(value);
    if (!same_place(c->first, op->target)) return nullptr;
    using rule_fn = number_s (*)(const chain_op_s*, const Var_data*, const Var_data*);
    if (value->read == binary_read<R_Expr_Term>)
      return with_arithmetic(c->steps[0].op,
                             [](auto k) -> rule_fn { return itself_number<R_Expr_Term, k>; });
    if (value->read == binary_read<R_Expr_Factor>)
      return with_arithmetic(c->steps[0].op,
                             [](auto k) -> rule_fn { return itself_number<R_Expr_Factor, k>; });
    return itself_number<R_Expr_Cmp, T_Undefined>;
  }

  template <assign_fn Assign>
  static void set_assign(assign_op_s* op) {
    op->eval = assign_to_name_eval<Assign>;
    op->read = assign_to_name_read<Assign>;
    op->run = assign_to_name_run<Assign>;
  }

  template <kind_e OP>
  static void set_element_assign(assign_op_s* op) {
    op->eval = assign_element_eval<OP>;
    op->read = assign_element_read<OP>;
    op->run = assign_element_run<OP>;
  }

  static T_Identifier_s* name_of(const op_s* op) {
    return op->read == name_read ? static_cast<const name_op_s*>(op)->id : nullptr;
  }

  const op_s* assignment(R_s* n) {
    if (n->count() != 3 || !node_child(n, 0) || !node_child(n, 2) || is_node(n->children()[1]))
      return tree(n);
    auto* op = make_op<assign_op_s>(arena_);
    op->eval = assign_eval;
    op->read = assign_read;
    op->op = n->children()[1]->kind;
    op->target = resolve(node_child(n, 0));
    op->name = name_of(op->target);
    op->yields = op->name;
    op->value = resolve(node_child(n, 2));
    if (leaves_in_place(op->value, op->target)) {
      if (op->target->read == element_read) op->target_place = element_target;
      if (op->target->read == elements_read) op->target_place = elements_target;
      if (op->target->read == member_read) op->target_place = member_target;
      // Its value is then that element, which an operand read after it may take away.
      op->place = op->target_place != nullptr;
    }
    op->run = assign_run_only;
    if (op->op == T_Ass && (op->name || op->target_place)) op->on_itself = rule_on_itself(op);
    if (op->op == T_Ass && op->name && op->value->read == chain_read) {
      auto* c = static_cast<const chain_op_s*>(op->value);
      const T_Identifier_s* first = name_of(c->first);
      if (c->level == R_Expr_Term && c->n == 1 && c->steps[0].op == T_Cat && first &&
          first->name == op->name->name)
        op->appended = c->steps[0].right;
    }
    if (op->name && op->op == T_Ass) {
      // The operator of a value of one operator (read only once the value is known to be one).
      auto step = [op] { return static_cast<const chain_op_s*>(op->value)->steps[0].op; };
      if (op->value->read == binary_read<R_Expr_Term>) {
        with_arithmetic(step(), [op](auto k) {
          set_assign<assign_binary<R_Expr_Term, decltype(k)::value>>(op);
        });
        return op;
      }
      if (op->value->read == binary_read<R_Expr_Factor>) {
        with_arithmetic(step(), [op](auto k) {
          set_assign<assign_binary<R_Expr_Factor, decltype(k)::value>>(op);
        });
        return op;
      }
      if (op->value->read == binary_read<R_Expr_Cmp>) {
        set_assign<assign_binary<R_Expr_Cmp, T_Undefined>>(op);
        return op;
      }
    }
    if (op->target_place == element_target && !op->on_itself) {
      switch (op->op) {
        case T_Ass:
          set_element_assign<T_Ass>(op);
          break;
        case T_AddAss:
          set_element_assign<T_AddAss>(op);
          break;
        default:
          set_element_assign<T_Undefined>(op);
          break;
      }
    }
    if (op->name && !op->appended) {
      switch (op->op) {
        case T_Ass:
          set_assign<assign_name<T_Ass>>(op);
          break;
        case T_AddAss:
          set_assign<assign_name<T_AddAss>>(op);
          break;
        case T_SubAss:
          set_assign<assign_name<T_SubAss>>(op);
          break;
        default:
          set_assign<assign_name<T_Undefined>>(op);
          break;
      }
    }
    return op;
  }

  // The nodes of a left spine of rule `kind`, outermost first, each of `count` children: null
  // when a node of another form is on it (the syntax tree's evaluator then takes the chain).
  static bool spine(R_s* top, uint32_t count, std::vector<R_s*>& out) {
    R_s* m = top;
    // The last child of a postfix node may be a token (a member's name, "++", "--").
    const bool last_is_node = top->kind != R_Expr_Postfix;
    while (!m->single()) {
      if (m->count() != count || (last_is_node && !node_child(m, count - 1))) return false;
      out.push_back(m);
      R_s* left = node_child(m, 0);
      if (!left || left->kind != top->kind) return false;
      m = left;
    }
    out.push_back(m);
    return node_child(m, 0) != nullptr;
  }

  const op_s* chain(R_s* n) {
    const bool has_token =
        n->kind == R_Expr_Cmp || n->kind == R_Expr_Term || n->kind == R_Expr_Factor;
    const uint32_t count = has_token ? 3 : 2;
    std::vector<R_s*> nodes;
    if (!spine(n, count, nodes)) return tree(n);
    const uint32_t steps = static_cast<uint32_t>(nodes.size() - 1);
    for (uint32_t i = 0; i < steps; ++i)
      if (has_token && is_node(nodes[i]->children()[1])) return tree(n);
    auto* op = make_op<chain_op_s>(arena_, (steps - 1) * sizeof(step_s));
    op->read = chain_read;
    op->test = chain_test;
    bool joins = false;
    for (uint32_t i = 0; i < steps && n->kind == R_Expr_Term; ++i)
      joins = joins || nodes[i]->children()[1]->kind == T_Cat;
    if (steps > 1 && !joins) {
      if (n->kind == R_Expr_Term) op->read = number_chain_read<R_Expr_Term>;
      if (n->kind == R_Expr_Factor) op->read = number_chain_read<R_Expr_Factor>;
    }
    if (steps == 1 && !joins) {
      if (n->kind == R_Expr_Term) op->read = binary_read<R_Expr_Term>;
      if (n->kind == R_Expr_Factor) op->read = binary_read<R_Expr_Factor>;
      if (n->kind == R_Expr_Cmp) {
        op->read = binary_read<R_Expr_Cmp>;
        op->test = with_comparison(nodes[0]->children()[1]->kind,
                                   [](auto k) { return &comparison_test<decltype(k)::value>; });
      }
    }
    op->level = n->kind;
    op->n = steps;
    op->first = resolve(node_child(nodes.back(), 0));
    for (uint32_t i = 0; i < steps; ++i) {
      R_s* m = nodes[steps - 1 - i];
      step_s& s = op->steps[i];
      s.m = m;
      s.op = has_token ? m->children()[1]->kind : T_Undefined;
      s.right = resolve(node_child(m, count - 1));
    }
    return numbers(op);
  }

  // The program of arithmetic of several operators on names and integer literals (see
  // number_program_op_s), else the chain `op` itself: a chain of one operator stays, as the
  // assignments and loops that know its form read it.
  const op_s* numbers(const op_s* op, uint32_t fewest = 2) {
    program_s p;
    if (!p.emit(op) || p.operators < fewest || p.code.size() > kProgramEntries ||
        p.deepest > kProgramStack)
      return op;
    const uint32_t n = static_cast<uint32_t>(p.code.size());
    auto* program = make_op<number_program_op_s>(arena_, (n - 1) * sizeof(number_entry_s));
    program->read = number_program_read;
    program->general = op;
    program->n = n;
    for (uint32_t i = 0; i < n; ++i)
      program->code[i] = p.code[i];
    return program;
  }
  // An argument, an index or a body's value: no form of it is known to anything, and a program
  // serves it already for one operator.
  const op_s* operand(const op_s* op) { return numbers(op, 1); }
  // A number program as it is made: its entries, and the most values its stack holds.
  struct program_s {
    std::vector<number_entry_s> code;
    uint32_t depth = 0, deepest = 0, operators = 0;

    void add(const number_entry_s& e) {
      code.push_back(e);
      if (e.what == number_entry_s::NAME || e.what == number_entry_s::INTEGER) {
        if (++depth > deepest) deepest = depth;
        return;
      }
      if (e.what < number_entry_s::ADD_NAME) --depth;
      ++operators;
    }
    // Appends the entries of `op`, or fails where it is anything but such arithmetic, or more
    // than a program holds. A program is made at every level of a nesting of operators, so the
    // walk stops as soon as that is plain: a deep nesting costs no more than a shallow one.
    bool emit(const op_s* op, uint32_t level = 0) {
      if (level > kProgramEntries || code.size() > kProgramEntries) return false;
      number_entry_s e;
      if (op->form == op_s::NAME) {
        e.what = number_entry_s::NAME;
        e.id = static_cast<const name_op_s*>(op)->id;
        add(e);
        return true;
      }
      if (op->form == op_s::INTEGER) {
        e.what = number_entry_s::INTEGER;
        e.value = static_cast<const integer_op_s*>(op)->value;
        add(e);
        return true;
      }
      if (op->read == number_program_read) {
        auto* inner = static_cast<const number_program_op_s*>(op);
        for (uint32_t i = 0; i < inner->n; ++i)
          add(inner->code[i]);
        return true;
      }
      if (op->read != binary_read<R_Expr_Term> && op->read != binary_read<R_Expr_Factor> &&
          op->read != number_chain_read<R_Expr_Term> &&
          op->read != number_chain_read<R_Expr_Factor>)
        return false;
      auto* c = static_cast<const chain_op_s*>(op);
      if (!emit(c->first, level + 1)) return false;
      for (uint32_t i = 0; i < c->n; ++i) {
        uint32_t rule;
        switch (c->steps[i].op) {
          case T_Add:
            rule = number_entry_s::ADD;
            break;
          case T_Sub:
            rule = number_entry_s::SUB;
            break;
          case T_Mul:
            rule = number_entry_s::MUL;
            break;
          case T_Div:
            rule = number_entry_s::DIV;
            break;
          case T_Mod:
            rule = number_entry_s::MOD;
            break;
          default:
            return false;
        }
        // A right operand that is a name or a literal is the operator's own.
        const op_s* right = c->steps[i].right;
        if (right->form == op_s::NAME) {
          e.id = static_cast<const name_op_s*>(right)->id;
          rule += 5;
        } else if (right->form == op_s::INTEGER) {
          e.value = static_cast<const integer_op_s*>(right)->value;
          rule += 10;
        } else {
          if (!emit(right, level + 1)) return false;
          e.value = 0;
        }
        e.what = static_cast<number_entry_s::what_e>(rule);
        add(e);
      }
      return true;
    }
  };

  const op_s* postfix(R_s* n) {
    std::vector<R_s*> nodes;
    if (!spine(n, 2, nodes)) return tree(n);
    const uint32_t count = static_cast<uint32_t>(nodes.size() - 1);
    auto* op = make_op<postfix_op_s>(arena_, (count - 1) * sizeof(suffix_s));
    op->eval = postfix_eval;
    op->n = count;
    op->operand = resolve(node_child(nodes.back(), 0));
    op->name = name_of(op->operand);
    for (uint32_t i = 0; i < count; ++i) {
      R_s* m = nodes[count - 1 - i];
      suffix_s& s = op->suffixes[i];
      s.m = m;
      s.kind = SUFFIX_TREE;
      ast_s* suffix = m->children()[1];
      if (suffix->kind == T_Identifier) {
        s.kind = SUFFIX_MEMBER;
        s.name = static_cast<T_Identifier_s*>(suffix)->name;
      } else if (suffix->kind == R_Arguments && arguments(static_cast<R_s*>(suffix))) {
        auto* list = static_cast<R_s*>(suffix);
        s.kind = SUFFIX_CALL;
        s.count = list->count();
        for (uint32_t k = 0; k < s.count; ++k)
          s.args[k] = operand(resolve(node_child(list, k)));
      } else if (suffix->kind == R_Index && static_cast<R_s*>(suffix)->single() &&
                 node_child(static_cast<R_s*>(suffix), 0)) {
        s.kind = SUFFIX_INDEX;
        s.args[0] = operand(resolve(node_child(static_cast<R_s*>(suffix), 0)));
      }
    }
    if (op->name && count == 1 && op->suffixes[0].kind == SUFFIX_CALL) {
      op->eval = call_name_evals[op->suffixes[0].count];
      op->read = call_name_reads[op->suffixes[0].count];
    }
    if (op->name && count == 1 && op->suffixes[0].kind == SUFFIX_MEMBER) {
      op->read = member_read;
      op->place = true;
    }
    if (op->name && count == 1 && op->suffixes[0].kind == SUFFIX_INDEX) {
      op->read = element_read;
      op->place = true;
    }
    bool indexes = op->name && count > 1;
    for (uint32_t i = 0; indexes && i < count; ++i)
      indexes = op->suffixes[i].kind == SUFFIX_INDEX &&
                (i == 0 || op->suffixes[i].args[0]->form != op_s::OTHER);
    if (indexes) {
      op->read = elements_read;
      op->place = true;
    }
    return op;
  }

  static bool arguments(const R_s* list) {
    if (list->count() > kPlainArguments) return false;
    for (uint32_t i = 0; i < list->count(); ++i)
      if (!node_child(list, i)) return false;
    return true;
  }
};

}  // namespace

const op_s* resolve(R_s* n, arena_s& arena) {
  return resolver_s(arena, nullptr).resolve(n);
}

const op_s* body_code(R_s* literal, call_info_s& info) {
  if (!info.code) {
    Source* line = literal->kind == R_Lit_Function ? static_cast<R_Lit_Function_s*>(literal)->line
                                                   : static_cast<R_Lit_Closure_s*>(literal)->line;
    const R_s* closure = literal->kind == R_Lit_Closure ? literal : nullptr;
    info.code = resolver_s(line->arena, closure).value(info.body);
  }
  return info.code;
}

}  // namespace sigil
