// The session generator: expressions, statements and literals from the grammar, with idioms
// that stress the evaluator's sharing of value records, and mutations of finished lines.
#include "fuzz/session_gen.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "fuzz/session_tokens.h"

namespace sigil_fuzz {
namespace {

// splitmix64: tiny, fast, and the same numbers on every compiler and library, which the
// standard distributions do not promise.
uint64_t mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

using list = std::initializer_list<const char*>;

// Names of the global pool. The first ones come up most, so that lines meet on them.
const list kNames = {"a", "b", "x", "f", "m", "i", "s", "y", "g", "p", "n", "c", "#x", "@y", "$z"};
// Parameter names: some shadow the pool, "args" is the name a call binds itself.
const list kParams = {"a", "b", "x", "y", "n", "g", "f", "p", "q", "i"};
const list kMembers = {"x", "y", "a", "b", "next", "self", "args"};
// Loop variables of their own, one for each nesting level, keep most loops bounded; now and
// then a loop counts with a name of the pool, which its body may change.
const list kLoopVars = {"#i", "#j", "#k", "#l", "#m", "#n"};
const list kTexts = {"\"\"",    "\"a\"",  "\"ab\"",  "\"12\"",  "\"-3\"",
                     "\"x y\"", "\"0\"",  "\"\\n\"", "\"\\t\"", "\"a\\0b\"",
                     "\"9x\"",  "\"zz\"", "\"\\r\"", "\" 7\"",  "\"1_0\""};
// Edge values that a literal can write; the lexer refuses 2^63 and beyond (and so
// -9223372036854775808 too), which only a few of them try, as that fails the whole line.
const list kEdges = {"9223372036854775807",
                     "(-9223372036854775807 - 1)",
                     "4294967296",
                     "4294967295",
                     "2147483648",
                     "-2147483649",
                     "3037000500",
                     "1_000_000",
                     "0_0",
                     "-0",
                     "9223372036854775807",
                     "-9223372036854775807"};
const list kOverflows = {"9223372036854775808", "-9223372036854775808", "99999999999999999999"};
const list kArith = {"+", "-", "*", "/", "%", "~"};
const list kCompare = {
    "==", "<", ">", "<=", ">=", "<>", "<>=", "!=", "!<", "!>", "!<=", "!>=", "!<>", "!<>="};
const list kLogic = {"||", "&&", "|", "^", "&"};
const list kAssign = {"=", "=", "=", "+=", "-=", "~=", "*=", "/=", "%="};
const list kStray = {"'", "\\", "`", "$", "\x7f", "\x80", "\xff", "\x01", "..", "...", ":", ",",
                     ";", "}",  "]", ")", "(",    "{",    "[",    "<<",   ">>", "|=",  "&="};
const list kKeywords = {"#>;", "#!;", "#<;", "@>;", "@!;", "@<;", "#< a;", "#> 1;", "@! 2;"};

class gen_s {
 public:
  gen_s(uint64_t seed, const gen_options_s& options) : state_(seed), options_(options) {}

  std::vector<std::string> session() {
    std::vector<std::string> lines;
    size_t count = 5 + below(8) + below(10) + (chance(30) ? below(20) : 0);
    // A few definitions first, so that later lines find values of every kind.
    size_t defs = 1 + below(4);
    for (size_t k = 0; k < count; ++k) {
      std::string l = k < defs ? definition_line() : line();
      if (on("mutations") && chance(12)) l = mutate(l);
      lines.push_back(l);
    }
    return lines;
  }

 private:
  uint64_t state_;
  const gen_options_s& options_;
  size_t loops_ = 0;  // loops around what is being generated

  uint64_t next() { return mix(state_++); }
  size_t below(size_t n) { return n ? next() % n : 0; }
  bool chance(int percent) { return below(100) < static_cast<size_t>(percent); }
  // An index into `weights`, each chosen in proportion to its weight.
  size_t choose(std::initializer_list<size_t> weights) {
    size_t total = 0;
    for (size_t w : weights)
      total += w;
    size_t r = below(total), k = 0;
    for (size_t w : weights) {
      if (r < w) return k;
      r -= w;
      ++k;
    }
    return k - 1;
  }
  const char* pick(list l) { return l.begin()[below(l.size())]; }
  std::string pick_of(std::initializer_list<std::string> l) { return l.begin()[below(l.size())]; }
  // Leans towards the start of the list.
  const char* pick_low(list l) { return l.begin()[below(1 + below(l.size()))]; }
  bool on(std::string_view construct) const {
    return options_.skip.find(construct) == options_.skip.end();
  }

