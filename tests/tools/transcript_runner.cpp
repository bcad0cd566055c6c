// Runs the cases of one transcript file through the real interpreter and compares every byte.
//
// A transcript file holds cases; each case runs in a fresh process, its input lines one after
// another. Each input line is followed by what it prints, without the loop's progress lines,
// which the runner puts in itself:
//
//   # a comment
//   === name of the case
//   > x = 3; x * x;
//   = print_var(9);
//   > f = {{(n) n;}};
//   = COPYING CONTEXT --------------------
//   = print_var(<function>);
//   > 1 / 0;
//   = Exception: Integer Divide by Zero
//   > $1
//   =lex Exception: Expected one of: '_', 'a', ...
//   > x 1;
//   =parse Exception: In 'R_Stmt_Expr_ctor(1)' Expected 'T_Semicolon' ...
//
// The "=" lines under an input line are its block: the notices printed while it ran, then its
// result line "print_var(...);". The block stands for "Lexing ..", "Parsing ..", "Executing ..",
// the notices, "Done!" and the result line. A block may end in the report line "Exception: ..."
// instead: unmarked, it reports a failed evaluation and stands where "Done!" would. The marker
// names any other step that failed: "=lex" stands for "Lexing .." and the report, "=parse" for
// "Lexing ..", "Parsing .." and the report, "=print" for a result line that could not be
// written at all ("Done!", then the report in its place). "={N} TEXT" is the notice TEXT
// printed N times in a row.
//
// The raw form states the bytes themselves, for the cases whose progress lines are the point and
// for output that is not a sequence of whole blocks (unterminated lines, a report on the line of
// an unfinished result, standard error, an exit status):
//
//   raw                          (keeps this case raw; above the first case, every case)
//   > an input line              (the text and a line feed go to standard input)
//   >- input without line feed   (for lone carriage returns and an unterminated last line)
//   < an expected output line    (the text and a line feed are expected on standard output)
//   <- expected output without line feed
//   ! an expected line of standard error
//   exit 1                       (the expected exit status; 0 when absent)
//
// A case has "=" lines or "<" lines, not both; "!" and "exit" lines go with either. In a raw
// case the inputs and the outputs are each joined in file order, so an output line may stand
// before or after the inputs. The "raw" mark only tells --convert to leave a case as it is.
//
// After the marker comes one blank, then the text; a marker alone stands for an empty text.
// Escapes in a text: \0 \t \r \n \\ \s (a blank) and \xHH; an escape may be followed by {N} to
// repeat it N times, as in \0{16}. \<TEXT\>{N} repeats TEXT (escapes included) N times, for
// the long inputs and outputs of the depth tests. Lines may not end in a blank or tab (editors
// strip them silently): write \s instead. An input line of a compact case and an "=" line hold
// one line each: no \n in them, nor \r in an input.
//
// Usage:
//   transcript_runner SIGIL FILE.t               runs the cases, each with a deadline of 30 s
//                                                (--seconds N anywhere sets another)
//   transcript_runner SIGIL FILE.t --in-loop     runs the cases with each line that runs made
//                                                the body of a loop of one pass (see in_loop)
//   transcript_runner SIGIL FILE.t --show        prints what the interpreter wrote, in this
//                                                notation (raw where it is not whole blocks)
//   transcript_runner SIGIL FILE.t --inputs DIR  writes the input of every case of up to 64 KiB
//                                                to a file in DIR (the fuzz corpus seeds)
//   transcript_runner --convert FILE.t           prints FILE.t with its raw cases in the compact
//                                                form where they can take it, the others marked
//                                                raw (cases already compact or marked stay)
//   transcript_runner --expand FILE.t            prints FILE.t with every case in the raw form
//   transcript_runner --compare OLD.t NEW.t      checks that NEW.t asserts exactly what OLD.t
//                                                does: case by case the same name, input,
//                                                output, standard error and exit status, or one
//                                                case of NEW.t that joins several of OLD.t
// To rewrite a file of raw cases and check it:
//   transcript_runner --convert a.t >b.t && transcript_runner --expand b.t >c.t &&
//   transcript_runner --compare a.t c.t && mv b.t a.t
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/tools/process.h"

