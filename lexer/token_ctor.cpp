// Value parsers of string, integer and identifier tokens.
#include <string>

#include "core/error.h"
#include "lexer/lexer.h"
#include "lexer/mod_str.h"
#include "lexer/tokens.h"

namespace sigil {
namespace {
// Turns the source text of a string, integer or identifier token into its stored value. Each
// parser reads the token's range through its Source, so src, start and end must be set before it
// runs. Malformed strings and failed integer conversions raise a Lexer_exception that carries the
// token.
constexpr std::string_view kFile = "token_ctor";
constexpr std::string_view kModule = "tokens";
}  // namespace

void T_String_s::parse_value() {
  // Drops the quote at each end: a token over [4, 8) has its body at [5, 7).
  std::string_view body = src->slice(start + 1, end - 1);
  // No escape sequence is longer than the character it stands for, so the body's length bounds
  // the result: one allocation, cut to size at the end.
  text_s out = text_s::uninitialized(body.size());
  // The pointer is null only for an empty body, and then the loop never runs.
  char* o_bytes = out.empty() ? nullptr : out.buf->bytes();
  size_t i = 0, o = 0;
  while (i < body.size()) {
    check_index(i, body.size(), kModule, 91);
    char c = body[i];
    if (c != '\\') {
      check_index(o, out.size(), kModule, 93);
      o_bytes[o++] = c;
      ++i;
      continue;
    }
    ++i;
    if (i >= body.size())
      throw Lexer_exception("Unexpected end of string. Expected '0', 't', 'r', 'n' or 'x'.", this);
    check_index(i, body.size(), kModule, 101);
    char write;
    switch (body[i]) {
      case '0':
        check_index(o, out.size(), kModule, 103);
        write = '\0';
        break;
      case 't':
        check_index(o, out.size(), kModule, 104);
        write = '\t';
        break;
      case 'r':
        check_index(o, out.size(), kModule, 105);
        write = '\r';
        break;
      case 'n':
        check_index(o, out.size(), kModule, 106);
        write = '\n';
        break;
      case 'x':
        // Here i is below the size, so the subtraction cannot wrap; a body ending in \x4 leaves 1
        // and is rejected.
        if (body.size() - (i + 1) < 2)
          throw Lexer_exception(
              "Unexpected end of string. Expected '0', '1', '2', '3', '4', '5', '6', '7', '8' or "
              "'9'.",
              this);
        assert_failure(kFile, 109, "\\x## escape sequences not implemented");
      default:
        throw Lexer_exception("Unexpected character. Expected '0', 't', 'r', 'n' or 'x'.", this);
    }
    o_bytes[o++] = write;
    ++i;
  }
  check_index(o, out.size() + 1, kModule, 116);
  if (o == 0) {
    out = text_s();
  } else {
    // The text is shortened in place: the four characters a\nb become three bytes.
    out.buf->len = static_cast<uint32_t>(o);
  }
  value = std::move(out);
}

void T_Integer_s::parse_value() {
  try {
    // A number out of range arrives here as "Overflow" and is raised again with this token
    // attached.
    value = to_long(toString());
  } catch (const Exception& e) {
    throw Lexer_exception("The integer could not be parsed: '" + e.message() + "'", this);
  }
}

void T_Identifier_s::parse_value() {
  name = intern(toString());
}

}  // namespace sigil
