// Syntax tree shapes that evaluation relies on but no transcript can see.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "lexer/common.h"
#include "lexer/lexer.h"
#include "rules/parser.h"
#include "rules/rule_eval.h"
#include "rules/rules.h"
#include "tests/unit/test_util.h"

namespace sigil {
namespace {

struct parsed_s {
  source_ref src;
  token_s* first;
  R_Stmts_s* root;
  explicit parsed_s(std::string_view text) : src(source_ref::adopt(new Source(text))) {
    first = strip_whitespace(lex(*src));
    root = parse(first);
  }
  // The n-th token (0-based) of the stripped list whose kind is k.
  token_s* token(kind_e k, int n = 0) const {
    for (token_s* t = first; t->kind != T_Undefined; t = t->next)
      if (t->kind == k && n-- == 0) return t;
    return nullptr;
  }
};

// A node's kind without its "R_Expr_" or "R_" prefix.
std::string short_name(kind_e k) {
  std::string_view n = kind_names[k];
  if (n.starts_with("R_Expr_")) return std::string(n.substr(7));
  return std::string(n.substr(2));
}

// The whole subtree: a node as Kind[child,child,...], a kept token as its source text, a
// placeholder token (no source) as <none>.
std::string render(const ast_s* a) {
  if (!is_node(a)) {
    const auto* t = static_cast<const token_s*>(a);
    return t->src ? std::string(t->toString()) : "<none>";
  }
  const auto* n = static_cast<const R_s*>(a);
  std::string s = short_name(n->kind) + "[";
  for (uint32_t i = 0; i < n->count(); ++i) {
    if (i) s += ',';
    s += render(n->children()[i]);
  }
  return s + "]";
}

// The levels an operand passes through, outermost first.
const kind_e kLevels[] = {R_Expr_Assign, R_Expr_OrOr,   R_Expr_AndAnd,  R_Expr_Or,
                          R_Expr_Xor,    R_Expr_And,    R_Expr_Cmp,     R_Expr_Term,
                          R_Expr_Factor, R_Expr_Prefix, R_Expr_Postfix, R_Expr_Primary};

// `inner` inside one single-child node of each level from `top` down to just above `stop`.
std::string wrap(kind_e top, kind_e stop, const std::string& inner) {
  std::string open, close;
  bool on = false;
  for (kind_e k : kLevels) {
    if (k == top) on = true;
    if (k == stop) break;
    if (on) {
      open += short_name(k) + "[";
      close += "]";
    }
  }
  return open + inner + close;
}

// A lone operand seen from `level` down: every level once, then the primary and its leaf.
std::string operand(kind_e level, const std::string& leaf) {
  return wrap(level, R_Expr_Primary, "Primary[" + leaf + "]");
}

// The tree of a line holding one expression statement.
std::string statement(const std::string& expr) {
  return "Stmts[Stmt[Stmt_Expr[" + expr + "]]]";
}

R_s* node_at(const ast_s* a, std::initializer_list<uint32_t> path) {
  auto* n = static_cast<R_s*>(const_cast<ast_s*>(a));
  for (uint32_t i : path)
    n = static_cast<R_s*>(n->children()[i]);
  return n;
}

// The first node of kind k on the way down through first children.
R_s* first_of(R_s* n, kind_e k) {
  while (n->kind != k && n->count() > 0 && is_node(n->children()[0]))
    n = static_cast<R_s*>(n->children()[0]);
  return n->kind == k ? n : nullptr;
}

// Every node of the subtree, parents before children.
void each_node(R_s* n, const std::function<void(R_s*)>& fn) {
  fn(n);
  for (uint32_t i = 0; i < n->count(); ++i)
    if (is_node(n->children()[i])) each_node(static_cast<R_s*>(n->children()[i]), fn);
}

TEST(Tree, LoneIdentifierIsAChainOfSingleChildren) {
  parsed_s p("x;");
  EXPECT_EQ(render(p.root), statement(operand(R_Expr_Assign, "x")));

  // Walk it again by hand: every node has exactly one child, in level order, ending in the
  // identifier token.
  std::vector<kind_e> kinds;
  const ast_s* a = p.root;
  while (is_node(a)) {
    const auto* n = static_cast<const R_s*>(a);
    kinds.push_back(n->kind);
    ASSERT_EQ(n->count(), 1u) << kind_names[n->kind];
    a = n->children()[0];
  }
  std::vector<kind_e> want = {R_Stmts, R_Stmt, R_Stmt_Expr};
  want.insert(want.end(), std::begin(kLevels), std::end(kLevels));
  EXPECT_EQ(kinds, want);
  ASSERT_EQ(a->kind, T_Identifier);
  EXPECT_EQ(a, p.token(T_Identifier));
  EXPECT_EQ(static_cast<const T_Identifier_s*>(a)->name, intern("x"));
}

// Where evaluation of a node starts: the node itself or a node of the single-child chain below
// it, however deep the chain (brackets in brackets make chains too long to skip at once).
TEST(Tree, EvaluationStartsOnTheChainBelowANode) {
  for (int depth : {0, 1, 2, 5, 40}) {
    std::string text = std::string(depth, '(') + "x" + std::string(depth, ')') + ";";
    parsed_s p(text);
    std::vector<const R_s*> chain;
    each_node(p.root, [&](R_s* n) { chain.push_back(n); });
    each_node(p.root, [&](R_s* n) {
      const R_s* start = n->fast();
      if (start == n) return;
      // Only a node of one child is skipped, and its start lies further down its own chain.
      EXPECT_TRUE(n->single()) << text;
      const R_s* c = n;
      while (c != start && c->single() && is_node(c->sole()))
        c = static_cast<const R_s*>(c->sole());
      EXPECT_EQ(c, start) << text << " at " << kind_names[n->kind];
    });
  }
}

// A line whose records fill several chunks of its arena: every child is still found.
TEST(Tree, LinksReachAcrossTheChunksOfALongLine) {
  std::string text;
  for (int i = 0; i < 50000; ++i)
    text += i % 2 ? "x += 1; " : "y = [1, 2, 3]; ";
  parsed_s p(text);
  ASSERT_EQ(p.root->count(), 50000u);
  const std::string first = render(p.root->children()[0]);
  const std::string second = render(p.root->children()[1]);
  for (uint32_t i = 0; i < 50000; ++i)
    ASSERT_EQ(render(p.root->children()[i]), i % 2 ? second : first) << i;
}

TEST(Tree, ThreeOperandsOfOneLevelAreLeftDeep) {
  struct case_s {
    std::string text;
    kind_e level;
    std::string op1, op2;  // empty where the level keeps no operator token
  };
  const case_s cases[] = {
      {"a || b || c;", R_Expr_OrOr, "", ""},    {"a && b && c;", R_Expr_AndAnd, "", ""},
      {"a | b | c;", R_Expr_Or, "", ""},        {"a ^ b ^ c;", R_Expr_Xor, "", ""},
      {"a & b & c;", R_Expr_And, "", ""},       {"a < b < c;", R_Expr_Cmp, "<", "<"},
      {"a == b != c;", R_Expr_Cmp, "==", "!="}, {"a - b - c;", R_Expr_Term, "-", "-"},
      {"a + b ~ c;", R_Expr_Term, "+", "~"},    {"a * b % c;", R_Expr_Factor, "*", "%"},
      {"a / b * c;", R_Expr_Factor, "/", "*"},
  };
  for (const auto& c : cases) {
    kind_e next = static_cast<kind_e>(c.level + 1);
    std::string l = short_name(c.level);
    std::string op1 = c.op1.empty() ? "" : c.op1 + ",";
    std::string op2 = c.op2.empty() ? "" : c.op2 + ",";
    std::string tree = l + "[" + l + "[" + l + "[" + operand(next, "a") + "]," + op1 +
                       operand(next, "b") + "]," + op2 + operand(next, "c") + "]";
    parsed_s p(c.text);
    EXPECT_EQ(render(p.root), statement(wrap(R_Expr_Assign, c.level, tree))) << c.text;
  }
}

TEST(Tree, KeptOperatorTokensAreTheLexersOwn) {
  parsed_s p("a - b - c;");
  R_s* outer = first_of(p.root, R_Expr_Term);
  ASSERT_NE(outer, nullptr);
  ASSERT_EQ(outer->count(), 3u);
  EXPECT_EQ(outer->children()[1], p.token(T_Sub, 1));
  R_s* inner = static_cast<R_s*>(outer->children()[0]);
  ASSERT_EQ(inner->count(), 3u);
  EXPECT_EQ(inner->children()[1], p.token(T_Sub, 0));
}

TEST(Tree, ChainedAssignmentNestsToTheRight) {
  parsed_s p("a = b += c;");
  EXPECT_EQ(render(p.root), statement("Assign[" + operand(R_Expr_OrOr, "a") + ",=,Assign[" +
                                      operand(R_Expr_OrOr, "b") + ",+=,Assign[" +
                                      operand(R_Expr_OrOr, "c") + "]]]"));
  R_s* outer = node_at(p.root, {0, 0, 0});
  EXPECT_EQ(outer->children()[1], p.token(T_Ass));
  EXPECT_EQ(node_at(outer, {2})->children()[1], p.token(T_AddAss));
}

TEST(Tree, PostfixSuffixesWrapLeftDeepInSourceOrder) {
  parsed_s p("f(1)(2)[3].x++;");
  std::string chain = "Postfix[Postfix[Postfix[Postfix[Postfix[Postfix[Primary[f]],Arguments[" +
                      operand(R_Expr_Assign, "1") + "]],Arguments[" + operand(R_Expr_Assign, "2") +
                      "]],Index[" + operand(R_Expr_Assign, "3") + "]],x],++]";
  EXPECT_EQ(render(p.root), statement(wrap(R_Expr_Assign, R_Expr_Postfix, chain)));

  std::vector<kind_e> suffixes;
  R_s* n = first_of(p.root, R_Expr_Postfix);
  ASSERT_NE(n, nullptr);
  for (; n->kind == R_Expr_Postfix && n->count() == 2; n = static_cast<R_s*>(n->children()[0]))
    suffixes.insert(suffixes.begin(), n->children()[1]->kind);
  EXPECT_EQ(n->kind, R_Expr_Postfix);
  EXPECT_EQ(n->count(), 1u);
  EXPECT_EQ(suffixes,
            (std::vector<kind_e>{R_Arguments, R_Arguments, R_Index, T_Identifier, T_AddAdd}));
}

TEST(Tree, IncrementThenDecrement) {
  parsed_s p("x++--;");
  EXPECT_EQ(render(p.root), statement(wrap(R_Expr_Assign, R_Expr_Postfix,
                                           "Postfix[Postfix[Postfix[Primary[x]],++],--]")));
  R_s* outer = first_of(p.root, R_Expr_Postfix);
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->children()[1]->kind, T_SubSub);
  EXPECT_EQ(node_at(outer, {0})->children()[1]->kind, T_AddAdd);
}

TEST(Tree, OmittedForClausesGetPlaceholdersOfTheirOwn) {
  parsed_s p("#(;;){}");
  EXPECT_EQ(render(p.root), "Stmts[Stmt[Stmt_For[<none>,<none>,<none>,Stmts[]]]]");
  R_s* loop = node_at(p.root, {0, 0});
  ASSERT_EQ(loop->count(), 4u);
  for (uint32_t i = 0; i < 3; ++i) {
    const auto* t = static_cast<const token_s*>(loop->children()[i]);
    EXPECT_EQ(t->kind, T_Undefined) << i;
    EXPECT_EQ(t->src, nullptr) << i;
    EXPECT_EQ(t->start, 0u) << i;
    EXPECT_EQ(t->end, 0u) << i;
    EXPECT_EQ(t->next, nullptr) << i;
  }
  EXPECT_NE(loop->children()[0], loop->children()[1]);
  EXPECT_NE(loop->children()[1], loop->children()[2]);
  EXPECT_NE(loop->children()[0], loop->children()[2]);
}

TEST(Tree, ForWithOnlyTheStepOmitted) {
  parsed_s p("@(a; b;) {c;}");
  EXPECT_EQ(render(p.root), "Stmts[Stmt[Stmt_For[" + operand(R_Expr_Assign, "a") + "," +
                                operand(R_Expr_Assign, "b") + ",<none>," +
                                statement(operand(R_Expr_Assign, "c")) + "]]]");
}

TEST(Tree, IfWithEmptyBlocksHasThreeChildren) {
  parsed_s p("?(x){}{}");
  EXPECT_EQ(render(p.root),
            "Stmts[Stmt[Stmt_If[" + operand(R_Expr_Assign, "x") + ",Stmts[],Stmts[]]]]");
}

TEST(Tree, LiteralChildLayouts) {
  const auto e = [](const std::string& leaf) { return operand(R_Expr_Assign, leaf); };
  const std::pair<std::string, std::string> cases[] = {
      {"[];", "Lit_Array[]"},
      {"[1, 2,];", "Lit_Array[" + e("1") + "," + e("2") + "]"},
      {"[:];", "Lit_Map[]"},
      {"[:1:2, 3:4];", "Lit_Map[" + e("1") + "," + e("2") + "," + e("3") + "," + e("4") + "]"},
      {"{:};", "Lit_Aggregate[]"},
      {"{:a:1, b:2,};", "Lit_Aggregate[a," + e("1") + ",b," + e("2") + "]"},
      {"{{(a, b) a; b;}};", "Lit_Function[Params[a,b],Stmts[Stmt[Stmt_Expr[" + e("a") +
                                "]],Stmt[Stmt_Expr[" + e("b") + "]]]]"},
      {"{{()}};", "Lit_Function[Params[],Stmts[]]"},
      {"{(p,) 1;};", "Lit_Closure[Params[p],Stmts[Stmt[Stmt_Expr[" + e("1") + "]]]]"},
      {"[{() x;}];",
       "Lit_Array[" + e("Lit_Closure[Params[],Stmts[Stmt[Stmt_Expr[" + e("x") + "]]]]") + "]"},
  };
  for (const auto& [text, literal] : cases) {
    parsed_s p(text);
    EXPECT_EQ(render(p.root), statement(e(literal))) << text;
  }
}

TEST(Tree, EveryNodeRefusesItsTextForm) {
  parsed_s p(
      "?(a || b && c | d ^ e & f == g - h * i){}{#(;;){[1]; [:1:2]; {:x:1}; {(q) q;}; "
      "{{() k(1)[2].y++;}}; (m) = !n; #> 1; #!; #< r;}}");
  std::vector<kind_e> seen;
  each_node(p.root, [&](R_s* n) {
    seen.push_back(n->kind);
    EXPECT_EQ(ERROR_OF(n->toString()), "AssertError Failure rule_base(102) Not implemented!")
        << kind_names[n->kind];
  });
  for (kind_e k = R_Stmts; k <= R_Params; k = static_cast<kind_e>(k + 1)) {
    if (k == R_Stmt_ForEach) continue;  // no token begins it
    EXPECT_NE(std::find(seen.begin(), seen.end(), k), seen.end()) << kind_names[k];
  }
}

// The dispatch of evaluation refuses what has no value: the lists, the jumps and the tokens.
TEST(Tree, OnlyStatementsAndExpressionsHaveAValue) {
  parsed_s p("?(a){}{#(;;){k(1)[2]; {(q) q;}; #> 1; #!; #< r;}}");
  frame_ref frame = frame_ref::adopt(context_s::make(nullptr));
  const kind_e no_value[] = {R_Arguments,     R_Index,      R_Params,
                             R_Stmt_Continue, R_Stmt_Break, R_Stmt_Return};
  std::vector<kind_e> seen;
  each_node(p.root, [&](R_s* n) {
    if (std::find(std::begin(no_value), std::end(no_value), n->kind) == std::end(no_value)) return;
    seen.push_back(n->kind);
    EXPECT_EQ(ERROR_OF(eval_node(n, frame.get())), "AssertError Failure rule_eval(226) ")
        << kind_names[n->kind];
  });
  EXPECT_EQ(seen.size(), std::size(no_value));
  auto* token = reinterpret_cast<R_s*>(p.token(T_Identifier));
  EXPECT_EQ(ERROR_OF(eval_node(token, frame.get())), "AssertError Failure rule_eval(226) ");
}

}  // namespace
}  // namespace sigil
