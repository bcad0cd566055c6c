// The lexer's token lists, token values and lexical errors, below what a transcript shows.
#include "lexer/lexer.h"

#include <vector>

#include "lexer/common.h"
#include "tests/unit/test_util.h"

namespace sigil {
namespace {

// Kinds of the list lex makes of `text`, whitespace included, up to the end token.
struct lexed_s {
  source_ref src;
  token_s* first;
  // Lexing runs inside the constructor, so a lexical error leaves it as an exception. That lets
  // ERROR_OF(lexed_s(text)) capture the message.
  explicit lexed_s(std::string_view text) : src(source_ref::adopt(new Source(text))) {
    first = lex(*src);
  }
  std::vector<kind_e> kinds() const {
    std::vector<kind_e> k;
    // The loop has to test the kind: the end token's next is the token itself, so waiting for a
    // null link would never finish.
    for (token_s* t = first; t->kind != T_Undefined; t = t->next)
      k.push_back(t->kind);
    return k;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> k;
    for (token_s* t = first; t->kind != T_Undefined; t = t->next)
      if (t->kind != T_Whitespace) k.emplace_back(t->toString());
    return k;
  }
};

using K = std::vector<kind_e>;

// Token kinds fill positions 0 to 67 and rule kinds 68 to 98, which makes 99 entries. A kind added
// to the enum but not to the table would shift the names after it.
TEST(KindNames, EveryEntryNamesItsValue) {
  EXPECT_EQ(kind_names[0], "T_Undefined");
  EXPECT_EQ(kind_names[1], "T_Add");
  EXPECT_EQ(kind_names[67], "T_Limit");
  EXPECT_EQ(kind_names[68], "R_Undefined");
  EXPECT_EQ(kind_names[69], "R_Stmts");
  EXPECT_EQ(kind_names[98], "R_Limit");
  EXPECT_EQ(kind_names[T_NotLtGtEq], "T_NotLtGtEq");
  EXPECT_EQ(kind_names[R_Params], "R_Params");
  EXPECT_EQ(std::size(kind_names), 99u);
  EXPECT_EQ(kind_specs[T_For], "#|@");
  EXPECT_EQ(kind_specs[R_Stmts], " = R_Stmt*;");
}

// The sixteen NULs that Source appends are read as one whitespace token from 0 to 16. The end
// token is empty and sits at 16, and stripping leaves nothing else.
TEST(Lex, EmptyLineIsPaddingAndEndToken) {
  lexed_s l("");
  EXPECT_EQ(l.kinds(), K{T_Whitespace});
  EXPECT_EQ(l.first->start, 0u);
  EXPECT_EQ(l.first->end, 16u);
  token_s* end = l.first->next;
  EXPECT_EQ(end->kind, T_Undefined);
  EXPECT_EQ(end->start, 16u);
  EXPECT_EQ(end->end, 16u);
  // Stepping past the end stays on the end token, so lookahead meets T_Undefined again and not a
  // null.
  EXPECT_EQ(end->next, end);
  EXPECT_EQ(end->toString(), "");
  EXPECT_EQ(strip_whitespace(l.first), end);
}

TEST(Lex, TokensCoverTheTextWithoutGaps) {
  lexed_s l("a = \"x y\" + 12; #! b");
  uint32_t at = 0;
  token_s* t = l.first;
  for (; t->kind != T_Undefined; t = t->next) {
    // Each token must start where the one before it ended, and the next check rules out empty
    // tokens. The final value of at is the padded length, not that of the text alone.
    EXPECT_EQ(t->start, at);
    EXPECT_GT(t->end, t->start);
    at = t->end;
  }
  EXPECT_EQ(at, l.src->length());
}

TEST(Lex, TokenShapes) {
  // The closing T_Whitespace is the padding; an unclosed block comment swallows it. A minus
  // directly before a digit belongs to the integer, so "a-1" has no T_Sub, but in "-_1" it stands
  // alone. Identifiers take no digits. A T_LineComment covers just the two slashes, with the text
  // behind it lexed as usual, while a T_BlockComment covers its whole text. In "<<=" the shift and
  // the assignment are separate tokens.
  const std::pair<std::string, K> cases[] = {
      {"x1", {T_Identifier, T_Integer, T_Whitespace}},
      {"a-1", {T_Identifier, T_Integer, T_Whitespace}},
      {"a - 1", {T_Identifier, T_Whitespace, T_Sub, T_Whitespace, T_Integer, T_Whitespace}},
      {"1.5", {T_Integer, T_Dot, T_Integer, T_Whitespace}},
      {"1_000", {T_Integer, T_Whitespace}},
      {"1__", {T_Integer, T_Whitespace}},
      {"-_1", {T_Sub, T_Identifier, T_Integer, T_Whitespace}},
      {"#x", {T_Identifier, T_Whitespace}},
      {"@x", {T_Identifier, T_Whitespace}},
      {"$x", {T_Identifier, T_Whitespace}},
      {"#1", {T_For, T_Integer, T_Whitespace}},
      {"#", {T_For, T_Whitespace}},
      {"@", {T_For, T_Whitespace}},
      {"#! @! #< @< #> @>",
       {T_Break, T_Whitespace, T_Break, T_Whitespace, T_Return, T_Whitespace, T_Return,
        T_Whitespace, T_Continue, T_Whitespace, T_Continue, T_Whitespace}},
      {"!<>=", {T_NotLtGtEq, T_Whitespace}},
      {"....", {T_Ellipsis, T_Dot, T_Whitespace}},
      {"<<=", {T_Shl, T_Ass, T_Whitespace}},
      {"|= &= >>=",
       {T_Or, T_Ass, T_Whitespace, T_And, T_Ass, T_Whitespace, T_Shr, T_Ass, T_Whitespace}},
      {"//x", {T_LineComment, T_Identifier, T_Whitespace}},
      {"/* a */b", {T_BlockComment, T_Identifier, T_Whitespace}},
      {"/* open", {T_BlockComment}},
      {": ^", {T_Colon, T_Whitespace, T_Xor, T_Whitespace}},
      {std::string("a\0b", 3), {T_Identifier, T_Whitespace, T_Identifier, T_Whitespace}},
  };
  for (const auto& [text, kinds] : cases)
    EXPECT_EQ(lexed_s(text).kinds(), kinds) << text;
}

TEST(Lex, EveryOperatorSpelling) {
  lexed_s l(
      "+ - ~ * / % ++ -- ! | ^ & || && << >> == < > <= >= <> <>= != !< !> !<= !>= !<> !<>= = += "
      "-= ~= *= /= %= ( ) [ ] { } . .. ... , : ; ?");
  std::vector<std::string> want;
  for (int k = T_Add; k <= T_If; ++k) {
    // These compound assignments have kinds but never come out as one token: "|=" gives T_Or and
    // then T_Ass. They are therefore left out of the input and of both expected lists.
    if (k >= T_OrAss && k <= T_ShrAss) continue;
    want.emplace_back(kind_specs[k]);
  }
  EXPECT_EQ(l.texts(), want);
  K kinds;
  for (token_s* t = strip_whitespace(l.first); t->kind != T_Undefined; t = t->next)
    kinds.push_back(t->kind);
  K want_kinds;
  for (int k = T_Add; k <= T_If; ++k)
    if (k < T_OrAss || k > T_ShrAss) want_kinds.push_back(static_cast<kind_e>(k));
  // The spellings matched above, but a token could have the right text and the wrong kind, so the
  // kinds are compared as well.
  EXPECT_EQ(kinds, want_kinds);
}

TEST(Lex, StripWhitespaceKeepsComments) {
  lexed_s l("  //x");
  // Both the leading blanks and the padding disappear, so the identifier is followed directly by
  // the end token.
  token_s* f = strip_whitespace(l.first);
  ASSERT_EQ(f->kind, T_LineComment);
  EXPECT_EQ(f->next->kind, T_Identifier);
  EXPECT_EQ(f->next->next->kind, T_Undefined);
}

TEST(TokenValues, Strings) {
  // The left side is source text with its quotes and escapes, the right side the decoded value.
  // Texts containing a NUL need an explicit length, or the std::string would end at that NUL.
  const std::pair<std::string, std::string> cases[] = {
      {"\"\"", ""},
      {"\"a\\tb\"", "a\tb"},
      {"\"\\0\"", std::string(1, '\0')},
      {"\"\\n\\r\"", "\n\r"},
      {"\"\x01\xff\xc3\xa9\"", "\x01\xff\xc3\xa9"},
      {std::string("\"a\0b\"", 5), std::string("a\0b", 3)},
  };
  for (const auto& [text, value] : cases) {
    lexed_s l(text);
    // The cast below is valid only for a T_String token, so a wrong kind must stop the test here.
    ASSERT_EQ(l.first->kind, T_String) << text;
    EXPECT_EQ(static_cast<T_String_s*>(l.first)->value.view(), value) << text;
    // Decoding leaves the token's text form alone: it is still the source spelling, quotes
    // included.
    EXPECT_EQ(l.first->toString(), text);
  }
}

TEST(TokenValues, StringErrors) {
  auto error = [](std::string_view text) { return ERROR_OF(lexed_s(text)); };
  // A backslash does not escape a quote. The second quote closes the string, which leaves the
  // backslash without a character to follow it.
  EXPECT_EQ(error("\"a\\\""), "Unexpected end of string. Expected '0', 't', 'r', 'n' or 'x'.");
  EXPECT_EQ(error("\"\\\\\""), "Unexpected character. Expected '0', 't', 'r', 'n' or 'x'.");
  // Shared by \x with no digit and \x with one: in both, the string ends where a digit is still
  // required.
  const std::string digits =
      "Unexpected end of string. Expected '0', '1', '2', '3', '4', '5', '6', '7', '8' or '9'.";
  EXPECT_EQ(error("\"\\x\""), digits);
  EXPECT_EQ(error("\"\\x4\""), digits);
  EXPECT_EQ(error("\"\\x41\""),
            "AssertError Failure token_ctor(109) \\x## escape sequences not implemented");
}

TEST(TokenValues, Integers) {
  const std::pair<std::string, int64_t> cases[] = {
      {"1_000", 1000}, {"-5", -5}, {"9223372036854775807", INT64_MAX}, {"007", 7}};
  for (const auto& [text, value] : cases) {
    lexed_s l(text);
    ASSERT_EQ(l.first->kind, T_Integer);
    EXPECT_EQ(static_cast<T_Integer_s*>(l.first)->value, value) << text;
  }
  // The second text would fit in int64_t but is refused too, so the lowest literal accepted is
  // -9223372036854775807.
  for (const char* text : {"9223372036854775808", "-9223372036854775808"})
    EXPECT_EQ(ERROR_OF(lexed_s(text)), "The integer could not be parsed: 'Overflow'") << text;
}

TEST(TokenValues, IdentifierKeepsItsSigil) {
  lexed_s l("$ab #ab ab");
  auto* a = static_cast<T_Identifier_s*>(l.first);
  // Two steps of next skip the whitespace between the names. The link is an object that converts
  // to token_s*, and the conversion is spelled out so that static_cast starts from a plain
  // pointer.
  auto* b = static_cast<T_Identifier_s*>(a->next->next.operator token_s*());
  auto* c = static_cast<T_Identifier_s*>(b->next->next.operator token_s*());
  EXPECT_EQ(a->name->view(), "$ab");
  EXPECT_EQ(b->name->view(), "#ab");
  EXPECT_EQ(c->name->view(), "ab");
  // Symbols are compared by address. The sigil is part of the name, so $ab and ab are different
  // symbols, while ab is the very one that intern returns.
  EXPECT_NE(a->name, c->name);
  EXPECT_EQ(c->name, intern("ab"));
}

TEST(LexerException, Forms) {
  Lexer_exception token_form("m", nullptr);
  EXPECT_EQ(token_form.message(), "m");
  EXPECT_EQ(token_form.expected, "");
  // 255 fills found when no character is given. It is also a possible byte, so special is what
  // marks the end of input.
  EXPECT_EQ(token_form.found, 255);
  EXPECT_EQ(token_form.special, special_t::NONE);

  Lexer_exception eof_form("\"", special_t::EOF_);
  // The two blanks before "but" come from joining: describe_chars ends each item with a comma and
  // a blank, and the message adds a blank of its own.
  EXPECT_EQ(eof_form.message(), "Expected one of: '\"',  but found EOF on line: FIXME");
  EXPECT_EQ(eof_form.found, 255);
  EXPECT_EQ(eof_form.special, special_t::EOF_);

  Lexer_exception char_form("ab", '\t');
  EXPECT_EQ(char_form.message(), "Expected one of: 'a', 'b',  but found 9 on line: FIXME");
  EXPECT_EQ(char_form.found, 9);
  EXPECT_EQ(char_form.special, special_t::NONE);
}

TEST(LexerException, KeepsTheFailedToken) {
  Lexer_exception* kept = nullptr;
  try {
    lexed_s l("\"\\q\"");
  } catch (const Lexer_exception& e) {
    // The caught exception ends with the handler, so a heap copy carries the token out. By then
    // the lexed_s that was being built is gone as well.
    kept = new Lexer_exception(e);
  }
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(kept->token, nullptr);
  EXPECT_EQ(kept->token->toString(), "\"\\q\"");  // its Source outlived the lexing
  delete kept;
}

TEST(DescribeChar, PrintableQuotedOthersAsNumbers) {
  EXPECT_EQ(describe_char('a'), "'a'");
  // A blank is given as a number, since it would be hard to see between quotes.
  EXPECT_EQ(describe_char(' '), "32");
  EXPECT_EQ(describe_char(0), "0");
  EXPECT_EQ(describe_char('\t'), "9");
  EXPECT_EQ(describe_char(127), "127");
  EXPECT_EQ(describe_char(255), "255");
  EXPECT_EQ(describe_chars("ab"), "'a', 'b', ");
  EXPECT_EQ(describe_chars(""), "");
}

}  // namespace
}  // namespace sigil
