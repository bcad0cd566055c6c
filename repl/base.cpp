// repl_loop and run.
#include "repl/base.h"

#include <new>
#include <string>

#include "core/error.h"
#include "core/output.h"
#include "lexer/lexer.h"
#include "lexer/source.h"
#include "repl/line_reader.h"

namespace sigil {

void run(std::string_view line) {
  source_ref src = source_ref::adopt(new Source(line));
  print_line("Lexing ..");
  strip_whitespace(lex(*src));
}

int repl_loop() {
  static line_reader_s input;
  std::string line;
  for (;;) {
    std::string message;
    try {
      if (!input.next(line)) break;
      run(line);
      continue;
    } catch (const Exception& e) {
      message = e.message();
    } catch (const std::bad_alloc&) {
      message = "Out of memory";
    }
    // Outside the protected region: a report that cannot be printed ends the process.
    try {
      print_line("Exception: ", message, "");
    } catch (const Exception& e) {
      print_error_line(e.message());
      return 1;
    }
  }
  flush_output();
  return 0;
}

}  // namespace sigil
