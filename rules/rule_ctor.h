// The parse routines, one per grammar rule. Each takes the cursor (the current token, shared
// by all routines of one parse), consumes its rule's tokens and returns its new node.
#pragma once

#include "lexer/tokens.h"
#include "rules/rules.h"

namespace sigil {

R_Stmts_s* R_Stmts_ctor(token_s*& cur);
R_Stmt_s* R_Stmt_ctor(token_s*& cur);
R_Stmt_Expr_s* R_Stmt_Expr_ctor(token_s*& cur);
R_Stmt_If_s* R_Stmt_If_ctor(token_s*& cur);
R_Stmt_For_s* R_Stmt_For_ctor(token_s*& cur);
R_Stmt_ForEach_s* R_Stmt_ForEach_ctor(token_s*& cur);
R_Stmt_Continue_s* R_Stmt_Continue_ctor(token_s*& cur);
R_Stmt_Break_s* R_Stmt_Break_ctor(token_s*& cur);
R_Stmt_Return_s* R_Stmt_Return_ctor(token_s*& cur);
R_Expr_Assign_s* R_Expr_Assign_ctor(token_s*& cur);
R_Expr_OrOr_s* R_Expr_OrOr_ctor(token_s*& cur);
R_Expr_AndAnd_s* R_Expr_AndAnd_ctor(token_s*& cur);
R_Expr_Or_s* R_Expr_Or_ctor(token_s*& cur);
R_Expr_Xor_s* R_Expr_Xor_ctor(token_s*& cur);
R_Expr_And_s* R_Expr_And_ctor(token_s*& cur);
R_Expr_Cmp_s* R_Expr_Cmp_ctor(token_s*& cur);
R_Expr_Term_s* R_Expr_Term_ctor(token_s*& cur);
R_Expr_Factor_s* R_Expr_Factor_ctor(token_s*& cur);
R_Expr_Prefix_s* R_Expr_Prefix_ctor(token_s*& cur);
R_Expr_Postfix_s* R_Expr_Postfix_ctor(token_s*& cur);
R_Arguments_s* R_Arguments_ctor(token_s*& cur);
R_Index_s* R_Index_ctor(token_s*& cur);
R_Expr_Primary_s* expr_primary(token_s*& cur);
R_Lit_Array_s* R_Lit_Array_ctor(token_s*& cur);
R_Lit_Map_s* R_Lit_Map_ctor(token_s*& cur);
R_Lit_Aggregate_s* R_Lit_Aggregate_ctor(token_s*& cur);
R_Lit_Function_s* R_Lit_Function_ctor(token_s*& cur);
R_Lit_Closure_s* R_Lit_Closure_ctor(token_s*& cur);
R_Params_s* R_Params_ctor(token_s*& cur);

}  // namespace sigil
