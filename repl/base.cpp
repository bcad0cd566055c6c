// repl_loop and run.
#include "repl/base.h"

#include <new>
#include <string>

#include "core/depth.h"
#include "core/error.h"
#include "core/memory.h"
#include "core/output.h"
#include "lexer/lexer.h"
#include "lexer/source.h"
#include "repl/line_reader.h"
#include "rules/contract.h"
#include "rules/parser.h"
#include "values/print.h"

namespace sigil {
namespace {

// Prints the report line of an error. Outside the protected region: a report that cannot be
// printed ends the loop, with "Error: ..." on standard error.
bool report(const std::string& message) {
  try {
    print_line("Exception: ", message, "");
    return true;
  } catch (const Exception& e) {
    print_error_line(e.message());
    return false;
  }
}

}  // namespace

Var run(std::string_view line, context_s* frame) {
  source_ref src = source_ref::adopt(new Source(line));
  print_progress("Lexing ..");
  token_s* first = strip_whitespace(lex(*src));
  src->whitespace.release();
  print_progress("Parsing ..");
  R_Stmts_s* root = parse(first);
  print_progress("Executing ..");
  check_this(root, kEvalFile, contract_of<R_Stmts>.self);
  Var result = root->eval(frame);
  print_progress("Done!");
  return result;
}

bool repl_line(std::string_view line, context_s* frame) {
  std::string message;
  hold_reserve();
  bool done = false;
  try {
    print_var(run(line, frame));
    done = true;
  } catch (const Exception& e) {
    message = e.message();
  } catch (const std::bad_alloc&) {
    message = "Out of memory";
    trim_records();
  }
  // Between lines, every live value is reachable from the global frame. A collection that cannot
  // have what it needs does not start, and the next line's end tries again.
  hold_reserve();
  try {
    collect_cycles_if_due(frame);
  } catch (const std::bad_alloc&) {
  }
  return done || report(message);
}

int repl_loop() {
  // The global frame lives for the whole process; what one line assigns the next one reads.
  static context_s* global = context_s::make(nullptr);
  static line_reader_s input;
  // Replaces the thread's plain handler: this one also gives the reserve to a line's unwinding.
  std::set_new_handler(on_failed_allocation);
  std::string line;
  for (;;) {
    try {
      if (!input.next(line)) break;
    } catch (const Exception& e) {
      // Input that cannot be read has not ended: the loop stops, and not as a success.
      report(e.message());
      flush_output();
      return 1;
    } catch (const std::bad_alloc&) {
      // A line longer than memory can hold; the reader has dropped it.
      if (!report("Out of memory")) return 1;
      continue;
    }
    if (!repl_line(line, global)) return 1;
  }
#ifdef SIGIL_SANITIZED
  // The process ends now and takes everything with it; only the leak checker of a sanitizer
  // build needs the cycles it could not see freed first.
  collect_cycles(global);
#endif
  flush_output();
  return 0;
}

}  // namespace sigil
