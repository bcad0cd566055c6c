// Runs generated sessions through the default and the general-path build and reports every
// crash, sanitizer report, timeout and difference between them, each saved and reduced.
//
// Usage: session_runner --default SIGIL --general SIGIL [options]
//   --sessions N        run sessions 0 to N-1 of the seed (a reproducible sample)
//   --seconds S         stop starting sessions after S seconds
//   --jobs J            sessions run J at a time (default 6)
//   --seed B            the seed the sessions' seeds derive from (default: from the clock)
//   --findings DIR      where findings are saved (default build-sessions/findings)
//   --timeout T         seconds one interpreter run may take (default 20)
//   --reduce-seconds R  time to reduce one finding in (default 120; 0 saves it unreduced)
//   --skip A,B          constructs the generator leaves out (--skip help lists them)
//   --replay FILE       instead, runs the session in FILE (one input line per line, as a
//                       finding's session.txt) through both builds and prints the verdict
// Exits with status 1 when there was any finding, 2 on a usage error.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fuzz/session_check.h"
#include "fuzz/session_gen.h"
#include "fuzz/session_reduce.h"
#include "tests/tools/process.h"

namespace {

using namespace sigil_fuzz;
using clock_type = std::chrono::steady_clock;

struct options_s {
  std::string builds[2];  // the default and the general-path interpreter
  uint64_t sessions = UINT64_MAX;
  double seconds = 0;
  unsigned jobs = 6;
  uint64_t seed = 0;
  std::string findings = "build-sessions/findings";
  int timeout = 20;
  double reduce_seconds = 120;
  std::string replay;
  gen_options_s gen;
};

const char* const kBuildNames[2] = {"default", "general"};

struct record_s {
  int number = 0;
  std::string dir;
  finding_s finding;
  uint64_t sessions = 0;
  std::string reduced;  // the reduced session, once done
};

struct state_s {
  explicit state_s(const options_s& o) : opt(o) {}
  const options_s& opt;
  clock_type::time_point start = clock_type::now();
  clock_type::time_point deadline = clock_type::time_point::max();
  std::atomic<uint64_t> next_index{0};
  std::mutex mu;
  uint64_t sessions = 0, lines = 0, cut = 0;
  double session_cpu = 0, reduce_cpu = 0;
  bool stopped_by_time = false;
  std::map<std::string, record_s> findings;  // by key
  int numbered = 0;
};

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines)
    s += l + "\n";
  return s;
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string status_text(const sigil_test::result_s& r) {
  std::ostringstream s;
  if (r.timed_out)
    s << "timeout";
  else if (r.signal)
    s << "signal " << r.signal;
  else
    s << "exit " << r.status;
  s << ", cpu " << r.cpu_seconds << " s\n";
  return s.str();
}

void save_run(const std::string& prefix, const sigil_test::result_s& r) {
  write_file(prefix + ".out", r.out);
  write_file(prefix + ".err", r.err);
  write_file(prefix + ".status", status_text(r));
}

// A text in the notation of the transcript files (tests/tools/transcript_runner.cpp).
std::string transcript_text(const std::string& s) {
  std::string out;
  static const char* const hex = "0123456789abcdef";
  for (unsigned char c : s) {
    if (c == '\\')
      out += "\\\\";
    else if (c == 0)
      out += "\\0";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else if (c < 32 || c >= 127)
      out += std::string("\\x") + hex[c >> 4] + hex[c & 15];
    else
      out += static_cast<char>(c);
  }
  if (!out.empty() && out.back() == ' ') out.replace(out.size() - 1, 1, "\\s");
  return out;
}

void append_marked(std::string& out, const char* marker, const std::string& text) {
  size_t at = 0;
  while (at < text.size()) {
    size_t nl = text.find('\n', at);
    bool ended = nl != std::string::npos;
    std::string line = text.substr(at, ended ? nl - at : std::string::npos);
    out += std::string(marker) + (ended ? "" : "-") + (line.empty() ? "" : " ") +
           transcript_text(line) + "\n";
    at = ended ? nl + 1 : text.size();
  }
}

