// Lines cut into the tokens the interpreter's lexer would see, for mutating and reducing them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sigil_fuzz {

// One token and the whitespace in front of it. Bytes the lexer refuses, an unterminated string
// and an unterminated block comment are tokens too, so that every line splits.
struct piece_s {
  std::string space;
  std::string text;
};

std::vector<piece_s> split_tokens(std::string_view line);

// The line again; where two pieces that had no whitespace between them would now lex as one
// token (because pieces were dropped or moved), a blank keeps them apart.
std::string join_tokens(const std::vector<piece_s>& pieces);

}  // namespace sigil_fuzz
