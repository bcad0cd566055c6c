// The fuzz target: its input, split into lines as standard input is, runs line by line in one
// interpreter exactly as the loop runs it, in a global frame of its own.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/counted.h"
#include "core/depth.h"
#include "core/memory.h"
#include "core/output.h"
#include "repl/base.h"
#include "repl/line_reader.h"
#include "rules/rule_eval.h"
#include "values/var.h"

namespace {

// Bounds for one input: nesting (the fuzzer runs on an ordinary thread stack), work and memory.
constexpr size_t kLevels = 2000;
constexpr size_t kFuel = 100000;
constexpr size_t kRequestBytes = size_t{64} << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sigil;
  static bool ready = [] {
    set_depth_limit(kLevels, size_t{1} << 20);
    return true;
  }();
  (void)ready;
  std::string printed;
  set_output_capture(&printed);
  depth.fuel = kFuel;
  set_request_budget(kRequestBytes);

  counted<context_s> global = counted<context_s>::adopt(context_s::make(nullptr));
  line_reader_s input;
  input.from_memory(reinterpret_cast<const char*>(data), size);
  std::string line;
  while (input.next(line)) {
    bool go_on = repl_line(line, global.get());
    printed.clear();
    if (!go_on) break;  // the process would end here with status 1
  }
  // Nothing of this input may outlive it: drop the frame and whatever cycles it left.
  global.reset(nullptr);  // closures made in it may still hold it
  collect_cycles(nullptr);
  set_output_capture(nullptr);
  return 0;
}
