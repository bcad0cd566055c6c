// Node allocation, child appends and the node text form.
#include "rules/rule_base.h"

#include <bit>
#include <cstring>

namespace sigil {

const symbol_s* const args_symbol = intern("args");

namespace {

constexpr std::string_view kFile = "rule_base";

// What a child adds to its parent's scope bits: a function literal runs in a frame of its own,
// a closure literal in one whose parent is the frame it is made in.
uint8_t scope_of(const ast_s* a) {
  switch (a->kind) {
    case T_Identifier:
      return static_cast<const T_Identifier_s*>(a)->name == args_symbol ? SCOPE_NAMES_ARGS : 0;
    case R_Lit_Function:
      return 0;
    case R_Lit_Closure:
      return SCOPE_MAKES_CLOSURE;
    default:
      return is_node(a) ? static_cast<const R_s*>(a)->scope : 0;
  }
}

void append(R_s* n, ast_s* a) {
  n->scope |= scope_of(a);
  uint32_t room = n->children == &n->only ? 1 : std::bit_ceil(n->count);
  if (n->count == room) {
    // Children grow by doubling inside the line's arena.
    uint32_t cap = room * 2;
    auto** grown = static_cast<ast_s**>(n->line->arena.allocate(sizeof(ast_s*) * cap));
    std::memcpy(grown, n->children, sizeof(ast_s*) * n->count);
    n->children = grown;
  }
  n->children[n->count++] = a;
}

}  // namespace

R_s* new_node(Source& line, kind_e kind, size_t size) {
  auto* n = static_cast<R_s*>(line.arena.allocate(size));
  n->kind = kind;
  n->line = &line;
  n->fast = n;
  n->children = &n->only;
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
