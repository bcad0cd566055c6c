// Values: handles, constructors, stores, deep copy, conversions, members and map keys.
#include "values/var.h"

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "core/depth.h"
#include "core/error.h"
#include "core/output.h"
#include "core/paths.h"
#include "lexer/mod_str.h"
#include "rules/context.h"
#include "values/heap.h"

namespace sigil {
namespace {

constexpr std::string_view kFile = "var";

// Identity of a key as two components (see the header).
struct components_s {
  uint64_t a, b;
};
components_s components(const Var_data* d) {
  switch (d->type) {
    case STRING:
      return {d->str_val ? d->str_val->len : 0u, reinterpret_cast<uintptr_t>(d->str_val)};
    case ARRAY:
      return {d->arr_val ? d->arr_val->len : 0u, reinterpret_cast<uintptr_t>(d->arr_val)};
    case FUNCTION:
    case CLOSURE:
      return {reinterpret_cast<uintptr_t>(d->fn_val->ctx.get()),
              reinterpret_cast<uintptr_t>(d->fn_val->node)};
    default:
      // UNSET, integers and floats (their bits), the table of an aggregate or map, the record
      // of a reference, the opaque words of an internal value: all in the one word.
      return {d->raw, 0};
  }
}

int compare_words(uint32_t x, uint32_t y) {
  return x < y ? -1 : x > y ? 1 : 0;
}

}  // namespace

bool Var::is_null() const {
  return data == nullptr;
}

var_type_e Var::get_type() const {
  check(data != nullptr, kFile, 174);
  return data->type;
}

namespace {
// Puts a new payload into `to` and releases the old one afterwards.
void replace_payload(Var_data* to, var_type_e type, uint64_t raw) {
  if (!has_children(to->type) && to->type != STRING) {
    to->type = type;
    to->raw = raw;
    return;
  }
  // Hand the old payload to a scratch record and drop that: the release of what the payload
  // referred to goes through the work list like any other.
  Var old = Var::adopt(new_record(to->type));
  old.data->raw = to->raw;
  to->type = type;
  to->raw = raw;
}
}  // namespace

void Var::clear() {
  replace_payload(data, UNSET, 0);
}

void Var::set_integer(int64_t v) {
  replace_payload(data, INTEGER, static_cast<uint64_t>(v));
}

Var new_var_data() {
  return Var::adopt(new_record(UNSET));
}

Var make_unset() {
  return new_var_data();  // a new record is UNSET with a zero payload
}

Var make_bool(bool b) {
  return make_integer(b ? 1 : 0);
}

Var make_integer(int64_t v) {
  Var_data* d = new_record(INTEGER);
  d->int_val = v;
  return Var::adopt(d);
}

Var make_float(double v) {
  Var_data* d = new_record(FLOAT);
  d->float_val = v;
  return Var::adopt(d);
}

Var make_string(text_s t) {
  Var_data* d = new_record(STRING);
  d->str_val = t.buf.detach();
  return Var::adopt(d);
}

Var make_aggregate(agg_map_s* m) {
  Var_data* d = new_record(AGGREGATE);
  d->agg_val = m;
  return Var::adopt(d);
}

Var make_array(arr_buf_s* a) {
  Var_data* d = new_record(ARRAY);
  d->arr_val = a;
  return Var::adopt(d);
}

Var make_map(var_map_s* m) {
  Var_data* d = new_record(MAP);
  d->map_val = m;
  return Var::adopt(d);
}

namespace {
Var make_fn(var_type_e type, context_s* frame, R_s* node, Source* line) {
  auto* c = new closure_s{frame_ref::share(frame), node, source_ref::share(line)};
  Var_data* d = new_record(type);
  d->fn_val = c;
  return Var::adopt(d);
}
}  // namespace

Var make_closure(context_s* frame, R_s* node, Source* line) {
  return make_fn(CLOSURE, frame, node, line);
}
Var make_function(R_s* node, Source* line) {
  return make_fn(FUNCTION, nullptr, node, line);
}

void store_scalar_slow(Var_data* target, var_type_e type, uint64_t raw) {
  replace_payload(target, type, raw);
}

void assign_copy_of(Var_data* target, const Var_data* v) {
  switch (v->type) {
    case UNSET:
    case INTEGER:
    case FLOAT:
    case INTERNAL:
      return replace_payload(target, v->type, v->raw);
    default: {
      Var copy = v->dup();
      var_type_e type = copy.data->type;
      uint64_t raw = copy.data->raw;
      copy.data->type = UNSET;
      copy.data->raw = 0;
      replace_payload(target, type, raw);
    }
  }
}

void assign_copy(Var_data* target, const Var& value) {
  Var_data* v = value.data;
  if constexpr (!kShortPaths) return assign_copy_of(target, v);
  switch (v->type) {
    case STRING:
      // A fresh text that only this value holds can move instead of being copied: nobody
      // can tell the copy's storage from the original's.
      if (v->refs == 1 && v->str_val && v->str_val->refs == 1) {
        check_leaf_level();  // the level the copy would pass
        text_buf_s* moved = v->str_val;
        v->type = UNSET;
        v->raw = 0;
        return replace_payload(target, STRING, reinterpret_cast<uintptr_t>(moved));
      }
      [[fallthrough]];
    default:
      assign_copy_of(target, v);
      return;
    case ARRAY:
      // An array that only this value holds (a literal's, a subrange's) keeps its storage: an
      // element that nothing else holds either and that copies as its payload would copy to
      // an equal record nobody can tell apart, so it stays; every other element is replaced
      // by its copy, in index order as the copy would make them. The levels are counted as
      // the copy counts them, the array's own and each element's, so that a value just under
      // the nesting limit is stored, or refused, alike on every path.
      if (v->refs == 1 && v->arr_val) {
        depth_guard_s guard;
        arr_buf_s* a = v->arr_val;
        for (uint32_t i = 0; i < a->len; ++i) {
          Var& e = a->elems()[i];
          var_type_e k = e.data->type;
          if (e.data->refs == 1 && (k == UNSET || k == INTEGER || k == FLOAT)) {
            check_leaf_level();
            continue;
          }
          e = e.dup();
        }
        v->type = UNSET;
        v->raw = 0;
        return replace_payload(target, ARRAY, reinterpret_cast<uintptr_t>(a));
      }
      assign_copy_of(target, v);
  }
}

namespace {
// Appends `right` to the text that `target` alone holds, in place.
void append_own(Var_data* target, std::string_view right) {
  text_s own(counted<text_buf_s>::adopt(target->str_val));
  target->str_val = nullptr;
  try {
    own.append(right);
  } catch (...) {
    target->str_val = own.buf.detach();
    throw;
  }
  target->str_val = own.buf.detach();
}
}  // namespace

void store_joined(Var_data* target, const Var_data* value) {
  // A text of the target's own joined with another text, as in every loop that builds one: the
  // bytes are appended without a handle to either text.
  if (kShortPaths && target->type == STRING && target->str_val && target->str_val->refs == 1 &&
      value->type == STRING && value != target && value->str_val != target->str_val)
    return append_own(target, view_of(value->str_val));
  text_s left = text_of(target);
  text_s right_text = text_of(value);
  std::string_view right = right_text.view();
  if (kShortPaths && target->type == STRING && target->str_val &&
      left.buf.get() == target->str_val && target->str_val->refs == 2) {
    left = text_s();  // now the target's alone
    return append_own(target, right);
  }
  text_s joined = concat(left.view(), right);
  replace_payload(target, STRING, reinterpret_cast<uintptr_t>(joined.buf.detach()));
}

// ---------------------------------------------------------------------------------------------
// Deep copy

closure_s closure_s::copy() const {
  // The notice comes before the frame is copied, so the notices of the functions and closures
  // found in the frame follow this one.
  print_line(copy_notice);
  return closure_s{ctx ? frame_ref::adopt(ctx->dup()) : frame_ref(), node, line};
}

Var Var_data::dup() const {
  depth_guard_s guard;
  Var out = new_var_data();
  Var_data* r = out.data;
  switch (type) {
    case UNSET:
    case REFERENCE:
      r->type = type;
      break;
    case INTEGER:
    case FLOAT:
    case INTERNAL:
      r->type = type;
      r->raw = raw;
      break;
    case STRING:
      r->type = STRING;
      if (str_val) r->str_val = text_s::copy_of(view_of(str_val)).buf.detach();
      break;
    case AGGREGATE:
      r->type = AGGREGATE;
      if (agg_val && !agg_val->empty()) {
        r->agg_val = new agg_map_s();
        for (const auto& e : agg_val->entries)
          r->agg_val->append(e.key, e.value.dup(), e.hash);
      }
      break;
    case ARRAY:
      r->type = ARRAY;
      if (arr_val) {
        uint32_t len = arr_val->len;
        r->arr_val = arr_buf_s::allocate(len);
        for (uint32_t i = 0; i < len; ++i) {
          check_index(i, r->arr_val->len, kFile, 132);
          r->arr_val->elems()[i] = arr_val->elems()[i].dup();
        }
      }
      break;
    case MAP:
      r->type = MAP;
      if (map_val && !map_val->empty()) {
        r->map_val = new var_map_s();
        // The key records themselves are shared; keys whose payloads have meanwhile become
        // equal fall together, the first one staying.
        for (const auto& e : map_val->entries)
          r->map_val->set(e.key, e.value.dup());
      }
      break;
    case FUNCTION:
    case CLOSURE:
      r->type = type;
      if (!fn_val) assert_failure(kFile, 76, "null this");
      if (type == FUNCTION) {
        r->type = UNSET;
        share_function(r, fn_val);
        break;
      }
      // The copy's own record holds a closure before the frame is copied, so that a copy that
      // fails is released whole.
      r->fn_val = new closure_s{frame_ref(), fn_val->node, source_ref()};
      *r->fn_val = fn_val->copy();
      r->fn_val->refs = 1;
      break;
    default:
      assert_failure(kFile, 148);
  }
  return out;
}

Var Var::dup() const {
  if (!data) assert_failure(kFile, 109, "null this");
  return data->dup();
}

// ---------------------------------------------------------------------------------------------
// Conversions

bool Var::to_bool() const {
  return truth_of(data);
}

bool truth_of_other(const Var_data* d) {
  switch (d->type) {
    case UNSET:
      return false;
    case INTEGER:
      return d->int_val != 0;
    case FLOAT:
      return !(d->float_val == 0 || std::isnan(d->float_val));
    case STRING:
      return d->str_val != nullptr;
    case AGGREGATE: {
      depth_guard_s guard;
      if (d->agg_val)
        for (const auto& e : d->agg_val->entries)
          if (truth_of(e.value.data)) return true;
      return false;
    }
    case ARRAY:
      return d->arr_val != nullptr;
    case FUNCTION:
      return true;
    default:
      switch_failure(kFile, 304);
  }
}

int64_t Var::to_integer() const {
  return integer_of(data);
}

int64_t integer_of_other(const Var_data* d) {
  switch (d->type) {
    case UNSET:
      return 0;
    case INTEGER:
      return d->int_val;
    case FLOAT: {
      double f = d->float_val;
      // NaN and truncations outside the signed 64-bit range give the most negative integer.
      if (!(f > -9223372036854775809.0 && f < 9223372036854775808.0)) return INT64_MIN;
      return static_cast<int64_t>(f);
    }
    case STRING:
      try {
        return to_long(view_of(d->str_val));
      } catch (const Exception&) {
        return 0;
      }
    case AGGREGATE:
    case ARRAY:
    case FUNCTION:
      return 0;
    default:
      switch_failure(kFile, 322);
  }
}

double Var::to_float() const {
  return float_of(data);
}

double float_of(const Var_data* d) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  switch (d->type) {
    case INTEGER:
      return static_cast<double>(d->int_val);
    case FLOAT:
      return d->float_val;
    case STRING:
      try {
        return static_cast<double>(to_long(view_of(d->str_val)));
      } catch (const Exception&) {
        return nan;
      }
    case UNSET:
    case AGGREGATE:
    case ARRAY:
    case FUNCTION:
      return nan;
    default:
      switch_failure(kFile, 347);
  }
}

