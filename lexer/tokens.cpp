// Token constructors and the token text form.
#include "lexer/tokens.h"

#include "core/error.h"

namespace sigil {

// Builds token records in an arena and reads their text back as views that last no longer than the
// Source. The constructors share make_token, which sets kind, source and range; the value kinds
// then run parse_value, which depends on those fields.
std::string_view token_s::toString() const {
  if (!src) return {};
  return src->slice(start, end);
}

namespace {

template <class T>
T* make_token(arena_s& a, kind_e kind, Source* src, uint32_t start, uint32_t end) {
  T* t = a.make<T>();
  t->kind = kind;
  t->src = src;
  t->start = start;
  t->end = end;
  return t;
}

}  // namespace

// One name serves as kind, record prefix and function prefix: T_Add yields T_Add_ctor returning
// T_Add_s*.
#define SIGIL_PLAIN_CTOR(name)                                                   \
  name##_s* name##_ctor(arena_s& a, Source* src, uint32_t start, uint32_t end) { \
    return make_token<name##_s>(a, name, src, start, end);                       \
  }
SIGIL_PLAIN_TOKENS(SIGIL_PLAIN_CTOR)
#undef SIGIL_PLAIN_CTOR

T_String_s* T_String_ctor(arena_s& a, Source* src, uint32_t start, uint32_t end) {
  auto* t = make_token<T_String_s>(a, T_String, src, start, end);
  // Registered before parsing, so the arena already knows the value if parse_value throws.
  a.own(&t->value);
  t->parse_value();
  return t;
}

T_Integer_s* T_Integer_ctor(arena_s& a, Source* src, uint32_t start, uint32_t end) {
  auto* t = make_token<T_Integer_s>(a, T_Integer, src, start, end);
  t->parse_value();
  return t;
}

T_Identifier_s* T_Identifier_ctor(arena_s& a, Source* src, uint32_t start, uint32_t end) {
  auto* t = make_token<T_Identifier_s>(a, T_Identifier, src, start, end);
  t->parse_value();
  return t;
}

}  // namespace sigil
