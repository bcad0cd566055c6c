// Run-time values: Var handles to shared Var_data records, copies, conversions and text.
//
// Representation.
// - A Var is a handle: one pointer to a Var_data record, or null. Copying a Var shares the
//   record (a plain, non-atomic count, since one thread runs everything); every holder sees a
//   change made to the record in place. Var.dup is the only way to an independent value.
// - A Var_data is 16 bytes: its count, its kind and a 64-bit payload read according to the kind.
//   Records come from a free list, so making and dropping the many short-lived values of an
//   evaluation costs no call into the allocator.
// - Texts, arrays, aggregates and maps keep their storage out of line; the payload is a pointer
//   to it, null when the container is empty. Arrays, aggregates and maps belong to exactly one
//   record (a copy always gets new storage); texts are shared (a literal's text with every value
//   made from it), so they carry their own count.
// - Identity as a map key is the storage, not the contents: a text or an array is (length,
//   address of its storage), an aggregate or a map (address of its table, 0), an integer or float
//   (its 64 bits, 0), a function (0, node), a closure (frame, node). Kinds are not compared, so an
//   empty text, array or map, UNSET and the integer 0 are one key.
// - Releasing never recurses: a record whose count drops to zero hands its contents to a work
//   list, so dropping a deeply nested value takes constant stack.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/counted.h"
#include "core/ordered_map.h"
#include "core/paths.h"
#include "core/text.h"
#include "lexer/source.h"

namespace sigil {

struct Var_data;
struct context_s;
struct R_s;

enum var_type_e : uint32_t {
  UNSET = 0,
  REFERENCE = 1,
  INTEGER = 2,
  FLOAT = 3,
  STRING = 4,
  AGGREGATE = 5,
  ARRAY = 6,
  MAP = 7,
  FUNCTION = 8,
  CLOSURE = 9,
  INTERNAL = 10,
};

struct agg_map_s;
struct var_map_s;
struct arr_buf_s;
struct closure_s;

// The handle. A null handle is not the same as an UNSET value, which has a record of kind 0. A
// handle is a value, never reached through a null pointer, so its operations test nothing of
// their own: a null record is tested where a handle that may hold one is used (Var::dup).
struct Var {
  Var_data* data = nullptr;

  Var() = default;
  inline Var(const Var& o);
  Var(Var&& o) noexcept : data(o.data) { o.data = nullptr; }
  inline Var& operator=(const Var& o);
  // Letting go is a test and a decrement, inline wherever a handle dies or is replaced: the
  // evaluator drops several handles per step, and a call for each would cost more than the work.
  [[gnu::always_inline]] inline Var& operator=(Var&& o) noexcept;
  [[gnu::always_inline]] inline ~Var();
  // Takes over a reference the caller holds.
  static Var adopt(Var_data* d) {
    Var v;
    v.data = d;
    return v;
  }
  // Adds a reference to d.
  static inline Var share(Var_data* d);

  bool is_null() const;
  var_type_e get_type() const;
  void clear();
  void set_integer(int64_t v);

  Var dup() const;

  bool to_bool() const;
  int64_t to_integer() const;
  double to_float() const;

  text_s to_string() const;
  text_s toString() const;

  Var member(const symbol_s* name);
  bool has_member(const symbol_s* name);
  counted<agg_map_s> to_aggregate() const;
  counted<var_map_s> to_map() const;
  closure_s* to_function() const;

  uint32_t toHash() const;
  int opCmp(const Var* o) const;
};

// The payload of functions and closures.
// A frame (rules/context.h) is counted like a record: a closure holds the frame it was made in,
// and a frame its parent.
using frame_ref = counted<context_s>;
void release(context_s* c);

struct closure_s {
  SIGIL_POOLED(closure_s)
  frame_ref ctx;    // the captured frame; none for a function
  R_s* node;        // the literal's node: an R_Lit_Function_s or an R_Lit_Closure_s
  source_ref line;  // the line whose arena holds `node`, so that the node stays alive
  // The records that hold this payload. A function's payload never changes and its copy is the
  // same payload (no frame, the same node and line), so a copy of a function shares it; a
  // closure's copy has a frame of its own.
  uint32_t refs = 1;
  closure_s copy() const;
};

struct Var_data {
  uint32_t refs;
  var_type_e type;
  union {
    int64_t int_val;
    double float_val;
    text_buf_s* str_val;  // null for the empty text
    agg_map_s* agg_val;   // null for an empty aggregate
    arr_buf_s* arr_val;   // null for an empty array
    var_map_s* map_val;   // null for an empty map
    closure_s* fn_val;
    Var_data* ref_val;
    uint64_t raw;
  };

