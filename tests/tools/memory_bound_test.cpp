// The memory bound: the interpreter bounds its heap by the memory available at start; a line
// of many small allocations that exceeds a bound fails with "Out of memory", gives back what it
// took, and the next line runs; so does a line too long to be held at all.
//
// Usage: memory_bound_test SIGIL
// Not for sanitizer builds, which set no bound.
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/process.h"

namespace {

constexpr size_t kMiB = size_t{1} << 20;
// The interpreter reserves this much address space for its stack, and the reservation counts
// against the address-space limit.
constexpr size_t kStack = size_t{4} << 30;

int failures = 0;

void fail(const std::string& name, const std::string& why) {
  ++failures;
  std::cout << "case: " << name << "\n  " << why << "\n";
}

// The kernel's estimate of the memory available, in bytes.
size_t mem_available() {
  std::ifstream in("/proc/meminfo");
  std::string key, unit;
  size_t kib = 0;
  while (in >> key >> kib >> unit)
    if (key == "MemAvailable:") return kib * 1024;
  return 0;
}

// The soft address-space limit of process `pid` from /proc; 0 when unlimited or unreadable.
size_t address_space_limit(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/limits");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("Max address space", 0) != 0) continue;
    std::istringstream fields(line.substr(17));
    std::string soft;
    fields >> soft;
    return soft == "unlimited" ? 0 : std::stoull(soft);
  }
  return 0;
}

// Started without a limit, the interpreter sets its own: the address space it holds at start,
// its stack's reservation and nine tenths of the available memory. What it holds at start is a
// few MiB; the available memory may change while it starts, so it is read before and after.
void bound_from_available_memory(const std::string& exe) {
  const std::string name = "the bound follows the available memory";
  rlimit ours;
  if (getrlimit(RLIMIT_AS, &ours) != 0 || ours.rlim_cur != RLIM_INFINITY) {
    std::cout << "case: " << name << ": skipped, this test runs under a limit of its own\n";
    return;
  }
  size_t before = mem_available();
  sigil_test::child_s c = sigil_test::spawn(exe);
  const std::string answer = "Lexing ..\nParsing ..\nExecuting ..\nDone!\nprint_var(1);\n";
  std::string got;
  if (write(c.in, "1;\n", 3) == 3) got = sigil_test::read_some(c.out, answer.size(), 10);
  size_t limit = address_space_limit(c.pid);
  size_t after = mem_available();
  close(c.in);
  bool timed_out = false;
  sigil_test::finish(c, 10, &timed_out);
  close(c.out);
  close(c.err);
  if (got != answer) return fail(name, "not the answer to \"1;\": " + got);
  size_t low = std::min(before, after), high = std::max(before, after);
  size_t least = kStack + low / 10 * 9, most = kStack + high / 10 * 9 + 64 * kMiB;
  if (limit < least || limit > most)
    fail(name, "the limit is " + std::to_string(limit) + " bytes, not between " +
                   std::to_string(least) + " and " + std::to_string(most) +
                   " (the available memory was " + std::to_string(low) + " to " +
                   std::to_string(high) + " bytes)");
}

