// The head of every syntax node and the operations that append children to it.
#pragma once

#include <cstdint>

#include "core/error.h"
#include "core/text.h"
#include "lexer/source.h"
#include "lexer/tokens.h"

namespace sigil {

// The children of a node as its readers index them: the links of a node's children, in order,
// each a distance from the node.
struct child_links_s {
  const void* node;
  const uint32_t* at;
  [[gnu::always_inline]] ast_s* operator[](uint32_t i) const { return follow<ast_s>(node, at[i]); }
};

// A syntax node: its rule kind and its children, node records and kept tokens in the order of
// the rule text. Nodes live in the arena of their line's Source and are never changed once their
// parse routine has returned. A node is 8 bytes: a long line makes some thirty nodes for every
// statement, all of which stay.
struct R_s : ast_s {
  // The node's form where the evaluator has a short path for it (shape_e in rules/shape.h,
  // set when the parse routine finishes the node); a byte of its own, as the evaluators test
  // it at every step.
  uint8_t shape;
  // Where evaluation of this node starts, in 8-byte steps from the node itself: the node, or,
  // where this node and the levels below it each hand their single child's value up unchanged
  // (an operand without operators, a bracketed expression), a node further down that chain
  // (see rules/shape.h). A node's chain is made right after it, so the distance is short.
  uint8_t fast_at : 7;
  // Whether the children are kept in an array: a node of two or more children keeps them in
  // one in the arena, its count first and room for a power of two of links after it. Most
  // nodes have a single child, whose link is kept in place.
  uint8_t many : 1;
  // The link of the only child (0 for none, which would be the node itself), or of the
  // children's array, whose links are distances from the node too (an array grows by a copy).
  uint32_t link;

  [[gnu::always_inline]] uint32_t* array() const { return follow<uint32_t>(this, link); }
  [[gnu::always_inline]] uint32_t count() const {
    return many ? array()[0] : static_cast<uint32_t>(link != 0);
  }
  // count() == 1, without reading the array: a node with one keeps its children in place.
  [[gnu::always_inline]] bool single() const { return !many && link != 0; }
  [[gnu::always_inline]] child_links_s children() const {
    return {this, many ? array() + 1 : &link};
  }
  // The same without the test, where the node's form (rules/shape.h) fixes its count: the child
  // of a node of one child, and the children of a node of more.
  [[gnu::always_inline]] ast_s* sole() const { return follow<ast_s>(this, link); }
  [[gnu::always_inline]] child_links_s list() const { return {this, array() + 1}; }
  [[gnu::always_inline]] R_s* fast() const {
    return reinterpret_cast<R_s*>(reinterpret_cast<uintptr_t>(this) + (uintptr_t{fast_at} << 3));
  }
  // Starts evaluation at `end`, a node of this node's chain, when it is near enough to be
  // named; false when it is not.
  bool start_at(const R_s* end) {
    const uintptr_t d = reinterpret_cast<uintptr_t>(end) - reinterpret_cast<uintptr_t>(this);
    if (d >= (uintptr_t{128} << 3)) return false;
    fast_at = static_cast<uint8_t>(d >> 3);
    return true;
  }

  // Appends a token or a sub-rule node (the own append operations of every rule).
  void add_token(token_s* t);
  void add_rule(R_s* n);
  // Every node's text form refuses: "Not implemented!".
  text_s toString() const;

  // Child i, bounds-tested; a failure names module `rules` and `line_no`. The parse routines
  // never append a null child; one would count as missing, so that nothing of it is read.
  [[gnu::always_inline]] ast_s* child(uint32_t i, unsigned line_no) const {
    if (!many) {
      if (i != 0 || link == 0) [[unlikely]]
        bounds_failure("rules", line_no);
      return sole();
    }
    const uint32_t* a = array();
    check_index(i, a[0], "rules", line_no);
    if (a[1 + i] == 0) [[unlikely]]
      bounds_failure("rules", line_no);
    return follow<ast_s>(this, a[1 + i]);
  }
  [[gnu::always_inline]] R_s* rule(uint32_t i, unsigned line_no) const {
    return static_cast<R_s*>(child(i, line_no));
  }
};

static_assert(sizeof(R_s) == 8, "a node is its kind, its forms and one link");

// The name every call binds to its arguments.
extern const symbol_s* const args_symbol;

inline bool is_node(const ast_s* a) {
  return a->kind > R_Undefined && a->kind < R_Limit;
}

namespace node_detail {
// Gives node n, which holds `count` children (one or more), the room for one more.
[[gnu::noinline]] void grow_children(R_s* n, uint32_t count);

// Every node is built by appends, so they are inline: a line of one statement makes some
// thirty nodes.
[[gnu::always_inline]] inline void append(R_s* n, ast_s* a) {
  if (!n->many) {
    if (n->link == 0) {
      n->link = link_from(n, a);
      return;
    }
    grow_children(n, 1);
  } else {
    const uint32_t count = n->array()[0];
    if (count >= 4 && (count & (count - 1)) == 0) grow_children(n, count);
  }
  uint32_t* room = n->array();
  room[1 + room[0]++] = link_from(n, a);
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