// ---------------------------------------------------------------------------------------------
// Members and container conversions

Var_data* member_record(Var_data* d, const symbol_s* name, uint32_t& hint) {
  Var_data* result;
  int64_t at;  // the member's entry
  if (d->type == AGGREGATE) {
    if (!d->agg_val) d->agg_val = new agg_map_s();
    auto& entries = d->agg_val->entries;
    // A name has one entry in an aggregate: where it was found last, if it is still there.
    if (hint < entries.size() && entries[hint].key == name) {
      at = hint;
    } else {
      at = d->agg_val->ordered_map_s::find(name, name->hash);
    }
    if (at >= 0) {
      result = entries[static_cast<size_t>(at)].value.data;
    } else {
      Var v = make_unset();
      result = v.data;
      d->agg_val->append(name, std::move(v), name->hash);
      at = static_cast<int64_t>(d->agg_val->size()) - 1;
    }
  } else {
    replace_payload(d, UNSET, 0);
    d->type = AGGREGATE;
    d->agg_val = new agg_map_s();
    Var v = make_unset();
    result = v.data;
    d->agg_val->append(name, std::move(v), name->hash);
    at = 0;
  }
  // has_member's test, without the conversion it would make of a value that is not an
  // aggregate: a postcondition changes nothing. Names are unique in an aggregate, so the entry
  // the member came from is the one that test would find.
  check(d->type == AGGREGATE && d->agg_val && at >= 0 &&
            static_cast<size_t>(at) < d->agg_val->size() &&
            d->agg_val->entries[static_cast<size_t>(at)].key == name,
        kFile, 420);
  check(result != nullptr, kFile, 421);
  hint = static_cast<uint32_t>(at);
  return result;
}

