// Progress on a terminal: a person watching a long line must see the step it is in while it
// runs, so on a terminal every progress line is written at once. Through a pipe the same
// lines stay buffered until the interpreter waits for input.
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <string>

#include "tests/tools/process.h"

namespace {

// A line that never ends: its loop's condition is always true.
const std::string kEndless = "# (i = 0; 1; i += 1) { }\n";

bool send(int fd, const std::string& text) {
  return write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

int check(const char* what, const std::string& expected, const std::string& got) {
  if (got == expected) return 0;
  std::cout << what << ": expected\n" << expected << "got\n" << got << "\n";
  return 1;
}

// On a pseudo-terminal: the lines of a short line as usual, then "Executing .." of the endless
// one while it runs.
int on_terminal(const char* exe) {
  // No echo of what is typed, and line feeds as they are written: set before the child
  // starts, so that nothing typed meets the terminal's usual settings.
  termios raw{};
  cfmakeraw(&raw);
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, &raw, nullptr);
  if (pid < 0) {
    std::cout << "forkpty failed\n";
    return 1;
  }
  if (pid == 0) {
    execl(exe, exe, static_cast<char*>(nullptr));
    _exit(127);
  }
  int failures = 0;
  const std::string short_line = "Lexing ..\nParsing ..\nExecuting ..\nDone!\nprint_var(1);\n";
  const std::string running = "Lexing ..\nParsing ..\nExecuting ..\n";
  if (!send(master, "1;\n") || !send(master, kEndless)) {
    std::cout << "could not type on the terminal\n";
    ++failures;
  } else {
    failures += check("on a terminal", short_line + running,
                      sigil_test::read_some(master, (short_line + running).size(), 10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(master);
  return failures;
}

// Through a pipe nothing of the endless line arrives while it runs.
int through_pipe(const char* exe) {
  sigil_test::child_s c = sigil_test::spawn(exe);
  int failures = 0;
  if (!send(c.in, kEndless)) {
    std::cout << "could not send the line\n";
    ++failures;
  } else {
    failures += check("through a pipe", "", sigil_test::read_some(c.out, 1, 1));
  }
  kill(c.pid, SIGKILL);
  bool timed_out = false;
  sigil_test::finish(c, 10, &timed_out);
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: terminal_test SIGIL\n";
    return 2;
  }
  int failures = on_terminal(argv[1]) + through_pipe(argv[1]);
  std::cout << (failures ? "FAILED\n" : "ok\n");
  return failures ? 1 : 0;
}
