// Runs the cases of one transcript file through the real interpreter and compares every byte.
//
// A transcript file holds cases. Each case runs in a fresh process:
//
//   # a comment
//   === name of the case
//   > an input line              (the text and a line feed go to standard input)
//   >- input without line feed   (for lone carriage returns and an unterminated last line)
//   < an expected output line    (the text and a line feed are expected on standard output)
//   <- expected output without line feed
//   ! an expected line of standard error
//   exit 1                       (the expected exit status; 0 when absent)
//
// After the marker comes one blank, then the text; a marker alone stands for an empty text.
// Escapes in a text: \0 \t \r \n \\ \s (a blank) and \xHH; an escape may be followed by {N} to
// repeat it N times, as in \0{16}. \<TEXT\>{N} repeats TEXT (escapes included) N times, for
// the long inputs and outputs of the depth tests. Lines may not end in a blank or tab (editors
// strip them silently): write \s instead.
//
// Usage: transcript_runner SIGIL FILE.t [--show | --inputs DIR]
//   --show prints what the interpreter actually wrote, in this notation, for every case.
//   --inputs writes the input of every case of up to 64 KiB to a file in DIR (the fuzz corpus
//   seeds are made this way).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/process.h"

namespace {

struct case_s {
  std::string name;
  int line = 0;
  std::string input, out, err;
  int status = 0;
};

[[noreturn]] void bad(const std::string& file, int line, const std::string& why) {
  std::cerr << file << ":" << line << ": " << why << "\n";
  std::exit(2);
}

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

size_t repeat_count(const std::string& text, size_t* i, const std::string& file, int line) {
  if (*i + 1 >= text.size() || text[*i + 1] != '{') return 1;
  size_t close = text.find('}', *i + 1);
  if (close == std::string::npos) bad(file, line, "unclosed {N}");
  size_t times = std::stoul(text.substr(*i + 2, close - *i - 2));
  *i = close;
  return times;
}

std::string decode(const std::string& text, const std::string& file, int line) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i >= text.size()) bad(file, line, "a lone backslash ends the line");
    std::string piece;
    switch (text[i]) {
      case '<': {
        size_t close = text.find("\\>", i + 1);
        if (close == std::string::npos) bad(file, line, "\\< without \\>");
        piece = decode(text.substr(i + 1, close - i - 1), file, line);
        i = close + 1;
        break;
      }
      case '0':
        piece = std::string(1, '\0');
        break;
      case 't':
        piece = "\t";
        break;
      case 'r':
        piece = "\r";
        break;
      case 'n':
        piece = "\n";
        break;
      case 's':
        piece = " ";
        break;
      case '\\':
        piece = "\\";
        break;
      case 'x': {
        int h = i + 2 < text.size() ? hex(text[i + 1]) : -1;
        int l = h >= 0 ? hex(text[i + 2]) : -1;
        if (l < 0) bad(file, line, "\\x needs two hex digits");
        piece = std::string(1, static_cast<char>(h * 16 + l));
        i += 2;
        break;
      }
      default:
        bad(file, line, std::string("unknown escape \\") + text[i]);
    }
    size_t times = repeat_count(text, &i, file, line);
    out.reserve(out.size() + piece.size() * times);
    for (size_t k = 0; k < times; ++k)
      out += piece;
  }
  return out;
}

// One byte string as lines of the notation above, each with its marker.
std::string encode(const std::string& bytes, const std::string& marker) {
  std::string out, cur;
  auto flush = [&](bool lf) {
    // A trailing blank is written visibly, so that no editor can drop it from the file.
    if (!cur.empty() && cur.back() == ' ') {
      cur.pop_back();
      cur += "\\s";
    }
    out += marker + (lf ? "" : "-") + (cur.empty() ? "" : " ") + cur + "\n";
    cur.clear();
  };
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\n') {
      flush(true);
      continue;
    }
    size_t run = 1;
    while (i + run < bytes.size() && bytes[i + run] == bytes[i] && (c < 32 || c > 126))
      ++run;
    char esc[8];
    if (c == 0) {
      cur += "\\0";
    } else if (c == '\t') {
      cur += "\\t";
    } else if (c == '\r') {
      cur += "\\r";
    } else if (c == '\\') {
      cur += "\\\\";
    } else if (c < 32 || c > 126) {
      std::snprintf(esc, sizeof esc, "\\x%02X", c);
      cur += esc;
    } else {
      cur += static_cast<char>(c);
      continue;
    }
    if (run > 3) {
      cur += '{';
      cur += std::to_string(run);
      cur += '}';
      i += run - 1;
    }
  }
  if (!cur.empty()) flush(false);
  return out;
}