Var Var::member(const symbol_s* name) {
  uint32_t hint = 0;
  return Var::share(member_record(data, name, hint));
}

bool Var::has_member(const symbol_s* name) {
  if (data->type != AGGREGATE) {
    clear();
    data->type = AGGREGATE;
  }
  return data->agg_val && data->agg_val->find(name) != nullptr;
}

namespace {
// The kinds that convert to an empty aggregate or map: every one that holds no elements but the
// kinds the conversions refuse.
bool converts_to_empty(var_type_e t) {
  return t == UNSET || t == INTEGER || t == FLOAT || t == STRING || t == FUNCTION;
}
}  // namespace

counted<agg_map_s> Var::to_aggregate() const {
  const Var_data* d = data;
  auto fresh = counted<agg_map_s>::adopt(new agg_map_s());
  if (converts_to_empty(d->type)) return fresh;
  switch (d->type) {
    case AGGREGATE:
      return d->agg_val ? counted<agg_map_s>::share(d->agg_val) : fresh;
    case ARRAY:
      if (d->arr_val)
        for (uint32_t i = 0; i < d->arr_val->len; ++i)
          fresh->set(intern(to_decimal(int64_t{i}).view()), d->arr_val->elems()[i]);
      return fresh;
    case MAP:
      if (d->map_val)
        for (const auto& e : d->map_val->entries)
          fresh->set(intern(e.key.to_string().view()), e.value);
      return fresh;
    default:
      assert_failure(kFile, 412);
  }
}

