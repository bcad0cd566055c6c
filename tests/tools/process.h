// Running the interpreter as a child process with pipes, for the transcript and session tests.
#pragma once

#include <sys/types.h>

#include <string>

namespace sigil_test {

struct child_s {
  pid_t pid = -1;
  int in = -1;   // the child's standard input, ours to write
  int out = -1;  // its standard output
  int err = -1;  // its standard error
};

// Starts `exe` with three pipes.
child_s spawn(const std::string& exe);

struct result_s {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or 128 + signal number
  bool timed_out = false;
  int signal = 0;            // the signal that ended the child, 0 when it exited
  double cpu_seconds = 0.0;  // user and system time the child used
};

// Feeds `input` to a new child, closes its input and collects everything it writes until it
// exits or `seconds` pass.
result_s run_with_input(const std::string& exe, const std::string& input, int seconds);

// Waits for the child to exit (killing it after `seconds`) and returns its status as above;
// `r`, when given, receives the signal and the CPU time.
int finish(child_s& c, int seconds, bool* timed_out, result_s* r = nullptr);

}  // namespace sigil_test