  std::string name() { return pick_low(kNames); }

  std::string integer() {
    if (on("edges") && chance(4)) return below(8) ? pick(kEdges) : pick(kOverflows);
    if (chance(15)) return "-" + std::to_string(1 + below(5));
    return std::to_string(chance(80) ? below(6) : below(100));
  }

  std::string text() { return pick(kTexts); }

  // An integer that is expressible only as a product or sum of literals.
  std::string large() {
    switch (below(4)) {
      case 0:
        return "(4294967296 * 4294967296)";
      case 1:
        return "(3037000500 * 3037000500)";
      case 2:
        return "(9223372036854775807 + " + std::to_string(below(3)) + ")";
      default:
        return "(-9223372036854775807 - " + std::to_string(below(3)) + ")";
    }
  }

  // ----- literals

  // Items separated by commas, now and then with a comma before the closing bracket.
  template <class F>
  std::string items(size_t most, F item) {
    std::string out;
    size_t n = below(most + 1);
    for (size_t k = 0; k < n; ++k) {
      if (k) out += ", ";
      out += item();
    }
    if (n && chance(15)) out += ",";
    return out;
  }

  std::string array(int d) {
    return "[" + items(4, [&] { return expr(d - 1); }) + "]";
  }

  // A key of any kind: what equal keys are is part of what is tested.
  std::string key(int d) {
    switch (below(12)) {
      case 0:
        return text();
      case 1:
        return name();
      case 2:
        return "[" + items(2, [&] { return atom(); }) + "]";
      case 3:
        return "[: " + atom() + " : " + atom() + "]";
      case 4:
        return function(d - 1);
      case 5:
        return closure(d - 1);
      case 6:
        return pick({"undef", "zz", "q"});  // names no line assigns: UNSET keys
      case 7:
        return "-" + std::to_string(1 + below(9));
      case 8:
        return large();
      case 9:
        return d > 0 ? expr(d - 1) : atom();
      default:
        return integer();
    }
  }

  std::string map(int d) {
    std::string body = items(3, [&] { return key(d) + " : " + expr(d - 1); });
    return "[:" + (body.empty() ? "" : " " + body) + "]";
  }

  std::string aggregate(int d) {
    std::string body = items(3, [&] { return std::string(pick(kMembers)) + " : " + expr(d - 1); });
    return "{:" + (body.empty() ? "" : " " + body) + "}";
  }

  // Parameters named like the pool, like each other and like "args", in any position.
  std::string params() {
    std::vector<std::string> names;
    size_t n = below(4);
    for (size_t k = 0; k < n; ++k)
      names.push_back(!names.empty() && chance(12) ? names[below(names.size())] : pick(kParams));
    if (on("args") && chance(15)) {
      size_t at = below(names.size() + 1);
      names.insert(names.begin() + static_cast<long>(at), "args");
      if (chance(20)) names.insert(names.begin() + static_cast<long>(below(names.size())), "args");
    }
    std::string out = "(";
    for (size_t k = 0; k < names.size(); ++k)
      out += (k ? ", " : "") + names[k];
    if (!names.empty() && chance(10)) out += ",";
    return out + ")";
  }

  std::string body(int d) {
    std::string out;
    size_t n = below(3) + (chance(70) ? 1 : 0);
    for (size_t k = 0; k < n; ++k)
      out += (k ? " " : "") + stmt(d - 1);
    return out;
  }

  std::string function(int d) { return "{{" + params() + " " + body(d) + "}}"; }
  std::string closure(int d) { return "{" + params() + " " + body(d) + "}"; }

  std::string literal(int d) {
    switch (choose({2, 1, 1, 2, 1, 2})) {
      case 0:
        return array(d);
      case 1:
        return map(d);
      case 2:
        return aggregate(d);
      case 3:
        return function(d);
      case 4:
        return closure(d);
      default:
        return pick({"[]", "[:]", "{:}", "{{() }}", "{() }"});
    }
  }

