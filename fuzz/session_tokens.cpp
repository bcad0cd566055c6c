// Token cutting by the lexer's rules: longest operator first, "-" before a digit, sigil names.
#include "fuzz/session_tokens.h"

#include <array>

namespace sigil_fuzz {
namespace {

bool is_space(char c) {
  return static_cast<unsigned char>(c) <= 32;
}
bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The lexer's operators of two to four characters, longest first.
constexpr std::array<std::string_view, 33> kOperators = {
    "!<>=", "!<=", "!<>", "!>=", "<>=", "...", "!=", "!<", "!>", "<=", "<<",
    "<>",   ">=",  ">>",  "==",  "+=",  "++",  "-=", "--", "*=", "/=", "%=",
    "~=",   "&&",  "||",  "..",  "#!",  "#<",  "#>", "@!", "@<", "@>", "//"};

// The length of the token that starts at `i`.
size_t token_length(std::string_view s, size_t i) {
  const char c = s[i];
  const char c1 = i + 1 < s.size() ? s[i + 1] : '\0';
  auto run = [&](size_t j, bool (*keep)(char)) {
    while (j < s.size() && keep(s[j]))
      ++j;
    return j - i;
  };
  if (c == '"') {
    size_t q = s.find('"', i + 1);
    return q == std::string_view::npos ? s.size() - i : q + 1 - i;
  }
  if (c == '/' && c1 == '*') {
    size_t q = s.find("*/", i + 2);
    return q == std::string_view::npos ? s.size() - i : q + 2 - i;
  }
  if ((c == '#' || c == '@' || c == '$') && is_name_char(c1)) return run(i + 1, is_name_char);
  if (c == '-' && c1 == '-') return 2;
  if (is_digit(c) || (c == '-' && is_digit(c1)))
    return run(i + 1, [](char d) { return is_digit(d) || d == '_'; });
  if (is_name_char(c)) return run(i, is_name_char);
  for (std::string_view op : kOperators)
    if (s.substr(i, op.size()) == op) return op.size();
  return 1;
}

}  // namespace

std::vector<piece_s> split_tokens(std::string_view line) {
  std::vector<piece_s> out;
  size_t i = 0;
  while (i < line.size()) {
    size_t start = i;
    while (i < line.size() && is_space(line[i]))
      ++i;
    if (i == line.size()) break;
    size_t len = token_length(line, i);
    out.push_back({std::string(line.substr(start, i - start)), std::string(line.substr(i, len))});
    i += len;
  }
  return out;
}

std::string join_tokens(const std::vector<piece_s>& pieces) {
  std::string out;
  const piece_s* before = nullptr;
  for (const piece_s& p : pieces) {
    if (p.space.empty() && before) {
      // Would the token before and this one lex differently side by side?
      std::vector<piece_s> again = split_tokens(before->text + p.text);
      if (again.size() != 2 || again[0].text != before->text) out += ' ';
    }
    out += p.space;
    out += p.text;
    before = &p;
  }
  return out;
}

}  // namespace sigil_fuzz