namespace {

// The loop's own lines, which a compact block leaves out.
constexpr std::string_view lexing = "Lexing ..";
constexpr std::string_view parsing = "Parsing ..";
constexpr std::string_view executing = "Executing ..";
constexpr std::string_view done = "Done!";
constexpr std::string_view report = "Exception: ";

// A whole result line. A result that could not be written stops short of its end, and its report
// follows on the same line: such a line is no result and needs the raw form.
bool is_result(std::string_view line) {
  return line.starts_with("print_var(") && line.ends_with(");");
}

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

// The bytes of one line (without its line feed) as the text of a notation line.
std::string encode_text(std::string_view bytes) {
  std::string cur;
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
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
    } else if (c == '\n') {
      cur += "\\n";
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
  // A trailing blank is written visibly, so that no editor can drop it from the file.
  if (!cur.empty() && cur.back() == ' ') {
    cur.pop_back();
    cur += "\\s";
  }
  return cur;
}

// One line of the notation: the marker, then one blank and the text unless the text is empty.
std::string notation_line(std::string_view marker, std::string_view text) {
  std::string out(marker);
  if (!text.empty()) {
    out += ' ';
    out += text;
  }
  return out + "\n";
}

// One byte string as raw lines with the given marker, the last with "-" when it has no line feed.
std::string encode(const std::string& bytes, const std::string& marker) {
  std::string out;
  for (size_t from = 0; from < bytes.size();) {
    size_t lf = bytes.find('\n', from);
    if (lf == std::string::npos) {
      out += notation_line(marker + "-", encode_text(std::string_view(bytes).substr(from)));
      break;
    }
    out += notation_line(marker, encode_text(std::string_view(bytes).substr(from, lf - from)));
    from = lf + 1;
  }
  return out;
}

// A line of output: its bytes, and its text in the notation. Where the line comes from a file,
// the text is the file's own, so that a rewritten file keeps its escapes and repeats.
struct text_s {
  std::string bytes, written;
};

text_s text_of(std::string bytes) {
  std::string written = encode_text(bytes);
  return {std::move(bytes), std::move(written)};
}

// The whole lines of an output; nothing when its last line has no line feed.
std::optional<std::vector<text_s>> output_lines(const std::string& bytes) {
  std::vector<text_s> lines;
  for (size_t from = 0; from < bytes.size();) {
    size_t lf = bytes.find('\n', from);
    if (lf == std::string::npos) return std::nullopt;
    lines.push_back(text_of(bytes.substr(from, lf - from)));
    from = lf + 1;
  }
  return lines;
}

// What one input line printed, in the terms of the compact form.
struct block_s {
  // The step whose failure the last line reports.
  enum failed_e { none, lexing, parsing, evaluation, printing } failed = none;
  std::vector<std::pair<text_s, size_t>> notices;  // each with the times it comes in a row
  text_s last;                                     // the result line, or the report line
};

void add_notice(block_s& b, const text_s& t, size_t times) {
  if (!b.notices.empty() && b.notices.back().first.bytes == t.bytes)
    b.notices.back().second += times;
  else
    b.notices.push_back({t, times});
}

// Every line a block stands for, progress lines included, each with the times it repeats.
std::vector<std::pair<text_s, size_t>> lines_of(const block_s& b) {
  auto progress = [](std::string_view l) { return std::pair{text_of(std::string(l)), size_t{1}}; };
  std::vector<std::pair<text_s, size_t>> out{progress(lexing)};
  if (b.failed != block_s::lexing) out.push_back(progress(parsing));
  if (b.failed != block_s::lexing && b.failed != block_s::parsing) {
    out.push_back(progress(executing));
    out.insert(out.end(), b.notices.begin(), b.notices.end());
    if (b.failed != block_s::evaluation) out.push_back(progress(done));
  }
  out.push_back({b.last, 1});
  return out;
}

std::string bytes_of(const block_s& b) {
  std::string out;
  for (const auto& [t, times] : lines_of(b))
    for (size_t k = 0; k < times; ++k)
      out += t.bytes + "\n";
  return out;
}

void write_compact(std::ostream& o, const block_s& b) {
  for (const auto& [t, times] : b.notices) {
    // A few notices read best one to a line; a long run is counted.
    if (times > 3) {
      o << notation_line("={" + std::to_string(times) + "}", t.written);
      continue;
    }
    for (size_t k = 0; k < times; ++k)
      o << notation_line("=", t.written);
  }
  static constexpr const char* marker[] = {"=", "=lex", "=parse", "=", "=print"};
  o << notation_line(marker[b.failed], b.last.written);
}

void write_raw(std::ostream& o, const block_s& b) {
  for (const auto& [t, times] : lines_of(b)) {
    // A repeated line becomes one repeated group, unless its text holds the group's own
    // brackets.
    bool group =
        t.written.find("\\<") == std::string::npos && t.written.find("\\>") == std::string::npos;
    if (times > 1 && group) {
      o << notation_line("<-", "\\<" + t.written + "\\n\\>{" + std::to_string(times) + "}");
      continue;
    }
    for (size_t k = 0; k < times; ++k)
      o << notation_line("<", t.written);
  }
}

// Splits whole lines of output into the blocks of consecutive input lines; nothing when they are
// not such a sequence.
std::optional<std::vector<block_s>> blocks_of(const std::vector<text_s>& lines) {
  std::vector<block_s> blocks;
  size_t i = 0;
  auto at = [&](std::string_view want) { return i < lines.size() && lines[i].bytes == want; };
  auto at_report = [&] { return i < lines.size() && lines[i].bytes.starts_with(report); };
  while (i < lines.size()) {
    block_s b;
    auto close = [&](block_s::failed_e failed) {
      b.failed = failed;
      b.last = lines[i++];
      blocks.push_back(std::move(b));
    };
    if (!at(lexing)) return std::nullopt;
    ++i;
    if (at_report()) {
      close(block_s::lexing);
      continue;
    }
    if (!at(parsing)) return std::nullopt;
    ++i;
    if (at_report()) {
      close(block_s::parsing);
      continue;
    }
    if (!at(executing)) return std::nullopt;
    ++i;
    while (i < lines.size() && !at(done) && !at_report())
      add_notice(b, lines[i++], 1);
    if (at_report()) {
      close(block_s::evaluation);
      continue;
    }
    if (i == lines.size()) return std::nullopt;
    ++i;
    if (i == lines.size() || !(at_report() || is_result(lines[i].bytes))) return std::nullopt;
    close(at_report() ? block_s::printing : block_s::none);
  }
  return blocks;
}

// The blocks of an interpreter's output, when it is whole blocks of exactly `inputs` lines.
std::optional<std::vector<block_s>> blocks_of(const std::string& out, size_t inputs) {
  std::optional<std::vector<text_s>> lines = output_lines(out);
  std::optional<std::vector<block_s>> blocks;
  if (lines) blocks = blocks_of(*lines);
  if (blocks && blocks->size() != inputs) blocks.reset();
  return blocks;
}

// One line of a case as the file has it (comments and blank lines too, with an empty marker),
// kept for writing the case again in the other form.
struct entry_s {
  int at = 0;
  std::string marker, written, bytes;
};

bool is_compact(const std::string& marker) {
  return marker == "=" || marker == "=lex" || marker == "=parse" || marker == "=print" ||
         marker.starts_with("={");
}

bool is_raw_output(const std::string& marker) {
  return marker == "<" || marker == "<-";
}

bool one_line(const std::string& bytes) {
  return bytes.find_first_of("\r\n") == std::string::npos;
}

// An input line of a compact case and the block under it.
struct pair_s {
  int at = 0;
  std::string input;  // as written
  std::string bytes;  // as read
  block_s block;
  size_t last_entry = 0;  // the entry that ends the block
};

struct case_s {
  std::string name;
  int line = 0;
  bool raw = false;  // marked raw, itself or by its file
  std::vector<entry_s> body;
  std::vector<pair_s> pairs;  // in a compact case
  std::string input, out, err;
  int status = 0;
};

struct file_s {
  std::string path;
  std::vector<std::string> preamble;  // the lines above the first case
  bool raw = false;
  std::vector<case_s> cases;
};

// Builds the block of the last input line from its "=" lines.
void close_block(case_s& c, std::vector<size_t>& lines, const std::string& file) {
  if (c.pairs.empty()) return;
  pair_s& p = c.pairs.back();
  if (lines.empty()) bad(file, p.at, "an input line without its result: write its \"=\" lines");
  block_s& b = p.block;
  for (size_t j = 0; j < lines.size(); ++j) {
    const entry_s& e = c.body[lines[j]];
    bool last = j + 1 == lines.size();
    if (e.bytes.find('\n') != std::string::npos)
      bad(file, e.at, "an \"=\" line holds one line: no \\n in it");
    if (e.marker.starts_with("={")) {
      if (last) bad(file, e.at, "a block ends in its result line, not in a notice");
      size_t times = std::stoul(e.marker.substr(2));
      if (times == 0) bad(file, e.at, "a notice repeated {0} times is no notice");
      add_notice(b, {e.bytes, e.written}, times);
      continue;
    }
    if (!last) {
      if (e.marker != "=") bad(file, e.at, "\"" + e.marker + "\" can only end its block");
      add_notice(b, {e.bytes, e.written}, 1);
      continue;
    }
    b.last = {e.bytes, e.written};
    bool reported = e.bytes.starts_with(report);
    if (e.marker == "=" && !reported && !is_result(e.bytes))
      bad(file, e.at,
          "a block ends in \"print_var(...);\" or \"Exception: ...\"; other output is raw");
    if (e.marker == "=")
      b.failed = reported ? block_s::evaluation : block_s::none;
    else if (!reported)
      bad(file, e.at, "a failed step is reported on a line that begins with \"Exception: \"");
    else if (e.marker == "=print")
      b.failed = block_s::printing;
    else if (!b.notices.empty())
      bad(file, e.at, "nothing is printed before lexing or parsing fails");
    else
      b.failed = e.marker == "=lex" ? block_s::lexing : block_s::parsing;
  }
  p.last_entry = lines.back();
  c.out += bytes_of(b);
  lines.clear();
}

// Joins the lines of a case into its input and expected output.
void finish(case_s& c, const std::string& file) {
  bool compact = false, raw_output = false;
  for (const entry_s& e : c.body) {
    compact = compact || is_compact(e.marker);
    raw_output = raw_output || is_raw_output(e.marker);
  }
  if (compact && raw_output) bad(file, c.line, "a case has \"=\" lines or \"<\" lines, not both");
  if (compact && c.raw) bad(file, c.line, "a case marked raw has no \"=\" lines");
  std::vector<size_t> block;
  for (size_t k = 0; k < c.body.size(); ++k) {
    const entry_s& e = c.body[k];
    if (e.marker == ">") {
      if (compact) {
        close_block(c, block, file);
        if (!one_line(e.bytes)) bad(file, e.at, "a line break in an input needs the raw form");
        c.pairs.push_back({e.at, e.written, e.bytes, {}, 0});
      }
      c.input += e.bytes + "\n";
    } else if (e.marker == ">-") {
      if (compact) bad(file, e.at, "an input without line feed needs the raw form");
      c.input += e.bytes;
    } else if (e.marker == "<") {
      c.out += e.bytes + "\n";
    } else if (e.marker == "<-") {
      c.out += e.bytes;
    } else if (e.marker == "!") {
      c.err += e.bytes + "\n";
    } else if (e.marker == "exit") {
      if (e.written.empty() || e.written.find_first_not_of("0123456789") != std::string::npos)
        bad(file, e.at, "exit takes a status number");
      c.status = std::stoi(e.written);
    } else if (is_compact(e.marker)) {
      if (c.pairs.empty()) bad(file, e.at, "an \"=\" line stands under its input line");
      block.push_back(k);
    }
  }
  close_block(c, block, file);
}

bool known_marker(const std::string& m) {
  if (m.starts_with("={")) {
    size_t digits = m.find_first_not_of("0123456789", 2);
    return digits > 2 && digits + 1 == m.size() && m.back() == '}';
  }
  return is_compact(m) || is_raw_output(m) || m == ">" || m == ">-" || m == "!" || m == "exit";
}

file_s read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) bad(path, 0, "cannot open");
  file_s f;
  f.path = path;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (line.empty() || line[0] == '#') {
      if (f.cases.empty())
        f.preamble.push_back(line);
      else
        f.cases.back().body.push_back({n, "", line, ""});
      continue;
    }
    if (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')
      bad(path, n, "line ends in whitespace; write \\s");
    if (line.rfind("=== ", 0) == 0) {
      case_s c;
      c.name = line.substr(4);
      c.line = n;
      c.raw = f.raw;
      f.cases.push_back(c);
      continue;
    }
    if (line == "raw") {
      if (f.cases.empty()) {
        f.raw = true;
        f.preamble.push_back(line);
      } else {
        f.cases.back().raw = true;
        f.cases.back().body.push_back({n, "raw", "", ""});
      }
      continue;
    }
    if (f.cases.empty()) bad(path, n, "text before the first === case");
    size_t sp = line.find(' ');
    std::string marker = line.substr(0, sp);
    std::string written = sp == std::string::npos ? "" : line.substr(sp + 1);
    if (!known_marker(marker)) bad(path, n, "unknown marker '" + marker + "'");
    std::string bytes = marker == "exit" ? "" : decode(written, path, n);
    f.cases.back().body.push_back({n, marker, written, bytes});
  }
  for (case_s& c : f.cases)
    finish(c, path);
  return f;
}

