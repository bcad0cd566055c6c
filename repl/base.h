// The read-eval-print loop: the program's driver.
#pragma once

#include <string_view>

namespace sigil {

// Runs one line: lexes it, printing the progress lines of its steps.
void run(std::string_view line);

// Reads standard input line by line and runs every line, reporting each error on an
// "Exception: %s" line. Returns the process's exit status once the input is exhausted: 0, or
// 1 when an error could not be reported because its message is not valid UTF-8.
int repl_loop();

}  // namespace sigil
