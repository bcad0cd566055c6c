// Values: records, release, deep copy, conversions, text forms, members, keys, result line.
#include "values/var.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "core/depth.h"
#include "core/error.h"
#include "core/memory.h"
#include "core/output.h"
#include "core/paths.h"
#include "lexer/mod_str.h"
#include "rules/rule_eval.h"

namespace sigil {
namespace {

constexpr std::string_view kFile = "var";

// ---------------------------------------------------------------------------------------------
// Records

size_t live_records = 0;

#ifdef SIGIL_PLAIN_ALLOC
// Sanitizer builds take every record from the allocator, so that a use after release is seen;
// the set lets the cycle collector visit every live record.
std::unordered_set<Var_data*>& all_records() {
  static auto* set = new std::unordered_set<Var_data*>();
  return *set;
}
Var_data* take_record() {
  auto* d = new Var_data{};
  all_records().insert(d);
  ++live_records;
  return d;
}
void give_record(Var_data* d) {
  all_records().erase(d);
  --live_records;
  delete d;
}
template <class Fn>
void for_each_record(Fn fn) {
  std::vector<Var_data*> snapshot(all_records().begin(), all_records().end());
  for (Var_data* d : snapshot)
    if (all_records().count(d)) fn(d);
}
#else
// Records come from slabs and go back to a free list: making a value is a pop, dropping it a
// push. The slabs stay for the life of the process. A record on the free list has this kind.
constexpr auto kFreeRecord = static_cast<var_type_e>(0xFFFFFFFFu);
constexpr size_t kPerSlab = 4096;
std::vector<Var_data*>& slabs() {
  static auto* list = new std::vector<Var_data*>();  // keeps the slabs reachable
  return *list;
}
Var_data* free_records = nullptr;  // linked through the payload

void add_slab() {
  auto* slab = static_cast<Var_data*>(std::malloc(sizeof(Var_data) * kPerSlab));
  if (!slab) throw_out_of_memory();
  slabs().push_back(slab);
  for (size_t i = kPerSlab; i-- > 0;) {
    slab[i].type = kFreeRecord;
    slab[i].ref_val = free_records;
    free_records = &slab[i];
  }
}

inline Var_data* take_record() {
  if (!free_records) [[unlikely]]
    add_slab();
  Var_data* d = free_records;
  free_records = d->ref_val;
  ++live_records;
  return d;
}
inline void give_record(Var_data* d) {
  d->type = kFreeRecord;
  d->ref_val = free_records;
  free_records = d;
  --live_records;
}
template <class Fn>
void for_each_record(Fn fn) {
  for (size_t s = 0; s < slabs().size(); ++s)
    for (size_t i = 0; i < kPerSlab; ++i)
      if (slabs()[s][i].type != kFreeRecord) fn(&slabs()[s][i]);
}
#endif

inline Var_data* new_record(var_type_e type) {
  Var_data* d = take_record();
  d->refs = 1;
  d->type = type;
  d->raw = 0;
  return d;
}

// ---------------------------------------------------------------------------------------------
// Release without recursion: what a dropped record, frame or table still refers to is queued
// here and dropped by the one loop that drains the queue.

enum : uintptr_t { kRecord = 0, kFrame = 1, kAggregate = 2, kMap = 3, kTagMask = 3 };
std::vector<uintptr_t> pending;
bool draining = false;

void queue(void* p, uintptr_t tag) {
  pending.push_back(reinterpret_cast<uintptr_t>(p) | tag);
}

inline bool has_children(var_type_e t) {
  return t == AGGREGATE || t == ARRAY || t == MAP || t == FUNCTION || t == CLOSURE ||
         t == REFERENCE;
}

// Frees a record that refers to no other record: only a text's storage may go with it.
inline void release_leaf(Var_data* d) {
  if (d->type == STRING && d->str_val && --d->str_val->refs == 0) release(d->str_val);
  give_record(d);
}

// Drops one reference held in a container that is being released.
inline void drop(Var& v) {
  Var_data* d = v.data;
  v.data = nullptr;
  if (d && --d->refs == 0) {
    if (has_children(d->type)) {
      queue(d, kRecord);
    } else {
      release_leaf(d);
    }
  }
}
inline void drop_frame(context_s* c) {
  if (c && --c->refs == 0) queue(c, kFrame);
}

void release_contents(Var_data* d) {
  switch (d->type) {
    case STRING:
      if (d->str_val && --d->str_val->refs == 0) release(d->str_val);
      break;
    case ARRAY:
      if (arr_buf_s* a = d->arr_val) {
        for (uint32_t i = 0; i < a->len; ++i)
          drop(a->elems()[i]);
        arr_buf_s::free(a);
      }
      break;
    case AGGREGATE:
      if (d->agg_val && --d->agg_val->refs == 0) queue(d->agg_val, kAggregate);
      break;
    case MAP:
      if (d->map_val && --d->map_val->refs == 0) queue(d->map_val, kMap);
      break;
    case FUNCTION:
    case CLOSURE:
      if (closure_s* c = d->fn_val) {
        drop_frame(c->ctx);
        if (c->line && --c->line->refs == 0) release(c->line);
        delete c;
      }
      break;
    case REFERENCE:
      if (d->ref_val) {
        Var r = Var::adopt(d->ref_val);
        drop(r);
      }
      break;
    default:
      break;
  }
  d->type = UNSET;
  d->raw = 0;
}

void drain() {
  draining = true;
  while (!pending.empty()) {
    uintptr_t item = pending.back();
    pending.pop_back();
    void* p = reinterpret_cast<void*>(item & ~kTagMask);
    switch (item & kTagMask) {
      case kRecord: {
        auto* d = static_cast<Var_data*>(p);
        release_contents(d);
        give_record(d);
        break;
      }
      case kFrame: {
        auto* c = static_cast<context_s*>(p);
        for (auto& e : c->vars.entries)
          drop(e.value);
        for (Var& v : c->retired)
          drop(v);
        drop_frame(c->parent);
        context_s::recycle(c);
        break;
      }
      case kAggregate: {
        auto* m = static_cast<agg_map_s*>(p);
        for (auto& e : m->entries)
          drop(e.value);
        delete m;
        break;
      }
      case kMap: {
        auto* m = static_cast<var_map_s*>(p);
        for (auto& e : m->entries) {
          drop(e.key);
          drop(e.value);
        }
        delete m;
        break;
      }
    }
  }
  draining = false;
}

void queue_and_drain(void* p, uintptr_t tag) {
  queue(p, tag);
  if (!draining) drain();
}

// ---------------------------------------------------------------------------------------------
// Cycles. Every store deep-copies, except that a map keeps its keys' own handles: a variable's
// record can become a map holding that record as a key, and a closure literal used as a key
// holds the very frame the map is stored in. Counting alone never frees such a cycle, so
// between lines, when every live value is reachable from the global frame, the records that are
// not are found and emptied.
//
// The marks are bits of the counts, which never come near them: of records, and of the tables
// and frames they lead to, so that the marking takes no memory of its own for what it has seen.
constexpr uint32_t kMarked = 0x80000000u;
// A record reached while the cursors below were all taken: marked, but what it holds is still
// to be visited.
constexpr uint32_t kUnscanned = 0x40000000u;

// The marking visits what a container holds from the container itself, through one cursor per
// container on the way down from the global frame, so that a container of millions of handles
// takes one cursor and not one place per handle. The way down can still be as long as a chain
// of records (a map keyed by a record that is a map keyed by another, and so on), so the
// cursors are bounded as well, to a small share of the records: a record reached when they
// are all taken is left unscanned, and a walk over all records takes it up once the cursors are
// free again. A chain costs one such walk for each bound's worth of its length: with the bound
// at a 32nd of the records, at most 32.
class marker_s {
 public:
  explicit marker_s(size_t cursors) { stack_.reserve(cursors); }  // the one allocation

