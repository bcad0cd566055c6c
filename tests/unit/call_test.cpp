// Calls on the last level of nesting: a transcript cannot lower the limit to where the frames
// kept for the first levels of calls reach it.
#include <string>

#include "core/depth.h"
#include "core/output.h"
#include "repl/base.h"
#include "rules/context.h"
#include "tests/unit/test_util.h"

namespace sigil {
namespace {

size_t notices(const std::string& printed) {
  size_t n = 0;
  for (size_t at = printed.find("COPYING CONTEXT"); at != std::string::npos;
       at = printed.find("COPYING CONTEXT", at + 1))
    ++n;
  return n;
}

TEST(Calls, TheLastLevelFailsAsItsArgumentIsCopiedEveryTime) {
  const depth_s saved = depth;
  std::string printed;
  set_output_capture(&printed);
  frame_ref global = frame_ref::adopt(context_s::make(nullptr));
  // Each call copies its two arguments, the function first; the call on the last level fails at
  // that first copy, before its notice.
  set_depth_limit(60, size_t{1} << 20);
  EXPECT_EQ(ERROR_OF(run("f = {{(g, n) g(g, n + 1);}}; f(f, 0);", global.get())), "Stack Overflow");
  EXPECT_EQ(notices(printed), 60u);
  // With a lower limit, the last level's frame is one that a call of the same function left,
  // which binds the copies where its names are.
  set_depth_limit(50, size_t{1} << 20);
  printed.clear();
  EXPECT_EQ(ERROR_OF(run("f(f, 0);", global.get())), "Stack Overflow");
  EXPECT_EQ(notices(printed), 49u);
  set_output_capture(nullptr);
  depth = saved;
}

}  // namespace
}  // namespace sigil
