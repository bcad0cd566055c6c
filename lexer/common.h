// The kind numbering of every token and syntax node, and the tables indexed by it.
#pragma once

#include <cstdint>
#include <string_view>

namespace sigil {

// clang-format off
// Token kinds, values 0 to 67, in numbering order.
#define SIGIL_TOKEN_KINDS(X) \
  X(T_Undefined) X(T_Add) X(T_Sub) X(T_Cat) X(T_Mul) X(T_Div) X(T_Mod) X(T_AddAdd) \
  X(T_SubSub) X(T_Not) X(T_Or) X(T_Xor) X(T_And) X(T_OrOr) X(T_AndAnd) X(T_Shl) X(T_Shr) \
  X(T_EqEq) X(T_Lt) X(T_Gt) X(T_LtEq) X(T_GtEq) X(T_LtGt) X(T_LtGtEq) X(T_NotEq) X(T_NotLt) \
  X(T_NotGt) X(T_NotLtEq) X(T_NotGtEq) X(T_NotLtGt) X(T_NotLtGtEq) X(T_Ass) X(T_AddAss) \
  X(T_SubAss) X(T_CatAss) X(T_MulAss) X(T_DivAss) X(T_ModAss) X(T_OrAss) X(T_AndAss) \
  X(T_ShlAss) X(T_ShrAss) X(T_LRound) X(T_RRound) X(T_LSquare) X(T_RSquare) X(T_LCurly) \
  X(T_RCurly) X(T_Dot) X(T_DotDot) X(T_Ellipsis) X(T_Comma) X(T_Colon) X(T_Semicolon) \
  X(T_If) X(T_For) X(T_ForEach) X(T_Continue) X(T_Break) X(T_Return) X(T_String) \
  X(T_Integer) X(T_Float) X(T_Identifier) X(T_Whitespace) X(T_BlockComment) \
  X(T_LineComment) X(T_Limit)

// Rule kinds, values 68 to 98, in numbering order. R_Undefined and R_Limit only bound the
// range; every other rule has a node record.
#define SIGIL_NODE_RULES(X) \
  X(R_Stmts) X(R_Stmt) X(R_Stmt_If) X(R_Stmt_For) X(R_Stmt_ForEach) \
  X(R_Stmt_Expr) X(R_Stmt_Continue) X(R_Stmt_Break) X(R_Stmt_Return) X(R_Expr_Assign) \
  X(R_Expr_OrOr) X(R_Expr_AndAnd) X(R_Expr_Or) X(R_Expr_Xor) X(R_Expr_And) X(R_Expr_Cmp) \
  X(R_Expr_Term) X(R_Expr_Factor) X(R_Expr_Prefix) X(R_Expr_Postfix) X(R_Arguments) \
  X(R_Index) X(R_Expr_Primary) X(R_Lit_Array) X(R_Lit_Map) X(R_Lit_Aggregate) \
  X(R_Lit_Function) X(R_Lit_Closure) X(R_Params)

#define SIGIL_RULE_KINDS(X) \
  X(R_Undefined) SIGIL_NODE_RULES(X) X(R_Limit)
// clang-format on

#define SIGIL_ENUM_ENTRY(name) name,
enum kind_e : uint16_t { SIGIL_TOKEN_KINDS(SIGIL_ENUM_ENTRY) SIGIL_RULE_KINDS(SIGIL_ENUM_ENTRY) };
#undef SIGIL_ENUM_ENTRY

constexpr unsigned kind_count = R_Limit + 1;
static_assert(T_Limit == 67 && R_Undefined == 68 && R_Limit == 98 && kind_count == 99);
static_assert(T_EqEq == 17 && T_NotLtGtEq == 30 && T_Ass == 31 && T_ShrAss == 41);
static_assert(R_Stmts == 69 && R_Params == 97);

// The name of each kind as error messages show it ("T_Add", "R_Stmts").
extern const std::string_view kind_names[kind_count];

// The vocabulary and grammar of the language, one text per kind: the written form of each token
// kind ("#|@" for a keyword with two forms), a pattern for the tokens whose text varies, and for
// each rule kind its rule as it follows the rule's name. The lexer and the parse routines carry
// these out; nothing reads the table while the interpreter runs.
extern const std::string_view kind_specs[kind_count];

}  // namespace sigil
