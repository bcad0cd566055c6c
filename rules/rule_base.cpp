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

}  // namespace

// Children grow inside the line's arena: from one in place to room for four (the most an
// operator node has), then by doubling. The array holds the count, then the links.
void node_detail::grow_children(R_s* n, uint32_t count) {
  if (count == 1) {
    auto* room = static_cast<uint32_t*>(building->allocate(sizeof(uint32_t) * (1 + 4)));
    room[0] = 1;
    room[1] = n->link;
    n->link = link_from(n, room);
    n->many = 1;
    return;
  }
  auto* grown = static_cast<uint32_t*>(building->allocate(sizeof(uint32_t) * (1 + count * 2)));
  std::memcpy(grown, n->array(), sizeof(uint32_t) * (1 + count));
  n->link = link_from(n, grown);
}

R_s* new_node(Source& line, kind_e kind, size_t size) {
  auto* n = static_cast<R_s*>(line.arena.allocate(size));
  n->kind = kind;
  building = &line.arena;
  return n;
}

text_s R_s::toString() const {
  assert_failure(kFile, 102, "Not implemented!");
}

}  // namespace sigil
