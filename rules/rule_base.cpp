// Node allocation, child appends and the node text form.
#include "rules/rule_base.h"

#include <bit>
#include <cstring>

namespace sigil {

const symbol_s* const args_symbol = intern("args");

namespace {

constexpr std::string_view kFile = "rule_base";

// The arena of the line being parsed, which every node of it lives in (new_node sets it).
arena_s* building = nullptr;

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

// Children grow inside the line's arena: from one in place to room for four (the most an
// operator node has), then by doubling.
[[gnu::noinline]] void grow_children(R_s* n, uint32_t count) {
  if (count == 1) {
    auto** room = static_cast<ast_s**>(building->allocate(sizeof(ast_s*) * 4));
    room[0] = n->one;
    n->many = room;
    return;
  }
  auto** grown = static_cast<ast_s**>(building->allocate(sizeof(ast_s*) * count * 2));
  std::memcpy(grown, n->many, sizeof(ast_s*) * count);
  n->many = grown;
}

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

}  // namespace

R_s* new_node(Source& line, kind_e kind, size_t size) {
  auto* n = static_cast<R_s*>(line.arena.allocate(size));
  n->kind = kind;
  building = &line.arena;
  n->fast = n;
  return n;
}

void add_token(R_s* node, token_s* t) {
  check_this(node, kFile, 84);
  append(node, t);
}

void add_left(R_s* node, R_s* left) {
  check_this(node, kFile, 89);
  append(node, left);
}

void add_rule(R_s* node, R_s* sub) {
  check_this(node, kFile, 94);
  append(node, sub);
}

void R_s::add_token(token_s* t) {
  sigil::add_token(this, t);
}
void R_s::add_rule(R_s* n) {
  sigil::add_rule(this, n);
}

text_s R_s::toString() const {
  assert_failure(kFile, 102, "Not implemented!");
}

}  // namespace sigil