// One line of `terms` ones added up: it takes some 330 bytes a term, in small pieces (tokens,
// nodes, values), most of them held until the line is done.
std::string sum_line(size_t terms) {
  std::string line = "1";
  line.reserve(2 * terms + 2);
  for (size_t i = 1; i < terms; ++i)
    line += "+1";
  return line + ";\n";
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// Under a bound of `bytes` (with `soft_only`, one the interpreter could raise but must not),
// `failing` fails with "Out of memory" three times in a row; then `fits` prints `result`, and
// the next line runs too.
void runs_out(const std::string& exe, const std::string& name, size_t bytes, bool soft_only,
              const std::string& failing, const std::string& fits, const std::string& result) {
  sigil_test::options_s o;
  o.address_space = bytes;
  o.soft_only = soft_only;
  sigil_test::result_s r =
      sigil_test::run_with_input(exe, failing + failing + failing + fits + "2;\n", 120, o);
  std::vector<std::string> got = lines_of(r.out);
  std::string why;
  size_t at = 0;
  for (int failed = 0; failed < 3 && why.empty(); ++failed) {
    // The line stops in whichever step runs out, after the progress lines of the steps before.
    for (const char* step : {"Lexing ..", "Parsing ..", "Executing .."})
      if (at < got.size() && got[at] == step) ++at;
    // The copy notices of the closures the line made.
    while (at < got.size() && got[at] == "COPYING CONTEXT --------------------")
      ++at;
    if (at >= got.size() || got[at] != "Exception: Out of memory")
      why = "line " + std::to_string(failed + 1) + " did not end in \"Exception: Out of memory\"";
    ++at;
  }
  const std::vector<std::string> rest = {
      "Lexing ..", "Parsing ..", "Executing ..", "Done!", result,
      "Lexing ..", "Parsing ..", "Executing ..", "Done!", "print_var(2);"};
  if (why.empty() &&
      std::vector<std::string>(got.begin() + static_cast<long>(at), got.end()) != rest)
    why = "the lines after the failures did not run as they should";
  if (why.empty() && (r.status != 0 || r.timed_out || !r.err.empty()))
    why = "expected status 0 and nothing on standard error";
  if (!why.empty()) {
    std::string shown;
    for (const std::string& line : got)
      shown += "    " + (line.size() > 60 ? line.substr(0, 60) + "..." : line) + "\n";
    fail(name, why + "; got status " + std::to_string(r.status) +
                   (r.timed_out ? " (timed out)" : "") + ", standard error \"" + r.err +
                   "\", standard output\n" + shown);
  }
}

// A line of many small allocations, beyond a bound by more than three times.
void many_small_allocations(const std::string& exe, const std::string& name, size_t bytes,
                            bool soft_only) {
  // Some 1.3 GB, and some 130 MB.
  runs_out(exe, name, bytes, soft_only, sum_line(4000000), sum_line(400000), "print_var(400000);");
}

// A line whose text alone is more than a bound of `bytes` leaves room for fails with "Out of
// memory" before it is run, and the next line is the one after its terminator.
void line_beyond_the_bound(const std::string& exe, size_t bytes) {
  const std::string name = "a line longer than the bound";
  sigil_test::options_s o;
  o.address_space = bytes;
  sigil_test::result_s r =
      sigil_test::run_with_input(exe, std::string(100 * kMiB, ' ') + "3;\r\n2;\n", 60, o);
  const std::string out =
      "Exception: Out of memory\nLexing ..\nParsing ..\nExecuting ..\nDone!\nprint_var(2);\n";
  if (r.out != out || !r.err.empty() || r.status != 0 || r.timed_out)
    fail(name, "got status " + std::to_string(r.status) + (r.timed_out ? " (timed out)" : "") +
                   ", standard error \"" + r.err + "\", standard output\n" + r.out.substr(0, 400));
}

// A line fills memory with values of one kind until it fails; the next line lets them go and
// builds a text of 2^`power` bytes, which needs the room they took: what a released value held
// must serve a later request of any size.
void released_room_serves_a_text(const std::string& exe, const std::string& kind, size_t bytes,
                                 const std::string& failing, const std::string& release,
                                 int power) {
  runs_out(
      exe, "released " + kind + " make room for a text", bytes, false, failing,
      release + " s = \"x\"; # (i = 0; i < " + std::to_string(power) + "; i += 1) { s ~= s; } 0;\n",
      "print_var(0);");
}

// Values made and let go in a loop run in the memory of one of each: every kind gives back what
// it held, or two million of them would exceed the bound many times over.
void made_and_dropped_in_a_loop(const std::string& exe) {
  const std::string name = "values made and dropped in a loop";
  sigil_test::options_s o;
  o.address_space = 96 * kMiB;  // 48 MiB of heap
  sigil_test::result_s r = sigil_test::run_with_input(
      exe,
      "# (i = 0; i < 2000000; i += 1) { s = \"abcdefgh\" ~ i; m = [: 1 : s]; "
      "p = {: x : s}; a = [s, s]; } [s, m[1], p.x, a[1]];\n",
      60, o);
  const std::string out =
      "Lexing ..\nParsing ..\nExecuting ..\nDone!\n"
      "print_var([abcdefgh1999999,abcdefgh1999999,abcdefgh1999999,"
      "abcdefgh1999999]);\n";
  if (r.out != out || r.status != 0 || r.timed_out)
    fail(name, "got status " + std::to_string(r.status) + (r.timed_out ? " (timed out)" : "") +
                   ", standard output\n" + r.out.substr(0, 400));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: memory_bound_test SIGIL\n";
    return 2;
  }
  const std::string exe = argv[1];
  bound_from_available_memory(exe);
  // Under a bound from outside the stack and the heap have half of it each: here 384 MiB.
  many_small_allocations(exe, "a soft bound from outside", 768 * kMiB, true);
  many_small_allocations(exe, "a hard bound from outside", 768 * kMiB, false);
  // The stack is mapped whole at start: once the heap has taken every byte it may, a line that
  // nests deeply still has it.
  runs_out(exe, "deep nesting after memory ran out", 768 * kMiB, false, sum_line(4000000),
           std::string(100000, '(') + "1" + std::string(100000, ')') + ";\n", "print_var(1);");
  // Values copied into ever larger ones: memory runs out inside a copy, and unwinding releases
  // the part of the copy already made, which itself takes a little memory.
  runs_out(exe, "copies that run out of memory", 96 * kMiB, false,
           "x = [1]; # (i = 0; i < 100; i += 1) { x = [x, x, i]; } 1;\n", "x = 0;\n",
           "print_var(0);");
  // Value records that are gone give their room back to storage of other kinds when that runs
  // short: here a text that needs a third of the bound after arrays of records filled it.
  runs_out(exe, "room that records held serves a text", 768 * kMiB, false,
           "a = [][0, 10000000]; b = [][0, 10000000]; 1;\n",
           "a = 0; s = \"x\"; # (i = 0; i < 26; i += 1) { s ~= s; } 0;\n", "print_var(0);");
  // Each kind of value in its own small pieces: tables of maps and aggregates doubled in a loop,
  // arrays of arrays, many short texts, closures kept in a map (each prints its copy notice, so
  // that case has a smaller bound). The heap has half of each bound.
  released_room_serves_a_text(exe, "maps", 768 * kMiB,
                              "m = 0; # (i = 0; i < 64; i += 1) { m = [: 1 : m, 2 : m]; } 0;\n",
                              "m = 0;", 27);
  released_room_serves_a_text(
      exe, "aggregates", 768 * kMiB,
      "p = 0; # (i = 0; i < 64; i += 1) { q = {: l : p, r : p}; p = q; } 0;\n", "p = 0; q = 0;",
      27);
  released_room_serves_a_text(exe, "arrays", 768 * kMiB,
                              "a = 0; # (i = 0; i < 64; i += 1) { a = [a, a]; } 0;\n", "a = 0;",
                              27);
  released_room_serves_a_text(exe, "texts", 768 * kMiB,
                              "t = [][0, 4000000]; # (i = 0; i < 4000000; i += 1) { t[i] = \"" +
                                  std::string(60, 'v') + "\" ~ i; } 0;\n",
                              "t = 0;", 27);
  released_room_serves_a_text(exe, "closures", 96 * kMiB,
                              "c = [][0, 400000]; k = {{() {(y) y;};}}; # (i = 0; i < 400000; "
                              "i += 1) { c[i] = k(); } 0;\n",
                              "c = 0;", 24);
  made_and_dropped_in_a_loop(exe);
  line_beyond_the_bound(exe, 128 * kMiB);
  std::cout << (failures ? "FAILED\n" : "ok\n");
  return failures ? 1 : 0;
}
