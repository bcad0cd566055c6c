// Token records, one type per kind the lexer produces, and their constructors.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/arena.h"
#include "core/text.h"
#include "lexer/common.h"
#include "lexer/source.h"

namespace sigil {

// The head of every token and every syntax node: a stored child of a node is told apart as a
// token (kind 0 to 67) or a node (69 to 97) by this field alone.
struct ast_s {
  kind_e kind;
};

// The fields every token record has. A token's text is the range [start, end) of its Source;
// the record holds no copy of it. The following token is named by a link (core/arena.h): a
// token is 24 bytes, not 32.
struct token_s : ast_s {
  link_s<token_s> next;  // the following token; the end token refers to itself
  Source* src;           // null only in the placeholders of omitted for-loop clauses
  uint32_t start;
  uint32_t end;

  // The token's text, a view into its Source (empty for a placeholder, which has none).
  std::string_view toString() const;
};

static_assert(sizeof(token_s) == 24, "the common fields fill 24 bytes");

// The record of a kind without a value: the common fields only.
template <kind_e K>
struct T_plain_s : token_s {};

// clang-format off
// The kinds whose records carry nothing but the common fields.
#define SIGIL_PLAIN_TOKENS(X) \
  X(T_Undefined) X(T_Add) X(T_Sub) X(T_Cat) X(T_Mul) X(T_Div) X(T_Mod) X(T_AddAdd) \
  X(T_SubSub) X(T_Not) X(T_Or) X(T_Xor) X(T_And) X(T_OrOr) X(T_AndAnd) X(T_Shl) X(T_Shr) \
  X(T_EqEq) X(T_Lt) X(T_Gt) X(T_LtEq) X(T_GtEq) X(T_LtGt) X(T_LtGtEq) X(T_NotEq) X(T_NotLt) \
  X(T_NotGt) X(T_NotLtEq) X(T_NotGtEq) X(T_NotLtGt) X(T_NotLtGtEq) X(T_Ass) X(T_AddAss) \
  X(T_SubAss) X(T_CatAss) X(T_MulAss) X(T_DivAss) X(T_ModAss) X(T_LRound) X(T_RRound) \
  X(T_LSquare) X(T_RSquare) X(T_LCurly) X(T_RCurly) X(T_Dot) X(T_DotDot) X(T_Ellipsis) \
  X(T_Comma) X(T_Colon) X(T_Semicolon) X(T_If) X(T_For) X(T_Continue) X(T_Break) \
  X(T_Return) X(T_Whitespace) X(T_BlockComment) X(T_LineComment)
// clang-format on

#define SIGIL_PLAIN_RECORD(name) using name##_s = T_plain_s<name>;
SIGIL_PLAIN_TOKENS(SIGIL_PLAIN_RECORD)
#undef SIGIL_PLAIN_RECORD

// The three kinds with a value, filled by their value parser when the token is made.
struct T_String_s : token_s {
  text_s value;  // the characters between the quotes, escape sequences replaced
  void parse_value();
};
struct T_Integer_s : token_s {
  int64_t value;
  void parse_value();
};
struct T_Identifier_s : token_s {
  const symbol_s* name;  // the token's text, its sigil included
  // Where the name was last found in a frame's bindings (see lookup in rules/context.h): a
  // variable read again, as in every loop and every call of a function, is then found without
  // a search.
  uint32_t cached_at;
  // The same for the frame's parent, in the low bits, where the top bit says that the parent's
  // binding is the name's whenever that place holds it: a name in a closure's body that is no
  // parameter of it (nor "args") is never bound in the call's frame once a parent binds it.
  uint32_t cached_outer;
  static constexpr uint32_t kMayBeOuter = 0x80000000u;
  void parse_value();
};
static_assert(sizeof(T_Identifier_s) == 40, "the caches fill the room after the name");
// Declared for the grammar's sake: no token of this kind is ever made.
struct T_Float_s : token_s {
  long double value;
};

// Constructors T_x_ctor(arena, src, start, end): a new zero-filled record of kind T_x over
// [start, end) of src, allocated in `arena`. None tests its arguments. The value kinds run their
// value parser, whose errors leave the constructor.
#define SIGIL_PLAIN_CTOR(name) \
  name##_s* name##_ctor(arena_s& a, Source* src, uint32_t s, uint32_t e);
SIGIL_PLAIN_TOKENS(SIGIL_PLAIN_CTOR)
#undef SIGIL_PLAIN_CTOR
T_String_s* T_String_ctor(arena_s& a, Source* src, uint32_t start, uint32_t end);
T_Integer_s* T_Integer_ctor(arena_s& a, Source* src, uint32_t start, uint32_t end);
T_Identifier_s* T_Identifier_ctor(arena_s& a, Source* src, uint32_t start, uint32_t end);

}  // namespace sigil
