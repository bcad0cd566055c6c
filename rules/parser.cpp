// parse, expect and the composition of Parser_exception's message.
#include "rules/parser.h"

#include "core/depth.h"
#include "rules/rule_ctor.h"

namespace sigil {
namespace {

// Turns a run of tokens into a statement tree and rejects what does not fit. parse tests the first
// token against stmt_first, has R_Stmts_ctor build the tree and then requires the end mark through
// expect. On a mismatch expect throws Parser_exception, whose message is composed from the label,
// the expected kinds and the source text up to the offending token.
constexpr std::string_view kFile = "parser";

// Each kind takes one bit of a 64-bit word, so a listed kind must be below 64; a larger shift
// would be undefined.
constexpr uint64_t bits_of(std::initializer_list<kind_e> kinds) {
  uint64_t b = 0;
  for (kind_e k : kinds)
    b |= uint64_t{1} << k;
  return b;
}

std::string_view name_of(kind_e k, unsigned line) {
  check_index(k, kind_count, kFile, line);
  return kind_names[k];
}

std::string quoted(kind_e k, unsigned line) {
  std::string s = "'";
  s += name_of(k, line);
  s += "'";
  return s;
}

std::string message_of(std::string_view label, const std::vector<kind_e>& expected,
                       token_s* found) {
  check_index(0, expected.size(), kFile, 38);
  std::string list = quoted(expected[0], 38);
  if (expected.size() >= 2) {
    // Two kinds read "either 'a' or 'b'", three read "either 'a', 'b' or 'c'", and a single kind
    // is just quoted. The loop stops short of the last kind, which follows "or".
    list = "either " + list;
    for (size_t i = 1; i + 1 < expected.size(); ++i) {
      check_index(i, expected.size(), kFile, 44);
      list += ", " + quoted(expected[i], 45);
    }
    list += " or " + quoted(expected.back(), 47);
  }
  std::string m = "In '";
  m += label;
  m += "' Expected ";
  m += list;
  m += " found '";
  m += name_of(found->kind, 50);
  m += "' at line: >>";
  m += found->src->slice(0, found->end);
  m += "<<";
  return m;
}

bool contains(const std::vector<kind_e>& list, kind_e k) {
  for (kind_e e : list)
    if (e == k) return true;
  return false;
}

// The message is composed after the preconditions, which the base class cannot wait for.
std::string checked_message(std::string_view label, const std::vector<kind_e>& expected,
                            token_s* found) {
  check(!expected.empty(), kFile, 27);
  check(found != nullptr, kFile, 28);
  check(!contains(expected, found->kind), kFile, 31);
  return message_of(label, expected, found);
}

}  // namespace

const kind_set_s expr_first{bits_of({SIGIL_EXPR_FIRST})};
const kind_set_s stmt_first{
    bits_of({SIGIL_EXPR_FIRST, T_If, T_For, T_ForEach, T_Continue, T_Break, T_Return})};
const kind_set_s primary_first{
    bits_of({T_Identifier, T_String, T_Integer, T_Float, T_LRound, T_LSquare, T_LCurly})};

// The base is initialized first, so the message is composed from the parameter `expected` before
// the member of that name moves its contents away.
Parser_exception::Parser_exception(std::string_view label, std::vector<kind_e> expected,
                                   token_s* found)
    : Exception(checked_message(label, expected, found)),
      expected(std::move(expected)),
      found(found) {
  if (found->src) keep_ = source_ref::share(found->src);
}

void expect(std::string_view label, std::initializer_list<kind_e> kinds, token_s* token) {
  check(kinds.size() != 0, kFile, 63);
  check(token != nullptr, kFile, 64);
  for (kind_e k : kinds)
    if (token->kind == k) return;
  Parser_exception error(label, std::vector<kind_e>(kinds), token);
  prepare_to_unwind();
  throw error;
}

R_Stmts_s* parse(token_s* first) {
  check(first != nullptr, kFile, 83);
  // T_Undefined passes although stmt_first lacks it: it is the end mark, so input without
  // statements starts with it.
  if (first->kind != T_Undefined && !stmt_first.has(first->kind)) {
    std::string msg = "found '";
    msg += name_of(first->kind, 87);
    msg += "'";
    assert_failure(kFile, 87, msg);
  }
  token_s* cursor = first;
  R_Stmts_s* root = R_Stmts_ctor(cursor);
  // A token left over after the statements raises Parser_exception here.
  expect("parse(1)", {T_Undefined}, cursor);
  check(root->kind == R_Stmts, kFile, 92);
  return root;
}

}  // namespace sigil
