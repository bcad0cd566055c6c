// Values below what a transcript shows: deep copies, conversions, text forms, members, map keys
// and the result line of print_var.
#include "values/var.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/output.h"
#include "rules/operators.h"
#include "rules/rule_eval.h"
#include "rules/rules.h"
#include "tests/unit/test_util.h"
#include "values/print.h"

namespace sigil {
namespace {

// ---------------------------------------------------------------------------------------------
// Building values by hand

Var str(std::string_view s) {
  // Each call copies the bytes into storage of its own, so two calls with the same non-empty text
  // give two different map keys. A test that needs one key twice must reuse the handle or the
  // text_s.
  return make_string(text_s::copy_of(s));
}

// The array holds handles to the very records passed in, not copies, so records that a test has
// built by hand get inside unchanged.
Var arr(std::initializer_list<Var> items) {
  // An empty container is a record whose payload pointer is null. Code that reads the payload has
  // to expect that, and as a map key such a record equals an unset value.
  if (items.size() == 0) return make_array(nullptr);
  arr_buf_s* a = arr_buf_s::allocate(items.size());
  size_t i = 0;
  for (const Var& v : items)
    a->elems()[i++] = v;
  return make_array(a);
}

// Members keep the order of the list, which the text forms show. Names go through intern here and
// in member_of, so both sides use the same key.
Var agg(std::initializer_list<std::pair<std::string_view, Var>> members) {
  if (members.size() == 0) return make_aggregate(nullptr);
  auto* m = new agg_map_s();
  for (const auto& [name, v] : members)
    m->set(intern(name), v);
  return make_aggregate(m);
}

// A key that is already present keeps its first handle and takes the new value, so a list with
// repeated keys gives fewer entries than it has pairs.
Var map(std::initializer_list<std::pair<Var, Var>> entries) {
  if (entries.size() == 0) return make_map(nullptr);
  auto* m = new var_map_s();
  for (const auto& [k, v] : entries)
    m->set(k, v);
  return make_map(m);
}

// Works on a non-empty array only: neither the kind, the null payload of an empty array nor the
// index is checked. The result is the slot itself, so a change made through it shows in the array.
Var& elem(const Var& a, size_t i) {
  return a.data->arr_val->elems()[i];
}

// Looks without side effects, unlike Var::member, which adds a missing name and turns other kinds
// into aggregates. The record must already be an aggregate; an empty one has no map, hence the
// null test.
Var* member_of(const Var& a, std::string_view name) {
  return a.data->agg_val ? a.data->agg_val->find(intern(name)) : nullptr;
}

// A record of a kind beyond the eleven, which no operation makes.
Var bad_kind() {
  // Only the kind is overwritten; the payload stays as new_var_data left it.
  Var v = new_var_data();
  v.data->type = static_cast<var_type_e>(11);
  return v;
}

// Storing the pointer does not raise the count, so that is done by hand. In
// reference_to(make_integer(1)) the argument's own handle dies at the end of the full expression,
// and the extra count is what keeps the record alive for the reference.
Var reference_to(const Var& target) {
  Var v = new_var_data();
  v.data->type = REFERENCE;
  v.data->ref_val = target.data;
  ++target.data->refs;  // the reference holds its record
  return v;
}

// The argument fills the whole 64-bit payload, so one literal sets both 32-bit words:
// 0x0000000900000004 has low word 4 and high word 9.
Var internal(uint64_t words) {
  Var v = new_var_data();
  v.data->type = INTERNAL;
  v.data->raw = words;
  return v;
}

// The literal nodes that function and closure values point at.
struct literals_s {
  // Must stay the first member: members are initialised in the order of declaration, and the nodes
  // below are made from this line. The text is not parsed here. The nodes are bare, which is
  // enough because these tests copy, compare and print functions but do not call them.
  source_ref line = source_ref::adopt(new Source("{{() 1;}} {() 2;}"));
  R_s* fn_node = R_Lit_Function_new(*line);
  // A second node of the same kind, so that two functions can differ in nothing but their node.
  R_s* other_fn_node = R_Lit_Function_new(*line);
  R_s* cl_node = R_Lit_Closure_new(*line);
};
// One set for the whole run, built on first use. Every function() therefore points at the same
// node, which lets tests compare a copy's node with lit().fn_node and treat two functions as one
// key.
literals_s& lit() {
  static literals_s l;
  return l;
}

// Gets no frame, so the payload's ctx is null; closures made below have one.
Var function() {
  return make_function(lit().fn_node, lit().line.get());
}

// A closure over a new parentless frame holding `vars`.
Var closure_over(std::initializer_list<std::pair<std::string_view, Var>> vars = {}) {
  // The local handle takes over the count that make returns and drops it when the helper returns,
  // so the frame lives on through the closure. Each call makes a new frame, so two closures from
  // here are different map keys even with equal variables.
  auto frame = counted<context_s>::adopt(context_s::make(nullptr));
  for (const auto& [name, v] : vars)
    frame->set(intern(name), v);
  return make_closure(frame.get(), lit().cl_node, lit().line.get());
}

// ---------------------------------------------------------------------------------------------
// Reading results

std::string text(const Var& v) {
  // The bytes are copied into a std::string before the temporary text goes away at the end of the
  // statement; handing out the view could leave it pointing at freed bytes.
  return std::string(v.to_string().view());
}
// Among the kinds tested here the two forms differ for a plain unset value only: to_string gives
// no text and toString gives (unset).
std::string shown(const Var& v) {
  return std::string(v.toString().view());
}

// Everything print_line writes while the capture lives.
struct capture_s {
  // The address of this string is registered for as long as the object lives, which is why copying
  // is deleted. The destructor clears the registration instead of restoring an earlier one, so
  // captures must not be nested: the end of an inner one would also stop the outer.
  std::string out;
  capture_s() { set_output_capture(&out); }
  ~capture_s() { set_output_capture(nullptr); }
  capture_s(const capture_s&) = delete;
  capture_s& operator=(const capture_s&) = delete;
};

// If print_var raises, the capture still ends but the text written so far is lost. Tests that look
// at an unfinished line hold a capture_s themselves.
std::string printed(const Var& v) {
  capture_s c;
  print_var(v);
  return c.out;
}

// The line that dup writes for a function or closure it copies.
const std::string kNotice = "COPYING CONTEXT --------------------\n";

// For 0 this is the empty string, which then demands that nothing at all was written.
std::string notices(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i)
    s += kNotice;
  return s;
}

// Comparing doubles with == would fail for two equal NaNs and would take 0.0 and -0.0 for the
// same; comparing the bits gets both right.
uint64_t bits(double d) {
  return std::bit_cast<uint64_t>(d);
}

// The NaN that UNSET and the failed conversions give: quiet, sign bit clear.
constexpr uint64_t kQuietNaN = 0x7FF8000000000000ull;
// Built from bits so that the sign is certain: the sign bit decides between the texts nan and
// -nan, and the conversions are compared bit by bit.
const double kNaN = std::bit_cast<double>(kQuietNaN);
const double kNegNaN = std::bit_cast<double>(0xFFF8000000000000ull);
const double kInf = std::numeric_limits<double>::infinity();

// ---------------------------------------------------------------------------------------------
// Records shared by handles

TEST(Record, ClearAndSetIntegerChangeEveryHolder) {
  // Copying a Var copies the handle, so a and b share one record, and a change of kind or payload
  // through b is seen through a.
  Var a = str("abc");
  Var b = a;
  b.set_integer(5);
  EXPECT_EQ(a.get_type(), INTEGER);
  EXPECT_EQ(a.to_integer(), 5);
  b.clear();
  EXPECT_EQ(a.get_type(), UNSET);
  // The payload has to be zeroed along with the kind. Map keys compare the payload and ignore the
  // kind, so a leftover 5 would make this unset value a different key from other unset values.
  EXPECT_EQ(a.data->raw, 0u);
}

// A reference owns its target: unlike a number it is no payload to copy or to overwrite alone.
TEST(Record, AssignedReferenceIsCopiedToAReferenceToNothing) {
  Var target = make_integer(3);
  Var ref = reference_to(target);
  Var into = make_integer(0);
  assign_value(T_Ass, into.data, ref.data, Var());
  EXPECT_EQ(into.get_type(), REFERENCE);
  EXPECT_EQ(into.data->ref_val, nullptr);
  // The two holders are the handle target and the reference ref. A count of 3 would mean that the
  // assigned record had taken hold of the target as well.
  EXPECT_EQ(target.data->refs, 2u);
}

TEST(Record, NumberStoredOverAReferenceLetsGoOfItsTarget) {
  Var target = make_integer(3);
  Var ref = reference_to(target);
  // The reference raised the target's count to 2. The store has to give that one back before the
  // number replaces the pointer, or the target's record could not be freed later.
  store_scalar(ref.data, INTEGER, 5);
  EXPECT_EQ(ref.to_integer(), 5);
  EXPECT_EQ(target.data->refs, 1u);
}

// ---------------------------------------------------------------------------------------------
// Deep copy

TEST(Dup, NumbersAndInternalsCopyTheirPayloadIntoANewRecord) {
  // The internal value has two different non-zero words, so a copy that carried over only one half
  // of the payload would be noticed.
  const std::pair<const char*, std::function<Var()>> cases[] = {
      {"integer", [] { return make_integer(7); }},
      {"float", [] { return make_float(-2.5); }},
      {"internal", [] { return internal(0x0000000900000004ull); }},
  };
  for (const auto& [what, make] : cases) {
    Var v = make();
    Var c = v.dup();
    EXPECT_NE(c.data, v.data) << what;
    EXPECT_EQ(c.get_type(), v.get_type()) << what;
    EXPECT_EQ(c.data->raw, v.data->raw) << what;
  }
  // Equal payloads alone would not show that the records are separate, so the copy is changed and
  // the source read again.
  Var seven = make_integer(7);
  Var copy = seven.dup();
  copy.set_integer(8);
  EXPECT_EQ(seven.to_integer(), 7);
}

TEST(Dup, UnsetCopiesToANewUnsetRecord) {
  Var v = make_unset();
  Var c = v.dup();
  EXPECT_NE(c.data, v.data);
  EXPECT_EQ(c.get_type(), UNSET);
  EXPECT_EQ(c.data->raw, 0u);
}

TEST(Dup, ReferenceCopiesToAReferenceToNothing) {
  Var target = make_integer(3);
  // A deep copy does not follow a reference to its target. The copy keeps the kind and loses the
  // pointer, just as assignment does in the Record tests.
  Var c = reference_to(target).dup();
  EXPECT_EQ(c.get_type(), REFERENCE);
  EXPECT_EQ(c.data->ref_val, nullptr);
}

TEST(Dup, StringGetsNewStorageWithTheSameBytes) {
  Var v = str("abc");
  Var c = v.dup();
  ASSERT_NE(c.data->str_val, nullptr);
  EXPECT_NE(c.data->str_val, v.data->str_val);
  EXPECT_EQ(text(c), "abc");
  EXPECT_NE(c.opCmp(&v), 0);  // so the copy is another map key

  // Empty text has no storage, so there is nothing to duplicate and both payloads are null. Unlike
  // a copy of "abc", this copy is therefore still the same map key as its source.
  Var empty = str("");
  Var empty_copy = empty.dup();
  EXPECT_EQ(empty_copy.get_type(), STRING);
  EXPECT_EQ(empty_copy.data->str_val, nullptr);
}

TEST(Dup, NestedArraysAreCopiedThrough) {
  Var v = arr({arr({make_integer(1)}), arr({make_integer(2)})});
  Var c = v.dup();
  ASSERT_NE(c.data->arr_val, v.data->arr_val);
  for (size_t i = 0; i < 2; ++i) {
    // Both levels are checked: the element records and the buffers they point at. New records
    // around shared inner buffers would still let a change in the copy reach the original.
    EXPECT_NE(elem(c, i).data, elem(v, i).data);
    EXPECT_NE(elem(c, i).data->arr_val, elem(v, i).data->arr_val);
  }
  elem(elem(c, 0), 0).set_integer(9);
  EXPECT_EQ(text(v), "[ 0 : [ 0 : 1, ], 1 : [ 0 : 2, ], ]");
  EXPECT_EQ(text(c), "[ 0 : [ 0 : 9, ], 1 : [ 0 : 2, ], ]");
}

TEST(Dup, MapCopySharesTheKeyRecordsOnly) {
  Var key_s = str("k");
  Var key_i = make_integer(1);
  Var v = map({{key_s, make_integer(10)}, {key_i, make_integer(20)}});
  Var c = v.dup();
  ASSERT_NE(c.data->map_val, v.data->map_val);
  ASSERT_EQ(c.data->map_val->size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    // Keys are recognised by payload, which for a string is the address of its storage. A
    // duplicated key would have a new address, and a lookup with the original key would miss it in
    // the copy.
    EXPECT_EQ(c.data->map_val->entries[i].key.data, v.data->map_val->entries[i].key.data);
    EXPECT_NE(c.data->map_val->entries[i].value.data, v.data->map_val->entries[i].value.data);
  }
  // The copy finds exactly the keys the original finds.
  ASSERT_NE(c.data->map_val->find(key_s), nullptr);
  EXPECT_EQ(c.data->map_val->find(key_s.dup()), nullptr);
  // An integer key is found by its value, in either map. Values are copied, so 99 written into the
  // copy leaves 20 in the original.
  c.data->map_val->find(key_i)->set_integer(99);
  EXPECT_EQ(v.data->map_val->find(key_i)->to_integer(), 20);
}

TEST(Dup, AggregateCopyHasTheSameNamesAndIndependentValues) {
  Var v = agg({{"a", make_integer(1)}, {"b", str("x")}});
  Var c = v.dup();
  ASSERT_NE(c.data->agg_val, v.data->agg_val);
  ASSERT_EQ(c.data->agg_val->size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    // Names are interned, so the same pointer can serve both maps; the values get records of their
    // own.
    EXPECT_EQ(c.data->agg_val->entries[i].key, v.data->agg_val->entries[i].key);
    EXPECT_NE(c.data->agg_val->entries[i].value.data, v.data->agg_val->entries[i].value.data);
  }
  member_of(c, "a")->set_integer(5);
  EXPECT_EQ(text(v), "{ .a = 1, .b = x, }");
  EXPECT_EQ(text(c), "{ .a = 5, .b = x, }");
}

TEST(Dup, FunctionAndClosureCopiesKeepTheNode) {
  Var f = function();
  Var fc;
  {
    // dup writes a notice for functions and closures; the capture keeps it out of the test's own
    // output. The copy is declared outside the block so that it outlives the capture.
    capture_s cap;
    fc = f.dup();
  }
  EXPECT_EQ(fc.get_type(), FUNCTION);
  EXPECT_NE(fc.data, f.data);
  // A function's copy is the same payload, shared, and outlives the original.
  EXPECT_EQ(fc.data->fn_val, f.data->fn_val);
  EXPECT_EQ(fc.data->fn_val->refs, 2u);
  // Drops the last handle to the original record, which gives back its hold on the payload: the
  // count goes from 2 to 1 and the payload stays valid for the copy.
  f = Var();
  EXPECT_EQ(fc.data->fn_val->refs, 1u);
  EXPECT_EQ(fc.data->fn_val->ctx.get(), nullptr);
  EXPECT_EQ(fc.data->fn_val->node, lit().fn_node);

  Var k = closure_over({{"x", make_integer(1)}});
  Var kc;
  {
    capture_s cap;
    kc = k.dup();
  }
  EXPECT_EQ(kc.get_type(), CLOSURE);
  EXPECT_EQ(kc.data->fn_val->node, lit().cl_node);
  ASSERT_NE(kc.data->fn_val->ctx.get(), nullptr);
  // A function's payload is shared, but a closure gets a new payload with a frame of its own. The
  // node is still the same one, since only the variables can differ between copies.
  EXPECT_NE(kc.data->fn_val->ctx.get(), k.data->fn_val->ctx.get());
  EXPECT_EQ(kc.data->fn_val->ctx->parent.get(), nullptr);
}

// The count goes by what the copy reaches, including values held in closure frames. For the array
// of a function and a closure holding a function that is 1 + 1 + 1 = 3; containers and numbers add
// nothing.
TEST(Dup, OneNoticePerFunctionOrClosureCopied) {
  const std::tuple<const char*, std::function<Var()>, size_t> cases[] = {
      {"function", [] { return function(); }, 1},
      {"closure over an empty frame", [] { return closure_over(); }, 1},
      {"closure whose frame holds a function",
       [] {
         return closure_over({{"f", function()}});
       },
       2},
      {"array of a function and a closure holding a function",
       [] {
         return arr({function(), closure_over({{"f", function()}})});
       },
       3},
      {"closure holding a closure holding a function",
       [] {
         return closure_over({{"g", closure_over({{"f", function()}})}});
       },
       3},
      {"aggregate of two functions",
       [] {
         return agg({{"a", function()}, {"b", function()}});
       },
       2},
      {"integer", [] { return make_integer(1); }, 0},
  };
  for (const auto& [what, make, count] : cases) {
    Var v = make();
    // Starts after the value is built, so that only output of the copy is counted.
    capture_s cap;
    Var c = v.dup();
    EXPECT_EQ(cap.out, notices(count)) << what;
  }
}

TEST(Dup, NoticeComesBeforeTheFrameCopyAndFollowsElementOrder) {
  // A record of no valid kind makes the copy stop where it is reached, so the notices written
  // up to that point show the order of the copying.
  const std::tuple<const char*, std::function<Var()>, size_t> cases[] = {
      {"closure whose frame holds a broken record",
       [] {
         return closure_over({{"b", bad_kind()}});
       },
       1},
      {"function, then that closure",
       [] {
         return arr({function(), closure_over({{"b", bad_kind()}})});
       },
       2},
      {"that closure, then a function",
       [] {
         return arr({closure_over({{"b", bad_kind()}}), function()});
       },
       1},
  };
  // In the first case the closure's notice is out before its frame is copied and fails, hence 1.
  // With a function in front there are 2. With the function behind the closure the copy stops
  // before reaching it, so 1 again.
  for (const auto& [what, make, count] : cases) {
    Var v = make();
    capture_s cap;
    EXPECT_EQ(ERROR_OF(v.dup()), "AssertError Failure var(148) ") << what;
    EXPECT_EQ(cap.out, notices(count)) << what;
  }
}

// ---------------------------------------------------------------------------------------------
// Conversions

struct conversion_case_s {
  const char* what;
  // A maker instead of a finished Var, so that each value is built in the loop of the test that
  // uses it.
  std::function<Var()> make;
  bool truth;
  int64_t integer;
  double number;  // compared by its bits
};

TEST(Conversions, EveryAcceptedKind) {
  // These must be constexpr: the lambdas in the table capture nothing, and only because the limits
  // are constants may they be named there.
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  // The float rows sit around the edge of int64. 9223372036854774784 is 2^63 - 1024, the largest
  // double below 2^63, and still converts exactly. 2^63 itself, larger values, infinities and NaN
  // give the most negative integer. The largest integer becomes 2^63 as a double, since the
  // nearest double is above it.
  const conversion_case_s cases[] = {
      {"unset", [] { return make_unset(); }, false, 0, kNaN},
      {"integer 0", [] { return make_integer(0); }, false, 0, 0.0},
      {"integer 5", [] { return make_integer(5); }, true, 5, 5.0},
      {"integer -1", [] { return make_integer(-1); }, true, -1, -1.0},
      {"integer max", [] { return make_integer(kMax); }, true, kMax, 9223372036854775808.0},
      {"true", [] { return make_bool(true); }, true, 1, 1.0},
      {"false", [] { return make_bool(false); }, false, 0, 0.0},
      {"float 2.9", [] { return make_float(2.9); }, true, 2, 2.9},
      {"float -2.9", [] { return make_float(-2.9); }, true, -2, -2.9},
      {"float -0.5", [] { return make_float(-0.5); }, true, 0, -0.5},
      {"float 0", [] { return make_float(0.0); }, false, 0, 0.0},
      {"float -0", [] { return make_float(-0.0); }, false, 0, -0.0},
      {"float 1e19", [] { return make_float(1e19); }, true, kMin, 1e19},
      {"float -1e19", [] { return make_float(-1e19); }, true, kMin, -1e19},
      {"float 2^63", [] { return make_float(9223372036854775808.0); }, true, kMin,
       9223372036854775808.0},
      {"float below 2^63", [] { return make_float(9223372036854774784.0); }, true,
       9223372036854774784, 9223372036854774784.0},
      {"float nan", [] { return make_float(kNaN); }, false, kMin, kNaN},
      {"float -nan", [] { return make_float(kNegNaN); }, false, kMin, kNegNaN},
      {"float inf", [] { return make_float(kInf); }, true, kMin, kInf},
      {"float -inf", [] { return make_float(-kInf); }, true, kMin, -kInf},
      {"string 42", [] { return str("42"); }, true, 42, 42.0},
      {"string -7", [] { return str("-7"); }, true, -7, -7.0},
      {"string 1.5", [] { return str("1.5"); }, true, 15, 15.0},
      {"string 12abc", [] { return str("12abc"); }, true, 12, 12.0},
      {"string abc", [] { return str("abc"); }, true, 0, 0.0},
      {"string 0", [] { return str("0"); }, true, 0, 0.0},
      {"empty string", [] { return str(""); }, false, 0, 0.0},
      {"string of twenty nines", [] { return str("99999999999999999999"); }, true, 0, kNaN},
      {"empty aggregate", [] { return agg({}); }, false, 0, kNaN},
      {"aggregate of 0",
       [] {
         return agg({{"a", make_integer(0)}});
       },
       false, 0, kNaN},
      {"aggregate of 0 and 1",
       [] {
         return agg({{"a", make_integer(0)}, {"b", make_integer(1)}});
       },
       true, 0, kNaN},
      {"aggregate of unset and empty string",
       [] {
         return agg({{"a", make_unset()}, {"b", str("")}});
       },
       false, 0, kNaN},
      {"empty array", [] { return arr({}); }, false, 0, kNaN},
      {"array of 0", [] { return arr({make_integer(0)}); }, true, 0, kNaN},
      {"array of 5", [] { return arr({make_integer(5)}); }, true, 0, kNaN},
      {"function", [] { return function(); }, true, 0, kNaN},
  };
  for (const auto& c : cases) {
    Var v = c.make();
    // Truth depends on the kind. A string or array is true as soon as it is not empty, so "0" and
    // an array of 0 are true. An aggregate asks its members, so one holding only 0 is false. NaN
    // is false although its bits are not zero.
    EXPECT_EQ(v.to_bool(), c.truth) << c.what;
    // For strings the digits count: "12abc" gives 12, "1.5" gives 15 and "abc" gives 0. Twenty
    // nines do not fit in 64 bits and give 0 here, but NaN as a float.
    EXPECT_EQ(v.to_integer(), c.integer) << c.what;
    EXPECT_EQ(bits(v.to_float()), bits(c.number)) << c.what;
  }
}

TEST(Conversions, RefusedKindsRaiseTheSwitchError) {
  const std::pair<const char*, std::function<Var()>> cases[] = {
      {"reference", [] { return reference_to(make_integer(1)); }},
      {"empty map", [] { return map({}); }},
      {"map",
       [] {
         return map({{make_integer(1), make_integer(1)}});
       }},
      {"closure", [] { return closure_over(); }},
      {"internal", [] { return internal(1); }},
      {"kind 11", [] { return bad_kind(); }},
  };
  // The kind decides, not the content: an empty map is refused although an empty array converts.
  // The three errors differ in their number, so the test also tells which conversion refused.
  for (const auto& [what, make] : cases) {
    Var v = make();
    var_type_e before = v.get_type();
    EXPECT_EQ(ERROR_OF(v.to_bool()), "Switch Default var(304)") << what;
    EXPECT_EQ(ERROR_OF(v.to_integer()), "Switch Default var(322)") << what;
    EXPECT_EQ(ERROR_OF(v.to_float()), "Switch Default var(347)") << what;
    // A refused conversion must leave the record as it was, unlike member access, which changes
    // the kind.
    EXPECT_EQ(v.get_type(), before) << what;
  }
}

TEST(Conversions, AggregateTruthStopsAtTheFirstTrueMember) {
  // Member b is a map, which to_bool refuses. No error is raised because a is already true and b
  // is not looked at.
  Var after = agg({{"a", make_integer(1)}, {"b", map({})}});
  EXPECT_TRUE(after.to_bool());
  // Here a is 0, so the search goes on to b and raises there; the true member c comes too late to
  // matter.
  Var before = agg({{"a", make_integer(0)}, {"b", map({})}, {"c", make_integer(1)}});
  EXPECT_EQ(ERROR_OF(before.to_bool()), "Switch Default var(304)");
}

// ---------------------------------------------------------------------------------------------
// Text forms and the result line

struct text_case_s {
  // Names the case in failure messages.
  const char* what;
  std::function<Var()> make;
  std::string text;   // to_string
  std::string shown;  // toString
  std::string line;   // what print_var writes
};

TEST(Text, EveryKindInBothFormsAndTheResultLine) {
  // print_var has a layout of its own for the outermost value only, such as [1,2] without indices;
  // what lies inside appears in its toString form. So an unset element prints as (unset), while an
  // unset value one level deeper, in [[ 0 : , ]], is part of the inner array's text and leaves
  // nothing.
  const text_case_s cases[] = {
      {"unset", [] { return make_unset(); }, "", "(unset)", "print_var(UNSET);\n"},
      {"integer", [] { return make_integer(42); }, "42", "42", "print_var(42);\n"},
      {"negative integer", [] { return make_integer(-5); }, "-5", "-5", "print_var(-5);\n"},
      {"zero", [] { return make_integer(0); }, "0", "0", "print_var(0);\n"},
      {"most negative integer", [] { return make_integer(std::numeric_limits<int64_t>::min()); },
       "-9223372036854775808", "-9223372036854775808", "print_var(-9223372036854775808);\n"},
      {"true", [] { return make_bool(true); }, "1", "1", "print_var(1);\n"},
      {"float 1.5", [] { return make_float(1.5); }, "1.5", "1.5", "print_var(1.5);\n"},
      {"float 0.0001", [] { return make_float(0.0001); }, "0.0001", "0.0001",
       "print_var(0.0001);\n"},
      {"float 0.00001", [] { return make_float(0.00001); }, "1e-05", "1e-05",
       "print_var(1e-05);\n"},
      {"float 100000", [] { return make_float(100000.0); }, "100000", "100000",
       "print_var(100000);\n"},
      {"float 1e6", [] { return make_float(1000000.0); }, "1e+06", "1e+06", "print_var(1e+06);\n"},
      {"float 1234567", [] { return make_float(1234567.0); }, "1.23457e+06", "1.23457e+06",
       "print_var(1.23457e+06);\n"},
      {"float -0", [] { return make_float(-0.0); }, "-0", "-0", "print_var(-0);\n"},
      {"float nan", [] { return make_float(kNaN); }, "nan", "nan", "print_var(nan);\n"},
      {"float -nan", [] { return make_float(kNegNaN); }, "-nan", "-nan", "print_var(-nan);\n"},
      {"float inf", [] { return make_float(kInf); }, "inf", "inf", "print_var(inf);\n"},
      {"float -inf", [] { return make_float(-kInf); }, "-inf", "-inf", "print_var(-inf);\n"},
      {"string", [] { return str("abc"); }, "abc", "abc", "print_var(abc);\n"},
      {"empty string", [] { return str(""); }, "", "", "print_var();\n"},
      {"string with a blank", [] { return str("x y"); }, "x y", "x y", "print_var(x y);\n"},
      {"array",
       [] {
         return arr({make_integer(1), make_integer(2)});
       },
       "[ 0 : 1, 1 : 2, ]", "[ 0 : 1, 1 : 2, ]", "print_var([1,2]);\n"},
      {"empty array", [] { return arr({}); }, "[ ]", "[ ]", "print_var([]);\n"},
      {"array of strings",
       [] {
         return arr({str("a"), str("")});
       },
       "[ 0 : a, 1 : , ]", "[ 0 : a, 1 : , ]", "print_var([a,]);\n"},
      {"array of an array", [] { return arr({arr({make_integer(2)})}); }, "[ 0 : [ 0 : 2, ], ]",
       "[ 0 : [ 0 : 2, ], ]", "print_var([[ 0 : 2, ]]);\n"},
      {"array of an aggregate",
       [] {
         return arr({agg({{"x", make_integer(2)}})});
       },
       "[ 0 : { .x = 2, }, ]", "[ 0 : { .x = 2, }, ]", "print_var([{ .x = 2, }]);\n"},
      {"array of unset", [] { return arr({make_unset()}); }, "[ 0 : , ]", "[ 0 : , ]",
       "print_var([(unset)]);\n"},
      {"array of an array of unset", [] { return arr({arr({make_unset()})}); },
       "[ 0 : [ 0 : , ], ]", "[ 0 : [ 0 : , ], ]", "print_var([[ 0 : , ]]);\n"},
      {"array of a float", [] { return arr({make_float(0.5)}); }, "[ 0 : 0.5, ]", "[ 0 : 0.5, ]",
       "print_var([0.5]);\n"},
      {"array of a function and a closure",
       [] {
         // Angle brackets belong to the outermost value only: a function printed alone is
         // <function>, but as an element it is (function).
         return arr({function(), closure_over()});
       },
       "[ 0 : (function), 1 : (closure), ]", "[ 0 : (function), 1 : (closure), ]",
       "print_var([(function),(closure)]);\n"},
      {"array of an internal", [] { return arr({internal(7)}); }, "[ 0 : (internal), ]",
       "[ 0 : (internal), ]", "print_var([(internal)]);\n"},
      {"aggregate",
       [] {
         return agg({{"a", make_integer(1)}});
       },
       "{ .a = 1, }", "{ .a = 1, }", "print_var([a:1]);\n"},
      {"empty aggregate", [] { return agg({}); }, "{ }", "{ }", "print_var([]);\n"},
      {"aggregate in insertion order",
       [] {
         // The names are given out of alphabetical order, so a map that sorted its entries would
         // fail here. The map case below does the same with keys 2 and 1.
         return agg({{"b", make_integer(1)}, {"a", str("z")}});
       },
       "{ .b = 1, .a = z, }", "{ .b = 1, .a = z, }", "print_var([b:1,a:z]);\n"},
      {"aggregate of unset",
       [] {
         return agg({{"a", make_unset()}});
       },
       "{ .a = , }", "{ .a = , }", "print_var([a:(unset)]);\n"},
      {"aggregate of an aggregate",
       [] {
         return agg({{"a", agg({{"b", make_integer(1)}})}});
       },
       "{ .a = { .b = 1, }, }", "{ .a = { .b = 1, }, }", "print_var([a:{ .b = 1, }]);\n"},
      {"map",
       [] {
         return map({{make_integer(1), make_integer(2)}});
       },
       "[ 1 : 2, ]", "[ 1 : 2, ]", "print_var([1:2]);\n"},
      {"empty map", [] { return map({}); }, "[ ]", "[ ]", "print_var([]);\n"},
      {"map in insertion order",
       [] {
         return map({{make_integer(2), str("x")}, {make_integer(1), str("y")}});
       },
       "[ 2 : x, 1 : y, ]", "[ 2 : x, 1 : y, ]", "print_var([2:x,1:y]);\n"},
      {"map keyed by the empty string",
       [] {
         // The empty key leaves two blanks side by side in the text form, one from the opening
         // bracket and one before the colon.
         return map({{str(""), make_integer(3)}});
       },
       "[  : 3, ]", "[  : 3, ]", "print_var([:3]);\n"},
      {"map keyed by unset",
       [] {
         return map({{make_unset(), make_unset()}});
       },
       "[  : , ]", "[  : , ]", "print_var([(unset):(unset)]);\n"},
      {"map of an array",
       [] {
         return map({{str("k"), arr({make_integer(1)})}});
       },
       "[ k : [ 0 : 1, ], ]", "[ k : [ 0 : 1, ], ]", "print_var([k:[ 0 : 1, ]]);\n"},
      {"function", [] { return function(); }, "(function)", "(function)",
       "print_var(<function>);\n"},
      {"closure", [] { return closure_over(); }, "(closure)", "(closure)",
       "print_var(<closure>);\n"},
      {"internal", [] { return internal(7); }, "(internal)", "(internal)",
       "print_var(<internal>);\n"},
  };
  for (const auto& c : cases) {
    Var v = c.make();
    // Floats follow the %g layout with six significant digits: 100000 stays plain while 1000000
    // becomes 1e+06, and 1234567 is rounded to 1.23457e+06.
    EXPECT_EQ(text(v), c.text) << c.what;
    EXPECT_EQ(shown(v), c.shown) << c.what;
    EXPECT_EQ(printed(v), c.line) << c.what;
  }
}

TEST(Text, StringTextIsTheValuesOwnBytes) {
  Var v = str("abc");
  // Text of a string value shares the storage instead of copying it, so the addresses are equal.
  EXPECT_EQ(v.to_string().address(), v.data->str_val);
}

TEST(Text, ReferenceHasNoTextButPrintsItsTarget) {
  Var five = make_integer(5);
  Var ref = reference_to(five);
  EXPECT_EQ(ERROR_OF(ref.to_string()), "Switch Default var(365)");
  EXPECT_EQ(ERROR_OF(ref.toString()), "Switch Default var(365)");
  EXPECT_EQ(printed(ref), "print_var(5);\n");
  // The target appears in its toString form, not in the layout print_var has for outermost values.
  // An unset target therefore gives (unset) and not UNSET, and the array in the next check keeps
  // its indices.
  EXPECT_EQ(printed(reference_to(make_unset())), "print_var((unset));\n");
  EXPECT_EQ(printed(reference_to(arr({make_unset()}))), "print_var([ 0 : , ]);\n");
}

TEST(Text, ReferenceInsideAContainerAbandonsTheWholeText) {
  const std::pair<const char*, std::function<Var()>> cases[] = {
      {"array",
       [] {
         return arr({make_integer(1), reference_to(make_integer(2))});
       }},
      {"aggregate",
       [] {
         return agg({{"r", reference_to(make_integer(2))}});
       }},
      {"map value",
       [] {
         return map({{make_integer(1), reference_to(make_integer(2))}});
       }},
  };
  for (const auto& [what, make] : cases) {
    Var v = make();
    EXPECT_EQ(ERROR_OF(v.to_string()), "Switch Default var(365)") << what;
    // print_var writes the line in pieces, so some of it may be out before the reference is
    // reached. The line break comes last, and its absence shows that the line was given up.
    capture_s cap;
    EXPECT_EQ(ERROR_OF(print_var(v)), "Switch Default var(365)") << what;
    EXPECT_EQ(cap.out.find('\n'), std::string::npos) << what;  // the line stays unfinished
  }
}

TEST(Text, KindBeyondTheElevenIsRefused) {
  Var v = bad_kind();
  EXPECT_EQ(ERROR_OF(v.to_string()), "Switch Default var(365)");
  // The array is of a valid kind; the error comes from its element, and no partial text is
  // returned.
  EXPECT_EQ(ERROR_OF(arr({bad_kind()}).to_string()), "Switch Default var(365)");
  // Keeps whatever print_var writes before it fails out of the test's output. At the outermost
  // level print_var fails in a check of its own, so the error differs from that of the text forms.
  capture_s cap;
  EXPECT_EQ(ERROR_OF(print_var(v)), "AssertError Failure var(65) ");
}

TEST(PrintVar, PercentAndLineBreaksInsideValuesAreWrittenUnchanged) {
  // The values hold format directives on purpose. If a value were used as a format string, %s
  // would read an argument that is not there and %% would shrink to one sign.
  const std::pair<Var, std::string> cases[] = {
      {str("100%"), "print_var(100%);\n"},
      {str("%s%d%%"), "print_var(%s%d%%);\n"},
      {str("a\nb\r\nc"), "print_var(a\nb\r\nc);\n"},
      {arr({str("%d"), str("x\ny")}), "print_var([%d,x\ny]);\n"},
      {agg({{"p", str("5%")}}), "print_var([p:5%]);\n"},
  };
  for (const auto& [v, line] : cases)
    EXPECT_EQ(printed(v), line);
}

TEST(PrintVar, InvalidUtf8LeavesTheLineUnfinished) {
  struct case_s {
    Var v;
    // What is already out when the error is raised: the opening and all valid text before the bad
    // sequence. For C3 A9 C3 that includes the complete character C3 A9.
    std::string written;
    std::string error;
  };
  // The first literal is split because a \x escape takes every hex digit that follows, and c and d
  // are hex digits. In these cases the error begins with 1 where the bad byte cannot start a
  // sequence (80, FF, C0), and with 4 where a possible start byte is not followed by a valid
  // continuation.
  const case_s cases[] = {
      {str("ab\x80"
           "cd"),
       "print_var(ab", "1invalid UTF-8 sequence"},
      {str("\xFF"), "print_var(", "1invalid UTF-8 sequence"},
      {str("ab\xC3"), "print_var(ab", "4invalid UTF-8 sequence"},
      {str("\xE0\x80\x80"), "print_var(", "4invalid UTF-8 sequence"},
      {str("\xED\xA0\x80"), "print_var(", "4invalid UTF-8 sequence"},
      {str("\xC3\xA9\xC3"), "print_var(\xC3\xA9", "4invalid UTF-8 sequence"},
      {arr({str("ok"), str("x\xC0y")}), "print_var([ok,x", "1invalid UTF-8 sequence"},
      {map({{str("k\xF4\x90\x80\x80"), make_integer(1)}}), "print_var([k",
       "4invalid UTF-8 sequence"},
  };
  for (const auto& c : cases) {
    capture_s cap;
    EXPECT_EQ(ERROR_OF(print_var(c.v)), c.error) << c.written;
    EXPECT_EQ(cap.out, c.written);
  }
  // Valid multi-byte text passes.
  EXPECT_EQ(printed(str("\xC3\xA9\xF0\x9F\x98\x80")), "print_var(\xC3\xA9\xF0\x9F\x98\x80);\n");
}

TEST(NullHandle, PrintsAndFailsTheKindTest) {
  // A handle with no record at all, which is different from a handle to a record of kind UNSET.
  Var null;
  EXPECT_TRUE(null.is_null());
  EXPECT_FALSE(make_unset().is_null());
  EXPECT_EQ(printed(null), "print_var(null);\n");
  EXPECT_EQ(ERROR_OF(null.get_type()), "AssertError Failure var(174) ");
  EXPECT_EQ(ERROR_OF(null.dup()), "AssertError Failure var(109) null this");
  // The error is the one get_type raises, since the kind is tested first; dup has a check and a
  // message of its own.
  EXPECT_EQ(ERROR_OF(null.to_map()), "AssertError Failure var(174) ");
}

// ---------------------------------------------------------------------------------------------
// Members

TEST(Member, ExistingMemberIsTheStoredHandle) {
  Var v = agg({{"x", make_integer(1)}});
  Var m = v.member(intern("x"));
  // The same record, not a copy of it, which is why writing through m below changes the aggregate.
  EXPECT_EQ(m.data, member_of(v, "x")->data);
  EXPECT_EQ(v.member(intern("x")).data, m.data);
  m.set_integer(5);
  EXPECT_EQ(text(v), "{ .x = 5, }");
}

TEST(Member, MissingMemberIsAddedUnset) {
  Var v = agg({{"x", make_integer(1)}});
  // Reading a member that is missing is not free of effects: it adds the name, so the size grows.
  // The second request further down finds that same record instead of adding another.
  Var m = v.member(intern("y"));
  EXPECT_EQ(m.get_type(), UNSET);
  EXPECT_EQ(v.data->agg_val->size(), 2u);
  EXPECT_EQ(text(v), "{ .x = 1, .y = , }");
  EXPECT_EQ(v.member(intern("y")).data, m.data);

  // An empty aggregate has a null payload, so the map has to be created before the member can be
  // added.
  Var empty = agg({});
  Var e = empty.member(intern("x"));
  EXPECT_EQ(empty.get_type(), AGGREGATE);
  EXPECT_EQ(member_of(empty, "x")->data, e.data);
}

TEST(Member, OtherKindsBecomeAnAggregateOfTheOneMember) {
  const std::pair<const char*, std::function<Var()>> cases[] = {
      {"unset", [] { return make_unset(); }},
      {"integer", [] { return make_integer(5); }},
      {"float", [] { return make_float(1.5); }},
      {"string", [] { return str("abc"); }},
      {"array", [] { return arr({make_integer(1)}); }},
      {"map",
       [] {
         return map({{make_integer(1), make_integer(2)}});
       }},
      {"function", [] { return function(); }},
      {"closure",
       [] {
         // The frame variable has the very name that is asked for, yet the member comes out unset:
         // variables of a closure do not turn into members. The old content is dropped for every
         // kind in the table.
         return closure_over({{"x", make_integer(1)}});
       }},
  };
  for (const auto& [what, make] : cases) {
    Var v = make();
    // The conversion happens in the shared record, so this handle must see the aggregate too.
    // Replacing only v's handle would leave it with the old value.
    Var other = v;  // another holder of the same record
    Var m = v.member(intern("x"));
    EXPECT_EQ(other.get_type(), AGGREGATE) << what;
    EXPECT_EQ(text(other), "{ .x = , }") << what;
    EXPECT_EQ(m.get_type(), UNSET) << what;
    ASSERT_NE(member_of(other, "x"), nullptr) << what;
    EXPECT_EQ(member_of(other, "x")->data, m.data) << what;
  }
}

TEST(Member, ChainOnUnsetNestsAggregates) {
  Var a = make_unset();
  // The first call turns a into an aggregate and returns the stored record of b; the second turns
  // that record into an aggregate in place. Both handles are temporaries, but a still holds the
  // result.
  a.member(intern("b")).member(intern("c"));
  EXPECT_EQ(text(a), "{ .b = { .c = , }, }");
}

TEST(Member, ArrayElementBecomesAnAggregateInPlace) {
  Var a = arr({make_integer(1), make_integer(2)});
  // elem gives the slot in the array and member changes its record in place, so the array need not
  // be written again.
  elem(a, 1).member(intern("x")).set_integer(3);
  EXPECT_EQ(text(a), "[ 0 : 1, 1 : { .x = 3, }, ]");
}

TEST(Member, HasMemberTurnsOtherKindsIntoAnEmptyAggregate) {
  Var v = make_integer(5);
  // The question alone changes the record: the 5 is lost and an empty aggregate remains. Unlike
  // member, it does not add the name it was asked for.
  EXPECT_FALSE(v.has_member(intern("x")));
  EXPECT_EQ(v.get_type(), AGGREGATE);
  EXPECT_EQ(text(v), "{ }");

  Var a = agg({{"x", make_integer(1)}});
  EXPECT_TRUE(a.has_member(intern("x")));
  EXPECT_FALSE(a.has_member(intern("y")));
  // Still one member: asking for y did not add it.
  EXPECT_EQ(a.data->agg_val->size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Container conversions

TEST(ToAggregate, Results) {
  // Kinds without parts give an empty map that may be used at once, not a null pointer and not an
  // error.
  for (const Var& v : {make_unset(), make_integer(3), make_float(1.0), str("ab"), function()})
    EXPECT_TRUE(v.to_aggregate()->empty()) << text(v);

  Var own = agg({{"a", make_integer(1)}});
  // An aggregate returns its own payload, so a change made through the result is a change of the
  // value itself.
  EXPECT_EQ(own.to_aggregate().get(), own.data->agg_val);

  Var a = arr({str("a"), str("b")});
  auto from_array = a.to_aggregate();
  ASSERT_EQ(from_array->size(), 2u);
  // Indices become names by their decimal text. The values below are the array's own records, not
  // copies.
  EXPECT_EQ(from_array->entries[0].key, intern("0"));
  EXPECT_EQ(from_array->entries[1].key, intern("1"));
  EXPECT_EQ(from_array->find(intern("0"))->data, elem(a, 0).data);
  EXPECT_EQ(from_array->find(intern("1"))->data, elem(a, 1).data);

  // Two keys with the same text: the later entry's value wins.
  Var m =
      map({{str("k"), make_integer(1)}, {str("k"), make_integer(2)}, {make_integer(7), str("s")}});
  // Names come from the text of the keys. The two "k" strings have separate storage and so are two
  // keys in the map, but they intern to one name, and the three entries shrink to two. The integer
  // key 7 becomes the name 7.
  auto from_map = m.to_aggregate();
  ASSERT_EQ(from_map->size(), 2u);
  EXPECT_EQ(from_map->find(intern("k"))->data, m.data->map_val->entries[1].value.data);
  EXPECT_EQ(from_map->find(intern("7"))->data, m.data->map_val->entries[2].value.data);
}

TEST(ToMap, Results) {
  for (const Var& v : {make_unset(), make_integer(3), make_float(1.0), str("ab"), function()})
    EXPECT_TRUE(v.to_map()->empty()) << text(v);

  Var own = map({{make_integer(1), make_integer(2)}});
  EXPECT_EQ(own.to_map().get(), own.data->map_val);

  Var g = agg({{"a", make_integer(1)}});
  auto from_agg = g.to_map();
  ASSERT_EQ(from_agg->size(), 1u);
  // Sharing the interned storage matters because string keys are recognised by address: converting
  // the same name again gives an equal key, which a fresh copy of the text would not.
  const Var& key = from_agg->entries[0].key;
  EXPECT_EQ(key.get_type(), STRING);
  EXPECT_EQ(key.data->str_val, intern("a")->text.buf.get());  // shares the name's bytes
  EXPECT_EQ(from_agg->entries[0].value.data, member_of(g, "a")->data);

  Var a = arr({str("a"), str("b")});
  auto from_array = a.to_map();
  ASSERT_EQ(from_array->size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    // Here the index stays an integer, whereas to_aggregate turns it into a name.
    EXPECT_EQ(from_array->entries[i].key.get_type(), INTEGER);
    EXPECT_EQ(from_array->entries[i].key.to_integer(), static_cast<int64_t>(i));
    EXPECT_EQ(from_array->entries[i].value.data, elem(a, i).data);
  }
}

TEST(ContainerConversions, RefusedKindsFailWithoutMessage) {
  for (const Var& v : {reference_to(make_integer(1)), closure_over(), internal(1), bad_kind()}) {
    // The expected text ends in a blank because no message follows the position. A closure is
    // refused here although a function gives an empty result.
    EXPECT_EQ(ERROR_OF(v.to_aggregate()), "AssertError Failure var(412) ");
    EXPECT_EQ(ERROR_OF(v.to_map()), "AssertError Failure var(520) ");
  }
}

TEST(ToFunction, FunctionConvertsToItsOwnPayload) {
  Var f = function();
  // The payload itself is returned, so it is shared with the value.
  EXPECT_EQ(f.to_function(), f.data->fn_val);
}

TEST(ToFunction, OtherKindsAreRefused) {
  // Two groups with two errors. The first quotes the value in its toString form, so unset appears
  // as (unset). Closures, maps, references and internals fail without a message, even those that
  // have a text form.
  const std::pair<Var, std::string> cases[] = {
      {str("abc"), "AssertError Failure var(562) Cannot convert \"abc\" to function"},
      {make_unset(), "AssertError Failure var(562) Cannot convert \"(unset)\" to function"},
      {make_integer(5), "AssertError Failure var(562) Cannot convert \"5\" to function"},
      {make_float(0.5), "AssertError Failure var(562) Cannot convert \"0.5\" to function"},
      {arr({make_integer(1)}),
       "AssertError Failure var(562) Cannot convert \"[ 0 : 1, ]\" to function"},
      {agg({}), "AssertError Failure var(562) Cannot convert \"{ }\" to function"},
      {closure_over(), "AssertError Failure var(564) "},
      {map({}), "AssertError Failure var(564) "},
      {reference_to(make_integer(1)), "AssertError Failure var(564) "},
      {internal(1), "AssertError Failure var(564) "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ERROR_OF(c.first.to_function()), c.second);
}

// ---------------------------------------------------------------------------------------------
// Map keys

void expect_same_key(const Var& a, const Var& b, const char* what) {
  EXPECT_EQ(a.opCmp(&b), 0) << what;
  EXPECT_EQ(b.opCmp(&a), 0) << what;
  // Equal keys must also hash alike, or a lookup could miss an entry that compares equal.
  EXPECT_EQ(a.toHash(), b.toHash()) << what;
}
// Hashes are not compared, because different keys may share one: the integer 3 and the internal
// value with words 1 and 2 both hash to 3. The order must flip its sign when the sides are
// swapped.
void expect_other_key(const Var& a, const Var& b, const char* what) {
  int ab = a.opCmp(&b), ba = b.opCmp(&a);
  EXPECT_NE(ab, 0) << what;
  EXPECT_EQ(ab, -ba) << what;
}

TEST(Keys, IdentityIsThePayloadWithTheKindIgnored) {
  // Both strings of the first check are made from this one text, because str would give each of
  // them storage of its own.
  text_s shared = text_s::copy_of("abc");
  Var s = str("abc");
  // Two empty frames without parents, so that nothing but their identity tells the two closures
  // apart.
  auto frame_a = counted<context_s>::adopt(context_s::make(nullptr));
  auto frame_b = counted<context_s>::adopt(context_s::make(nullptr));
  Var g = agg({{"a", make_integer(1)}});
  Var a = arr({make_integer(1)});

  expect_same_key(make_string(shared), make_string(shared), "strings sharing storage");
  expect_other_key(s, s.dup(), "string and its copy");
  expect_other_key(str("abc"), str("abc"), "strings with separate storage");
  expect_same_key(make_integer(5), make_integer(5), "equal integers");
  // A double whose 64 bits are the integer 5. It is a tiny number, not 5.0, and equals the integer
  // key only because bits are compared.
  expect_same_key(make_integer(5), make_float(std::bit_cast<double>(uint64_t{5})),
                  "integer and float of the same bits");
  expect_other_key(make_integer(1), make_float(1.0), "integer 1 and float 1");
  expect_same_key(make_integer(0), make_float(0.0), "integer 0 and float 0");
  expect_other_key(make_float(0.0), make_float(-0.0), "float 0 and -0");
  expect_same_key(make_float(kNaN), make_float(kNaN), "equal nan bits");
  // From here to the empty map both payloads are all zero bits, as number or as null pointer. With
  // the kind ignored they are one and the same key.
  expect_same_key(make_unset(), make_integer(0), "unset and 0");
  expect_same_key(str(""), make_integer(0), "empty string and 0");
  expect_same_key(str(""), make_unset(), "empty string and unset");
  expect_same_key(arr({}), make_unset(), "empty array and unset");
  expect_same_key(agg({}), make_unset(), "empty aggregate and unset");
  expect_same_key(map({}), make_unset(), "empty map and unset");
  expect_same_key(g, Var(g), "one aggregate");
  expect_other_key(g, g.dup(), "aggregate and its copy");
  expect_same_key(a, Var(a), "one array");
  expect_other_key(a, a.dup(), "array and its copy");
  // Two separate calls still give one key, so a function is recognised by its node and frame and
  // not by the address of its payload.
  expect_same_key(function(), function(), "functions of one node");
  expect_other_key(function(), make_function(lit().other_fn_node, lit().line.get()),
                   "functions of two nodes");
  expect_same_key(make_closure(frame_a.get(), lit().cl_node, lit().line.get()),
                  make_closure(frame_a.get(), lit().cl_node, lit().line.get()),
                  "closures of one frame and node");
  expect_other_key(make_closure(frame_a.get(), lit().cl_node, lit().line.get()),
                   make_closure(frame_b.get(), lit().cl_node, lit().line.get()),
                   "closures of two frames");
  expect_same_key(internal(0x100000002ull), internal(0x100000002ull), "equal internal words");
}

TEST(Keys, HashIsTheSumOfThePayloadWords) {
  // The low and high 32-bit halves are added and the carry is dropped. For -1 that is FFFFFFFF +
  // FFFFFFFF, leaving FFFFFFFE; for 2^32 + 3 it is 3 + 1 = 4. A function adds the halves of its
  // node's address, and its null frame adds nothing.
  const std::pair<Var, uint32_t> cases[] = {
      {make_integer(5), 5u},
      {make_integer(-1), 0xFFFFFFFEu},
      {make_unset(), 0u},
      {make_integer((int64_t{1} << 32) + 3), 4u},
      {make_float(1.0), 0x3FF00000u},
      {internal(0x0000000200000001ull), 3u},
      {str(""), 0u},
      {function(), static_cast<uint32_t>(reinterpret_cast<uintptr_t>(lit().fn_node)) +
                       static_cast<uint32_t>(reinterpret_cast<uintptr_t>(lit().fn_node) >> 32)},
  };
  for (const auto& [v, hash] : cases)
    EXPECT_EQ(v.toHash(), hash) << text(v);
}

TEST(Keys, OrderComparesTheLowWordFirst) {
  // big is 2^32, with low word 0 and high word 1, while 1 has low word 1 and high word 0. The low
  // words decide, so 1 comes after 2^32: the order serves lookups and is not numeric.
  Var one = make_integer(1), two = make_integer(2), big = make_integer(int64_t{1} << 32);
  Var minus_one = make_integer(-1);
  EXPECT_GT(one.opCmp(&big), 0);
  EXPECT_LT(big.opCmp(&one), 0);
  EXPECT_LT(one.opCmp(&two), 0);
  EXPECT_GT(two.opCmp(&one), 0);
  EXPECT_GT(minus_one.opCmp(&one), 0);  // words compare unsigned
  EXPECT_EQ(one.opCmp(&one), 0);
  EXPECT_EQ(one.opCmp(nullptr), 1);
}

TEST(Keys, MapKeepsTheFirstHandleOfOneKey) {
  Var unset = make_unset();
  Var zero = make_integer(0);
  // Three kinds, one key: the payload of each is zero. The first entry supplies the stored key
  // handle, and each later one only replaces the value, which ends as 3.
  Var m = map({{unset, make_integer(1)}, {zero, make_integer(2)}, {str(""), make_integer(3)}});
  ASSERT_EQ(m.data->map_val->size(), 1u);
  EXPECT_EQ(m.data->map_val->entries[0].key.data, unset.data);
  EXPECT_EQ(m.data->map_val->entries[0].value.to_integer(), 3);

  text_s k = text_s::copy_of("k");
  Var key = make_string(k);
  // str("k") has storage of its own, so it is a second key although it reads the same.
  Var by_text = map({{key, make_integer(1)}, {str("k"), make_integer(2)}});
  EXPECT_EQ(by_text.data->map_val->size(), 2u);
  EXPECT_EQ(by_text.data->map_val->find(key)->to_integer(), 1);
  // A new record over the same storage finds the entry, which shows that the storage counts and
  // not the record. The two lookups below have equal text in other storage and miss.
  EXPECT_EQ(by_text.data->map_val->find(make_string(k))->to_integer(), 1);
  EXPECT_EQ(by_text.data->map_val->find(str("k")), nullptr);
  EXPECT_EQ(by_text.data->map_val->find(key.dup()), nullptr);
}

}  // namespace
}  // namespace sigil