std::string entry_line(const entry_s& e) {
  return e.marker.empty() ? e.written + "\n" : notation_line(e.marker, e.written);
}

// A raw case in the compact form; nothing when its output is not whole blocks of its input
// lines, or when it is marked raw or already compact.
std::optional<std::string> compact_form(const case_s& c) {
  if (c.raw || !c.pairs.empty() || !c.err.empty() || c.status != 0) return std::nullopt;
  std::vector<text_s> lines;
  std::string partial;  // output bytes of "<-" lines and what follows them, not yet whole lines
  size_t inputs = 0;
  for (const entry_s& e : c.body) {
    if (e.marker == ">-" || (e.marker == ">" && !one_line(e.bytes))) return std::nullopt;
    inputs += e.marker == ">";
    if (!is_raw_output(e.marker)) continue;
    if (e.marker == "<" && partial.empty() && one_line(e.bytes)) {
      lines.push_back({e.bytes, e.written});
      continue;
    }
    partial += e.bytes + (e.marker == "<" ? "\n" : "");
    size_t whole = partial.rfind('\n') + 1;
    std::vector<text_s> now = *output_lines(partial.substr(0, whole));
    lines.insert(lines.end(), now.begin(), now.end());
    partial.erase(0, whole);
  }
  if (lines.empty() || !partial.empty()) return std::nullopt;
  std::optional<std::vector<block_s>> blocks = blocks_of(lines);
  if (!blocks || blocks->size() != inputs) return std::nullopt;
  std::ostringstream o;
  o << "=== " << c.name << "\n";
  // A comment stays above the input line it stood above; others go to the end of the case.
  std::string pending;
  size_t k = 0;
  for (const entry_s& e : c.body) {
    if (e.marker.empty()) pending += e.written + "\n";
    if (e.marker != ">") continue;
    o << pending << notation_line(">", e.written);
    pending.clear();
    write_compact(o, (*blocks)[k++]);
  }
  o << pending;
  return o.str();
}