  // ----- expressions

  std::string atom() {
    switch (choose({3, 1, 6})) {
      case 0:
        return integer();
      case 1:
        return text();
      default:
        return name();
    }
  }

  std::string primary(int d) {
    if (d <= 0) return atom();
    switch (choose({4, 2, 1, 1, 4})) {
      case 0:
        return name();
      case 1:
        return integer();
      case 2:
        return text();
      case 3:
        return "(" + expr(d - 1) + ")";
      default:
        return literal(d);
    }
  }

  std::string suffix(int d) {
    switch (choose({2, 1, 2, 1, 1, 3})) {
      case 0:
        return "." + std::string(pick(kMembers));
      case 1:
        return chance(50) ? "++" : "--";
      case 2:
        return "(" + items(3, [&] { return expr(d - 1); }) + ")";
      case 3:
        return "[" + std::string(chance(50) ? atom() : integer()) + ", " + integer() + "]";
      case 4:
        return chance(50) ? "[]" : "[" + integer() + ", " + integer() + ", " + atom() + "]";
      default:
        return "[" + (chance(70) ? std::to_string(below(4)) : expr(d - 1)) + "]";
    }
  }

  std::string postfix(int d) {
    std::string out = primary(d);
    // A function literal is mostly there to be called, mostly with as many arguments as it
    // has parameters.
    if (out.front() == '{' && out[1] != ':' && chance(50)) {
      std::string params = out.substr(out.find('('), out.find(')') - out.find('('));
      size_t n = params.size() > 1 ? 1 + std::count(params.begin(), params.end(), ',') : 0;
      if (params.back() == ',') --n;
      if (chance(25)) n = below(4);
      std::string args;
      for (size_t k = 0; k < n; ++k)
        args += (k ? ", " : "") + expr(d - 1);
      out += "(" + args + ")";
    }
    if (chance(30)) {
      size_t n = 1 + below(3);
      for (size_t k = 0; k < n; ++k)
        out += suffix(d);
    }
    return out;
  }

  std::string prefixed(int d) {
    if (on("mutations") && chance(1)) return std::string(pick({"!", "++", "--", "~"})) + postfix(d);
    return postfix(d);
  }

  // Two to five operands joined by operators of any level: the parser's precedence and the
  // evaluator's short paths for each level meet here.
  std::string chain(int d) {
    size_t n = 2 + below(2) + (chance(25) ? below(3) : 0);
    int family = static_cast<int>(below(4));
    std::string out = prefixed(d - 1);
    for (size_t k = 1; k < n; ++k) {
      int f = chance(70) ? family : static_cast<int>(below(4));
      const char* op = f == 0   ? pick(kArith)
                       : f == 1 ? pick(kCompare)
                       : f == 2 ? pick(kLogic)
                                : "~";
      out += std::string(" ") + op + " " + prefixed(d - 1);
    }
    return out;
  }

  std::string target(int d) {
    switch (choose({2, 1, 1, 1, 1, 1, 1, 1, 1, 4})) {
      case 0:
        return name() + "[" + std::to_string(below(3)) + "]";
      case 1:
        return name() + "." + pick(kMembers);
      case 2:
        return name() + "." + pick(kMembers) + "." + pick(kMembers);
      case 3:
        return name() + "[" + std::to_string(below(2)) + "][" + std::to_string(below(2)) + "]";
      case 4:
        return pick({"[1]", "{: a : 1}.a", "5", "\"s\"", "[: 1 : 2][1]", "{{() 0;}}", "[1, 2][0]"});
      case 5:
        return "(" + name() + ")";
      case 6:
        return "(" + name() + " + 0)";
      case 7:
        return name() + "(" + atom() + ")";
      case 8:
        return name() + "[" + key(d - 1) + "]";
      default:
        return name();
    }
  }

  std::string assignment(int d) { return target(d) + " " + pick(kAssign) + " " + expr(d - 1); }

  std::string expr(int d) {
    if (d <= 0) return chance(85) ? atom() : prefixed(0);
    switch (choose({7, 5, 3, 1, 4})) {
      case 0:
        return prefixed(d);
      case 1:
        return chain(d);
      case 2:
        return assignment(d);
      case 3:
        return interfering();
      default:
        return postfix(d);
    }
  }

