// The parser's frame: its entry, its token check and its syntax error.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "lexer/common.h"
#include "lexer/source.h"
#include "lexer/tokens.h"
#include "rules/rules.h"

namespace sigil {

// The kinds that begin an expression, in the order messages list them.
#define SIGIL_EXPR_FIRST                                                                         \
  T_Identifier, T_String, T_Integer, T_Float, T_LRound, T_LSquare, T_LCurly, T_AddAdd, T_SubSub, \
      T_Not, T_Cat

// A set of token kinds, tested by bit (every token kind a set holds is below 64).
struct kind_set_s {
  uint64_t bits;
  bool has(kind_e k) const { return k < 64 && ((bits >> k) & 1); }
};

extern const kind_set_s expr_first;     // 11 kinds that begin an expression
extern const kind_set_s stmt_first;     // expr_first and the 6 statement keywords
extern const kind_set_s primary_first;  // 7 kinds that begin a primary expression

// A token of the wrong kind where a rule requires one of `expected`.
class Parser_exception : public Exception {
 public:
  Parser_exception(std::string_view label, std::vector<kind_e> expected, token_s* found);

  std::vector<kind_e> expected;
  token_s* found;

 private:
  source_ref keep_;  // the quoted line stays alive with the error
};

// Returns when the token's kind is one of `kinds`, else raises Parser_exception. Never advances.
void expect(std::string_view label, std::initializer_list<kind_e> kinds, token_s* token);

// The syntax tree of a line from its first token (whitespace removed); the end token must
// follow the statements.
R_Stmts_s* parse(token_s* first);

}  // namespace sigil
