// Decimal number text: integers to decimal digits and back.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/text.h"

namespace sigil {

// Decimal digits of v, with "-" before a negative value; no sign, fill or leading zeros.
text_s to_decimal(uint8_t v);
text_s to_decimal(int64_t v);
// The same digits written into `out`, which has room for kMaxDecimal bytes; their number.
inline constexpr size_t kMaxDecimal = 20;
size_t write_decimal(int64_t v, char* out);

// A signed 64-bit integer from text: each leading "-" negates once more, the bytes "0" to ":"
// are digits (":" is worth 10) and every other byte is skipped. Raises "Overflow" when the
// number leaves the signed 64-bit range.
int64_t to_long(std::string_view s);

[[noreturn]] void throw_overflow();

}  // namespace sigil
