// The read-eval-print loop: the program's driver.
#pragma once

#include <string_view>

#include "rules/rule_eval.h"
#include "values/var.h"

namespace sigil {

// Runs one line in `frame`: lexes, parses and evaluates it, printing the progress line of each
// step, and returns the value of its statements.
Var run(std::string_view line, context_s* frame);

// One line as the loop runs it: run, then print the result line, or report the error on an
// "Exception: %s" line. False when the report itself could not be printed; the loop then ends.
bool repl_line(std::string_view line, context_s* frame);

// Reads standard input line by line, runs every line in one global frame and prints its value,
// reporting each error on an "Exception: %s" line. Returns the process's exit status: 0 once
// the input is exhausted; 1 when standard input cannot be read (reported on an "Exception: %s"
// line too) or when an error could not be reported because its message is not valid UTF-8.
int repl_loop();

}  // namespace sigil