  // A new record holding the deep copy of this one.
  Var dup() const;
};
static_assert(sizeof(Var_data) == 16);

// Called by the handles when the last reference goes.
void release(Var_data* d);
#ifndef SIGIL_PLAIN_ALLOC
// The records of the heap (values/heap.h) that are free, linked through the payload; such a
// record has the kind kFreeRecord.
namespace heap_detail {
inline constexpr auto kFreeRecord = static_cast<var_type_e>(0xFFFFFFFFu);
extern Var_data* free_records;
extern size_t live_records;
inline void give_record(Var_data* d) {
  d->type = kFreeRecord;
  d->ref_val = free_records;
  free_records = d;
  --live_records;
}
}  // namespace heap_detail
#endif
// The same, where a handle lets go: a record that holds nothing (a number or UNSET, as most
// short-lived values are) goes back to the free list inline.
inline void release_handle(Var_data* d) {
#ifndef SIGIL_PLAIN_ALLOC
  if (kShortPaths && (d->type == INTEGER || d->type == UNSET || d->type == FLOAT))
    return heap_detail::give_record(d);
#endif
  release(d);
}

inline Var Var::share(Var_data* d) {
  if (d) ++d->refs;
  return adopt(d);
}
inline Var::Var(const Var& o) : data(o.data) {
  if (data) ++data->refs;
}
inline Var& Var::operator=(const Var& o) {
  if (o.data) ++o.data->refs;
  Var_data* old = data;
  data = o.data;
  if (old && --old->refs == 0) release_handle(old);
  return *this;
}
inline Var& Var::operator=(Var&& o) noexcept {
  if (this != &o) {
    Var_data* old = data;
    data = o.data;
    o.data = nullptr;
    if (old && --old->refs == 0) release_handle(old);
  }
  return *this;
}
inline Var::~Var() {
  if (data && --data->refs == 0) release_handle(data);
}

// The element storage of a non-empty array; it belongs to one record.
struct arr_buf_s {
  uint32_t len;
  uint32_t unused;  // keeps the elements that follow 8-aligned
  Var* elems() { return reinterpret_cast<Var*>(this + 1); }
  const Var* elems() const { return reinterpret_cast<const Var*>(this + 1); }
  // A new array of `len` null handles for the caller to fill.
  static arr_buf_s* allocate(size_t len);
  // Gives the storage back; its elements have been dropped.
  static void free(arr_buf_s* a);
};

struct name_traits_s {
  static bool same(const symbol_s* a, const symbol_s* b) { return a == b; }
};
// Map keys by their records: the hash and the order of toHash and opCmp, and whether two
// records are the same key (equal payload components, the kinds aside).
uint32_t key_hash(const Var_data* d);
int compare_keys(const Var_data* a, const Var_data* b);
bool same_key(const Var_data* a, const Var_data* b);

struct key_traits_s {
  static bool same(const Var& a, const Var& b) { return same(a, b.data); }
  static bool same(const Var& a, const Var_data* b) {
    // One kind with one payload is one key: the quick answer of a lookup that finds its key.
    if (a.data->type == b->type && a.data->raw == b->raw) return true;
    return same_key(a.data, b);
  }
  // Where a key stands in the order of opCmp: its payload words in the order opCmp compares
  // them. A map keeps its keys of one hash in this order, so that many of them are still found
  // quickly.
  struct rank_s {
    uint64_t first, second;
    bool operator<(const rank_s& o) const {
      return first != o.first ? first < o.first : second < o.second;
    }
  };
  static rank_s rank(const Var& key) { return rank(key.data); }
  static rank_s rank(const Var_data* key);
};

// Members of an aggregate, by name.
struct agg_map_s : ordered_map_s<const symbol_s*, Var, name_traits_s> {
  SIGIL_POOLED(agg_map_s)
  uint32_t refs = 1;
  Var* find(const symbol_s* name) {
    int64_t at = ordered_map_s::find(name, name->hash);
    return at < 0 ? nullptr : &entries[at].value;
  }
  void set(const symbol_s* name, Var v) { ordered_map_s::set(name, std::move(v), name->hash); }
};
// Entries of a map, by key identity.
struct var_map_s : ordered_map_s<Var, Var, key_traits_s> {
  SIGIL_POOLED(var_map_s)
  uint32_t refs = 1;
  static uint64_t hash_of(const Var_data* key);
  static uint64_t hash_of(const Var& key) { return hash_of(key.data); }
  // The value stored under the key `key` is, a record that the search only reads.
  Var* find(const Var_data* key) {
    int64_t at = ordered_map_s::find(key, hash_of(key));
    return at < 0 ? nullptr : &entries[at].value;
  }
  Var* find(const Var& key) { return find(key.data); }
  // A new key stores its handle; an existing key keeps its first handle and takes the value.
  void set(const Var& key, Var v) { ordered_map_s::set(key, std::move(v), hash_of(key)); }
};
void release(agg_map_s* m);
void release(var_map_s* m);

// Shared ownership can form cycles (see collect_cycles in var.cpp). Between two lines, when
// every live value is reachable from `root` (the global frame; null when nothing is live), this
// empties the records that are not, which frees their cycles.
void collect_cycles(context_s* root);
// The same, once enough records have been made since the last collection that it pays off.
void collect_cycles_if_due(context_s* root);
// The number of records that exist.
size_t records_in_use();
// Gives the room of records that are gone back to the allocator, after a line that ran out of
// memory: records are otherwise kept for the values to come, which other storage cannot use.
void trim_records();

Var new_var_data();
Var make_unset();
Var make_bool(bool b);
Var make_integer(int64_t v);
Var make_float(double v);
Var make_string(text_s t);
Var make_aggregate(agg_map_s* m);  // takes the map over (null for an empty aggregate)
Var make_array(arr_buf_s* a);      // takes the storage over (null for an empty array)
Var make_map(var_map_s* m);        // takes the map over (null for an empty map)
// make_closure holds the frame and the line: the caller's references stay the caller's.
Var make_closure(context_s* frame, R_s* node, Source* line);
Var make_function(R_s* node, Source* line);

// The conversions of one record, for the operators that read a variable's record without taking a
// handle to it. The Var members of the same names wrap them.
bool truth_of_other(const Var_data* d);
int64_t integer_of_other(const Var_data* d);
inline bool truth_of(const Var_data* d) {
  return d->type == INTEGER ? d->int_val != 0 : truth_of_other(d);
}
inline int64_t integer_of(const Var_data* d) {
  return d->type == INTEGER ? d->int_val : integer_of_other(d);
}
double float_of(const Var_data* d);
text_s text_of(const Var_data* d);

// The stores of assignment. Each replaces the target record's payload in place, so that every
// handle to the target sees the new value, and releases the old payload only afterwards.
//
// The target takes a deep copy of `value`, a handle of the caller's own: when it is the only
// handle to a fresh text, the text is taken over instead of copied.
void assign_copy(Var_data* target, const Var& value);
// The target takes a deep copy of a record the caller only reads (a variable's).
void assign_copy_of(Var_data* target, const Var_data* value);
// The target becomes a number (or UNSET): numbers copy as their payload.
void store_scalar_slow(Var_data* target, var_type_e type, uint64_t raw);
inline void store_scalar(Var_data* target, var_type_e type, uint64_t raw) {
  if (target->type <= FLOAT && target->type != REFERENCE) {  // UNSET or a number: owns nothing
    target->type = type;
    target->raw = raw;
    return;
  }
  store_scalar_slow(target, type, raw);
}
// The target becomes its own text followed by the text of `value`, the two taken in that order.
// When nothing else shares the target's text, the bytes are appended in place: repeated appends
// to one variable then cost amortised constant time per byte instead of a copy of the whole
// text each time.
void store_joined(Var_data* target, const Var_data* value);
// The record of member `name` of the value in d, which Var::member gives a handle to: d becomes
// an aggregate and a missing member a new UNSET one. The aggregate holds the record. `hint` is
// where the member was found last, and is set to where it is.
Var_data* member_record(Var_data* d, const symbol_s* name, uint32_t& hint);

// The line every copy of a function or closure value prints.
inline constexpr std::string_view copy_notice = "COPYING CONTEXT --------------------";

}  // namespace sigil