// The reduced session as a transcript case, with what the default build printed for it: only
// a start for the test of the fix. A crash's standard output stops where the report began, and
// its standard error (the report) and status are left out.
std::string transcript_case(const record_s& rec, const std::vector<std::string>& lines,
                            const sigil_test::result_s& r) {
  std::string out = "# " + rec.finding.key + "\n# as printed by the default build\n";
  out += "=== finding " + std::to_string(rec.number) + "\n";
  for (const std::string& l : lines)
    out += (l.empty() ? ">" : "> " + transcript_text(l)) + "\n";
  append_marked(out, "<", r.out);
  if (!rec.finding.mismatch) return out;
  append_marked(out, "!", r.err);
  if (r.status != 0) out += "exit " + std::to_string(r.status) + "\n";
  return out;
}

// Runs the builds a finding needs on `input`; the CPU time goes to the reductions' account.
bool still_shows(state_s& st, const finding_s& f, const std::string& input) {
  sigil_test::result_s runs[2];
  double cpu = 0;
  bool shows = false;
  if (f.mismatch) {
    for (int b = 0; b < 2; ++b) {
      runs[b] = sigil_test::run_with_input(st.opt.builds[b], input, st.opt.timeout);
      cpu += runs[b].cpu_seconds;
    }
    for (const finding_s& g : judge(runs[0], runs[1]).findings)
      shows = shows || g.key == f.key;
  } else {
    int b = (f.builds & kDefault) ? 0 : 1;
    runs[b] = sigil_test::run_with_input(st.opt.builds[b], input, st.opt.timeout);
    cpu = runs[b].cpu_seconds;
    shows = crash_key(runs[b]) == f.key;
  }
  std::lock_guard<std::mutex> lock(st.mu);
  st.reduce_cpu += cpu;
  return shows;
}

void reduce_finding(state_s& st, record_s& rec, const std::vector<std::string>& lines) {
  reduce_limits_s limits;
  limits.deadline = clock_type::now() +
                    std::chrono::milliseconds(static_cast<long>(st.opt.reduce_seconds * 1000));
  size_t tests = 0;
  const finding_s f = rec.finding;
  std::vector<std::string> small = reduce_session(
      lines, [&](const std::vector<std::string>& l) { return still_shows(st, f, joined(l)); },
      limits, &tests);
  std::string input = joined(small);
  write_file(rec.dir + "/reduced.txt", input);
  sigil_test::result_s runs[2];
  for (int b = 0; b < 2; ++b) {
    runs[b] = sigil_test::run_with_input(st.opt.builds[b], input, st.opt.timeout);
    save_run(rec.dir + "/reduced." + kBuildNames[b], runs[b]);
  }
  write_file(rec.dir + "/reduced.t", transcript_case(rec, small, runs[0]));
  std::lock_guard<std::mutex> lock(st.mu);
  rec.reduced = input;
  std::cerr << "finding " << rec.number << " reduced in " << tests << " runs to " << small.size()
            << " lines, " << input.size() << " bytes\n";
}

void record(state_s& st, const finding_s& f, uint64_t seed, const std::vector<std::string>& lines,
            const sigil_test::result_s* runs) {
  record_s* rec;
  {
    std::lock_guard<std::mutex> lock(st.mu);
    auto [it, added] = st.findings.try_emplace(f.key);
    rec = &it->second;
    ++rec->sessions;
    if (!added) {
      std::ofstream(rec->dir + "/seeds", std::ios::app) << seed << "\n";
      return;
    }
    rec->number = ++st.numbered;
    rec->finding = f;
    char name[16];
    std::snprintf(name, sizeof name, "%03d", rec->number);
    rec->dir = st.opt.findings + "/" + name;
    std::filesystem::create_directories(rec->dir);
    write_file(rec->dir + "/key", f.key + "\n");
    write_file(rec->dir + "/seeds", std::to_string(seed) + "\n");
    write_file(rec->dir + "/session.txt", joined(lines));
    for (int b = 0; b < 2; ++b)
      save_run(rec->dir + "/" + kBuildNames[b], runs[b]);
    std::cerr << "finding " << rec->number << ": " << f.key << " (seed " << seed << ")\n";
  }
  // The map's records stay where they are while others are added, and only this thread
  // writes this one's reduction.
  if (st.opt.reduce_seconds > 0) reduce_finding(st, *rec, lines);
}

