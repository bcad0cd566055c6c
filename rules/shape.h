// The evaluator's short paths: the forms the parser recognises in a finished node, and the
// readers that take an operand's value where it lives.
//
// Every evaluator has its general path, the rules as they are written: each operand is
// evaluated into a handle of its own, each operator makes a new record, each level of a chain of
// single-child nodes hands its child's value up. The short paths beside it give the same bytes
// for less work, and each rests on one of these facts:
// - A node that hands its single child's value up unchanged adds nothing but checks that no
//   tree the parser builds can fail: evaluation starts at the end of such a chain (`fast`).
// - A variable's record lives as long as its frame (rules/context.h), so an operand that is a
//   name is read through the record's address, without a handle.
// - An integer or string literal, and arithmetic on two plain operands, make a record nobody but
//   the operator reading it ever sees: it is made on the stack (stack_record_s) instead.
// - An element is kept alive by its container, and its container by the variable that holds
//   it: an element read as an operand is read in place when nothing else is evaluated between
//   the read and its use (the right operand of an operator, a lone index, a value assigned).
// - A call of a variable's value reads the callee where it lives: nothing of it is read once the
//   body runs, which may overwrite it.
// - A comparison or logical operator read as a condition gives its truth without the record
//   that its value would be.
// - A binding keeps its record while its frame lives, and only a call's new frame is ever
//   rebound: a counted loop (`# (...; i < n; i += 1)`) finds its variable's record once and
//   tests and steps it in place while it holds an integer.
// - A number or UNSET owns nothing: it is copied, stored and let go of as its payload, inline
//   (values/heap.h, values/var.h, assign_value).
// - A text that only one record holds can grow in place: the text a chain of "~" joins so far
//   (nobody but the chain sees it), and a variable's text joined with one more operand and
//   assigned back (`s = s ~ e` is `s ~= e` once e is evaluated, when s holds a text), as "~="
//   itself does. A line or a loop that builds a text then costs time linear in its length.
// The forms are chosen here, once, when a parse routine finishes a node (classify); the readers
// below are the only consumers of the operand forms, and the evaluators take the node forms.
// Each operator's rule itself (rules/operators.h) is the same on every path: the paths differ
// only in how the operands are read. A build with SIGIL_GENERAL_PATHS chooses no form and skips
// no level (core/paths.h), which checks every short path against the general one.
#pragma once

#include <cstdint>

#include "core/paths.h"
#include "rules/arith.h"
#include "rules/context.h"
#include "rules/contract.h"
#include "rules/rule_eval.h"
#include "rules/rules.h"