  // A truth value: comparisons and logical chains, as conditions of ? and loops.
  std::string condition(int d) {
    std::string out = atom() + " " + pick(kCompare) + " " + atom();
    size_t n = chance(40) ? 1 + below(3) : 0;
    for (size_t k = 0; k < n; ++k) {
      out += std::string(" ") + pick(kLogic) + " ";
      out += chance(60) ? atom() + " " + pick(kCompare) + " " + atom() : expr(d - 1);
    }
    return chance(15) ? expr(d) : out;
  }

  // ----- statements

  std::string block(int d) {
    std::string out = "{";
    size_t n = below(3);
    for (size_t k = 0; k < n; ++k)
      out += " " + stmt(d - 1);
    return out + (n ? " }" : "}");
  }

  std::string if_stmt(int d) { return "? (" + condition(d) + ") " + block(d) + " " + block(d); }

  std::string for_stmt(int d) {
    std::string v = chance(85) ? kLoopVars.begin()[loops_ % kLoopVars.size()] : pick({"i", "n"});
    ++loops_;
    std::string out = loop(d, v);
    --loops_;
    return out;
  }

  std::string loop(int d, const std::string& v) {
    std::string kw = chance(70) ? "#" : "@";
    std::string bound = std::to_string(chance(85) ? below(5) : 5 + below(40));
    std::string init = v + " = " + std::to_string(below(2));
    // "<>" ends only when the count meets the bound, so it starts below it.
    const char* op = pick({"<", "<", "<=", "!>=", "<>"});
    if (op[1] == '>') init = v + " = 0";
    std::string cond = v + " " + op + " " + bound;
    std::string step = chance(60) ? v + " += 1" : v + "++";
    switch (below(8)) {
      case 0:  // no init: the loop starts from whatever the variable holds
        init = "";
        cond = v + " < " + bound;
        break;
      case 1: {  // the step in the body
        return kw + " (" + init + "; " + cond + ";) { " + step + "; " + stmt(d - 1) + " }";
      }
      case 2: {  // no condition: a failure in the body ends the loop
        std::string stop =
            pick_of({"1 / (3 - " + v + ");", "#!;", "[1][-" + v + "];", "0 % (2 - " + v + ");"});
        return kw + " (" + init + "; ; " + step + ") { " + stop + " " + stmt(d - 1) + " }";
      }
      case 3:
        cond = condition(d);
        if (chance(95)) cond = v + " < " + bound + " && (" + cond + ")";
        break;
      case 4:  // counting down
        init = v + " = " + bound;
        cond = v + pick({" > 0", " >= 1", " !<= 0"});
        step = v + " -= " + pick({"1", "2"});
        break;
      default:
        break;
    }
    if (below(1000) < 5) return kw + " (;;) " + block(d);  // runs until the fuel is spent
    return kw + " (" + init + "; " + cond + "; " + step + ") " + block(d);
  }

  std::string stmt(int d) {
    if (d <= 0) return expr(0) + ";";
    switch (choose({2, 1, 1, 16})) {
      case 0:
        return if_stmt(d);
      case 1:
        return for_stmt(d);
      case 2:
        return idiom(d);
      default:
        if (on("mutations") && chance(5)) return pick(kKeywords);
        return expr(d) + ";";
    }
  }

  // ----- idioms