void convert(const file_s& f) {
  for (const std::string& l : f.preamble)
    std::cout << l << "\n";
  for (const case_s& c : f.cases) {
    if (std::optional<std::string> compact = compact_form(c)) {
      std::cout << *compact;
      continue;
    }
    std::cout << "=== " << c.name << "\n";
    bool lines = false;
    for (const entry_s& e : c.body)
      lines = lines || !e.marker.empty();
    if (!c.raw && c.pairs.empty() && lines) std::cout << "raw\n";
    for (const entry_s& e : c.body)
      std::cout << entry_line(e);
  }
}

void expand(const file_s& f) {
  for (const std::string& l : f.preamble)
    std::cout << l << "\n";
  for (const case_s& c : f.cases) {
    std::cout << "=== " << c.name << "\n";
    size_t p = 0;
    for (size_t k = 0; k < c.body.size(); ++k) {
      if (!is_compact(c.body[k].marker))
        std::cout << entry_line(c.body[k]);
      else if (p < c.pairs.size() && c.pairs[p].last_entry == k)
        write_raw(std::cout, c.pairs[p++].block);
    }
  }
}

bool same_bytes(const case_s& a, const case_s& b) {
  return a.input == b.input && a.out == b.out && a.err == b.err && a.status == b.status;
}

