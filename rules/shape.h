// The syntax tree's short paths: the forms the parser recognises in a finished node, and the
// readers that take an operand's value where it lives.
//
// Every evaluator has its general path, the rules as they are written: each operand is
// evaluated into a handle of its own, each operator makes a new record, each level of a chain of
// single-child nodes hands its child's value up. Code that runs many times (a loop, a body)
// runs resolved instead (rules/code.h); what the syntax tree evaluates is the code that runs
// once, the statements of a line, and the short paths here are the few that still pay there.
// Each gives the same bytes for less work, and rests on one of these facts:
// - A node that hands its single child's value up unchanged adds nothing but checks that no
//   tree the parser builds can fail: evaluation starts at the end of such a chain (`fast`).
// - A variable's record lives as long as its frame (rules/context.h), so an operand that is a
//   name is read through the record's address, without a handle.
// - An integer or string literal makes a record nobody but the operator reading it ever sees:
//   it is made on the stack (stack_record_s) instead.
// - A number or UNSET owns nothing: it is copied, stored and let go of as its payload, inline
//   (values/heap.h, values/var.h, assign_value).
// - A text that only one record holds can grow in place: the text a chain of "~" joins so far
//   (nobody but the chain sees it), and a variable's text joined with one more operand and
//   assigned back (`s = s ~ e` is `s ~= e` once e is evaluated, when s holds a text), as "~="
//   itself does. A line that builds a text then costs time linear in its length.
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
  // R_Expr_Assign: a name assigned its own text joined with an operand, `s = s ~ e`, which a
  // line evaluates as "~=" while s holds a text: a line of 200,000 such statements takes a
  // quarter of the time it takes without (its cost is linear instead of quadratic).
  SHAPE_APPEND,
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
      default:
        break;
    }
  }
  o.held = eval_node(fast, frame);
  o.d = o.held.data;
}

// Reads a left operand, which the right one is evaluated after. A variable's record is read
// where it lives: the right operand may change it, and the operator then reads it changed, as it
// reads its own handle to it.
[[gnu::always_inline]] inline void read_left_operand(R_s* fast, context_s* frame, operand_s& o) {
  read_operand(fast, frame, o);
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

// The truth of a condition that starts at `fast`.
[[gnu::always_inline]] inline bool eval_truth(R_s* fast, context_s* frame) {
  operand_s o;
  read_operand(fast, frame, o);
  return truth_of(o.d);
}

}  // namespace sigil