void worker(state_s& st) {
  for (;;) {
    uint64_t index = st.next_index++;
    if (index >= st.opt.sessions) return;
    if (clock_type::now() > st.deadline) {
      std::lock_guard<std::mutex> lock(st.mu);
      st.stopped_by_time = true;
      return;
    }
    uint64_t seed = session_seed(st.opt.seed, index);
    std::vector<std::string> lines = generate_session(seed, st.opt.gen);
    std::string input = joined(lines);
    sigil_test::result_s runs[2];
    for (int b = 0; b < 2; ++b)
      runs[b] = sigil_test::run_with_input(st.opt.builds[b], input, st.opt.timeout);
    verdict_s v = judge(runs[0], runs[1]);
    {
      std::lock_guard<std::mutex> lock(st.mu);
      ++st.sessions;
      st.lines += lines.size();
      st.session_cpu += runs[0].cpu_seconds + runs[1].cpu_seconds;
      if (v.cut_line >= 0) ++st.cut;
    }
    for (const finding_s& f : v.findings)
      record(st, f, seed, lines, runs);
  }
}

const char* build_text(int builds) {
  return builds == kBoth ? "both builds" : builds == kDefault ? "default build" : "general build";
}

void summary(state_s& st) {
  double wall = std::chrono::duration<double>(clock_type::now() - st.start).count();
  uint64_t hit = 0;
  for (const auto& [key, rec] : st.findings)
    hit += rec.sessions;
  std::printf(
      "sessions: %llu (seed %llu, %u jobs; %llu compared only up to where a build ran "
      "out of fuel or request budget)%s\n",
      static_cast<unsigned long long>(st.sessions), static_cast<unsigned long long>(st.opt.seed),
      st.opt.jobs, static_cast<unsigned long long>(st.cut),
      st.stopped_by_time ? "; the time limit stopped it before the last session" : "");
  std::printf("lines: %llu\n", static_cast<unsigned long long>(st.lines));
  std::printf("cpu: %.1f s in the interpreters (%.1f s sessions, %.1f s reductions), %.1f s wall\n",
              st.session_cpu + st.reduce_cpu, st.session_cpu, st.reduce_cpu, wall);
  std::printf("findings: %zu distinct, in %llu sessions%s\n", st.findings.size(),
              static_cast<unsigned long long>(hit),
              st.findings.empty() ? "" : (" (saved in " + st.opt.findings + ")").c_str());
  std::vector<const record_s*> by_number;
  for (const auto& [key, rec] : st.findings)
    by_number.push_back(&rec);
  std::sort(by_number.begin(), by_number.end(),
            [](const record_s* a, const record_s* b) { return a->number < b->number; });
  for (const record_s* rec : by_number) {
    std::printf("  %03d  %s [%s, %llu sessions]\n", rec->number, rec->finding.key.c_str(),
                build_text(rec->finding.builds), static_cast<unsigned long long>(rec->sessions));
    std::istringstream reduced(rec->reduced);
    for (std::string l; std::getline(reduced, l);)
      std::printf("       > %s\n", l.c_str());
  }
}

[[noreturn]] void usage(const std::string& why) {
  std::cerr << "session_runner: " << why
            << "\nusage: session_runner --default SIGIL --general SIGIL [--sessions N] "
               "[--seconds S] [--jobs J] [--seed B] [--findings DIR] [--timeout T] "
               "[--reduce-seconds R] [--skip A,B]\n";
  std::exit(2);
}