// Cuts `part` off the front of `whole` when it begins with it.
bool cut_front(std::string_view& whole, const std::string& part) {
  if (!whole.starts_with(part)) return false;
  whole.remove_prefix(part.size());
  return true;
}

// Whether the cases of `now` assert exactly what those of `before` did: each is a case of
// `before` with the same name and bytes, or joins several of them (their inputs, outputs and
// standard errors one after the other, in one process), and no case of `before` is left over.
int compare(const file_s& before, const file_s& now) {
  std::vector<bool> used(before.cases.size());
  std::vector<bool> matched(now.cases.size());
  size_t same = 0, joined = 0, parts = 0;
  for (size_t j = 0; j < now.cases.size(); ++j)
    for (size_t i = 0; i < before.cases.size() && !matched[j]; ++i)
      if (!used[i] && before.cases[i].name == now.cases[j].name &&
          same_bytes(before.cases[i], now.cases[j]))
        used[i] = matched[j] = true, ++same;
  int failed = 0;
  for (size_t j = 0; j < now.cases.size(); ++j) {
    if (matched[j]) continue;
    const case_s& c = now.cases[j];
    std::string_view in = c.input, out = c.out, err = c.err;
    std::vector<size_t> from;
    for (bool took = c.status == 0; took;) {
      took = false;
      for (size_t i = 0; i < before.cases.size() && !took; ++i) {
        const case_s& b = before.cases[i];
        std::string_view in2 = in, out2 = out, err2 = err;
        bool taken = std::find(from.begin(), from.end(), i) != from.end();
        if (used[i] || taken || b.status != 0 || b.input.empty() || !cut_front(in2, b.input) ||
            !cut_front(out2, b.out) || !cut_front(err2, b.err))
          continue;
        in = in2, out = out2, err = err2;
        from.push_back(i);
        took = true;
      }
    }
    if (from.size() < 2 || !in.empty() || !out.empty() || !err.empty()) {
      std::cout << "  " << now.path << ":" << c.line << " '" << c.name
                << "' is no case of the other file, nor a join of its cases\n";
      ++failed;
      continue;
    }
    std::cout << "  '" << c.name << "' joins";
    for (size_t i : from) {
      used[i] = true;
      std::cout << (i == from.front() ? " '" : " + '") << before.cases[i].name << "'";
    }
    std::cout << "\n";
    ++joined, parts += from.size();
  }
  for (size_t i = 0; i < before.cases.size(); ++i)
    if (!used[i])
      std::cout << "  " << before.path << ":" << before.cases[i].line << " '"
                << before.cases[i].name << "' is asserted no more\n",
          ++failed;
  std::cout << before.path << ": " << before.cases.size() << " cases, " << now.cases.size()
            << " in " << now.path << ": " << same << " identical, " << joined << " joining "
            << parts << "; " << (failed ? "DIFFERENT" : "every byte asserted as before") << "\n";
  return failed ? 1 : 0;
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
std::vector<std::string> cut_lines(const std::string& encoded) {
  std::vector<std::string> out;
  std::istringstream in(encoded);
  for (std::string l; std::getline(in, l);)
    out.push_back(l.size() > 300 ? l.substr(0, 300) + " ..." : l);
  return out;
}

// The first difference, and up to ten lines of either side around it.
void report_bytes(const std::string& what, const std::string& expected, const std::string& actual,
                  const std::string& marker) {
  std::vector<std::string> e = cut_lines(encode(expected, marker));
  std::vector<std::string> a = cut_lines(encode(actual, marker));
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

// The first input line of a compact case whose block differs, with both blocks; false when the
// interpreter's output is not whole blocks of the inputs, which only the bytes can show.
bool report_block(const case_s& c, const std::string& actual, const std::string& file) {
  std::optional<std::vector<block_s>> blocks = blocks_of(actual, c.pairs.size());
  if (c.pairs.empty() || !blocks) return false;
  for (size_t k = 0; k < c.pairs.size(); ++k) {
    if (bytes_of(c.pairs[k].block) == bytes_of((*blocks)[k])) continue;
    std::cout << "  the block of input " << k + 1 << " differs (" << file << ":" << c.pairs[k].at
              << "):\n  " << cut_lines(notation_line(">", c.pairs[k].input))[0] << "\n";
    const block_s* expected = &c.pairs[k].block;
    for (const block_s* b : {expected, &std::as_const(*blocks)[k]}) {
      std::ostringstream o;
      write_compact(o, *b);
      std::cout << "  --- " << (b == expected ? "expected" : "actual") << "\n";
      for (const std::string& l : cut_lines(o.str()))
        std::cout << "  " << l << "\n";
    }
    return true;
  }
  return false;
}

// A case as the interpreter ran it, compact where its output is whole blocks of its input lines.
void show(const file_s& f, const case_s& c, const sigil_test::result_s& r) {
  std::cout << "=== " << c.name << "\n";
  std::vector<const entry_s*> inputs;
  bool one_line_each = true;
  for (const entry_s& e : c.body) {
    if (e.marker != ">" && e.marker != ">-") continue;
    inputs.push_back(&e);
    one_line_each = one_line_each && e.marker == ">" && one_line(e.bytes);
  }
  std::optional<std::vector<block_s>> blocks;
  if (!c.raw && one_line_each && r.err.empty() && r.status == 0)
    blocks = blocks_of(r.out, inputs.size());
  if (blocks) {
    for (size_t k = 0; k < inputs.size(); ++k) {
      std::cout << notation_line(">", inputs[k]->written);
      write_compact(std::cout, (*blocks)[k]);
    }
    return;
  }
  if (!f.raw && !inputs.empty()) std::cout << "raw\n";
  for (const entry_s* e : inputs)
    std::cout << entry_line(*e);
  std::cout << encode(r.out, "<") << encode(r.err, "!");
  if (r.status) std::cout << "exit " << r.status << "\n";
}

// The input of a compact case with each line that runs (it lexes and parses) made the body of a
// loop of one pass, whose value is the line's value: a loop runs its body resolved, so the case
// then checks the resolved form of every line against the same expected output. A line with a
// line comment, which would swallow the loop's closing brace, stays as it is.
std::string in_loop(const case_s& c) {
  if (c.pairs.empty()) return c.input;
  std::string out;
  for (const pair_s& p : c.pairs) {
    const bool runs = p.block.failed != block_s::lexing && p.block.failed != block_s::parsing;
    if (runs && p.bytes.find("//") == std::string::npos) {
      out += "# (_once = 1; _once; _once = 0) { " + p.bytes + " }\n";
    } else {
      out += p.bytes + "\n";
    }
  }
  return out;
}

int run(const std::string& exe, const file_s& f, bool show_only, bool loop, int seconds) {
  int failed = 0;
  for (const case_s& c : f.cases) {
    sigil_test::result_s r = sigil_test::run_with_input(exe, loop ? in_loop(c) : c.input, seconds);
    r.err = without_sanitizer_notice(r.err);
    if (show_only) {
      show(f, c, r);
      continue;
    }
    bool ok = !r.timed_out && r.out == c.out && r.err == c.err && r.status == c.status;
    if (ok) continue;
    ++failed;
    std::cout << "FAIL " << f.path << ":" << c.line << " " << c.name << "\n";
    if (r.timed_out) std::cout << "  timed out after " << seconds << " s\n";
    if (r.status != c.status)
      std::cout << "  exit status " << r.status << ", expected " << c.status << "\n";
    if (r.out != c.out && !report_block(c, r.out, f.path))
      report_bytes("stdout", c.out, r.out, "<");
    if (r.err != c.err) report_bytes("stderr", c.err, r.err, "!");
  }
  if (!show_only)
    std::cout << (f.cases.size() - failed) << " of " << f.cases.size() << " cases passed in "
              << f.path << "\n";
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The deadline of each case: a case that hangs fails after it, and the next one runs.
  int seconds = 30;
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] != "--seconds") continue;
    seconds = std::max(1, std::atoi(args[i + 1].c_str()));
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    break;
  }
  if (args.size() == 2 && (args[0] == "--convert" || args[0] == "--expand")) {
    file_s f = read_file(args[1]);
    args[0] == "--convert" ? convert(f) : expand(f);
    return 0;
  }
  if (args.size() == 3 && args[0] == "--compare")
    return compare(read_file(args[1]), read_file(args[2]));
  bool loop = args.size() == 3 && args[2] == "--in-loop";
  bool show_only = args.size() == 3 && args[2] == "--show";
  bool inputs = args.size() == 4 && args[2] == "--inputs";
  if (args.size() != 2 && !show_only && !inputs && !loop) {
    std::cerr << "usage: transcript_runner SIGIL FILE.t [--show | --in-loop | --inputs DIR]"
                 " [--seconds N]\n"
                 "       transcript_runner --convert FILE.t | --expand FILE.t\n"
                 "       transcript_runner --compare OLD.t NEW.t\n";
    return 2;
  }
  file_s f = read_file(args[1]);
  if (f.cases.empty()) bad(f.path, 0, "no cases");
  if (inputs) {
    std::string stem = f.path.substr(f.path.find_last_of('/') + 1);
    stem = stem.substr(0, stem.find('.'));
    for (size_t i = 0; i < f.cases.size(); ++i) {
      if (f.cases[i].input.size() > 65536) continue;
      std::ofstream out(args[3] + "/" + stem + "_" + std::to_string(i + 1), std::ios::binary);
      out << f.cases[i].input;
    }
    return 0;
  }
  return run(args[0], f, show_only, loop, seconds);
}
