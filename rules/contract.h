// The contract every evaluator keeps, and the lines of its checks.
//
// Every evaluator checks, in this order, that its frame is not null, that its node is of its
// own rule and that its result is not null (a list evaluator: each element of its list). No
// tree the parser builds fails one of these checks; a failure names file `rule_eval` and the
// line below, the line the error texts have always shown for that check. The kind check of the
// assignment alone carries a message, the name of the node's actual kind. The node itself is
// never null: it is a child, which R_s::child tests, or the root of a line, which run() tests
// with the "null this" line of the statement list.
#pragma once

#include "core/error.h"
#include "lexer/common.h"
#include "rules/rules.h"
#include "values/var.h"

namespace sigil {

struct contract_s {
  unsigned self;    // "null this", tested where the node pointer is held
  unsigned frame;   // the frame is not null
  unsigned kind;    // the node is of the evaluator's rule
  unsigned result;  // the result (each element of a list result) is not null
};

// clang-format off
#define SIGIL_CONTRACTS(X) \
  X(R_Stmts,           163,  166,  167,  172) \
  X(R_Stmt,            193,  196,  197,  202) \
  X(R_Stmt_If,         256,  259,  260,  265) \
  X(R_Stmt_For,        288,  291,  292,  297) \
  X(R_Stmt_ForEach,    319,  322,  323,  328) \
  X(R_Stmt_Expr,       235,  238,  239,  244) \
  X(R_Expr_Assign,     341,  344,  345,  350) \
  X(R_Expr_OrOr,       424,  427,  428,  433) \
  X(R_Expr_AndAnd,     467,  470,  471,  476) \
  X(R_Expr_Or,         510,  513,  514,  519) \
  X(R_Expr_Xor,        545,  548,  549,  554) \
  X(R_Expr_And,        580,  583,  584,  589) \
  X(R_Expr_Cmp,        615,  618,  619,  624) \
  X(R_Expr_Term,       755,  758,  759,  764) \
  X(R_Expr_Factor,     818,  821,  822,  827) \
  X(R_Expr_Prefix,     872,  875,  876,  881) \
  X(R_Expr_Postfix,    909,  912,  913,  918) \
  X(R_Arguments,      1275, 1278, 1279, 1287) \
  X(R_Index,          1308, 1311, 1312, 1320) \
  X(R_Expr_Primary,   1086, 1089, 1090, 1098) \
  X(R_Lit_Array,      1145, 1148, 1149, 1154) \
  X(R_Lit_Map,        1172, 1175, 1176, 1181) \
  X(R_Lit_Aggregate,  1201, 1204, 1205, 1210) \
  X(R_Lit_Function,   1231, 1234, 1235, 1240) \
  X(R_Lit_Closure,    1252, 1255, 1256, 1261) \
  X(R_Params,         1340, 1343, 1344, 1352)
// clang-format on

template <kind_e K>
inline constexpr contract_s contract_of = {};
#define SIGIL_CONTRACT_ROW(rule, self, frame, kind, result) \
  template <>                                               \
  inline constexpr contract_s contract_of<rule> = {self, frame, kind, result};
SIGIL_CONTRACTS(SIGIL_CONTRACT_ROW)
#undef SIGIL_CONTRACT_ROW

inline constexpr std::string_view kEvalFile = "rule_eval";

// The entry checks of the evaluator of rule K on its node.
template <kind_e K>
[[gnu::always_inline]] inline void enter(const R_node_s<K>* self, const void* frame) {
  constexpr contract_s c = contract_of<K>;
  static_assert(c.self != 0, "every evaluator has a contract row");
  check(frame != nullptr, kEvalFile, c.frame);
  if constexpr (K == R_Expr_Assign) {
    if (self->kind != K) [[unlikely]] {
      check_index(self->kind, kind_count, "rules", c.kind);
      assert_failure(kEvalFile, c.kind, kind_names[self->kind]);
    }
  } else {
    check(self->kind == K, kEvalFile, c.kind);
  }
}

// The exit check of the evaluator of rule K: its result.
template <kind_e K>
[[gnu::always_inline]] inline Var leave(const R_node_s<K>*, Var result) {
  check(!result.is_null(), kEvalFile, contract_of<K>.result);
  return result;
}

}  // namespace sigil