counted<var_map_s> Var::to_map() const {
  auto fresh = counted<var_map_s>::adopt(new var_map_s());
  var_type_e type = get_type();
  if (converts_to_empty(type)) return fresh;
  switch (type) {
    case AGGREGATE:
      if (data->agg_val)
        for (const auto& e : data->agg_val->entries)
          fresh->set(make_string(e.key->text), e.value);
      return fresh;
    case ARRAY:
      if (data->arr_val)
        for (uint32_t i = 0; i < data->arr_val->len; ++i)
          fresh->set(make_integer(i), data->arr_val->elems()[i]);
      return fresh;
    case MAP:
      return data->map_val ? counted<var_map_s>::share(data->map_val) : fresh;
    default:
      assert_failure(kFile, 520);
  }
}

closure_s* Var::to_function() const {
  switch (data->type) {
    case FUNCTION:
      return data->fn_val;
    case UNSET:
    case INTEGER:
    case FLOAT:
    case STRING:
    case AGGREGATE:
    case ARRAY: {
      std::string msg = "Cannot convert \"";
      msg += toString().view();
      msg += "\" to function";
      assert_failure(kFile, 562, msg);
    }
    default:
      assert_failure(kFile, 564);
  }
}

// ---------------------------------------------------------------------------------------------
// Map keys

uint32_t key_hash(const Var_data* d) {
  components_s c = components(d);
  return static_cast<uint32_t>(c.a) + static_cast<uint32_t>(c.a >> 32) +
         static_cast<uint32_t>(c.b) + static_cast<uint32_t>(c.b >> 32);
}

uint32_t Var::toHash() const {
  return key_hash(data);
}

int Var::opCmp(const Var* o) const {
  if (!o) return 1;
  return compare_keys(data, o->data);
}

bool same_key(const Var_data* a, const Var_data* b) {
  return compare_keys(a, b) == 0;
}

int compare_keys(const Var_data* a, const Var_data* b) {
  components_s x = components(a), y = components(b);
  // Word by word, low word first, as the key order is defined.
  if (int r = compare_words(static_cast<uint32_t>(x.a), static_cast<uint32_t>(y.a))) return r;
  if (int r = compare_words(static_cast<uint32_t>(x.a >> 32), static_cast<uint32_t>(y.a >> 32)))
    return r;
  if (int r = compare_words(static_cast<uint32_t>(x.b), static_cast<uint32_t>(y.b))) return r;
  return compare_words(static_cast<uint32_t>(x.b >> 32), static_cast<uint32_t>(y.b >> 32));
}

key_traits_s::rank_s key_traits_s::rank(const Var_data* key) {
  components_s c = components(key);
  // Each component's low word before its high word, as opCmp takes them.
  return {std::rotl(c.a, 32), std::rotl(c.b, 32)};
}

uint64_t var_map_s::hash_of(const Var_data* key) {
  // The key hash is a plain sum of words: spread it before it picks a slot.
  return static_cast<uint64_t>(key_hash(key)) * 0x9E3779B97F4A7C15ull >> 16;
}

}  // namespace sigil