options_s parse_options(int argc, char** argv) {
  options_s o;
  o.seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  bool limited = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) usage("missing the value of " + a);
    std::string v = argv[++i];
    try {
      if (a == "--default")
        o.builds[0] = v;
      else if (a == "--general")
        o.builds[1] = v;
      else if (a == "--sessions")
        o.sessions = std::stoull(v), limited = true;
      else if (a == "--seconds")
        o.seconds = std::stod(v), limited = true;
      else if (a == "--jobs")
        o.jobs = static_cast<unsigned>(std::stoul(v));
      else if (a == "--seed")
        o.seed = std::stoull(v);
      else if (a == "--findings")
        o.findings = v;
      else if (a == "--timeout")
        o.timeout = std::stoi(v);
      else if (a == "--reduce-seconds")
        o.reduce_seconds = std::stod(v);
      else if (a == "--replay")
        o.replay = v, limited = true;
      else if (a == "--skip") {
        if (!add_skips(v, o.gen)) usage("--skip takes these constructs:\n" + skippable_help());
      } else {
        usage("unknown option " + a);
      }
    } catch (const std::logic_error&) {
      usage("bad value for " + a + ": " + v);
    }
  }
  if (o.builds[0].empty() || o.builds[1].empty()) usage("both builds are needed");
  if (!limited) usage("--sessions or --seconds is needed");
  if (o.jobs == 0) o.jobs = 1;
  return o;
}

}  // namespace

// One saved session through both builds: its verdict and how each run ended.
int replay(const options_s& opt) {
  std::ifstream in(opt.replay, std::ios::binary);
  if (!in) usage("cannot read " + opt.replay);
  std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  sigil_test::result_s runs[2];
  for (int b = 0; b < 2; ++b) {
    auto began = clock_type::now();
    runs[b] = sigil_test::run_with_input(opt.builds[b], input, opt.timeout);
    double wall = std::chrono::duration<double>(clock_type::now() - began).count();
    std::printf("%s: %zu bytes out, %zu bytes err, %.2f s wall, %s", kBuildNames[b],
                runs[b].out.size(), runs[b].err.size(), wall, status_text(runs[b]).c_str());
  }
  verdict_s v = judge(runs[0], runs[1]);
  if (v.cut_line >= 0) std::printf("compared up to line %ld\n", v.cut_line + 1);
  for (const finding_s& f : v.findings)
    std::printf("finding: %s [%s]\n", f.key.c_str(), build_text(f.builds));
  if (v.findings.empty()) std::printf("no finding\n");
  return v.findings.empty() ? 0 : 1;
}

int main(int argc, char** argv) {
  options_s opt = parse_options(argc, argv);
  // Pipes to the children must not take the numbers of standard streams we lack.
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) < 0) open("/dev/null", O_RDWR);
  // As the tests run them: a request the allocator cannot meet fails as in any other build.
  setenv("ASAN_OPTIONS", "allocator_may_return_null=1:detect_leaks=1", 0);
  setenv("UBSAN_OPTIONS", "print_stacktrace=1", 0);
  if (!opt.replay.empty()) return replay(opt);

  state_s st(opt);
  if (opt.seconds > 0)
    st.deadline = st.start + std::chrono::milliseconds(static_cast<long>(opt.seconds * 1000));
  std::vector<std::thread> threads;
  for (unsigned j = 0; j < opt.jobs; ++j)
    threads.emplace_back(worker, std::ref(st));
  // A line of progress now and then for long runs.
  std::atomic<bool> done{false};
  std::thread progress([&] {
    int ticks = 0;
    while (!done) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      if (++ticks % 300 != 0) continue;
      std::lock_guard<std::mutex> lock(st.mu);
      std::cerr << "... " << st.sessions << " sessions, " << st.findings.size()
                << " distinct findings\n";
    }
  });
  for (std::thread& t : threads)
    t.join();
  done = true;
  progress.join();
  summary(st);
  return st.findings.empty() ? 0 : 1;
}
