// Decimal number text: to_decimal and to_long at their edges.
#include "lexer/mod_str.h"

#include "tests/unit/test_util.h"

namespace sigil {
namespace {

// Checks the two conversions between int64_t and decimal text at their edges: to_decimal writes a
// number and to_long reads one. Writing covers the whole range, INT64_MIN included. Reading
// ignores characters that it doesn't count as digits and raises "Overflow" for INT64_MIN, so that
// one value can be written but not read back.
TEST(ToDecimal, SignedValues) {
  const std::pair<int64_t, std::string> cases[] = {
      {0, "0"},
      {7, "7"},
      {10, "10"},
      {100, "100"},
      {-1, "-1"},
      {1000000000000000000, "1000000000000000000"},
      {INT64_MAX, "9223372036854775807"},
      {-INT64_MAX, "-9223372036854775807"},
      {INT64_MIN, "-9223372036854775808"},
  };
  for (const auto& [v, text] : cases)
    EXPECT_EQ(to_decimal(v).view(), text) << v;
}

TEST(ToDecimal, Bytes) {
  EXPECT_EQ(to_decimal(uint8_t{0}).view(), "0");
  EXPECT_EQ(to_decimal(uint8_t{9}).view(), "9");
  EXPECT_EQ(to_decimal(uint8_t{32}).view(), "32");
  EXPECT_EQ(to_decimal(uint8_t{255}).view(), "255");
}

TEST(ToDecimal, ZeroIsOneSharedText) {
  // Equal addresses show that both overloads hand out the same stored text for zero.
  EXPECT_EQ(to_decimal(int64_t{0}).address(), to_decimal(uint8_t{0}).address());
}

TEST(ToLong, SkipsEverythingButDigitsAndLeadingMinus) {
  // The colon, which follows '9' in ASCII, counts as a digit worth ten: "9:" is 9 * 10 + 10 = 100.
  const std::pair<std::string, int64_t> cases[] = {
      {"", 0},
      {"-", 0},
      {"42", 42},
      {"-42", -42},
      {"--5", 5},
      {"1_000", 1000},
      {"1.5", 15},
      {"12abc3", 123},
      {"4-2", 42},
      {"+7", 7},
      {" 42 ", 42},
      {"abc", 0},
      {"9:", 100},
      {":", 10},
      {"\xff"
       "1",
       1},
  };
  for (const auto& [text, v] : cases)
    EXPECT_EQ(to_long(text), v) << text;
}

TEST(ToLong, Limits) {
  EXPECT_EQ(to_long("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(to_long("-9223372036854775807"), -INT64_MAX);
  EXPECT_EQ(ERROR_OF(to_long("9223372036854775808")), "Overflow");
  EXPECT_EQ(ERROR_OF(to_long("9999999999999999999")), "Overflow");
  EXPECT_EQ(ERROR_OF(to_long("-9223372036854775808")), "Overflow");
  // The last step gives 9223372036854775800 + 10, three above INT64_MAX.
  EXPECT_EQ(ERROR_OF(to_long("922337203685477580:")), "Overflow");
}

}  // namespace
}  // namespace sigil