  // Operands that change each other: the evaluation order, and what a short path reads in
  // place, decide the value.
  std::string interfering() {
    std::string v = name();
    switch (below(19)) {
      case 16:
        // A text that grows in place: the target joined with one more operand, which may itself
        // read or change the target.
        switch (below(4)) {
          case 0:
            return v + " = " + v + " ~ " + atom();
          case 1:
            return v + " = " + v + " ~ " + v;
          case 2:
            return v + " = " + v + " ~ (" + v + " = " + atom() + ")";
          default:
            return v + " = " + v + " ~ (" + v + " ~= " + atom() + ")";
        }
      case 17:
        // A chain of joins whose first operand is a variable: the chain's text grows in place
        // after the first join.
        return v + " ~ " + atom() + " ~ (" + v + " = " + atom() + ") ~ " + v;
      case 18:
        // A call of plain arguments whose callee an argument's evaluation may not touch, and
        // one whose parameter list names args.
        return v + " = {{(a, b) a ~ b;}}; " + v + "(" + atom() + ", " + v + ")";
      case 0:
        return v + " + (" + v + " = " + integer() + ")";
      case 1:
        return v + "[0] + (" + v + " = " + atom() + ")";
      case 2:
        return v + " * " + v + "++";
      case 3:
        return v + "[0] = " + v;
      case 4:
        return v + " = " + v + "++";
      case 5:
        return v + " " + pick(kAssign) + " " + v + pick({"++", "--"});
      case 6:
        return v + "[" + v + "[0]++]";
      case 7:
        return v + "(" + v + " = " + atom() + ")";
      case 8:
        return v + "." + pick(kMembers) + " + (" + v + " = " + atom() + ")";
      case 9:
        return v + " ~ (" + v + " ~= " + atom() + ")";
      case 10:
        return "(" + v + " = [1, 2])[" + v + " = 0]";
      case 11:
        return v + "[1, 2] = (" + v + " = " + atom() + ")";
      case 12:
        return v + " " + pick(kCompare) + " (" + v + " = " + atom() + ")";
      case 13:
        return v + " " + pick(kLogic) + " (" + v + " = " + atom() + ")";
      case 14:
        return "[" + v + ", " + v + "++, " + v + "]";
      default:
        return v + " = [" + v + ", " + v + "]";
    }
  }

  std::string idiom(int d) {
    switch (below(14)) {
      case 0:
        if (on("recursion")) return recursion();
        break;
      case 1:
        if (on("selfref")) return self_reference();
        break;
      case 2:
        return args_call(d);
      case 3: {
        std::string v = name();
        return v + " = [10, 20, 30, 40, 50]; " + v + subrange() + ";";
      }
      case 4:
        return "f = {(a) {(b) [{: x : a + b}];};}; f(" + atom() + ")(" + atom() + ")[0].x" +
               pick({"++", "--", " += 1", " = f", ""}) + ";";
      case 5: {
        std::string v = name();
        return v + " = " + (chance(70) ? literal(d - 1) : atom()) + "; " + v + pick({"++", "--"}) +
               "; " + v + ";";
      }
      case 6:
        return target(d) + " " + pick(kAssign) + " " + atom() + ";";
      case 7:
        return "m = [: " + items(6, [&] { return key(d - 1) + " : " + atom(); }) + "]; m[" +
               key(d - 1) + "];";
      case 8:
        if (on("edges")) return edge();
        break;
      case 9: {
        std::string out = atom();
        size_t n = 4 + below(9);
        for (size_t k = 0; k < n; ++k)
          out += " ~ " + (chance(80) ? atom() : primary(d - 1));
        return out + ";";
      }
      case 10:
        return atom() + " " + pick(kCompare) + " " + (chance(50) ? atom() : literal(d - 1)) + ";";
      case 11:
        return "? (" + condition(d) + " " + pick(kLogic) + " " + condition(d) + ") { " + atom() +
               "; } { " + atom() + "; }";
      case 12:
        return interfering() + ";";
      default:
        break;
    }
    return expr(d) + ";";
  }

  std::string subrange() {
    switch (below(6)) {
      case 0:
        return "[]";
      case 1:
        return "[" + std::to_string(below(4)) + "][0]";
      case 2:
        return "[" + std::to_string(below(3)) + ", " + std::to_string(below(4)) + ", " +
               std::to_string(below(9)) + "]";
      default: {
        auto end = [&] { return std::to_string(static_cast<int>(below(14)) - 6); };
        return "[" + end() + ", " + end() + "]";
      }
    }
  }

  // Recursion through arguments: a function that gets itself to call.
  std::string recursion() {
    std::string f = pick({"f", "g", "h"});
    std::string g = on("args") && chance(25) ? "args" : pick({"g", "k", "f"});
    std::string n = pick({"n", "x", "i"});
    std::string depth = chance(85) ? std::to_string(below(7)) : pick({"800", "2100", "30"});
    std::string step = pick_of(
        {g + "(" + g + ", " + n + " - 1)", n + " + " + g + "(" + g + ", " + n + " - 1)",
         "[" + g + "(" + g + ", " + n + " - 1)]", g + "(" + g + ", " + n + " - 1, " + n + ")"});
    std::string open = chance(75) ? "{{" : "{";
    std::string close = open == "{{" ? "}}" : "}";
    std::string call = chance(80) ? f + "(" + f + ", " + depth + ")" : f + "(" + f + ")";
    return f + " = " + open + "(" + g + ", " + n + ") ? (" + n + " > 0) { " + step + "; } { " +
           atom() + "; }" + close + "; " + call + ";";
  }

