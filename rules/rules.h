// The node records of the 29 grammar rules, all made from one pattern.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "lexer/common.h"
#include "rules/rule_base.h"
#include "values/var.h"

namespace sigil {

struct context_s;
struct op_s;

// The values of an argument or index list: a few handles kept inline, more on the heap.
struct var_list_s {
  var_list_s() = default;
  var_list_s(const var_list_s&) = delete;
  var_list_s& operator=(const var_list_s&) = delete;
  ~var_list_s();
  size_t size() const { return size_; }
  Var& operator[](size_t i) { return data_[i]; }
  void push_back(Var v) {
    if (size_ == cap_) [[unlikely]]
      grow();
    new (&data_[size_++]) Var(std::move(v));
  }

 private:
  static constexpr size_t kInline = 4;
  // Handles are made only where they are used, so an empty list costs nothing to make or drop.
  alignas(Var) unsigned char inline_[kInline * sizeof(Var)];
  Var* data_ = reinterpret_cast<Var*>(inline_);
  size_t size_ = 0;
  size_t cap_ = kInline;
  void grow();
};

// The names of a parameter list, read straight from its identifier tokens.
struct names_s {
  const R_s* params;
  size_t size() const { return params->count(); }
  const symbol_s* operator[](size_t i) const;
};

// R_x_s for rule R_x: the head of R_s and the rule's evaluator.
template <kind_e K>
struct R_node_s : R_s {
  Var eval(context_s* frame);
};
// The list rules evaluate to lists instead of values.
template <>
struct R_node_s<R_Arguments> : R_s {
  void eval(context_s* frame, var_list_s& out);
};
template <>
struct R_node_s<R_Index> : R_s {
  void eval(context_s* frame, var_list_s& out);
};
template <>
struct R_node_s<R_Params> : R_s {
  names_s eval(context_s* frame);
};
// What a call of a function or closure literal needs, worked out once, when the literal is
// parsed: whether binding its parameters replaces a binding (a parameter named "args", or named
// like an earlier one), whether anything its body does can see "args" (the body names it, or
// makes a closure, which holds the whole frame), and whether its frame can outlive the call
// (only a closure made in the body can hold it).
struct call_info_s {
  bool rebinds;
  bool needs_args;
  bool captures;
  bool plain;       // none of the three: the call binds the parameters alone, in a kept frame
  uint32_t params;  // the number of parameters
  // The names of the first parameters, read once from their tokens: a call binds them without
  // walking the parameter list.
  static constexpr uint32_t kNamed = 4;
  const symbol_s* names[kNamed];
  // Unique to the literal, never used again once it is freed: a kept frame that holds its
  // parameters' names says so by it (context_s::params_of).
  uint64_t id;
  R_s* body;         // where the body's evaluation starts
  const op_s* code;  // the body's resolved form (rules/code.h), made by its first call
};
template <>
struct R_node_s<R_Lit_Function> : R_s {
  Var eval(context_s* frame);
  call_info_s call;
  Source* line;  // the line whose arena holds the literal, which its values keep alive
};
template <>
struct R_node_s<R_Lit_Closure> : R_s {
  Var eval(context_s* frame);
  call_info_s call;
  Source* line;
};
// A loop is resolved (rules/code.h) the first time it runs, in the arena of its line.
template <>
struct R_node_s<R_Stmt_For> : R_s {
  Var eval(context_s* frame);
  void run(context_s* frame);  // its effect alone, resolved (the default build only)
  Source* line;
  const op_s* code;
};
// Continue, break and return are refused before they would be evaluated: no evaluator.
template <>
struct R_node_s<R_Stmt_Continue> : R_s {};
template <>
struct R_node_s<R_Stmt_Break> : R_s {};
template <>
struct R_node_s<R_Stmt_Return> : R_s {};

// The rules whose evaluator yields a value; the last two are declared with their records.
// clang-format off
#define SIGIL_TEMPLATE_VALUE_RULES(X) \
  X(R_Stmts) X(R_Stmt) X(R_Stmt_If) X(R_Stmt_ForEach) X(R_Stmt_Expr) \
  X(R_Expr_Assign) X(R_Expr_OrOr) X(R_Expr_AndAnd) X(R_Expr_Or) X(R_Expr_Xor) X(R_Expr_And) \
  X(R_Expr_Cmp) X(R_Expr_Term) X(R_Expr_Factor) X(R_Expr_Prefix) X(R_Expr_Postfix) \
  X(R_Expr_Primary) X(R_Lit_Array) X(R_Lit_Map) X(R_Lit_Aggregate)
#define SIGIL_VALUE_RULES(X) \
  SIGIL_TEMPLATE_VALUE_RULES(X) X(R_Stmt_For) X(R_Lit_Function) X(R_Lit_Closure)
// clang-format on
#define SIGIL_EVAL_DECL(name) \
  template <>                 \
  Var R_node_s<name>::eval(context_s* frame);
SIGIL_TEMPLATE_VALUE_RULES(SIGIL_EVAL_DECL)
#undef SIGIL_EVAL_DECL

// The records R_Stmts_s ... R_Params_s and their allocators R_x_new, which make a new
// zero-filled node of the rule, without children, in the line's arena.
#define SIGIL_NODE_RECORD(name)                                            \
  using name##_s = R_node_s<name>;                                         \
  inline name##_s* name##_new(Source& line) {                              \
    return static_cast<name##_s*>(new_node(line, name, sizeof(name##_s))); \
  }
SIGIL_NODE_RULES(SIGIL_NODE_RECORD)
#undef SIGIL_NODE_RECORD

}  // namespace sigil
