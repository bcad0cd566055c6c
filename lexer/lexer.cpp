// The lexer: one pass over the text, at most three characters of look-ahead, no backtracking.
#include "lexer/lexer.h"

#include "lexer/mod_str.h"

namespace sigil {
namespace {

// Turns a source text into a linked chain of tokens that carry start and end offsets. lex calls
// step until the text is used up; each step picks a kind from the character at pos and appends one
// token through emit, name_run or number_run, or throws Lexer_exception. The chain ends in a
// T_Undefined token linked to itself, so a walk must stop at that kind and not at null.
// strip_whitespace then relinks the finished chain in place.
constexpr std::string_view kFile = "lexer";

std::string character_message(std::string_view expected, std::string_view found) {
  std::string m = "Expected one of: ";
  m += describe_chars(expected);
  m += " but found ";
  m += found;
  m += " on line: ";
  m += "FIXME";
  return m;
}

// The characters that begin a token: 0 to 126 without the apostrophe, backslash and grave.
std::string token_start_list() {
  std::string s;
  for (int c = 0; c <= 126; ++c)
    if (c != '\'' && c != '\\' && c != '`') s += static_cast<char>(c);
  return s;
}

// What may follow a "$": "_", then "a" to "z", then "A" to "Z".
std::string name_start_list() {
  std::string s = "_";
  for (char c = 'a'; c <= 'z'; ++c)
    s += c;
  for (char c = 'A'; c <= 'Z'; ++c)
    s += c;
  return s;
}

inline bool is_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool is_name_char(char c) {
  return is_letter(c) || c == '_';
}
inline bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
// The cast matters where char is signed: without it bytes from 128 up would be negative and count
// as whitespace.
inline bool is_space(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

using ctor_fn = token_s* (*)(arena_s&, Source*, uint32_t, uint32_t);

// Constructors of the plain kinds, indexed by kind.
struct plain_ctors_s {
  // Kinds outside SIGIL_PLAIN_TOKENS keep a null entry, and emit calls the entry unchecked, so a
  // kind passed to emit must be in that list.
  ctor_fn fn[T_Limit] = {};
  plain_ctors_s() {
#define SIGIL_PLAIN_ENTRY(name)                                              \
  fn[name] = [](arena_s& a, Source* s, uint32_t b, uint32_t e) -> token_s* { \
    return name##_ctor(a, s, b, e);                                          \
  };
    SIGIL_PLAIN_TOKENS(SIGIL_PLAIN_ENTRY)
#undef SIGIL_PLAIN_ENTRY
  }
};
const plain_ctors_s plain_ctors;

struct lexer_s {
  Source& src;
  arena_s& arena;
  // The T_Undefined token that lex makes first. The tail starts out equal to it, so append_token
  // needs no case for an empty chain.
  token_s* head;
  token_s* tail;
  uint32_t pos = 0;
  // Where the current token begins; lex sets it before each step. It stays put while pos moves
  // ahead, which is how a sigil or minus sign ends up inside its token.
  uint32_t start = 0;

  char at(uint32_t offset) const { return src.at(offset); }

  void append_token(token_s* t) {
    tail->next = t;
    tail = t;
  }
  // A token of `len` characters from start, of a kind without a value.
  void emit(kind_e kind, uint32_t len) {
    // Counted from start, not from pos: "!<=" at offset 5 gives the token 5 to 8 and lexing goes
    // on at 8.
    pos = start + len;
    append_token(plain_ctors.fn[kind](arena, &src, start, pos));
  }

  // Letters and "_" from pos on.
  void name_run() {
    pos = src.run_end(pos, is_name_char);
    append_token(T_Identifier_ctor(arena, &src, start, pos));
  }
  // Digits and "_" after the first digit at pos.
  void number_run() {
    // For "-12" at offset 4 the caller has moved pos to 5, so the token runs from 4 to 7 and
    // includes the sign.
    pos = src.run_end(pos + 1, [](char c) { return is_digit(c) || c == '_'; });
    append_token(T_Integer_ctor(arena, &src, start, pos));
  }

  void step();
};

// Needs start == pos and at least one character left. Appends exactly one token and leaves pos
// just behind it, or throws; within each case the longer operators win over their prefixes.
void lexer_s::step() {
  const char c = at(pos);
  if (is_space(c)) {
    pos = src.run_end(pos + 1, is_space);
    // Whitespace tokens come from src.whitespace and not from the arena of the other tokens; they
    // stay in the chain until strip_whitespace unlinks them.
    append_token(T_Whitespace_ctor(src.whitespace, &src, start, pos));
    return;
  }
  // Every other character lies before the 16 NUL characters that end the text, so the three
  // characters after it are inside the text.
  const char c1 = at(pos + 1);
  switch (c) {
    case '!': {
      const char c2 = at(pos + 2);
      if (c1 == '=') return emit(T_NotEq, 2);
      if (c1 == '<') {
        if (c2 == '=') return emit(T_NotLtEq, 3);
        if (c2 == '>') return at(pos + 3) == '=' ? emit(T_NotLtGtEq, 4) : emit(T_NotLtGt, 3);
        return emit(T_NotLt, 2);
      }
      if (c1 == '>') return c2 == '=' ? emit(T_NotGtEq, 3) : emit(T_NotGt, 2);
      return emit(T_Not, 1);
    }
    case '"': {
      // A backslash does not keep a quote from closing the string: escapes are read later.
      uint32_t q = pos + 1;
      // The end is tested with has, not by looking for a NUL, because a NUL may be part of the
      // text. Line breaks do not end a string either.
      while (src.has(q) && at(q) != '"')
        ++q;
      if (!src.has(q)) throw Lexer_exception("\"", special_t::EOF_);
      pos = q + 1;
      append_token(T_String_ctor(arena, &src, start, pos));
      return;
    }
    case '#':
    case '@':
      if (c1 == '!') return emit(T_Break, 2);
      if (c1 == '<') return emit(T_Return, 2);
      if (c1 == '>') return emit(T_Continue, 2);
      if (is_name_char(c1)) {
        pos += 1;
        return name_run();
      }
      // A "#" or "@" before anything else stands alone, whereas a "$" without a name is an error.
      return emit(T_For, 1);
    case '$':
      if (!is_name_char(c1)) throw Lexer_exception(name_start_list(), c1);
      pos += 1;
      return name_run();
    case '%':
      return c1 == '=' ? emit(T_ModAss, 2) : emit(T_Mod, 1);
    case '&':
      return c1 == '&' ? emit(T_AndAnd, 2) : emit(T_And, 1);
    case '(':
      return emit(T_LRound, 1);
    case ')':
      return emit(T_RRound, 1);
    case ',':
      return emit(T_Comma, 1);
    case ':':
      return emit(T_Colon, 1);
    case ';':
      return emit(T_Semicolon, 1);
    case '?':
      return emit(T_If, 1);
    case '[':
      return emit(T_LSquare, 1);
    case ']':
      return emit(T_RSquare, 1);
    case '^':
      return emit(T_Xor, 1);
    case '{':
      return emit(T_LCurly, 1);
    case '}':
      return emit(T_RCurly, 1);
    case '*':
      return c1 == '=' ? emit(T_MulAss, 2) : emit(T_Mul, 1);
    case '+':
      if (c1 == '=') return emit(T_AddAss, 2);
      if (c1 == '+') return emit(T_AddAdd, 2);
      return emit(T_Add, 1);
    case '-':
      if (c1 == '-') return emit(T_SubSub, 2);
      // A minus directly before a digit belongs to the number, whatever came before: "a-1" gives
      // the name "a" and the integer "-1", with no T_Sub, while "a - 1" gives three tokens besides
      // the whitespace. "--1" is T_SubSub and then 1, since that test comes first.
      if (is_digit(c1)) {
        pos += 1;
        return number_run();
      }
      if (c1 == '=') return emit(T_SubAss, 2);
      return emit(T_Sub, 1);
    case '.':
      if (c1 == '.') return at(pos + 2) == '.' ? emit(T_Ellipsis, 3) : emit(T_DotDot, 2);
      return emit(T_Dot, 1);
    case '/': {
      if (c1 == '=') return emit(T_DivAss, 2);
      // Only the two slashes form this token; what follows them on the line is lexed as usual.
      if (c1 == '/') return emit(T_LineComment, 2);
      if (c1 != '*') return emit(T_Div, 1);
      // A block comment reaches to its closing "*/" or, without one, to the end of the text.
      uint32_t q = pos + 2;
      while (src.has(q) && !(at(q) == '*' && src.has(q + 1) && at(q + 1) == '/'))
        ++q;
      return emit(T_BlockComment, (src.has(q) ? q + 2 : q) - start);
    }
    case '<':
      if (c1 == '=') return emit(T_LtEq, 2);
      if (c1 == '<') return emit(T_Shl, 2);
      if (c1 == '>') return at(pos + 2) == '=' ? emit(T_LtGtEq, 3) : emit(T_LtGt, 2);
      return emit(T_Lt, 1);
    case '=':
      return c1 == '=' ? emit(T_EqEq, 2) : emit(T_Ass, 1);
    case '>':
      if (c1 == '=') return emit(T_GtEq, 2);
      if (c1 == '>') return emit(T_Shr, 2);
      return emit(T_Gt, 1);
    case '|':
      return c1 == '|' ? emit(T_OrOr, 2) : emit(T_Or, 1);
    case '~':
      return c1 == '=' ? emit(T_CatAss, 2) : emit(T_Cat, 1);
    default:
      break;
  }
  if (is_digit(c)) return number_run();
  if (is_name_char(c)) return name_run();
  // The apostrophe, backslash, grave accent, 127 and every byte from 128 up begin no token.
  static const std::string starts = token_start_list();
  throw Lexer_exception(starts, c);
}

}  // namespace

Lexer_exception::Lexer_exception(std::string message, token_s* token)
    : Exception(std::move(message)), token(token) {
  // Tokens live in their source's arena, so the exception holds a share of the source for as long
  // as it carries the token.
  if (token && token->src) keep_ = source_ref::share(token->src);
}

// The base class needs its message before the members exist, so a lambda builds it from the
// parameter.
Lexer_exception::Lexer_exception(std::string_view expected, special_t special)
    : Exception([&] {
        std::string m = "Expected one of: ";
        m += describe_chars(expected);
        m += " but found EOF on line: ";
        m += "FIXME";
        return m;
      }()),
      expected(expected),
      special(special) {}

Lexer_exception::Lexer_exception(std::string_view expected, char found)
    : Exception(character_message(expected, describe_char(static_cast<uint8_t>(found)))),
      expected(expected),
      found(static_cast<uint8_t>(found)) {}

std::string describe_char(uint8_t c) {
  // Visible ASCII is quoted, the rest is given as a number: 65 becomes 'A' in quotes, a blank
  // becomes 32 and a newline 10.
  if (c >= 33 && c <= 126) return std::string{'\'', static_cast<char>(c), '\''};
  return std::string(to_decimal(c).view());
}

std::string describe_chars(std::string_view s) {
  std::string out;
  for (char c : s) {
    out += describe_char(static_cast<uint8_t>(c));
    out += ", ";
  }
  return out;
}

// For an empty text the result is the T_Undefined token itself, never null.
token_s* lex(Source& src) {
  arena_s& arena = src.arena;
  token_s* head = T_Undefined_ctor(arena, &src, 0, 0);
  lexer_s lx{src, arena, head, head};
  while (src.has(lx.pos)) {
    lx.start = lx.pos;
    lx.step();
  }
  // The end mark gets an empty range at the end of the text, known only now.
  head->start = head->end = lx.pos;
  lx.tail->next = head;
  // Must be read before the next line overwrites head->next. With tokens A and B the ring head, A,
  // B, head becomes A, B, head, with head linked to itself. In an empty text tail is still head,
  // so first is head too.
  token_s* first = head->next;
  head->next = head;
  return first;
}

// Changes the links of the given chain, so a caller must go on with the returned token: the old
// first one may be whitespace that was dropped.
token_s* strip_whitespace(token_s* f) {
  check(f != nullptr, kFile, 90);
  for (token_s* t = f; t->kind != T_Undefined; t = t->next)
    check(t->next != nullptr, kFile, 96);
  while (f->kind == T_Whitespace)
    f = f->next;
  token_s* last = f;
  // Here last is the latest token kept. In A, blank, B, end the blank is passed over, then A is
  // linked to B and B to the end mark. The end mark is not whitespace, so trailing blanks go as
  // well; comment tokens stay.
  for (token_s* t = f; t->kind != T_Undefined;) {
    t = t->next;
    if (t->kind != T_Whitespace) {
      last->next = t;
      last = t;
    }
  }
  check(f != nullptr, kFile, 101);
  for (token_s* t = f; t->kind != T_Undefined; t = t->next) {
    check(t->kind != T_Whitespace, kFile, 106);
    check(t->next != nullptr, kFile, 108);
  }
  return f;
}

}  // namespace sigil
