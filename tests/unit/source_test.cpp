// Source: the padded text, its views and the checks that guard them.
#include "lexer/source.h"

#include "tests/unit/test_util.h"

namespace sigil {
namespace {

// Checks the text that the lexer reads from. Source appends sixteen NULs, and its length, slices,
// runs and cursor all count them. Line starts must be added in rising order: a repeated one breaks
// the object's invariant, and later calls report that failure too.
TEST(Source, EmptyLineIsSixteenNuls) {
  Source s("");
  EXPECT_EQ(s.length(), 16u);
  EXPECT_TRUE(s.has(15));
  EXPECT_FALSE(s.has(16));
  EXPECT_EQ(s.at(15), '\0');
}

TEST(Source, TextThenPadding) {
  Source s("ab");
  EXPECT_EQ(s.length(), 18u);
  EXPECT_EQ(s.at(0), 'a');
  EXPECT_EQ(s.at(2), '\0');
  EXPECT_EQ(ERROR_OF(s.at(18)), "AssertError Failure source(72) ");
}

TEST(Source, SlicesAndTheirChecks) {
  Source s("abc");
  uint32_t len = s.length();
  // An empty slice at the very end is allowed, although no character can be read there.
  EXPECT_EQ(s.slice(len, len), "");
  EXPECT_EQ(s.slice(1, 3), "bc");
  EXPECT_EQ(s.slice(0, len), std::string("abc") + std::string(16, '\0'));
  EXPECT_EQ(ERROR_OF(s.slice(3, 2)), "AssertError Failure source(84) ");
  EXPECT_EQ(ERROR_OF(s.slice(0, len + 1)), "AssertError Failure source(85) ");
  EXPECT_EQ(ERROR_OF(s.slice(len + 1, len + 1)), "ArrayBoundsError source(89)");
}

TEST(Source, SliceSharesTheText) {
  Source s("hello");
  std::string_view a = s.slice(0, 5), b = s.slice(1, 3);
  EXPECT_EQ(a.data() + 1, b.data());
}

TEST(Source, LineStarts) {
  Source s("0123456789012345678901234");
  // With no start recorded, every offset belongs to a line beginning at 0.
  for (uint32_t off : {0u, 7u, 30u})
    EXPECT_EQ(s.line_start_of(off), 0u);
  s.add_line_start(10);
  s.add_line_start(20);
  EXPECT_EQ(s.line_start_of(5), 0u);
  EXPECT_EQ(s.line_start_of(15), 10u);
  // An offset equal to a recorded start already belongs to that line.
  EXPECT_EQ(s.line_start_of(20), 20u);
  EXPECT_EQ(s.line_start_of(99), 20u);
}

TEST(Source, BrokenInvariantIsReportedFromThenOn) {
  Source s("x");
  s.add_line_start(5);
  EXPECT_EQ(ERROR_OF(s.add_line_start(5)), "AssertError Failure source(25) ");
  EXPECT_EQ(ERROR_OF(s.at(0)), "AssertError Failure source(25) ");
}

TEST(Source, RunsEndAtTheFirstRefusedCharacterOrTheText) {
  Source s("ab1 ");
  auto letter = [](char c) { return c >= 'a' && c <= 'z'; };
  // Where char is signed, bytes above 127 are negative and would pass as blanks without the cast.
  auto space = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  EXPECT_EQ(s.run_end(0, letter), 2u);
  EXPECT_EQ(s.run_end(2, letter), 2u);
  // The padding NULs satisfy this test too, so the run goes on to the padded end.
  EXPECT_EQ(s.run_end(3, space), s.length());
  EXPECT_EQ(s.run_end(s.length(), space), s.length());
  s.add_line_start(2);
  EXPECT_EQ(ERROR_OF(s.add_line_start(2)), "AssertError Failure source(25) ");
  EXPECT_EQ(ERROR_OF(s.run_end(0, letter)), "AssertError Failure source(25) ");
}

TEST(Source, CursorWalksThePaddedText) {
  Source s("");
  // Fifteen steps lead from 0 to the last NUL at 15. The sixteenth still moves the cursor, to 16,
  // but returns false.
  for (int i = 0; i < 15; ++i)
    EXPECT_TRUE(s.advance()) << i;
  EXPECT_FALSE(s.advance());
  EXPECT_EQ(s.position(), 16u);
  EXPECT_EQ(ERROR_OF(s.current()), "AssertError Failure source(72) ");
}

}  // namespace
}  // namespace sigil
