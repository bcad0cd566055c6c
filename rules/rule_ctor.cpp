// The parse routines: recursive descent with one token of look-ahead (expr_primary alone looks
// one token further). Each routine checks that its first token can begin its rule, builds its
// node and leaves the cursor on the first token after what it consumed. The line numbers in the
// checks are those the error texts show.
#include "rules/rule_ctor.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "core/depth.h"
#include "core/error.h"
#include "rules/parser.h"
#include "rules/shape.h"

namespace sigil {
namespace {

constexpr std::string_view kFile = "rule_ctor";
constexpr std::string_view kModule = "rules";

// Every token of a lexed line has a next one: the end token refers to itself.
inline void advance(token_s*& cur) {
  cur = cur->next.get();
}
inline Source& line_of(const token_s* t) {
  return *t->src;
}

// A routine called on a token that cannot begin its rule, typically an operand missing after
// an operator: "ASSERT: found 'KIND' >>" and the up to 20 characters ending with the token.
[[noreturn]] void refuse_first(const token_s* t, unsigned line) {
  check_index(t->kind, kind_count, kModule, line);
  uint32_t end = t->end;
  uint32_t from = end > 20 ? end - 20 : 0;
  std::string msg = "ASSERT: found '";
  msg += kind_names[t->kind];
  msg += "' >>";
  msg += t->src->slice(from, end);
  msg += "<<";
  assert_failure(kFile, line, msg);
}

// The two-step precondition of a routine at line L: a current token (L), of an acceptable
// kind (L + 4).
inline void first_in(const token_s* t, const kind_set_s& set, unsigned L) {
  check(t != nullptr, kFile, L);
  if (!set.has(t->kind)) [[unlikely]]
    refuse_first(t, L + 4);
}
inline void first_is(const token_s* t, kind_e kind, unsigned L) {
  check(t != nullptr, kFile, L);
  if (t->kind != kind) [[unlikely]]
    refuse_first(t, L + 4);
}

// Every node whose form the evaluator may have a short path for is finished here.
template <class N>
[[gnu::always_inline]] inline N* finish(N* n) {
  classify(n);
  return n;
}

// Whether binding a parameter list in order replaces a binding: a name is "args", which the
// call binds first, or one the list holds before.
bool rebinds(const R_s* params) {
  std::unordered_set<const symbol_s*> seen;
  for (uint32_t i = 0; i < params->count(); ++i) {
    const symbol_s* name = static_cast<const T_Identifier_s*>(params->children()[i])->name;
    if (name == args_symbol || !seen.insert(name).second) return true;
  }
  return false;
}

// What a body can see of the frame it runs in, beyond the variables it names.
enum scope_e : uint8_t {
  SCOPE_NAMES_ARGS = 1,     // it names "args"
  SCOPE_MAKES_CLOSURE = 2,  // it makes a closure, which holds the whole frame
};

// The scope of a literal's body, found by a walk of the body when the literal is finished. The
// literals nested in it see their own frames, except that a closure holds the one it is made
// in: the walk does not enter them, so each node of a line is walked for one literal at most,
// the innermost that holds it, and a line without literals is not walked at all. The walk keeps
// one place per level of the body, however many children a level has.
uint8_t scope_of_body(const R_s* body) {
  struct place_s {
    const R_s* node;
    uint32_t next;  // the child to look at next
  };
  std::vector<place_s> path{{body, 0}};
  uint8_t scope = 0;
  while (!path.empty() && scope != (SCOPE_NAMES_ARGS | SCOPE_MAKES_CLOSURE)) {
    place_s& at = path.back();
    if (at.next == at.node->count()) {
      path.pop_back();
      continue;
    }
    const ast_s* a = at.node->children()[at.next++];
    if (a->kind == R_Lit_Closure) {
      scope |= SCOPE_MAKES_CLOSURE;
    } else if (a->kind == R_Lit_Function) {
      // runs in a frame of its own
    } else if (is_node(a)) {
      path.push_back({static_cast<const R_s*>(a), 0});
    } else if (a->kind == T_Identifier &&
               static_cast<const T_Identifier_s*>(a)->name == args_symbol) {
      scope |= SCOPE_NAMES_ARGS;
    }
  }
  return scope;
}

// Numbers the function and closure literals of the session, from one: zero is none's.
uint64_t next_literal_id() {
  static uint64_t literals = 0;
  return ++literals;
}

// A function or closure literal, its parameter list and body appended: its call info.
template <class N>
N* finish_literal(N* n, Source& line) {
  n->line = &line;
  n->call.rebinds = rebinds(n->rule(0, 966));
  const R_s* params = n->rule(0, 966);
  n->call.params = params->count();
  for (uint32_t i = 0; i < n->call.params && i < call_info_s::kNamed; ++i)
    n->call.names[i] = static_cast<const T_Identifier_s*>(params->children()[i])->name;
  // The usual call starts the body's evaluation where `body` says, so the body is checked here,
  // once, as a call would check it.
  R_s* body = n->rule(1, 971);
  check(body->kind == R_Stmts, kEvalFile, 972);
  n->call.body = body->fast();
  const uint8_t scope = scope_of_body(body);
  n->call.needs_args = (scope & (SCOPE_NAMES_ARGS | SCOPE_MAKES_CLOSURE)) != 0;
  n->call.captures = (scope & SCOPE_MAKES_CLOSURE) != 0;
  n->call.plain = !n->call.rebinds && !n->call.needs_args && !n->call.captures;
  n->call.id = next_literal_id();
  return n;
}

bool is_assign_op(kind_e k) {
  return k >= T_Ass && k <= T_ShrAss;
}
bool is_cmp_op(kind_e k) {
  return k >= T_EqEq && k <= T_NotLtGtEq;
}

// A left-grouping level: N = Sub (op Sub)*, each further operator wrapping the chain so far as
// the left operand of a new node. kStoreOp keeps the operator token as the middle child.
template <class N, N* (*New)(Source&), auto Sub, bool kStoreOp>
N* left_chain(token_s*& cur, unsigned L, bool (*is_op)(kind_e)) {
  first_in(cur, expr_first, L);
  N* n = New(line_of(cur));
  add_rule(n, Sub(cur));
  while (is_op(cur->kind)) {
    N* m = New(line_of(cur));
    add_left(m, finish(n));
    n = m;
    if (kStoreOp) add_token(n, cur);
    advance(cur);
    add_rule(n, Sub(cur));
  }
  return finish(n);
}

// A placeholder for an omitted for-loop clause: an end token of its own, without source.
token_s* placeholder(token_s* cur) {
  return T_Undefined_ctor(line_of(cur).arena, nullptr, 0, 0);
}

// The comma-separated expressions of a bracketed list, from the token after its opening bracket
// to past its `close`, which a comma may also stand right before. The labels and the switch
// line are those of the list's own rule.
void expression_list(R_s* n, token_s*& cur, kind_e close, std::string_view first_label,
                     std::string_view next_label, unsigned switch_line) {
  for (;;) {
    expect(first_label, {SIGIL_EXPR_FIRST, close}, cur);
    if (cur->kind == close) break;
    if (!expr_first.has(cur->kind)) switch_failure(kModule, switch_line);
    add_rule(n, R_Expr_Assign_ctor(cur));
    expect(next_label, {T_Comma, close}, cur);
    if (cur->kind == close) break;
    advance(cur);
  }
  advance(cur);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Statements

// R_Stmts = R_Stmt*;
R_Stmts_s* R_Stmts_ctor(token_s*& cur) {
  depth_guard_s guard;
  check(cur != nullptr, kFile, 27);
  R_Stmts_s* n = R_Stmts_new(line_of(cur));
  // The first token that cannot begin a statement ends the list; the caller checks it.
  while (stmt_first.has(cur->kind))
    n->add_rule(R_Stmt_ctor(cur));
  return finish(n);
}

// R_Stmt = R_Stmt_Expr | R_Stmt_If | R_Stmt_For | R_Stmt_ForEach | R_Stmt_Continue
//        | R_Stmt_Break | R_Stmt_Return;
R_Stmt_s* R_Stmt_ctor(token_s*& cur) {
  first_in(cur, stmt_first, 68);
  R_Stmt_s* n = R_Stmt_new(line_of(cur));
  switch (cur->kind) {
    case T_Identifier:
    case T_String:
    case T_Integer:
    case T_Float:
    case T_LRound:
    case T_LSquare:
    case T_LCurly:
    case T_AddAdd:
    case T_SubSub:
    case T_Not:
    case T_Cat:
      n->add_rule(R_Stmt_Expr_ctor(cur));
      break;
    case T_If:
      n->add_rule(R_Stmt_If_ctor(cur));
      break;
    case T_For:
      n->add_rule(R_Stmt_For_ctor(cur));
      break;
    case T_ForEach:
      n->add_rule(R_Stmt_ForEach_ctor(cur));
      break;
    case T_Continue:
      n->add_rule(R_Stmt_Continue_ctor(cur));
      break;
    case T_Break:
      n->add_rule(R_Stmt_Break_ctor(cur));
      break;
    case T_Return:
      n->add_rule(R_Stmt_Return_ctor(cur));
      break;
    default:
      switch_failure(kModule, 79);
  }
  return finish(n);
}

// R_Stmt_Expr = R_Expr_Assign T_Semicolon;
R_Stmt_Expr_s* R_Stmt_Expr_ctor(token_s*& cur) {
  first_in(cur, expr_first, 121);
  R_Stmt_Expr_s* n = R_Stmt_Expr_new(line_of(cur));
  n->add_rule(R_Expr_Assign_ctor(cur));
  expect("R_Stmt_Expr_ctor(1)", {T_Semicolon}, cur);
  advance(cur);
  return finish(n);
}

// R_Stmt_If = T_If T_LRound R_Expr_Assign T_RRound T_LCurly R_Stmts T_RCurly
//             T_LCurly R_Stmts T_RCurly;
R_Stmt_If_s* R_Stmt_If_ctor(token_s*& cur) {
  first_is(cur, T_If, 149);
  R_Stmt_If_s* n = R_Stmt_If_new(line_of(cur));
  advance(cur);
  expect("R_Stmt_If_ctor(1)", {T_LRound}, cur);
  advance(cur);
  n->add_rule(R_Expr_Assign_ctor(cur));
  expect("R_Stmt_If_ctor(2)", {T_RRound}, cur);
  advance(cur);
  expect("R_Stmt_If_ctor(3)", {T_LCurly}, cur);
  advance(cur);
  n->add_rule(R_Stmts_ctor(cur));
  expect("R_Stmt_If_ctor(4)", {T_RCurly}, cur);
  advance(cur);
  // Every if has its else block.
  expect("R_Stmt_If_ctor(5)", {T_LCurly}, cur);
  advance(cur);
  n->add_rule(R_Stmts_ctor(cur));
  expect("R_Stmt_If_ctor(6)", {T_RCurly}, cur);
  advance(cur);
  return n;
}

// R_Stmt_For = T_For T_LRound R_Expr_Assign? T_Semicolon R_Expr_Assign? T_Semicolon
//              R_Expr_Assign? T_RRound T_LCurly R_Stmts T_RCurly;
R_Stmt_For_s* R_Stmt_For_ctor(token_s*& cur) {
  first_is(cur, T_For, 195);
  R_Stmt_For_s* n = R_Stmt_For_new(line_of(cur));
  n->line = &line_of(cur);
  advance(cur);
  expect("R_Stmt_For_ctor(1)", {T_LRound}, cur);
  advance(cur);
  // A clause is omitted exactly when the token that would end it comes first.
  if (cur->kind == T_Semicolon) {
    n->add_token(placeholder(cur));
  } else {
    n->add_rule(R_Expr_Assign_ctor(cur));
  }
  expect("R_Stmt_For_ctor(2)", {T_Semicolon}, cur);
  advance(cur);
  if (cur->kind == T_Semicolon) {
    n->add_token(placeholder(cur));
  } else {
    n->add_rule(R_Expr_Assign_ctor(cur));
  }
  expect("R_Stmt_For_ctor(3)", {T_Semicolon}, cur);
  advance(cur);
  if (cur->kind == T_RRound) {
    n->add_token(placeholder(cur));
  } else {
    n->add_rule(R_Expr_Assign_ctor(cur));
  }
  expect("R_Stmt_For_ctor(4)", {T_RRound}, cur);
  advance(cur);
  expect("R_Stmt_For_ctor(5)", {T_LCurly}, cur);
  advance(cur);
  n->add_rule(R_Stmts_ctor(cur));
  expect("R_Stmt_For_ctor(6)", {T_RCurly}, cur);
  advance(cur);
  return n;
}

// R_Stmt_ForEach = T_ForEach T_LRound T_Identifier (T_Comma T_Identifier)* T_Semicolon
//                  R_Expr_Assign T_RRound T_LCurly R_Stmts T_RCurly;
// No input reaches it: the lexer makes no T_ForEach token.
R_Stmt_ForEach_s* R_Stmt_ForEach_ctor(token_s*& cur) {
  first_is(cur, T_ForEach, 255);
  R_Stmt_ForEach_s* n = R_Stmt_ForEach_new(line_of(cur));
  advance(cur);
  expect("R_Stmt_ForEach_ctor(1)", {T_LRound}, cur);
  advance(cur);
  expect("R_Stmt_ForEach_ctor(2)", {T_Identifier}, cur);
  n->add_token(cur);
  advance(cur);
  while (cur->kind == T_Comma) {
    advance(cur);
    expect("R_Stmt_ForEach_ctor(3)", {T_Identifier}, cur);
    n->add_token(cur);
    advance(cur);
  }
  expect("R_Stmt_ForEach_ctor(4)", {T_Semicolon}, cur);
  advance(cur);
  expect("R_Stmt_ForEach_ctor(5)", {SIGIL_EXPR_FIRST}, cur);
  n->add_rule(R_Expr_Assign_ctor(cur));
  expect("R_Stmt_ForEach_ctor(6)", {T_RRound}, cur);
  advance(cur);
  expect("R_Stmt_ForEach_ctor(7)", {T_LCurly}, cur);
  advance(cur);
  n->add_rule(R_Stmts_ctor(cur));
  expect("R_Stmt_ForEach_ctor(8)", {T_RCurly}, cur);
  advance(cur);
  return n;
}

// R_Stmt_Continue = T_Continue T_Integer? T_Semicolon;
R_Stmt_Continue_s* R_Stmt_Continue_ctor(token_s*& cur) {
  first_is(cur, T_Continue, 313);
  R_Stmt_Continue_s* n = R_Stmt_Continue_new(line_of(cur));
  advance(cur);
  expect("R_Stmt_Continue_ctor(1)", {T_Integer, T_Semicolon}, cur);
  if (cur->kind == T_Integer) {
    n->add_token(cur);
    advance(cur);
  }
  expect("R_Stmt_Continue_ctor(2)", {T_Semicolon}, cur);
  advance(cur);
  return n;
}

// R_Stmt_Break = T_Break T_Integer? T_Semicolon;
R_Stmt_Break_s* R_Stmt_Break_ctor(token_s*& cur) {
  first_is(cur, T_Break, 346);
  R_Stmt_Break_s* n = R_Stmt_Break_new(line_of(cur));
  advance(cur);
  expect("R_Stmt_Break_ctor(1)", {T_Integer, T_Semicolon}, cur);
  if (cur->kind == T_Integer) {
    n->add_token(cur);
    advance(cur);
  }
  expect("R_Stmt_Break_ctor(2)", {T_Semicolon}, cur);
  advance(cur);
  return n;
}

// R_Stmt_Return = T_Return R_Expr_Assign? T_Semicolon;
R_Stmt_Return_s* R_Stmt_Return_ctor(token_s*& cur) {
  first_is(cur, T_Return, 379);
  R_Stmt_Return_s* n = R_Stmt_Return_new(line_of(cur));
  advance(cur);
  expect("R_Stmt_Return_ctor(1)", {SIGIL_EXPR_FIRST, T_Semicolon}, cur);
  if (cur->kind != T_Semicolon) n->add_rule(R_Expr_Assign_ctor(cur));
  expect("R_Stmt_Return_ctor(2)", {T_Semicolon}, cur);
  advance(cur);
  return n;
}

// ---------------------------------------------------------------------------------------------
// Operators, from the loosest level to the tightest

// R_Expr_Assign = R_Expr_OrOr | R_Expr_OrOr ASSIGN_OP R_Expr_Assign;  (nests to the right)
R_Expr_Assign_s* R_Expr_Assign_ctor(token_s*& cur) {
  depth_guard_s guard;
  first_in(cur, expr_first, 412);
  R_Expr_Assign_s* n = R_Expr_Assign_new(line_of(cur));
  add_rule(n, R_Expr_OrOr_ctor(cur));
  // All eleven assignment kinds, also the four the lexer never makes; the target is any
  // expression of the next level.
  if (is_assign_op(cur->kind)) {
    n->add_token(cur);
    advance(cur);
    n->add_rule(R_Expr_Assign_ctor(cur));
  }
  return finish(n);
}

// R_Expr_OrOr = R_Expr_AndAnd | R_Expr_OrOr T_OrOr R_Expr_AndAnd;
R_Expr_OrOr_s* R_Expr_OrOr_ctor(token_s*& cur) {
  return left_chain<R_Expr_OrOr_s, R_Expr_OrOr_new, R_Expr_AndAnd_ctor, false>(
      cur, 451, [](kind_e k) { return k == T_OrOr; });
}

// R_Expr_AndAnd = R_Expr_Or | R_Expr_AndAnd T_AndAnd R_Expr_Or;
R_Expr_AndAnd_s* R_Expr_AndAnd_ctor(token_s*& cur) {
  return left_chain<R_Expr_AndAnd_s, R_Expr_AndAnd_new, R_Expr_Or_ctor, false>(
      cur, 489, [](kind_e k) { return k == T_AndAnd; });
}

// R_Expr_Or = R_Expr_Xor | R_Expr_Or T_Or R_Expr_Xor;
R_Expr_Or_s* R_Expr_Or_ctor(token_s*& cur) {
  return left_chain<R_Expr_Or_s, R_Expr_Or_new, R_Expr_Xor_ctor, false>(
      cur, 526, [](kind_e k) { return k == T_Or; });
}

// R_Expr_Xor = R_Expr_And | R_Expr_Xor T_Xor R_Expr_And;
R_Expr_Xor_s* R_Expr_Xor_ctor(token_s*& cur) {
  return left_chain<R_Expr_Xor_s, R_Expr_Xor_new, R_Expr_And_ctor, false>(
      cur, 564, [](kind_e k) { return k == T_Xor; });
}

// R_Expr_And = R_Expr_Cmp | R_Expr_And T_And R_Expr_Cmp;
R_Expr_And_s* R_Expr_And_ctor(token_s*& cur) {
  return left_chain<R_Expr_And_s, R_Expr_And_new, R_Expr_Cmp_ctor, false>(
      cur, 603, [](kind_e k) { return k == T_And; });
}

// R_Expr_Cmp = R_Expr_Term | R_Expr_Cmp CMP_OP R_Expr_Term;  (chains are accepted)
R_Expr_Cmp_s* R_Expr_Cmp_ctor(token_s*& cur) {
  return left_chain<R_Expr_Cmp_s, R_Expr_Cmp_new, R_Expr_Term_ctor, true>(cur, 643, is_cmp_op);
}

// R_Expr_Term = R_Expr_Factor | R_Expr_Term (T_Add | T_Sub | T_Cat) R_Expr_Factor;
R_Expr_Term_s* R_Expr_Term_ctor(token_s*& cur) {
  return left_chain<R_Expr_Term_s, R_Expr_Term_new, R_Expr_Factor_ctor, true>(
      cur, 689, [](kind_e k) { return k == T_Add || k == T_Sub || k == T_Cat; });
}

// R_Expr_Factor = R_Expr_Prefix | R_Expr_Factor (T_Mul | T_Div | T_Mod) R_Expr_Prefix;
R_Expr_Factor_s* R_Expr_Factor_ctor(token_s*& cur) {
  return left_chain<R_Expr_Factor_s, R_Expr_Factor_new, R_Expr_Prefix_ctor, true>(
      cur, 735, [](kind_e k) { return k == T_Mul || k == T_Div || k == T_Mod; });
}

// R_Expr_Prefix = R_Expr_Postfix | (T_AddAdd | T_SubSub | T_Not | T_Cat) R_Expr_Prefix;
R_Expr_Prefix_s* R_Expr_Prefix_ctor(token_s*& cur) {
  first_in(cur, expr_first, 781);
  R_Expr_Prefix_s* n = R_Expr_Prefix_new(line_of(cur));
  kind_e k = cur->kind;
  if (k == T_Cat || k == T_AddAdd || k == T_SubSub || k == T_Not) {
    // A run of prefix operators nests without passing through R_Expr_Assign_ctor, whose guard
    // counts every other level of nesting.
    depth_guard_s guard;
    n->add_token(cur);
    advance(cur);
    n->add_rule(R_Expr_Prefix_ctor(cur));
  } else {
    // The other seven kinds of expr_first are exactly primary_first.
    n->add_rule(R_Expr_Postfix_ctor(cur));
  }
  return finish(n);
}

// ---------------------------------------------------------------------------------------------
// Postfix forms and primaries

// R_Expr_Postfix = R_Expr_Primary | R_Expr_Postfix (T_Dot T_Identifier | T_AddAdd | T_SubSub
//                | R_Arguments | R_Index);
R_Expr_Postfix_s* R_Expr_Postfix_ctor(token_s*& cur) {
  first_in(cur, primary_first, 826);
  R_Expr_Postfix_s* n = R_Expr_Postfix_new(line_of(cur));
  add_rule(n, expr_primary(cur));
  for (;;) {
    kind_e k = cur->kind;
    if (k != T_Dot && k != T_AddAdd && k != T_SubSub && k != T_LRound && k != T_LSquare)
      return finish(n);
    R_Expr_Postfix_s* m = R_Expr_Postfix_new(line_of(cur));
    add_left(m, finish(n));
    n = m;
    if (k == T_Dot) {
      advance(cur);
      expect("R_Expr_Postfix_ctor(1)", {T_Identifier}, cur);
      add_token(n, cur);
      advance(cur);
    } else if (k == T_AddAdd || k == T_SubSub) {
      add_token(n, cur);
      advance(cur);
    } else if (k == T_LRound) {
      add_rule(n, R_Arguments_ctor(cur));
    } else {
      add_rule(n, R_Index_ctor(cur));
    }
  }
}

// R_Arguments = T_LRound T_RRound | T_LRound R_Expr_Assign (T_Comma R_Expr_Assign)* T_RRound;
// A comma may also stand right before the closing bracket.
R_Arguments_s* R_Arguments_ctor(token_s*& cur) {
  first_is(cur, T_LRound, 905);
  R_Arguments_s* n = R_Arguments_new(line_of(cur));
  advance(cur);
  expression_list(n, cur, T_RRound, "R_Arguments_ctor(1)", "R_Arguments_ctor(2)", 919);
  return n;
}

// R_Index = T_LSquare T_RSquare | T_LSquare R_Expr_Assign (T_Comma R_Expr_Assign)* T_RSquare;
// A comma may also stand right before the closing bracket.
R_Index_s* R_Index_ctor(token_s*& cur) {
  first_is(cur, T_LSquare, 952);
  R_Index_s* n = R_Index_new(line_of(cur));
  advance(cur);
  expression_list(n, cur, T_RSquare, "R_Index_ctor(1)", "R_Index_ctor(2)", 966);
  return n;
}

// R_Expr_Primary = T_Identifier | T_String | T_Integer | T_Float | T_LRound R_Expr_Assign
//                  T_RRound | R_Lit_Array | R_Lit_Map | R_Lit_Aggregate | R_Lit_Closure
//                  | R_Lit_Function;
// The token after an opening bracket or brace tells the literals apart.
R_Expr_Primary_s* expr_primary(token_s*& cur) {
  first_in(cur, primary_first, 998);
  R_Expr_Primary_s* n = R_Expr_Primary_new(line_of(cur));
  switch (cur->kind) {
    case T_Identifier:
    case T_String:
    case T_Integer:
    case T_Float:
      n->add_token(cur);
      advance(cur);
      break;
    case T_LRound:
      advance(cur);
      expect("expr_primary(1)",
             {T_Identifier, T_String, T_Integer, T_Float, T_LSquare, T_LCurly, T_LRound, T_AddAdd,
              T_SubSub, T_Not, T_Cat},
             cur);
      n->add_rule(R_Expr_Assign_ctor(cur));
      expect("expr_primary(2)", {T_RRound}, cur);
      advance(cur);
      break;
    case T_LSquare:
      if (cur->next->kind == T_Colon) {
        n->add_rule(R_Lit_Map_ctor(cur));
      } else {
        n->add_rule(R_Lit_Array_ctor(cur));
      }
      break;
    case T_LCurly:
      switch (cur->next->kind) {
        case T_Colon:
          n->add_rule(R_Lit_Aggregate_ctor(cur));
          break;
        case T_LRound:
          n->add_rule(R_Lit_Closure_ctor(cur));
          break;
        case T_LCurly:
          n->add_rule(R_Lit_Function_ctor(cur));
          break;
        default:
          // There is no bare block: "{" must begin a literal.
          assert_failure(kFile, 1047);
      }
      break;
    default:
      switch_failure(kModule, 1009);
  }
  return finish(n);
}

// ---------------------------------------------------------------------------------------------
// Literals. Each list accepts a comma right before its closing bracket.

// R_Lit_Array = T_LSquare T_RSquare | T_LSquare R_Expr_Assign (T_Comma R_Expr_Assign)* T_RSquare;
R_Lit_Array_s* R_Lit_Array_ctor(token_s*& cur) {
  first_is(cur, T_LSquare, 1066);
  R_Lit_Array_s* n = R_Lit_Array_new(line_of(cur));
  advance(cur);
  expression_list(n, cur, T_RSquare, "R_Lit_Array_ctor(1)", "R_Lit_Array_ctor(2)", 1080);
  return n;
}

// R_Lit_Map = T_LSquare T_Colon T_RSquare | T_LSquare T_Colon R_Expr_Assign T_Colon
//             R_Expr_Assign (T_Comma R_Expr_Assign T_Colon R_Expr_Assign)* T_RSquare;
R_Lit_Map_s* R_Lit_Map_ctor(token_s*& cur) {
  first_is(cur, T_LSquare, 1111);
  R_Lit_Map_s* n = R_Lit_Map_new(line_of(cur));
  advance(cur);
  expect("R_Lit_Map_ctor(1)", {T_Colon}, cur);
  advance(cur);
  for (;;) {
    expect("R_Lit_Map_ctor(2)", {SIGIL_EXPR_FIRST, T_RSquare}, cur);
    if (cur->kind == T_RSquare) break;
    if (!expr_first.has(cur->kind)) switch_failure(kModule, 1128);
    n->add_rule(R_Expr_Assign_ctor(cur));
    expect("R_Lit_Map_ctor(3)", {T_Colon}, cur);
    advance(cur);
    n->add_rule(R_Expr_Assign_ctor(cur));
    expect("R_Lit_Map_ctor(4)", {T_Comma, T_RSquare}, cur);
    if (cur->kind == T_RSquare) break;
    advance(cur);
  }
  advance(cur);
  return n;
}

// R_Lit_Aggregate = T_LCurly T_Colon T_RCurly | T_LCurly T_Colon T_Identifier T_Colon
//                   R_Expr_Assign (T_Comma T_Identifier T_Colon R_Expr_Assign)* T_RCurly;
R_Lit_Aggregate_s* R_Lit_Aggregate_ctor(token_s*& cur) {
  first_is(cur, T_LCurly, 1165);
  R_Lit_Aggregate_s* n = R_Lit_Aggregate_new(line_of(cur));
  advance(cur);
  expect("R_Lit_Aggregate_ctor(1)", {T_Colon}, cur);
  advance(cur);
  for (;;) {
    expect("R_Lit_Aggregate_ctor(2)", {T_Identifier, T_RCurly}, cur);
    if (cur->kind == T_RCurly) break;
    if (cur->kind != T_Identifier) switch_failure(kModule, 1182);
    n->add_token(cur);
    advance(cur);
    expect("R_Lit_Aggregate_ctor(3)", {T_Colon}, cur);
    advance(cur);
    n->add_rule(R_Expr_Assign_ctor(cur));
    expect("R_Lit_Aggregate_ctor(4)", {T_Comma, T_RCurly}, cur);
    if (cur->kind == T_RCurly) break;
    advance(cur);
  }
  advance(cur);
  return n;
}

// R_Lit_Function = T_LCurly T_LCurly R_Params R_Stmts T_RCurly T_RCurly;
R_Lit_Function_s* R_Lit_Function_ctor(token_s*& cur) {
  first_is(cur, T_LCurly, 1220);
  Source& line = line_of(cur);
  R_Lit_Function_s* n = R_Lit_Function_new(line);
  advance(cur);
  expect("R_Lit_Function_ctor(1)", {T_LCurly}, cur);
  advance(cur);
  // Nothing checks the token before the parameter list: a missing one fails R_Params_ctor's
  // first-token check.
  n->add_rule(R_Params_ctor(cur));
  n->add_rule(R_Stmts_ctor(cur));
  expect("R_Lit_Function_ctor(2)", {T_RCurly}, cur);
  advance(cur);
  expect("R_Lit_Function_ctor(3)", {T_RCurly}, cur);
  advance(cur);
  return finish_literal(n, line);
}

// R_Lit_Closure = T_LCurly R_Params R_Stmts T_RCurly;
R_Lit_Closure_s* R_Lit_Closure_ctor(token_s*& cur) {
  first_is(cur, T_LCurly, 1257);
  Source& line = line_of(cur);
  R_Lit_Closure_s* n = R_Lit_Closure_new(line);
  advance(cur);
  n->add_rule(R_Params_ctor(cur));
  n->add_rule(R_Stmts_ctor(cur));
  expect("R_Lit_Closure_ctor(1)", {T_RCurly}, cur);
  advance(cur);
  return finish_literal(n, line);
}

// R_Params = T_LRound T_RRound | T_LRound T_Identifier (T_Comma T_Identifier)* T_RRound;
R_Params_s* R_Params_ctor(token_s*& cur) {
  first_is(cur, T_LRound, 1292);
  R_Params_s* n = R_Params_new(line_of(cur));
  advance(cur);
  for (;;) {
    expect("R_Params_ctor(1)", {T_Identifier, T_RRound}, cur);
    if (cur->kind == T_RRound) break;
    if (cur->kind != T_Identifier) switch_failure(kModule, 1306);
    n->add_token(cur);
    advance(cur);
    expect("R_Params_ctor(2)", {T_Comma, T_RRound}, cur);
    if (cur->kind == T_RRound) break;
    advance(cur);
  }
  advance(cur);
  return n;
}

}  // namespace sigil
