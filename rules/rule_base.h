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
  // The node's form where the evaluator has a short path for it (shape_e in rules/shape.h,
  // set when the parse routine finishes the node); it fills a gap in the record.
  uint8_t shape;
  // What the node's subtree can see of the frame it runs in (scope_e), gathered as children are
  // appended; it too fills a gap.
  uint8_t scope;
  uint32_t count;  // number of children
  // Where evaluation of this node starts: the node itself, or, where this node and the levels
  // below it each hand their single child's value up unchanged (an operand without operators,
  // a bracketed expression), the node at the end of that chain (see rules/shape.h).
  R_s* fast;
  // Most nodes have a single child: it is kept in place, without an array of its own. A node
  // of more children keeps them in an array in the arena whose size is a power of two.
  union {
    ast_s* one;
    ast_s** many;
  };

  ast_s* const* children() const { return count > 1 ? many : &one; }
  // The same without the test, where the node's form (rules/shape.h) fixes its count: the child
  // of a node of one child, and the children of a node of more.
  ast_s* sole() const { return one; }
  ast_s* const* list() const { return many; }

  // Appends a token or a sub-rule node (the own append operations of every rule).
  void add_token(token_s* t);
  void add_rule(R_s* n);
  // Every node's text form refuses: "Not implemented!".
  text_s toString() const;

  // Child i, bounds-tested; a failure names module `rules` and `line_no`. The parse routines
  // never append a null child; one would count as missing, so that nothing of it is read.
  [[gnu::always_inline]] ast_s* child(uint32_t i, unsigned line_no) const {
    check_index(i, count, "rules", line_no);
    ast_s* c = children()[i];
    if (c == nullptr) [[unlikely]]
      bounds_failure("rules", line_no);
    return c;
  }
  [[gnu::always_inline]] R_s* rule(uint32_t i, unsigned line_no) const {
    return static_cast<R_s*>(child(i, line_no));
  }
};

// The name every call binds to its arguments.
extern const symbol_s* const args_symbol;

// What a subtree can see of the frame it runs in, beyond the variables it names: the literals
// nested in it see their own frames, except that a closure holds the one it is made in.
enum scope_e : uint8_t {
  SCOPE_NAMES_ARGS = 1,     // it names "args"
  SCOPE_MAKES_CLOSURE = 2,  // it makes a closure, which holds the whole frame
};

inline bool is_node(const ast_s* a) {
  return a->kind > R_Undefined && a->kind < R_Limit;
}

namespace node_detail {
// What a child adds to its parent's scope bits: a function literal runs in a frame of its own,
// a closure literal in one whose parent is the frame it is made in.
inline uint8_t scope_of(const ast_s* a) {
  if (a->kind > R_Undefined) {
    if (a->kind == R_Lit_Function) return 0;
    if (a->kind == R_Lit_Closure) return SCOPE_MAKES_CLOSURE;
    return static_cast<const R_s*>(a)->scope;
  }
  if (a->kind != T_Identifier) return 0;
  return static_cast<const T_Identifier_s*>(a)->name == args_symbol ? SCOPE_NAMES_ARGS : 0;
}

// Gives node n, which holds `count` children, the room for one more.
[[gnu::noinline]] void grow_children(R_s* n, uint32_t count);

// Every node is built by appends, so they are inline: a line of one statement makes some
// thirty nodes.
[[gnu::always_inline]] inline void append(R_s* n, ast_s* a) {
  n->scope |= scope_of(a);
  const uint32_t count = n->count++;
  if (count == 0) {
    n->one = a;
    return;
  }
  if (count == 1 || (count >= 4 && (count & (count - 1)) == 0)) grow_children(n, count);
  n->many[count] = a;
}
}  // namespace node_detail

// The shared append operations of the two-operand and postfix rules. add_left appends the chain
// built so far as the new node's left operand; it is called before anything else is appended.
inline void add_token(R_s* node, token_s* t) {
  check_this(node, "rule_base", 84);
  node_detail::append(node, t);
}
inline void add_left(R_s* node, R_s* left) {
  check_this(node, "rule_base", 89);
  node_detail::append(node, left);
}
inline void add_rule(R_s* node, R_s* sub) {
  check_this(node, "rule_base", 94);
  node_detail::append(node, sub);
}
inline void R_s::add_token(token_s* t) {
  sigil::add_token(this, t);
}
inline void R_s::add_rule(R_s* n) {
  sigil::add_rule(this, n);
}

// A new zero-filled node of `kind` in the line's arena.
R_s* new_node(Source& line, kind_e kind, size_t size);

}  // namespace sigil
