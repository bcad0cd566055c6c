// Decimal number text.
#include "lexer/mod_str.h"

#include "core/error.h"

namespace sigil {
namespace {

constexpr std::string_view kModule = "mod_str";

// Digits of the magnitude m, counted before they are written so that the text is allocated
// once at its exact length. `divisor` is the largest power of ten of the type and `digits` its
// number of digits.
text_s digits_of(uint64_t m, uint64_t divisor, unsigned digits, bool negative) {
  while (m / divisor == 0) {
    divisor /= 10;
    --digits;
  }
  text_s t = text_s::uninitialized(digits + (negative ? 1 : 0));
  char* out = t.buf->bytes();
  size_t i = 0;
  if (negative) out[i++] = '-';
  while (divisor > 0) {
    check_index(i, t.size(), kModule, 77);
    out[i++] = static_cast<char>('0' + m / divisor);
    m %= divisor;
    divisor /= 10;
  }
  return t;
}

const text_s& zero_text() {
  static const text_s* zero = new text_s(text_s::copy_of("0"));
  return *zero;
}

}  // namespace

text_s to_decimal(uint8_t v) {
  if (v == 0) return zero_text();
  return digits_of(v, 100, 3, false);
}

text_s to_decimal(int64_t v) {
  if (v == 0) return zero_text();
  // The magnitude is taken as unsigned, so the most negative value needs no positive twin:
  // it gives "-9223372036854775808".
  bool negative = v < 0;
  uint64_t m = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  return digits_of(m, 1000000000000000000ull, 19, negative);
}

void throw_overflow() {
  throw_message("Overflow");
}

int64_t to_long(std::string_view s) {
  // Each leading "-" negates once more; counted here instead of recursing once per sign.
  bool negate = false;
  while (!s.empty()) {
    check_index(0, s.size(), kModule, 210);
    if (s[0] != '-') break;
    negate = !negate;
    s.remove_prefix(1);
  }
  int64_t result = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    check_index(i, s.size(), kModule, 218);
    auto c = static_cast<unsigned char>(s[i]);
    if (c < '0' || c > ':') continue;
    int64_t d = c - '0';
    if (result > INT64_MAX / 10) throw_overflow();
    result *= 10;
    if (result > INT64_MAX - d) throw_overflow();
    result += d;
  }
  return negate ? -result : result;
}

}  // namespace sigil
