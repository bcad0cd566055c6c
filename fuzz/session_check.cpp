// Sanitizer reports read into stable keys, and the output comparison with its fuel cut-off.
#include "fuzz/session_check.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace sigil_fuzz {
namespace {

std::vector<std::string_view> lines_of(std::string_view s) {
  std::vector<std::string_view> out;
  size_t at = 0;
  while (at < s.size()) {
    size_t nl = s.find('\n', at);
    if (nl == std::string_view::npos) nl = s.size();
    out.push_back(s.substr(at, nl - at));
    at = nl + 1;
  }
  return out;
}

// "/work/x/rules/rule_eval.cpp:1258:12" becomes "rules/rule_eval.cpp:1258": the place without
// the checkout's path or the column.
std::string short_place(std::string_view place) {
  size_t colon = place.find(':');
  if (colon != std::string_view::npos) {
    size_t second = place.find(':', colon + 1);
    if (second != std::string_view::npos) place = place.substr(0, second);
  }
  size_t slash = place.rfind('/');
  if (slash != std::string_view::npos && slash > 0) {
    size_t before = place.rfind('/', slash - 1);
    if (before != std::string_view::npos) place = place.substr(before + 1);
  }
  return std::string(place);
}

// Digits become "N": values and addresses differ between sessions that meet one bug.
std::string without_numbers(std::string_view s, size_t most) {
  std::string out;
  for (size_t i = 0; i < s.size() && out.size() < most; ++i) {
    if (std::isdigit(static_cast<unsigned char>(s[i]))) {
      while (i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))
        ++i;
      out += 'N';
    } else {
      out += s[i];
    }
  }
  return out;
}

bool is_project_frame(std::string_view frame) {
  for (const char* dir : {"/core/", "/lexer/", "/values/", "/rules/", "/repl/"})
    if (frame.find(dir) != std::string_view::npos) return true;
  return false;
}

// The first frame of a stack trace that lies in the interpreter's own sources, from the line
// at index `from` on: "function at file:line".
std::string first_frame(const std::vector<std::string_view>& lines, size_t from) {
  for (size_t k = from; k < lines.size(); ++k) {
    std::string_view l = lines[k];
    size_t hash = l.find_first_not_of(' ');
    if (hash == std::string_view::npos || l[hash] != '#') {
      if (k > from + 1 && l.empty()) break;  // the end of this trace
      continue;
    }
    if (!is_project_frame(l)) continue;
    size_t in = l.find(" in ");
    if (in == std::string_view::npos) continue;
    std::string_view rest = l.substr(in + 4);
    size_t paren = rest.find('(');
    size_t space = rest.rfind(' ');
    std::string fn(rest.substr(0, paren == std::string_view::npos ? rest.find(' ') : paren));
    if (fn.rfind("sigil::", 0) == 0) fn = fn.substr(7);
    return fn + " at " + short_place(rest.substr(space + 1));
  }
  return "an unknown place";
}

}  // namespace

std::string crash_key(const sigil_test::result_s& r) {
  std::vector<std::string_view> lines = lines_of(r.err);
  for (size_t k = 0; k < lines.size(); ++k) {
    std::string_view l = lines[k];
    size_t at = l.find(": runtime error: ");
    if (at != std::string_view::npos) {
      std::string_view what = l.substr(at + 17);
      what = what.substr(0, what.find(':'));
      return "UBSan " + without_numbers(what, 100) + " at " + short_place(l.substr(0, at));
    }
    at = l.find("ERROR: AddressSanitizer: ");
    if (at != std::string_view::npos) {
      std::string_view what = l.substr(at + 25);
      what = what.substr(0, what.find(' '));
      return "ASan " + std::string(what) + " in " + first_frame(lines, k + 1);
    }
    at = l.find("ERROR: LeakSanitizer: ");
    if (at != std::string_view::npos) return "leak allocated in " + first_frame(lines, k + 1);
    if (l.find("terminate called") != std::string_view::npos)
      return "terminated: " + without_numbers(l, 100);
  }
  if (r.timed_out) return "timeout";
  if (r.signal) return "signal " + std::to_string(r.signal);
  return "";
}

namespace {

constexpr std::string_view kBlock = "Lexing ..\n";

// Where the block of each line starts: its "Lexing .." progress line.
std::vector<size_t> block_starts(const std::string& out) {
  std::vector<size_t> starts;
  for (size_t at = out.find(kBlock); at != std::string::npos; at = out.find(kBlock, at + 1))
    if (at == 0 || out[at - 1] == '\n') starts.push_back(at);
  return starts;
}

// Whether a line's output tells of fuel or request budget running out. The budget's end
// reads "Out of memory", the same as a request beyond the machine.
bool exhausted(std::string_view block) {
  return block.find("Exception: Out of fuel") != std::string_view::npos ||
         block.find("Exception: Out of memory") != std::string_view::npos;
}

// The output of line k, up to the next line's progress block.
std::string_view block(const std::string& out, const std::vector<size_t>& starts, size_t k) {
  if (k >= starts.size()) return {};
  size_t end = k + 1 < starts.size() ? starts[k + 1] : out.size();
  return std::string_view(out).substr(starts[k], end - starts[k]);
}

// The first line where the two texts part, in both forms.
std::string first_difference(std::string_view a, std::string_view b) {
  std::vector<std::string_view> la = lines_of(a), lb = lines_of(b);
  size_t k = 0;
  while (k < la.size() && k < lb.size() && la[k] == lb[k])
    ++k;
  std::string da = k < la.size() ? without_numbers(la[k], 60) : "<end>";
  std::string db = k < lb.size() ? without_numbers(lb[k], 60) : "<end>";
  if (da == db) return "'" + da + "' in its numbers or past its start";
  return "'" + da + "' / '" + db + "'";
}

}  // namespace

verdict_s judge(const sigil_test::result_s& def, const sigil_test::result_s& gen) {
  verdict_s v;
  std::string kd = crash_key(def), kg = crash_key(gen);
  if (!kd.empty() && kd == kg) {
    v.findings.push_back({kd, kBoth, false});
  } else {
    if (!kd.empty()) v.findings.push_back({kd, kDefault, false});
    if (!kg.empty()) v.findings.push_back({kg, kGeneral, false});
  }
  if (!v.findings.empty()) return v;

  // Fuel and request budget are spent at different points by the two builds, and a line that
  // ran out in both may leave different values behind (a text grown in place has had fewer
  // requests than one copied at each join): where the outputs part at or after the first line
  // on which either build ran out, the comparison ends there, without a finding.
  std::vector<size_t> sd = block_starts(def.out), sg = block_starts(gen.out);
  long first_exhausted = -1;
  for (size_t k = 0; k < std::max(sd.size(), sg.size()); ++k) {
    std::string_view a = block(def.out, sd, k), b = block(gen.out, sg, k);
    if (first_exhausted < 0 && (exhausted(a) || exhausted(b)))
      first_exhausted = static_cast<long>(k);
    if (a == b) continue;
    if (first_exhausted >= 0) {
      v.cut_line = first_exhausted;
      return v;
    }
    break;
  }
  if (def.out != gen.out)
    v.findings.push_back({"stdout differs: " + first_difference(def.out, gen.out), kBoth, true});
  else if (def.err != gen.err)
    v.findings.push_back({"stderr differs: " + first_difference(def.err, gen.err), kBoth, true});
  else if (def.status != gen.status)
    v.findings.push_back(
        {"status differs: " + std::to_string(def.status) + " / " + std::to_string(gen.status),
         kBoth, true});
  return v;
}

}  // namespace sigil_fuzz