namespace sigil {

enum shape_e : uint8_t {
  SHAPE_ANY = 0,  // the general path
  // R_Expr_Primary: a plain operand.
  SHAPE_NAME,     // a name: the variable's own record, found by lookup
  SHAPE_INTEGER,  // an integer literal
  SHAPE_STRING,   // a string literal
  // One operator (the left operand a single-child node) on two plain operands.
  SHAPE_PLAIN_ARITH,  // R_Expr_Term "+" or "-", R_Expr_Factor
  SHAPE_PLAIN_JOIN,   // R_Expr_Term "~"
  SHAPE_PLAIN_CMP,    // R_Expr_Cmp
  SHAPE_PLAIN_STORE,  // R_Expr_Assign: a name assigned (or compound-assigned) a plain operand
  SHAPE_NAME_STORE,   // R_Expr_Assign: the same with a value of any other form
  SHAPE_APPEND,       // R_Expr_Assign: a name assigned its own text joined with an operand
  // One operator on operands of any form: R_Expr_Cmp, R_Expr_OrOr, R_Expr_AndAnd read as a
  // condition.
  SHAPE_ONE_TEST,
  // R_Expr_Postfix: `name[index]`, the index a plain operand or plain arithmetic.
  SHAPE_INDEXED,
  // R_Expr_Postfix: `name(arguments)`, a call of a variable's value, and the same with at most
  // kPlainArguments arguments that are all plain operands.
  SHAPE_CALL,
  SHAPE_CALL_PLAIN,
  // The test and the step of a counted loop: R_Expr_Cmp of a name and an integer literal, and
  // R_Expr_Assign of a name "+=" or "-=" an integer literal. While the variable holds an
  // integer they are decided in place; otherwise they are a SHAPE_PLAIN_CMP or a
  // SHAPE_PLAIN_STORE node.
  SHAPE_COUNT_TEST,
  SHAPE_COUNT_STEP,
};

inline constexpr uint32_t kPlainArguments = 4;

// Starts the evaluation of n, which hands its single child's value up, where the child's
// starts. The chain below a node is made right after it, so that is near, except where a chain
// is very deep (brackets in brackets) or crosses from one chunk of the arena to the next: then
// it starts at the child, or at n itself, which is the same evaluation with more steps.
[[gnu::always_inline]] inline void pass_through(R_s* n, const R_s* child) {
  if (!n->start_at(child->fast())) n->start_at(child);
}

// Whether a node hands its single child's value up unchanged: every chain level with one
// child, a bracketed expression, a statement list of one statement, a statement that is no
// continue, break or return (which refuse to run).
bool passes_through(const R_s* n);

// Chooses the form of a node its parse routine has finished, whose children are finished.
void classify_node(R_s* n);
// The same, with the levels of an operand's chain of single-child nodes, most nodes of a line,
// passed through inline.
[[gnu::always_inline]] inline void classify(R_s* n) {
  if constexpr (!kShortPaths) return;
  if (!n->many && n->link != 0 && n->kind >= R_Expr_Assign && n->kind <= R_Expr_Postfix &&
      is_node(n->sole())) {
    pass_through(n, static_cast<R_s*>(n->sole()));
    return;
  }
  classify_node(n);
}

// A value record on the C++ stack, for a value nobody but the operator reading it can see: the
// record an integer or string literal would make (a string's shares the literal's text), the
// result of plain arithmetic, or the UNSET value of an index past the end. It counts two
// references, so that no handle made to it can drop it to nothing and no store can take its
// contents over as their only holder (assign_copy moves a value's contents only when its count
// is one). It owns nothing: it is never released. It is filled only where it is used, which
// sets all three fields.
struct stack_record_s : Var_data {
  stack_record_s() = default;
  stack_record_s(const stack_record_s&) = delete;
  stack_record_s& operator=(const stack_record_s&) = delete;
  const Var_data* hold(var_type_e kind, uint64_t payload) {
    refs = 2;
    type = kind;
    raw = payload;
    return this;
  }
};

// An operand's value as an operator reads it: the record `d`, held by `held` when it is a value
// of its own, or a variable's or an element's record read where it lives, or `own`.
struct operand_s {
  const Var_data* d;
  Var held;
  stack_record_s own;
};

namespace detail {
const Var_data* plain_arithmetic(const R_s* n, context_s* frame, stack_record_s& out);
const Var_data* indexed_record(const R_s* n, context_s* frame, stack_record_s& fresh);
bool eval_test(R_s* n, context_s* frame);
Var call_of(R_s* n, context_s* frame);
}  // namespace detail

// The value of a plain operand (a SHAPE_NAME, SHAPE_INTEGER or SHAPE_STRING primary).
[[gnu::always_inline]] inline const Var_data* plain_value(const R_s* fast, context_s* frame,
                                                          stack_record_s& own) {
  const ast_s* c = fast->sole();
  switch (fast->shape) {
    case SHAPE_NAME:
      return lookup(static_cast<T_Identifier_s*>(fast->sole()), frame);
    case SHAPE_INTEGER:
      return own.hold(INTEGER, static_cast<uint64_t>(static_cast<const T_Integer_s*>(c)->value));
    default:
      return own.hold(
          STRING, reinterpret_cast<uintptr_t>(static_cast<const T_String_s*>(c)->value.buf.get()));
  }
}

// The two operands and the operator of a node of one of the SHAPE_PLAIN_ and SHAPE_COUNT_
// forms, whose three children the form fixes: the left operand, the operator token, the right
// operand.
[[gnu::always_inline]] inline const Var_data* plain_left(const R_s* n, context_s* frame,
                                                         stack_record_s& own) {
  return plain_value(static_cast<const R_s*>(n->list()[0])->fast(), frame, own);
}
[[gnu::always_inline]] inline const Var_data* plain_right(const R_s* n, context_s* frame,
                                                          stack_record_s& own) {
  return plain_value(static_cast<const R_s*>(n->list()[2])->fast(), frame, own);
}
[[gnu::always_inline]] inline kind_e plain_operator(const R_s* n) {
  return n->list()[1]->kind;
}

// Reads the operand that starts at `fast` into `o`, as the last thing before the operator uses
// it: an element may be read in place.
[[gnu::always_inline]] inline void read_operand(R_s* fast, context_s* frame, operand_s& o) {
  if constexpr (kShortPaths) {
    switch (fast->shape) {
      case SHAPE_NAME:
      case SHAPE_INTEGER:
      case SHAPE_STRING:
        o.d = plain_value(fast, frame, o.own);
        return;
      case SHAPE_PLAIN_ARITH:
        o.d = detail::plain_arithmetic(fast, frame, o.own);
        return;
      case SHAPE_INDEXED:
        o.d = detail::indexed_record(fast, frame, o.own);
        return;
      case SHAPE_CALL:
      case SHAPE_CALL_PLAIN:
        o.held = detail::call_of(fast, frame);
        o.d = o.held.data;
        return;
      default:
        break;
    }
  }
  o.held = eval_node(fast, frame);
  o.d = o.held.data;
}

// Reads a left operand, which the right one is evaluated after: that may take an element away
// (a[0] + (a = 5)), so an element is held. A variable's record is not: the right operand may
// change it, and the operator then reads it changed, as it reads its own handle to it.
[[gnu::always_inline]] inline void read_left_operand(R_s* fast, context_s* frame, operand_s& o) {
  if constexpr (kShortPaths) {
    if (fast->shape != SHAPE_INDEXED) return read_operand(fast, frame, o);
  }
  o.held = eval_node(fast, frame);
  o.d = o.held.data;
}

// A handle to the value of the expression that starts at `fast`, for whoever keeps it (an
// element of a literal, an argument, an assignment's target).
[[gnu::always_inline]] inline Var eval_value(R_s* fast, context_s* frame) {
  if constexpr (kShortPaths) {
    if (fast->shape == SHAPE_NAME)
      return Var::share(lookup(static_cast<T_Identifier_s*>(fast->sole()), frame));
  }
  return eval_node(fast, frame);
}

// The parts of a SHAPE_COUNT_TEST or SHAPE_COUNT_STEP node, whose form fixes them: the name,
// the operator and the integer literal.
struct counter_s {
  T_Identifier_s* name;
  kind_e op;
  int64_t literal;
};
[[gnu::always_inline]] inline counter_s counter_of(const R_s* n) {
  const R_s* name = static_cast<const R_s*>(n->list()[0])->fast();
  const R_s* literal = static_cast<const R_s*>(n->list()[2])->fast();
  return {static_cast<T_Identifier_s*>(name->sole()), n->list()[1]->kind,
          static_cast<const T_Integer_s*>(literal->sole())->value};
}
// A counted loop's test and step on the variable's integer, as the comparison and the compound
// assignment compute them in the integer case.
[[gnu::always_inline]] inline bool counter_test(const counter_s& c, int64_t v) {
  return compare_integers(c.op, v, c.literal);
}
[[gnu::always_inline]] inline int64_t counter_step(const counter_s& c, int64_t v) {
  return c.op == T_AddAss ? wrap_add(v, c.literal) : wrap_sub(v, c.literal);
}

// The truth of a SHAPE_COUNT_TEST node, decided here when the variable holds an integer.
[[gnu::always_inline]] inline bool count_test(R_s* n, context_s* frame) {
  enter(static_cast<R_Expr_Cmp_s*>(n), frame);
  const counter_s c = counter_of(n);
  const Var_data* l = lookup(c.name, frame);
  if (l->type != INTEGER) [[unlikely]]
    return detail::eval_test(n, frame);  // the name is bound now: its lookup changes nothing
  return counter_test(c, l->int_val);
}

// The truth of a condition that starts at `fast`.
[[gnu::always_inline]] inline bool eval_truth(R_s* fast, context_s* frame) {
  if constexpr (kShortPaths) {
    if (fast->shape == SHAPE_COUNT_TEST) return count_test(fast, frame);
    if (fast->shape == SHAPE_PLAIN_CMP || fast->shape == SHAPE_ONE_TEST)
      return detail::eval_test(fast, frame);
  }
  operand_s o;
  read_operand(fast, frame, o);
  return truth_of(o.d);
}

}  // namespace sigil
