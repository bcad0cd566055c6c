// Standard streams that cannot be used: the interpreter must say so and fail, not end quietly.
//
// Usage: stream_test SIGIL output|input
//   output: standard output on a full device, closed, or read by a reader that goes away
//   input:  standard input a directory, or closed
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>

#include "tests/tools/process.h"

namespace {

using sigil_test::options_s;
using sigil_test::result_s;
using sigil_test::stream_s;

int failures = 0;

// A text in double quotes with its line feeds shown as \n.
std::string quoted(const std::string& text) {
  std::string q = "\"";
  for (char c : text)
    q += c == '\n' ? std::string("\\n") : std::string(1, c);
  return q + "\"";
}

void expect(const std::string& name, const result_s& r, const std::string& out,
            const std::string& err, int status) {
  if (r.out == out && r.err == err && r.status == status && !r.timed_out) return;
  ++failures;
  std::cout << "case: " << name << "\n  expected status " << status << ", standard output "
            << quoted(out) << ", standard error " << quoted(err) << "\n  got status " << r.status
            << (r.timed_out ? " (timed out)" : "") << ", standard output " << quoted(r.out)
            << ", standard error " << quoted(r.err) << "\n";
}

stream_s descriptor(int fd) {
  if (fd < 0) {
    std::perror("open");
    std::exit(2);
  }
  return {stream_s::kDescriptor, fd};
}

const std::string ran_1 = "Lexing ..\nParsing ..\nExecuting ..\nDone!\nprint_var(1);\n";

// A file of `lines` lines of "1;", read from the start: input that never waits on us.
int many_lines(int lines) {
  FILE* f = std::tmpfile();
  if (!f) {
    std::perror("tmpfile");
    std::exit(2);
  }
  for (int i = 0; i < lines; ++i)
    std::fputs("1;\n", f);
  std::fflush(f);
  int fd = dup(fileno(f));
  std::fclose(f);
  lseek(fd, 0, SEEK_SET);
  return fd;
}

// The interpreter's output goes to a reader that takes the first line and then closes its end,
// as `sigil | head -1` does; the interpreter has far more to write. Returns the exit status.
int reader_goes_away(const std::string& exe, bool ignore_sigpipe, std::string* err) {
  options_s o;
  int in = many_lines(100000);
  o.in = descriptor(in);
  o.sigpipe_ignored = ignore_sigpipe;
  sigil_test::child_s c = sigil_test::spawn(exe, o);
  close(in);
  std::string got;
  char ch;
  while (got.find('\n') == std::string::npos && read(c.out, &ch, 1) == 1)
    got += ch;
  close(c.out);
  // Standard error is read to its end: the child's end closes when it exits.
  *err = sigil_test::read_some(c.err, SIZE_MAX, 30);
  close(c.err);
  bool timed_out = false;
  int status = sigil_test::finish(c, 30, &timed_out);
  if (got != "Lexing ..\n") {
    ++failures;
    std::cout << "the first line the reader got: " << quoted(got) << "\n";
  }
  return timed_out ? -1 : status;
}

void output_cases(const std::string& exe) {
  {
    options_s o;
    o.out = descriptor(open("/dev/full", O_WRONLY | O_CLOEXEC));
    result_s r = sigil_test::run_with_input(exe, "1;\n2;\n", 30, o);
    close(o.out.fd);
    expect("standard output on a full device", r, "",
           "Error: Cannot write standard output: No space left on device\n", 1);
  }
  {
    options_s o;
    o.out.kind = stream_s::kClosed;
    result_s r = sigil_test::run_with_input(exe, "1;\n", 30, o);
    expect("standard output closed", r, "",
           "Error: Cannot write standard output: Bad file descriptor\n", 1);
  }
  {
    // The default of every filter: the signal ends it, and it says nothing.
    std::string err;
    int status = reader_goes_away(exe, false, &err);
    if (status != 128 + SIGPIPE || !err.empty()) {
      ++failures;
      std::cout << "case: a reader that goes away\n  expected the end by SIGPIPE (status "
                << 128 + SIGPIPE << ") and nothing on standard error\n  got status " << status
                << ", standard error " << quoted(err) << "\n";
    }
  }
  {
    // Started with SIGPIPE ignored, the write fails instead, and that is reported.
    std::string err;
    int status = reader_goes_away(exe, true, &err);
    if (status != 1 || err != "Error: Cannot write standard output: Broken pipe\n") {
      ++failures;
      std::cout << "case: a reader that goes away, SIGPIPE ignored\n  expected status 1, standard "
                   "error \"Error: Cannot write standard output: Broken pipe\\n\"\n  got status "
                << status << ", standard error " << quoted(err) << "\n";
    }
  }
  {
    // Output that can be written goes on as ever, to the end of the input.
    result_s r = sigil_test::run_with_input(exe, "1;\n", 30);
    expect("standard output a pipe", r, ran_1, "", 0);
  }
}

void input_cases(const std::string& exe) {
  {
    options_s o;
    o.in = descriptor(open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    result_s r = sigil_test::run_with_input(exe, "", 30, o);
    close(o.in.fd);
    expect("standard input a directory", r,
           "Exception: Cannot read standard input: Is a directory\n", "", 1);
  }
  {
    options_s o;
    o.in.kind = stream_s::kClosed;
    result_s r = sigil_test::run_with_input(exe, "", 30, o);
    expect("standard input closed", r,
           "Exception: Cannot read standard input: Bad file descriptor\n", "", 1);
  }
  {
    // The end of input that can be read is a success.
    result_s r = sigil_test::run_with_input(exe, "1;\n", 30);
    expect("standard input a pipe", r, ran_1, "", 0);
    options_s o;
    o.in = descriptor(open("/dev/null", O_RDONLY | O_CLOEXEC));
    r = sigil_test::run_with_input(exe, "", 30, o);
    close(o.in.fd);
    expect("standard input empty", r, "", "", 0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string which = argc == 3 ? argv[2] : "";
  if (which != "output" && which != "input") {
    std::cerr << "usage: stream_test SIGIL output|input\n";
    return 2;
  }
  if (which == "output")
    output_cases(argv[1]);
  else
    input_cases(argv[1]);
  std::cout << (failures ? "FAILED\n" : "ok\n");
  return failures ? 1 : 0;
}