  // Marks `c` and what it leads to.
  void mark(context_s* c) {
    frame(c);
    walk();
    while (unscanned_) {
      unscanned_ = false;
      for_each_record([&](Var_data* d) {
        if (d->refs & kUnscanned) {
          d->refs &= ~kUnscanned;
          scan(d);
          walk();
        }
      });
    }
  }

 private:
  enum cursor_kind_e : uint32_t { kArrayCursor, kAggregateCursor, kMapCursor, kFrameCursor };
  struct cursor_s {
    const void* at;  // the elements, the table or the frame
    uint32_t next;   // the next of its handles to visit
    cursor_kind_e kind;
  };
  std::vector<cursor_s> stack_;
  bool unscanned_ = false;

  bool full() const { return stack_.size() == stack_.capacity(); }
  void push(const void* at, cursor_kind_e kind) { stack_.push_back(cursor_s{at, 0, kind}); }

  static bool holds_handles(const Var_data* d) {
    switch (d->type) {
      case ARRAY:
      case AGGREGATE:
      case MAP:
        return d->raw != 0;  // the empty container has no storage
      case FUNCTION:
      case CLOSURE:
        return d->fn_val->ctx != nullptr;
      default:
        return false;
    }
  }
  // Marks the record of a handle, and takes up what it holds.
  void reach(Var_data* d) {
    while (d && !(d->refs & kMarked)) {
      d->refs |= kMarked;
      if (d->type != REFERENCE) {
        if (holds_handles(d)) scan(d);
        return;
      }
      d = d->ref_val;
    }
  }
  // Takes up what a marked record holds.
  void scan(Var_data* d) {
    if (full()) {
      d->refs |= kUnscanned;
      unscanned_ = true;
      return;
    }
    switch (d->type) {
      case ARRAY:
        push(d->arr_val, kArrayCursor);
        break;
      case AGGREGATE:
        if (!(d->agg_val->refs & kMarked)) {  // a table may be shared for a while
          d->agg_val->refs |= kMarked;
          push(d->agg_val, kAggregateCursor);
        }
        break;
      case MAP:
        if (!(d->map_val->refs & kMarked)) {
          d->map_val->refs |= kMarked;
          push(d->map_val, kMapCursor);
        }
        break;
      default:  // a function or closure
        frame(d->fn_val->ctx);
    }
  }
  // The caller has made sure that a cursor is free.
  void frame(context_s* c) {
    if (c && !(c->refs & kMarked)) {
      c->refs |= kMarked;
      push(c, kFrameCursor);
    }
  }
  // One entry of a table: a map's key and value, an aggregate's value.
  template <class Table>
  void step(const Table* m, cursor_s& top) {
    if (top.next == m->entries.size()) {
      stack_.pop_back();
      return;
    }
    const auto& e = m->entries[top.next++];
    if constexpr (std::is_same_v<Table, var_map_s>) reach(e.key.data);
    reach(e.value.data);
  }
  // Advances the top cursor until the cursors are all done with.
  void walk() {
    while (!stack_.empty()) {
      cursor_s& top = stack_.back();
      switch (top.kind) {
        case kArrayCursor: {
          const auto* a = static_cast<const arr_buf_s*>(top.at);
          // Handles that lead nowhere further are marked here in a row; the cursor moves on
          // before a record that takes a cursor of its own is taken up.
          while (top.next < a->len) {
            Var_data* d = a->elems()[top.next++].data;
            if (!d || (d->refs & kMarked)) continue;
            if (d->type == REFERENCE || holds_handles(d)) {
              reach(d);
              break;
            }
            d->refs |= kMarked;
          }
          if (top.next == a->len && &top == &stack_.back()) stack_.pop_back();
          break;
        }
        case kAggregateCursor:
          step(static_cast<const agg_map_s*>(top.at), top);
          break;
        case kMapCursor:
          step(static_cast<const var_map_s*>(top.at), top);
          break;
        case kFrameCursor: {
          const auto* c = static_cast<const context_s*>(top.at);
          if (top.next < c->vars.entries.size()) {
            reach(c->vars.entries[top.next++].value.data);
          } else if (context_s* p = c->parent; p && !(p->refs & kMarked)) {
            p->refs |= kMarked;  // the parent takes its child's cursor
            top = cursor_s{p, 0, kFrameCursor};
          } else {
            stack_.pop_back();
          }
          break;
        }
      }
    }
  }
};

// The cursors one collection may take: a small share of the records (a cursor is the size of a
// record) and never fewer than a few thousand.
size_t cursor_bound() {
  return std::max<size_t>(4096, live_records / 32);
}

// Clears the marks of the tables and frames a reached record leads to. The frames that are
// marked are those on the way up from the root or from a reached closure's frame, so each such
// way is cleared up to the first frame already cleared.
void unmark_contents(Var_data* d) {
  switch (d->type) {
    case AGGREGATE:
      if (d->agg_val) d->agg_val->refs &= ~kMarked;
      break;
    case MAP:
      if (d->map_val) d->map_val->refs &= ~kMarked;
      break;
    case FUNCTION:
    case CLOSURE:
      for (context_s* c = d->fn_val->ctx; c && (c->refs & kMarked); c = c->parent)
        c->refs &= ~kMarked;
      break;
    default:
      break;
  }
}

// A collection walks every record, so it runs only once the records have doubled since the last
// one (and not before four million): the walks cost a bounded share of the making.
constexpr size_t kFirstCollection = size_t{4} << 20;
size_t next_collection = kFirstCollection;

// ---------------------------------------------------------------------------------------------
// Text forms, appended to one growing text so that nested values cost linear time.

void append_text(std::string& out, const Var_data* d);

void append_display(std::string& out, const Var& v) {
  if (v.data->type == UNSET) {
    out += "(unset)";
  } else {
    append_text(out, v.data);
  }
}

void append_decimal(std::string& out, int64_t v) {
  out += to_decimal(v).view();
}

void append_text(std::string& out, const Var_data* d) {
  depth_guard_s guard;
  switch (d->type) {
    case UNSET:
      return;
    case INTEGER:
      return append_decimal(out, d->int_val);
    case FLOAT:
      out += float_text(d->float_val).view();
      return;
    case STRING:
      out += view_of(d->str_val);
      return;
    case AGGREGATE:
      out += "{ ";
      if (d->agg_val)
        for (const auto& e : d->agg_val->entries) {
          out += '.';
          out += e.key->view();
          out += " = ";
          append_text(out, e.value.data);
          out += ", ";
        }
      out += '}';
      return;
    case ARRAY:
      out += "[ ";
      if (d->arr_val)
        for (uint32_t i = 0; i < d->arr_val->len; ++i) {
          append_decimal(out, i);
          out += " : ";
          append_text(out, d->arr_val->elems()[i].data);
          out += ", ";
        }
      out += ']';
      return;
    case MAP:
      out += "[ ";
      if (d->map_val)
        for (const auto& e : d->map_val->entries) {
          append_text(out, e.key.data);
          out += " : ";
          append_text(out, e.value.data);
          out += ", ";
        }
      out += ']';
      return;
    case FUNCTION:
      out += "(function)";
      return;
    case CLOSURE:
      out += "(closure)";
      return;
    case INTERNAL:
      out += "(internal)";
      return;
    default:
      switch_failure(kFile, 365);
  }
}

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
      return {reinterpret_cast<uintptr_t>(d->fn_val->ctx),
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

// ---------------------------------------------------------------------------------------------
// Handles

void release(Var_data* d) {
  if (!has_children(d->type)) return release_leaf(d);
  queue_and_drain(d, kRecord);
}
void release(context_s* c) {
  queue_and_drain(c, kFrame);
}
void release(agg_map_s* m) {
  queue_and_drain(m, kAggregate);
}
void release(var_map_s* m) {
  queue_and_drain(m, kMap);
}

// Cold: it runs once the records have doubled, and its code stays out of the evaluator's way.
[[gnu::cold]] void collect_cycles(context_s* root) {
  marker_s(cursor_bound()).mark(root);
  // Every mark of a table or frame goes before the garbage is emptied, which counts their
  // holders down. Records flip: a reached one loses its mark, and an unreached one gets it, which
  // from here on holds it like a reference, so that no garbage is freed under the walks that
  // empty it.
  for (context_s* c = root; c && (c->refs & kMarked); c = c->parent)
    c->refs &= ~kMarked;
  for_each_record([](Var_data* d) {
    if (d->refs & kMarked) {
      d->refs &= ~kMarked;
      unmark_contents(d);
    } else {
      d->refs |= kMarked;
    }
  });
  // Emptying the garbage drops what it holds: what only garbage held goes with it, while the
  // garbage itself stays, held by its mark, until the last walk.
  for_each_record([](Var_data* d) {
    if (d->refs & kMarked) {
      draining = true;
      release_contents(d);
      drain();
    }
  });
  for_each_record([](Var_data* d) {
    if (d->refs & kMarked) {
      d->refs &= ~kMarked;
      if (d->refs == 0) give_record(d);
    }
  });
  next_collection = std::max(kFirstCollection, 2 * live_records);
}

void collect_cycles_if_due(context_s* root) {
  if (live_records > next_collection) collect_cycles(root);
}

size_t records_in_use() {
  return live_records;
}

namespace {
// Short arrays are made and dropped with every call (its "args"): their storage is kept for
// reuse, a list for each length.
constexpr size_t kSpareLengths = 8;
struct spare_arrays_s {
  std::vector<arr_buf_s*> by_length[kSpareLengths + 1];
};
spare_arrays_s& spare_arrays() {
  static auto* spare = new spare_arrays_s();
  return *spare;
}
}  // namespace

arr_buf_s* arr_buf_s::allocate(size_t len) {
  if (len > UINT32_MAX) throw_out_of_memory();
  if (len <= kSpareLengths) {
    auto& spare = spare_arrays().by_length[len];
    if (!spare.empty()) {
      arr_buf_s* a = spare.back();
      spare.pop_back();
      return a;  // its elements are null
    }
  }
  check_request(len * sizeof(Var));
  auto* a = static_cast<arr_buf_s*>(std::calloc(1, sizeof(arr_buf_s) + sizeof(Var) * len));
  if (!a) throw_out_of_memory();
  a->len = static_cast<uint32_t>(len);
  return a;
}

void arr_buf_s::free(arr_buf_s* a) {
  if (a->len <= kSpareLengths) {
    auto& spare = spare_arrays().by_length[a->len];
    if (spare.size() < 4096) {
      spare.push_back(a);
      return;
    }
  }
  std::free(a);
}

bool Var::is_null() const {
  check_this(this, kFile, 166);
  return data == nullptr;
}

var_type_e Var::get_type() const {
  check(data != nullptr, kFile, 174);
  check_this(this, kFile, 171);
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
  check_this(this, kFile, 188);
  replace_payload(data, UNSET, 0);
}

void Var::set_integer(int64_t v) {
  check_this(this, kFile, 338);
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
  auto* c = new closure_s{frame, node, line};
  if (frame) ++frame->refs;
  if (line) ++line->refs;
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
    case UNSET:
    case INTEGER:
    case FLOAT:
    case INTERNAL:
      return replace_payload(target, v->type, v->raw);
    case STRING:
      // A fresh text that only this value holds can move instead of being copied: nobody
      // can tell the copy's storage from the original's.
      if (v->refs == 1 && v->str_val && v->str_val->refs == 1) {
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
      // by its copy, in index order as the copy would make them.
      if (v->refs == 1 && v->arr_val) {
        arr_buf_s* a = v->arr_val;
        for (uint32_t i = 0; i < a->len; ++i) {
          Var& e = a->elems()[i];
          var_type_e k = e.data->type;
          if (e.data->refs == 1 && (k == UNSET || k == INTEGER || k == FLOAT)) continue;
          e = e.dup();
        }
        v->type = UNSET;
        v->raw = 0;
        return replace_payload(target, ARRAY, reinterpret_cast<uintptr_t>(a));
      }
      assign_copy_of(target, v);
  }
}

void store_joined(Var_data* target, const Var_data* value) {
  text_s left = text_of(target);
  text_s right_text = text_of(value);
  std::string_view right = right_text.view();
  if (kShortPaths && target->type == STRING && target->str_val &&
      left.buf.get() == target->str_val && target->str_val->refs == 2) {
    left = text_s();  // now the target's alone
    text_s own(counted<text_buf_s>::adopt(target->str_val));
    target->str_val = nullptr;
    try {
      own.append(right);
    } catch (...) {
      target->str_val = own.buf.detach();
      throw;
    }
    target->str_val = own.buf.detach();
    return;
  }
  text_s joined = concat(left.view(), right);
  replace_payload(target, STRING, reinterpret_cast<uintptr_t>(joined.buf.detach()));
}

// ---------------------------------------------------------------------------------------------
// Deep copy

closure_s closure_s::copy() const {
  check_this(this, kFile, 76);
  // The notice comes before the frame is copied, so the notices of the functions and closures
  // found in the frame follow this one.
  print_line(copy_notice);
  closure_s c{nullptr, node, line};
  if (ctx) c.ctx = ctx->dup();
  if (line) ++line->refs;
  return c;
}

Var Var_data::dup() const {
  check_this(this, kFile, 109);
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
      r->fn_val = new closure_s{nullptr, fn_val->node, nullptr};
      *r->fn_val = fn_val->copy();
      break;
    default:
      assert_failure(kFile, 148);
  }
  return out;
}

Var Var::dup() const {
  check_this(this, kFile, 181);
  if (!data) assert_failure(kFile, 109, "null this");
  return data->dup();
}

// ---------------------------------------------------------------------------------------------
// Conversions

bool Var::to_bool() const {
  check_this(this, kFile, 302);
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
  check_this(this, kFile, 320);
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
  check_this(this, kFile, 345);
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

text_s float_text(double f) {
  // Six significant digits, trailing zeros dropped, exponent form beyond 1e-5 .. 1e6; "nan"
  // and "inf" with a "-" when the sign bit is set.
  char buf[32];
  int n = std::snprintf(buf, sizeof buf, "%g", f);
  return text_s::copy_of({buf, static_cast<size_t>(n)});
}

text_s Var::to_string() const {
  check_this(this, kFile, 363);
  return text_of(data);
}

text_s text_of(const Var_data* d) {
  switch (d->type) {
    case UNSET:
      return {};
    case INTEGER:
      return to_decimal(d->int_val);
    case STRING:
      return text_s(counted<text_buf_s>::share(d->str_val));
    case REFERENCE:
      switch_failure(kFile, 365);
    default: {
      std::string out;
      append_text(out, d);
      return text_s::copy_of(out);
    }
  }
}

text_s Var::toString() const {
  check_this(this, kFile, 574);
  if (data->type == UNSET) return text_s::copy_of("(unset)");
  return to_string();
}

// ---------------------------------------------------------------------------------------------
// Members and container conversions

Var Var::member(const symbol_s* name) {
  check_this(this, kFile, 417);
  Var result;
  if (data->type == AGGREGATE) {
    if (!data->agg_val) data->agg_val = new agg_map_s();
    if (Var* found = data->agg_val->find(name)) {
      result = *found;
    } else {
      result = make_unset();
      data->agg_val->append(name, result, name->hash);
    }
  } else {
    clear();
    data->type = AGGREGATE;
    data->agg_val = new agg_map_s();
    result = make_unset();
    data->agg_val->append(name, result, name->hash);
  }
  check(has_member(name), kFile, 420);
  check(!result.is_null(), kFile, 421);
  return result;
}

bool Var::has_member(const symbol_s* name) {
  check_this(this, kFile, 489);
  if (data->type != AGGREGATE) {
    clear();
    data->type = AGGREGATE;
  }
  return data->agg_val && data->agg_val->find(name) != nullptr;
}

counted<agg_map_s> Var::to_aggregate() const {
  check_this(this, kFile, 392);
  const Var_data* d = data;
  auto fresh = counted<agg_map_s>::adopt(new agg_map_s());
  switch (d->type) {
    case UNSET:
    case INTEGER:
    case FLOAT:
    case STRING:
    case FUNCTION:
      return fresh;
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
  check_this(this, kFile, 500);
  auto fresh = counted<var_map_s>::adopt(new var_map_s());
  switch (get_type()) {
    case UNSET:
    case INTEGER:
    case FLOAT:
    case STRING:
    case FUNCTION:
      return fresh;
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
  check_this(this, kFile, 553);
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

uint32_t Var::toHash() const {
  check_this(this, kFile, 581);
  components_s c = components(data);
  return static_cast<uint32_t>(c.a) + static_cast<uint32_t>(c.a >> 32) +
         static_cast<uint32_t>(c.b) + static_cast<uint32_t>(c.b >> 32);
}

int Var::opCmp(const Var* o) const {
  check_this(this, kFile, 588);
  if (!o) return 1;
  components_s x = components(data), y = components(o->data);
  // Word by word, low word first, as the key order is defined.
  if (int r = compare_words(static_cast<uint32_t>(x.a), static_cast<uint32_t>(y.a))) return r;
  if (int r = compare_words(static_cast<uint32_t>(x.a >> 32), static_cast<uint32_t>(y.a >> 32)))
    return r;
  if (int r = compare_words(static_cast<uint32_t>(x.b), static_cast<uint32_t>(y.b))) return r;
  return compare_words(static_cast<uint32_t>(x.b >> 32), static_cast<uint32_t>(y.b >> 32));
}

key_traits_s::rank_s key_traits_s::rank(const Var& key) {
  components_s c = components(key.data);
  // Each component's low word before its high word, as opCmp takes them.
  return {std::rotl(c.a, 32), std::rotl(c.b, 32)};
}

uint64_t var_map_s::hash_of(const Var& key) {
  // The key hash is a plain sum of words: spread it before it picks a slot.
  return static_cast<uint64_t>(key.toHash()) * 0x9E3779B97F4A7C15ull >> 16;
}

// ---------------------------------------------------------------------------------------------
// The result line

void print_var(const Var& v) {
  if (v.is_null()) return print_line("print_var(null);");
  std::string text;
  const Var_data* d = v.data;
  switch (v.get_type()) {
    case UNSET:
      return print_line("print_var(UNSET);");
    case REFERENCE: {
      ++d->ref_val->refs;
      append_display(text, Var::adopt(d->ref_val));
      break;
    }
    case INTEGER:
      append_decimal(text, d->int_val);
      break;
    case FLOAT:
      text += float_text(d->float_val).view();
      break;
    case STRING:
      text += view_of(d->str_val);
      break;
    case AGGREGATE:
      text += '[';
      if (d->agg_val)
        for (size_t i = 0; i < d->agg_val->entries.size(); ++i) {
          const auto& e = d->agg_val->entries[i];
          if (i) text += ',';
          text += e.key->view();
          text += ':';
          append_display(text, e.value);
        }
      text += ']';
      break;
    case ARRAY:
      text += '[';
      if (d->arr_val)
        for (uint32_t i = 0; i < d->arr_val->len; ++i) {
          if (i) text += ',';
          append_display(text, d->arr_val->elems()[i]);
        }
      text += ']';
      break;
    case MAP:
      text += '[';
      if (d->map_val)
        for (size_t i = 0; i < d->map_val->entries.size(); ++i) {
          const auto& e = d->map_val->entries[i];
          if (i) text += ',';
          append_display(text, e.key);
          text += ':';
          append_display(text, e.value);
        }
      text += ']';
      break;
    case FUNCTION:
      return print_line("print_var(<function>);");
    case CLOSURE:
      return print_line("print_var(<closure>);");
    case INTERNAL:
      return print_line("print_var(<internal>);");
    default:
      assert_failure(kFile, 65);
  }
  print_line("print_var(", text, ");");
}

}  // namespace sigil
