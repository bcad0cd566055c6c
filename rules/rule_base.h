// The head of every syntax node and the operations that append children to it.
#pragma once

#include <cstdint>

#include "core/error.h"
#include "core/text.h"
#include "lexer/source.h"
#include "lexer/tokens.h"

namespace sigil {

// A syntax node: its rule kind and its children, node records and kept tokens in the order of
// the rule text. Nodes live in the arena of their line's Source and are never changed once their
// parse routine has returned.
struct R_s : ast_s {
  // Set by the parser where the evaluator has a shorter way for the node's particular form
  // (see shape_e); it fills a gap in the record and costs no space.
  uint8_t shape;
  uint32_t count;    // number of children
  ast_s** children;  // &only while there is room for one child, else an array in the arena
  Source* line;      // the line whose arena holds this node
  // The node whose value this node hands up: the node itself, or, where this node and the
  // levels below it each have a single child that they pass through unchanged (an operand
  // without operators, a bracketed expression), the node at the end of that chain. Evaluation
  // starts there, so the chain of pass-through levels costs nothing at run time.
  R_s* fast;
  // Most nodes have a single child: it is kept here, without an array of its own. A node of
  // more children keeps them in an array whose size is a power of two.
  ast_s* only;

  // Appends a token or a sub-rule node (the own append operations of every rule).
  void add_token(token_s* t);
  void add_rule(R_s* n);
  // Every node's text form refuses: "Not implemented!".
  text_s toString() const;

  // Child i, bounds-tested; a failure names module `rules` and `line_no`.
  ast_s* child(uint32_t i, unsigned line_no) const {
    check_index(i, count, "rules", line_no);
    return children[i];
  }
  R_s* rule(uint32_t i, unsigned line_no) const { return static_cast<R_s*>(child(i, line_no)); }
};

// The forms an evaluator recognises before it starts.
enum shape_e : uint8_t {
  SHAPE_ANY = 0,
  // A two-operand node (or an assignment) whose operands are both plain: a name or a literal,
  // which need neither a handle nor a record of their own to be read.
  SHAPE_PLAIN = 1,
  // A postfix node that reads an element of a variable: `name[index]`, the index a plain
  // operand or plain arithmetic.
  SHAPE_INDEXED = 2,
};

// Whether an expression node's evaluation starts at a plain operand: a primary that is a name,
// an integer literal or a string literal.
inline bool is_plain_operand(const R_s* fast) {
  if (fast->kind != R_Expr_Primary || fast->count != 1) return false;
  kind_e k = fast->children[0]->kind;
  return k == T_Identifier || k == T_Integer || k == T_String;
}

// The identifier an expression node's evaluation starts at, if that is a name alone.
[[gnu::always_inline]] inline T_Identifier_s* plain_name(const R_s* fast) {
  if (fast->kind != R_Expr_Primary || fast->count != 1) return nullptr;
  ast_s* c = fast->children[0];
  return c->kind == T_Identifier ? static_cast<T_Identifier_s*>(c) : nullptr;
}

// Whether a node is "+", "-", "*", "/" or "%" on two plain operands, whose value nothing but
// the operator reading it can see.
[[gnu::always_inline]] inline bool is_plain_arithmetic(const R_s* fast) {
  return fast->shape == SHAPE_PLAIN && (fast->kind == R_Expr_Term || fast->kind == R_Expr_Factor) &&
         fast->children[1]->kind != T_Cat;
}

// Whether a postfix node reads `name[index]` (see SHAPE_INDEXED).
inline bool reads_indexed(const R_s* n) {
  if (n->kind != R_Expr_Postfix || n->count != 2 || n->children[1]->kind != R_Index) return false;
  const R_s* operand = static_cast<const R_s*>(n->children[0]);
  const R_s* index = static_cast<const R_s*>(n->children[1]);
  if (operand->count != 1 || index->count != 1) return false;
  if (!plain_name(operand->fast)) return false;
  const R_s* i = static_cast<const R_s*>(index->children[0])->fast;
  return is_plain_operand(i) || is_plain_arithmetic(i);
}

// The shared append operations of the two-operand and postfix rules. add_left appends the chain
// built so far as the new node's left operand; it is called before anything else is appended.
void add_token(R_s* node, token_s* t);
void add_left(R_s* node, R_s* left);
void add_rule(R_s* node, R_s* sub);

// A new zero-filled node of `kind` in the line's arena.
R_s* new_node(Source& line, kind_e kind, size_t size);

inline bool is_node(const ast_s* a) {
  return a->kind > R_Undefined && a->kind < R_Limit;
}

}  // namespace sigil
