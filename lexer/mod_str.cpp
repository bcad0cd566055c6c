// Decimal number text.
#include "lexer/mod_str.h"

#include <cstring>

#include "core/error.h"

namespace sigil {
namespace {

constexpr std::string_view kModule = "mod_str";

// Digits of the magnitude m, counted before they are written so that the text is allocated
// once at its exact length: the powers of ten tell the count, and the digits are written from
// the last one back.
constexpr uint64_t kPowers[] = {1ull,
                                10ull,
                                100ull,
                                1000ull,
                                10000ull,
                                100000ull,
                                1000000ull,
                                10000000ull,
                                100000000ull,
                                1000000000ull,
                                10000000000ull,
                                100000000000ull,
                                1000000000000ull,
                                10000000000000ull,
                                100000000000000ull,
                                1000000000000000ull,
                                10000000000000000ull,
                                100000000000000000ull,
                                1000000000000000000ull,
                                10000000000000000000ull};

unsigned digit_count(uint64_t m) {
  unsigned digits = 1;
  while (digits < 20 && m >= kPowers[digits])
    ++digits;
  return digits;
}

size_t write_digits(uint64_t m, bool negative, char* out) {
  unsigned digits = digit_count(m);
  size_t len = digits + (negative ? 1 : 0);
  if (negative) out[0] = '-';
  for (size_t i = len; i-- > (negative ? 1u : 0u);) {
    out[i] = static_cast<char>('0' + m % 10);
    m /= 10;
  }
  return len;
}

text_s digits_of(uint64_t m, bool negative) {
  char digits[kMaxDecimal];
  size_t len = write_digits(m, negative, digits);
  text_s t = text_s::uninitialized(len);
  // One check of the last index covers every byte: the text's room does not change.
  check_index(len - 1, t.size(), kModule, 77);
  std::memcpy(t.buf->bytes(), digits, len);
  return t;
}

const text_s& zero_text() {
  static const text_s* zero = new text_s(text_s::copy_of("0"));
  return *zero;
}

}  // namespace

text_s to_decimal(uint8_t v) {
  if (v == 0) return zero_text();
  return digits_of(v, false);
}

text_s to_decimal(int64_t v) {
  if (v == 0) return zero_text();
  // The magnitude is taken as unsigned, so the most negative value needs no positive twin:
  // it gives "-9223372036854775808".
  bool negative = v < 0;
  uint64_t m = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  return digits_of(m, negative);
}

size_t write_decimal(int64_t v, char* out) {
  bool negative = v < 0;
  uint64_t m = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  return write_digits(m, negative, out);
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