  // Containers and closures that hold themselves.
  std::string self_reference() {
    std::string v = name();
    switch (below(10)) {
      case 0:
        return v + " = [1]; " + v + "[0] = " + v + ";";
      case 1:
        return v + " = [1, 2]; " + v + "[1] = " + v + "; " + v + "[1][1][0];";
      case 2:
        return v + " = [:]; " + v + " = [: " + v + " : " + v + "];";
      case 3:
        return v + " = [: 0 : 1]; " + v + "[0] = " + v + "; " + v + "[0][0];";
      case 4:
        return v + " = {: x : 1}; " + v + ".self = " + v + "; " + v + ".self.self.x;";
      case 5:
        return v + " = {() " + v + ";}; " + v + "()" + (chance(50) ? "()" : "") + ";";
      case 6:
        return "{{() " + v + " = {() " + v + ";}; " + v + "();}}();";
      case 7:
        return v + " = [0]; " + v + "[0] = {() " + v + ";}; " + v + "[0]();";
      case 8:
        return v + " = [: 1 : 2]; " + v + "[1] = [: " + v + " : " + v + "]; " + v + ";";
      default:
        return v + " = [" + v + ", " + v + "]; " + v + " = [" + v + ", " + v + "];";
    }
  }

  // Calls whose parameters are named "args", or that get fewer or more arguments.
  std::string args_call(int d) {
    std::string callee;
    if (on("args") && chance(60)) {
      const char* ps = pick(
          {"(args, y)", "(x, args)", "(x, args, y)", "(args, args)", "(args)", "(args, x, args)"});
      const char* uses =
          pick({"y;", "args;", "x;", "args[0];", "args[1];", "x + y;", "args[0, 2];"});
      callee = chance(70) ? std::string("{{") + ps + " " + uses + "}}"
                          : std::string("{") + ps + " " + uses + "}";
    } else {
      callee = chance(50) ? function(d - 1) : closure(d - 1);
    }
    std::string args = "(" + items(3, [&] { return atom(); }) + ")";
    if (chance(40)) {
      std::string v = name();
      return v + " = " + callee + "; " + v + args + ";";
    }
    return callee + args + ";";
  }

  // The edges of 64-bit arithmetic and division by zero.
  std::string edge() {
    switch (below(10)) {
      case 0:
        return "9223372036854775807 + 1;";
      case 1:
        return "(-9223372036854775807 - 1) / -1;";
      case 2:
        return "(-9223372036854775807 - 1) % -1;";
      case 3:
        return "x = -9223372036854775807 - 1; x /= -1;";
      case 4:
        return atom() + " / 0;";
      case 5:
        return atom() + " % " + pick({"0", "\"\"", "undef", "[]"}) + ";";
      case 6:
        return name() + pick({" /= 0;", " %= 0;", " *= 9223372036854775807;"});
      case 7:
        return large() + " " + pick(kArith) + " " + large() + ";";
      case 8:
        return "-9223372036854775807 - " + std::to_string(below(3)) + ";";
      default:
        return "x = 9223372036854775807; x++; x;";
    }
  }

  // ----- lines

  std::string definition_line() {
    std::string v = name();
    return v + " = " + literal(2) + ";";
  }

