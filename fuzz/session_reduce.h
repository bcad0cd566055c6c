// Delta reduction of a session that shows a finding: fewer lines, then fewer tokens per line.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace sigil_fuzz {

// True when a candidate session still shows the finding.
using keeps_fn = std::function<bool(const std::vector<std::string>&)>;

struct reduce_limits_s {
  size_t most_tests = 2000;
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

// Drops chunks of lines, then chunks of each line's tokens, then bracket pairs around what
// they hold, for as long as `keeps` accepts the result and the limits allow: what is left is
// a session that shows the finding and from which no single step of these removes anything.
std::vector<std::string> reduce_session(std::vector<std::string> lines, const keeps_fn& keeps,
                                        const reduce_limits_s& limits, size_t* tests_run);

}  // namespace sigil_fuzz
