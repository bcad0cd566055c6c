// The lexer: a line's Source into a linked token list; lexical errors.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/error.h"
#include "lexer/source.h"
#include "lexer/tokens.h"

namespace sigil {

// The C library's EOF macro takes the plain name of the second value.
enum class special_t : uint32_t { NONE = 0, EOF_ = 1 };

// A lexical error or an unreadable token value. Its message is composed once, here; the other
// fields record the details and are read by nothing.
class Lexer_exception : public Exception {
 public:
  // A token whose value could not be read.
  Lexer_exception(std::string message, token_s* token);
  // The end of the input where one of `expected` was wanted.
  Lexer_exception(std::string_view expected, special_t special);
  // The character `found` where one of `expected` was wanted.
  Lexer_exception(std::string_view expected, char found);

  std::string expected;
  uint8_t found = 255;
  special_t special = special_t::NONE;
  token_s* token = nullptr;

 private:
  source_ref keep_;  // keeps `token` alive as long as the error lives
};

// "'c'" for a printable character (33 to 126), else its decimal code ("0" to "255").
std::string describe_char(uint8_t c);
// describe_char of each character, each followed by ", " (the last one too).
std::string describe_chars(std::string_view s);

// The token list of the whole source, ending in the end token: kind T_Undefined, offsets at the
// padded length, `next` itself. Raises Lexer_exception (or a token value error).
token_s* lex(Source& src);

// Unlinks the T_Whitespace tokens of a list from lex and returns its first other token.
token_s* strip_whitespace(token_s* first);

}  // namespace sigil
