// An interactive session: the interpreter must answer each line before the next one is sent,
// through a pipe that stays open, as a person at a terminal or a driving program needs it to.
#include <unistd.h>

#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/tools/process.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: session_test SIGIL\n";
    return 2;
  }
  const std::string dollar_error =
      "Lexing ..\nException: Expected one of: '_', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', "
      "'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z', "
      "'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', "
      "'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z',  but found '1' on line: FIXME\n";
  const std::string ran = "Lexing ..\nParsing ..\nExecuting ..\nDone!\n";
  const std::vector<std::pair<std::string, std::string>> exchange = {
      {"a = 1;\n", ran + "print_var(1);\n"},
      {"a + 1;\n", ran + "print_var(2);\n"},
      {"$1\n", dollar_error},
      {"a;\n", ran + "print_var(1);\n"},
  };
  sigil_test::child_s c = sigil_test::spawn(argv[1]);
  int failures = 0;
  for (const auto& [line, expected] : exchange) {
    if (write(c.in, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
      std::cout << "could not send " << line;
      return 1;
    }
    // The pipe stays open: the answer must come without the end of input.
    std::string got = sigil_test::read_some(c.out, expected.size(), 10);
    if (got != expected) {
      std::cout << "after sending " << line << "expected:\n" << expected << "got:\n" << got << "\n";
      ++failures;
    }
  }
  close(c.in);
  bool timed_out = false;
  int status = sigil_test::finish(c, 10, &timed_out);
  if (status != 0 || timed_out) {
    std::cout << "exit status " << status << (timed_out ? " (timed out)" : "") << "\n";
    ++failures;
  }
  std::cout << (failures ? "FAILED\n" : "ok\n");
  return failures ? 1 : 0;
}