std::vector<case_s> read_cases(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) bad(file, 0, "cannot open");
  std::vector<case_s> cases;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (line.empty() || line[0] == '#') continue;
    if (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')
      bad(file, n, "line ends in whitespace; write \\s");
    if (line.rfind("=== ", 0) == 0) {
      case_s c;
      c.name = line.substr(4);
      c.line = n;
      cases.push_back(c);
      continue;
    }
    if (cases.empty()) bad(file, n, "text before the first === case");
    case_s& c = cases.back();
    if (line.rfind("exit ", 0) == 0) {
      c.status = std::stoi(line.substr(5));
      continue;
    }
    size_t sp = line.find(' ');
    std::string marker = line.substr(0, sp);
    std::string text = sp == std::string::npos ? "" : decode(line.substr(sp + 1), file, n);
    if (marker == ">")
      c.input += text + "\n";
    else if (marker == ">-")
      c.input += text;
    else if (marker == "<")
      c.out += text + "\n";
    else if (marker == "<-")
      c.out += text;
    else if (marker == "!")
      c.err += text + "\n";
    else
      bad(file, n, "unknown marker '" + marker + "'");
  }
  return cases;
}

// AddressSanitizer declines to clear more than 64 MiB of unwound stack itself and says so once
// on standard error; the interpreter clears it instead (see prepare_to_unwind). The notice is
// the sanitizer's, not the interpreter's, so it is not part of any transcript.
std::string without_sanitizer_notice(const std::string& err) {
  constexpr std::string_view head = "WARNING: ASan is ignoring requested __asan_handle_no_return";
  constexpr std::string_view tail = "issues/189\n";
  size_t at = err.find(head);
  if (at == std::string::npos) return err;
  size_t end = err.find(tail, at);
  if (end == std::string::npos) return err;
  size_t from = err.rfind('\n', at);
  from = from == std::string::npos ? 0 : from + 1;
  return err.substr(0, from) + err.substr(end + tail.size());
}

// Lines of an encoded text, each cut to a readable length.
std::vector<std::string> lines_of(const std::string& encoded) {
  std::vector<std::string> out;
  std::istringstream in(encoded);
  for (std::string l; std::getline(in, l);)
    out.push_back(l.size() > 300 ? l.substr(0, 300) + " ..." : l);
  return out;
}

// The first difference, and up to ten lines of either side around it.
void report(const std::string& what, const std::string& expected, const std::string& actual,
            const std::string& marker) {
  std::vector<std::string> e = lines_of(encode(expected, marker));
  std::vector<std::string> a = lines_of(encode(actual, marker));
  size_t at = 0;
  while (at < e.size() && at < a.size() && e[at] == a[at])
    ++at;
  std::cout << "  " << what << " differs at line " << at + 1 << " (expected " << e.size()
            << " lines, got " << a.size() << "):\n";
  size_t from = at > 3 ? at - 3 : 0;
  for (const auto* side : {&e, &a}) {
    std::cout << "  --- " << (side == &e ? "expected" : "actual") << " from line " << from + 1
              << "\n";
    for (size_t i = from; i < side->size() && i < from + 10; ++i)
      std::cout << "  " << (i == at ? "> " : "  ") << (*side)[i] << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: transcript_runner SIGIL FILE.t [--show]\n";
    return 2;
  }
  std::string exe = argv[1], file = argv[2];
  bool show = argc > 3 && std::string(argv[3]) == "--show";
  std::vector<case_s> cases = read_cases(file);
  if (cases.empty()) bad(file, 0, "no cases");
  if (argc > 4 && std::string(argv[3]) == "--inputs") {
    std::string stem = file.substr(file.find_last_of('/') + 1);
    stem = stem.substr(0, stem.find('.'));
    for (size_t i = 0; i < cases.size(); ++i) {
      if (cases[i].input.size() > 65536) continue;
      std::ofstream out(std::string(argv[4]) + "/" + stem + "_" + std::to_string(i + 1),
                        std::ios::binary);
      out << cases[i].input;
    }
    return 0;
  }
  int failed = 0;
  for (const case_s& c : cases) {
    sigil_test::result_s r = sigil_test::run_with_input(exe, c.input, 300);
    r.err = without_sanitizer_notice(r.err);
    if (show) {
      std::cout << "=== " << c.name << "\n"
                << encode(c.input, ">") << encode(r.out, "<") << encode(r.err, "!");
      if (r.status) std::cout << "exit " << r.status << "\n";
      continue;
    }
    bool ok = !r.timed_out && r.out == c.out && r.err == c.err && r.status == c.status;
    if (ok) continue;
    ++failed;
    std::cout << "FAIL " << file << ":" << c.line << " " << c.name << "\n";
    if (r.timed_out) std::cout << "  timed out\n";
    if (r.status != c.status)
      std::cout << "  exit status " << r.status << ", expected " << c.status << "\n";
    if (r.out != c.out) report("stdout", c.out, r.out, "<");
    if (r.err != c.err) report("stderr", c.err, r.err, "!");
  }
  if (!show)
    std::cout << (cases.size() - failed) << " of " << cases.size() << " cases passed in " << file
              << "\n";
  return failed ? 1 : 0;
}