  // Nesting around the interpreter's limit of 2000 levels: parsing, evaluating, copying and
  // printing each recurse once per level, and each must stop with "Stack Overflow" in time.
  std::string deep() {
    const size_t sizes[] = {700, 1990 + below(20), 1990 + below(20), 2600};
    size_t n = sizes[below(4)];
    auto nest = [&](const std::string& open, const std::string& inner, const std::string& close) {
      std::string out;
      for (size_t k = 0; k < n; ++k)
        out += open;
      out += inner;
      for (size_t k = 0; k < n; ++k)
        out += close;
      return out;
    };
    std::string v = name();
    switch (below(5)) {
      case 0:
        return v + " = " + nest("[", "1", "]") + "; " + v + ";";
      case 1:
        return v + " = " + nest("(", "1", ")") + ";";
      case 2:
        return nest("? (1) { ", v + ";", " } {}");
      case 3:
        return v + " = " + nest("[: 1 : ", "2", "]") + "; " + v + "[1][1];";
      default:
        return v + " = " + nest("{: x : ", "3", "}") + "; " + v + ".x.x = " + v + ";";
    }
  }

  std::string line() {
    if (on("deep") && below(1000) < 3) return deep();
    size_t target = 20 + below(160);
    std::string out;
    for (int tries = 0; tries < 6 && out.size() < target; ++tries) {
      int d = 2 + static_cast<int>(below(2)) + (chance(10) ? 2 : 0);
      std::string s = stmt(d);
      if (s.size() > 200 && chance(90)) continue;  // keep lines mostly short
      out += (out.empty() ? "" : " ") + s;
      if (chance(35)) break;
    }
    return out;
  }

  // Near-valid input: one or two tokens dropped, doubled, swapped or inserted, or the line
  // cut short, an unterminated string or a bad escape.
  std::string mutate(const std::string& l) {
    std::vector<piece_s> t = split_tokens(l);
    size_t n = 1 + (chance(30) ? 1 : 0);
    for (size_t k = 0; k < n && !t.empty(); ++k) {
      size_t at = below(t.size());
      switch (below(10)) {
        case 0:
          t.erase(t.begin() + static_cast<long>(at));
          break;
        case 1:
          t.insert(t.begin() + static_cast<long>(at), t[at]);
          break;
        case 2:
          if (at + 1 < t.size()) std::swap(t[at].text, t[at + 1].text);
          break;
        case 3:
          t.insert(t.begin() + static_cast<long>(at), {" ", pick({"!", "++", "--", "~"})});
          break;
        case 4:
          t.insert(t.begin() + static_cast<long>(at), {" ", pick(kKeywords)});
          break;
        case 5:
          t.insert(t.begin() + static_cast<long>(at),
                   {" ", pick({"// c", "/* c */", "/*", "/**/", "//"})});
          break;
        case 6:
          t.insert(t.begin() + static_cast<long>(at), {chance(50) ? " " : "", pick(kStray)});
          break;
        case 7:
          t.resize(at + 1);
          break;
        case 8:
          t.push_back({" ", pick({"\"abc", "\"", "\"\\q\"", "\"\\\"", "\"\\x41\"", "\"a\\"})});
          break;
        default:
          t.insert(t.begin() + static_cast<long>(at),
                   {" ", pick({"\"\\q\"", "\"\\", "\"\xc3\"", "\"\xe2\x82\"", "\"\\0\\t\""})});
          break;
      }
    }
    return join_tokens(t);
  }
};

}  // namespace

namespace {

const std::pair<const char*, const char*> kSkippable[] = {
    {"args", "parameters named args"},
    {"recursion", "functions that call themselves through an argument"},
    {"selfref", "containers and closures that hold themselves"},
    {"edges", "64-bit edge values and their arithmetic"},
    {"mutations", "near-valid lines: tokens dropped, doubled, swapped or inserted"},
    {"deep", "lines nested about as deep as the interpreter allows"},
};

}  // namespace

bool add_skips(std::string_view list, gen_options_s& options) {
  while (!list.empty()) {
    size_t comma = list.find(',');
    std::string_view name = list.substr(0, comma);
    bool known = false;
    for (const auto& [n, what] : kSkippable)
      known = known || name == n;
    if (!known) return false;
    options.skip.emplace(name);
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
  }
  return true;
}

std::string skippable_help() {
  std::string out;
  for (const auto& [name, what] : kSkippable)
    out += std::string("  ") + name + ": " + what + "\n";
  return out;
}

std::vector<std::string> generate_session(uint64_t seed, const gen_options_s& options) {
  return gen_s(seed, options).session();
}

uint64_t session_seed(uint64_t base, uint64_t index) {
  return mix(mix(base) ^ index);
}

}  // namespace sigil_fuzz
