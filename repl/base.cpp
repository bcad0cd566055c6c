// repl_loop and run.
#include "repl/base.h"

#include <new>
#include <string>

#include "core/error.h"
#include "core/output.h"
#include "lexer/lexer.h"
#include "lexer/source.h"
#include "repl/line_reader.h"
#include "rules/parser.h"

namespace sigil {

Var run(std::string_view line, context_s* frame) {
  source_ref src = source_ref::adopt(new Source(line));
  print_line("Lexing ..");
  token_s* first = strip_whitespace(lex(*src));
  print_line("Parsing ..");
  R_Stmts_s* root = parse(first);
  print_line("Executing ..");
  Var result = root->eval(frame);
  print_line("Done!");
  return result;
}

int repl_loop() {
  // The global frame lives for the whole process; what one line assigns the next one reads.
  static context_s* global = context_s::make(nullptr);
  static line_reader_s input;
  std::string line;
  for (;;) {
    std::string message;
    try {
      if (!input.next(line)) break;
      print_var(run(line, global));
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
