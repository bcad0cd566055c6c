// The resolved form of code that runs many times (a loop, the body of a function or closure):
// a tree of operations made once from the syntax tree, each with its evaluator chosen then.
//
// The syntax tree's evaluators decide at every step what a node is: its kind, its form, how
// many children it has, which of its levels only hand a value up. Code that runs once (most
// lines) is best evaluated so. A loop's body or a function's body runs again and again, so the
// first time it runs it is resolved: every level that hands a value up is left out, every chain
// of operators becomes one operation that applies its operators in a loop, arithmetic on names
// and integer literals becomes a program run on machine integers, every operand is read through
// one reader whatever its form (a name, a literal, an element, a sub-expression), and the checks
// that no parsed tree can fail are made then, once. Each operation evaluates
// exactly as the syntax tree's evaluator of its node does, with the same operators' rules
// (rules/operators.h), the same order of evaluation and the same levels of nesting; what the
// resolved form does not cover it evaluates through the syntax tree.
//
// The resolved form lives in the arena of its line, beside the syntax tree it was made from.
// The build with SIGIL_GENERAL_PATHS never resolves anything, so that comparing the two builds
// checks every operation against the syntax tree's evaluators.
#pragma once

#include "core/arena.h"
#include "rules/context.h"
#include "rules/rules.h"
#include "rules/shape.h"
#include "values/var.h"

namespace sigil {

// One operation: its value for whoever keeps it (`eval`), its value as an operator reads it
// (`read`, into an operand_s: a variable's or an element's record where it lives, a number on
// the stack, or a handle), its truth as a condition (`test`), and its effect alone, for a
// statement whose value nobody reads (`run`).
struct op_s {
  Var (*eval)(const op_s* op, context_s* frame);
  void (*read)(const op_s* op, context_s* frame, operand_s& o);
  bool (*test)(const op_s* op, context_s* frame);
  void (*run)(const op_s* op, context_s* frame);
  // A name, an integer or a string literal, which every operator reads inline, without a call,
  // and whose reading changes nothing.
  enum form_e : uint8_t { OTHER, NAME, INTEGER, STRING } form;
  // Whether `read` gives a record inside a value (an element): an operand read before another
  // is evaluated holds a handle instead, as that evaluation may take the element away.
  bool place;
  // The name whose variable's own record the value always is (a name, an assignment to a name,
  // a list whose last statement is one), else null. A binding keeps its record while its frame
  // lives, so that value can be had again, later, by a lookup.
  T_Identifier_s* yields;
};

// The resolved form of node `n` (a statement, a statement list or an expression), made in
// `arena`, the arena of n's line.
const op_s* resolve(R_s* n, arena_s& arena);

// The resolved body of a function or closure literal, made the first time it is called.
const op_s* body_code(R_s* literal, call_info_s& info);

namespace detail {
// The syntax tree's evaluation of a postfix suffix (rules/rule_eval.cpp): the value of suffix
// node m applied to its operand's value.
Var postfix_step(R_s* m, Var operand, context_s* frame);
// A call of `callee` with arguments of the list node `arg_list`, evaluated through the tree.
Var call(const Var_data* callee, R_Arguments_s* arg_list, context_s* frame);
// A call of `callee` whose `n` arguments have been read: each record is copied, first to last,
// and bound. The caller holds the call's level of nesting.
Var call_records(const Var_data* callee, const Var_data* const* value, uint32_t n,
                 context_s* frame);
// The same for a call site of N arguments (0 to kPlainArguments).
template <uint32_t N>
Var call_records(const Var_data* callee, const Var_data* const* value, context_s* frame);
// The same, its value read into `o` as an operand.
template <uint32_t N>
void call_records(const Var_data* callee, const Var_data* const* value, context_s* frame,
                  operand_s& o);
}  // namespace detail

}  // namespace sigil
