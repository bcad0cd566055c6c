// The reduction passes, each a greedy sweep with chunks halving down to single items.
#include "fuzz/session_reduce.h"

#include <algorithm>

#include "fuzz/session_tokens.h"

namespace sigil_fuzz {
namespace {

struct reducer_s {
  const keeps_fn& keeps;
  const reduce_limits_s& limits;
  size_t tests = 0;

  bool exhausted() const {
    return tests >= limits.most_tests || std::chrono::steady_clock::now() > limits.deadline;
  }
  bool still(const std::vector<std::string>& candidate) {
    if (exhausted()) return false;
    ++tests;
    return keeps(candidate);
  }

  // Removes chunks of `items` while `accept` of what remains holds; true when any went.
  template <class T, class F>
  bool drop_chunks(std::vector<T>& items, F accept) {
    bool any = false;
    for (size_t chunk = items.size() / 2; chunk >= 1; chunk /= 2) {
      for (size_t at = 0; at < items.size() && !exhausted();) {
        std::vector<T> fewer(items.begin(), items.begin() + static_cast<long>(at));
        size_t end = std::min(items.size(), at + chunk);
        fewer.insert(fewer.end(), items.begin() + static_cast<long>(end), items.end());
        if (!fewer.empty() && accept(fewer)) {
          items = std::move(fewer);
          any = true;
        } else {
          at += chunk;
        }
      }
      if (chunk == 1) break;
    }
    return any;
  }

  // Makes `fewer` line k when that still shows the finding.
  bool accept_line(std::vector<std::string>& lines, size_t k, const std::vector<piece_s>& fewer) {
    std::vector<std::string> candidate = lines;
    std::vector<piece_s> trimmed = fewer;
    if (!trimmed.empty()) trimmed.front().space.clear();  // blanks the removed token left
    candidate[k] = join_tokens(trimmed);
    if (!still(candidate)) return false;
    lines = std::move(candidate);
    return true;
  }

  static int nesting(const std::string& token) {
    if (token == "(" || token == "[" || token == "{") return 1;
    if (token == ")" || token == "]" || token == "}") return -1;
    return 0;
  }

  // Removes balanced runs of tokens that end a statement or a bracketed group: whole
  // statements, blocks and literals, which single tokens and aligned chunks cannot take away
  // without breaking the line.
  bool drop_runs(std::vector<piece_s>& t, std::vector<std::string>& lines, size_t k) {
    bool any = false;
    for (size_t i = 0; i < t.size() && !exhausted(); ++i) {
      int level = 0;
      size_t tried = 0;
      for (size_t j = i; j < t.size() && tried < 3 && level >= 0; ++j) {
        level += nesting(t[j].text);
        if (level != 0 || (t[j].text != ";" && nesting(t[j].text) >= 0)) continue;
        ++tried;
        std::vector<piece_s> fewer(t.begin(), t.begin() + static_cast<long>(i));
        fewer.insert(fewer.end(), t.begin() + static_cast<long>(j + 1), t.end());
        if (!fewer.empty() && accept_line(lines, k, fewer)) {
          t = std::move(fewer);
          any = true;
          --i;  // what followed now starts here
          break;
        }
      }
    }
    return any;
  }

  // Keeps only what a bracketed group encloses: a call of a closure literal becomes its body.
  bool keep_insides(std::vector<piece_s>& t, std::vector<std::string>& lines, size_t k) {
    bool any = false;
    for (size_t open = 0; open < t.size() && !exhausted(); ++open) {
      size_t close = partner(t, open);
      if (close == t.size() || close == open + 1) continue;
      std::vector<piece_s> inside(t.begin() + static_cast<long>(open + 1),
                                  t.begin() + static_cast<long>(close));
      if (accept_line(lines, k, inside)) {
        t = std::move(inside);
        any = true;
        open = static_cast<size_t>(-1);  // from the start of what is left
      }
    }
    return any;
  }

  // The closing partner of the bracket at `open`; t.size() for none.
  static size_t partner(const std::vector<piece_s>& t, size_t open) {
    if (nesting(t[open].text) <= 0) return t.size();
    int level = 0;
    size_t close = open;
    for (; close < t.size(); ++close)
      if ((level += nesting(t[close].text)) == 0) break;
    return close;
  }

  // Removes an opening bracket and its partner, keeping what they enclose.
  bool drop_brackets(std::vector<piece_s>& t, std::vector<std::string>& lines, size_t k) {
    bool any = false;
    for (size_t open = 0; open < t.size() && !exhausted(); ++open) {
      size_t close = partner(t, open);
      if (close == t.size()) continue;
      std::vector<piece_s> fewer = t;
      fewer.erase(fewer.begin() + static_cast<long>(close));
      fewer.erase(fewer.begin() + static_cast<long>(open));
      if (accept_line(lines, k, fewer)) {
        t = std::move(fewer);
        any = true;
        --open;  // the next bracket now stands here
      }
    }
    return any;
  }
};

}  // namespace

std::vector<std::string> reduce_session(std::vector<std::string> lines, const keeps_fn& keeps,
                                        const reduce_limits_s& limits, size_t* tests_run) {
  reducer_s r{keeps, limits};
  for (bool progress = true; progress && !r.exhausted();) {
    progress = r.drop_chunks(lines, [&](const std::vector<std::string>& l) { return r.still(l); });
    for (size_t k = lines.size(); k-- > 0 && !r.exhausted();) {
      std::vector<piece_s> t = split_tokens(lines[k]);
      auto accept = [&](const std::vector<piece_s>& fewer) {
        return r.accept_line(lines, k, fewer);
      };
      progress |= r.keep_insides(t, lines, k);
      progress |= r.drop_runs(t, lines, k);
      progress |= r.drop_chunks(t, accept);
      progress |= r.drop_brackets(t, lines, k);
    }
  }
  if (tests_run) *tests_run = r.tests;
  return lines;
}

}  // namespace sigil_fuzz
