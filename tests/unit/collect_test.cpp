// Cycles of shared records are freed between lines, and nothing that is still reachable is.
#include "core/counted.h"
#include "core/depth.h"
#include "core/output.h"
#include "repl/base.h"
#include "tests/unit/test_util.h"
#include "values/print.h"
#include "values/var.h"

namespace sigil {
namespace {

struct session_s {
  std::string printed;
  counted<context_s> global = counted<context_s>::adopt(context_s::make(nullptr));
  session_s() {
    set_depth_limit(5000, size_t{1} << 20);  // the tests run on an ordinary thread stack
    set_output_capture(&printed);
  }
  ~session_s() {
    global.reset(nullptr);  // a closure may still hold it
    collect_cycles(nullptr);
    set_output_capture(nullptr);
  }
  Var line(std::string_view text) { return run(text, global.get()); }
};

TEST(CollectCycles, FreesCyclesLeftByCalls) {
  session_s s;
  // A map keyed by its own variable's record, and a map keyed by a closure over the frame that
  // holds the map: both outlive their call frame unless collected.
  s.line("f = {{() a = 1; m = [: a : 1]; a = m; c = [: {() 1;} : 2]; 0;}}; i = 0;");
  size_t before = records_in_use();
  s.line("# (i = 0; i < 100; i += 1) { f(); }");
  EXPECT_GT(records_in_use(), before + 100);
  collect_cycles(s.global.get());
  EXPECT_EQ(records_in_use(), before);
}

TEST(CollectCycles, KeepsWhatTheGlobalFrameReaches) {
  session_s s;
  s.line("a = 1; m = [: a : 1]; a = m; k = [: {() 1;} : [1, 2]]; s = \"text\";");
  collect_cycles(s.global.get());
  s.printed.clear();
  print_var(s.line("k;"));
  print_var(s.line("s;"));
  EXPECT_NE(s.printed.find("print_var([(closure):[ 0 : 1, 1 : 2, ]]);"), std::string::npos);
  EXPECT_NE(s.printed.find("print_var(text);"), std::string::npos);
  // The map that holds its own record as a key is still whole: its text is endless.
  EXPECT_EQ(ERROR_OF(print_var(s.line("a;"))), "Stack Overflow");
}

// A chain of records held only through map keys: h is a map keyed by the record that is a map
// keyed by the next, and so on, far longer than the marking's bound on cursors.
constexpr int64_t kChain = 30000;

TEST(CollectCycles, KeepsALongChainOfKeysWhole) {
  session_s s;
  s.line(
      "N = 30000; a = [][0, N]; # (i = 0; i < N - 1; i += 1) { a[i] = [: a[i + 1] : i]; } "
      "h = a[0]; a = 0;");
  size_t before = records_in_use();
  for (int pass = 0; pass < 2; ++pass) {  // the first leaves no marks behind for the second
    collect_cycles(s.global.get());
    EXPECT_EQ(records_in_use(), before);
  }
  Var link = s.global->find(intern("h"));
  for (int64_t i = 0; i < kChain - 1; ++i) {
    ASSERT_EQ(link.get_type(), MAP) << i;
    ASSERT_EQ(link.data->map_val->size(), 1u) << i;
    ASSERT_EQ(link.data->map_val->entries[0].value.to_integer(), i);
    link = link.data->map_val->entries[0].key;
  }
  EXPECT_EQ(link.get_type(), UNSET);
}

TEST(CollectCycles, FreesALongCycleOfKeys) {
  session_s s;
  s.line("N = 30000; i = 0; b = 0;");
  size_t before = records_in_use();
  s.line("b = [][0, N]; # (i = 0; i < N; i += 1) { b[i] = [: b[(i + 1) % N] : i]; } b = 0;");
  EXPECT_GE(records_in_use(), before + kChain);
  collect_cycles(s.global.get());
  EXPECT_EQ(records_in_use(), before);
}

TEST(CollectCycles, KeepsEveryElementOfALongArrayOfContainers) {
  session_s s;
  s.line(
      "N = 50000; c = [][0, N]; # (i = 0; i < N; i += 1) { c[i] = [i, [: 7 : [i]], {: x : i}]; }");
  size_t before = records_in_use();
  collect_cycles(s.global.get());
  EXPECT_EQ(records_in_use(), before);
  Var sum =
      s.line("t = 0; # (i = 0; i < N; i += 1) { t += c[i][0] + c[i][1][7][0] + c[i][2].x; } t;");
  EXPECT_EQ(sum.to_integer(), int64_t{3} * 50000 * (50000 - 1) / 2);
}

}  // namespace
}  // namespace sigil
