// Running the interpreter as a child process with pipes, for the transcript and session tests.
#pragma once

#include <sys/types.h>

#include <cstddef>

#include <string>

namespace sigil_test {

struct child_s {
  pid_t pid = -1;
  int in = -1;   // the child's standard input, ours to write
  int out = -1;  // its standard output
  int err = -1;  // its standard error
};

// How one of the child's standard streams is connected.
struct stream_s {
  enum kind_e { kPipe, kDescriptor, kClosed };
  kind_e kind = kPipe;
  int fd = -1;  // for kDescriptor: a descriptor of ours that the child gets in its place
};

struct options_s {
  stream_s in, out, err;
  // A bound on the child's address space in bytes, set before it starts; 0 for none. With
  // `soft_only` the hard limit stays as it is, so that the child could raise the soft one.
  size_t address_space = 0;
  bool soft_only = false;
  // The child starts with SIGPIPE ignored, as children of a program that ignores it do;
  // otherwise with the signal's default.
  bool sigpipe_ignored = false;
};

// Starts `exe` with its standard streams as `options` says (three pipes by default). The fields
// of the result for streams that are not pipes are -1.
child_s spawn(const std::string& exe, const options_s& options = {});

struct result_s {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or 128 + signal number
  bool timed_out = false;
  int signal = 0;            // the signal that ended the child, 0 when it exited
  double cpu_seconds = 0.0;  // user and system time the child used
};

// Feeds `input` to a new child, closes its input and collects everything it writes until it
// exits or `seconds` pass. Input goes only to a piped standard input.
result_s run_with_input(const std::string& exe, const std::string& input, int seconds,
                        const options_s& options = {});

// Reads from fd until `want` bytes have arrived, the other end is closed or `seconds` pass.
std::string read_some(int fd, size_t want, int seconds);

// Waits for the child to exit (killing it after `seconds`) and returns its status as above;
// `r`, when given, receives the signal and the CPU time.
int finish(child_s& c, int seconds, bool* timed_out, result_s* r = nullptr);

}  // namespace sigil_test
