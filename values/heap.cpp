// Value records, their release without recursion, the cycle collector and spare arrays.
#include "values/heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <algorithm>

#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "core/error.h"
#include "core/memory.h"
#include "core/pool.h"
#include "rules/context.h"

namespace sigil {
namespace {

// ---------------------------------------------------------------------------------------------
// Records

#ifdef SIGIL_PLAIN_ALLOC
size_t live_records = 0;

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
using heap_detail::give_record;
using heap_detail::kFreeRecord;
using heap_detail::live_records;
using heap_detail::take_record;

// A slab is mapped on its own, so that one whose records are all gone can give its address
// space back (see trim_records): the memory bound counts address space.
constexpr size_t kPerSlab = 16384;
constexpr size_t kSlabBytes = sizeof(Var_data) * kPerSlab;
std::vector<Var_data*>& slabs() {
  static auto* list = new std::vector<Var_data*>();  // keeps the slabs reachable
  return *list;
}

template <class Fn>
void for_each_record(Fn fn) {
  // A slab never moves; the list may grow while fn runs, and a new slab is walked too.
  const std::vector<Var_data*>& all = slabs();
  for (size_t s = 0; s < all.size(); ++s) {
    Var_data* slab = all[s];
    for (size_t i = 0; i < kPerSlab; ++i)
      if (slab[i].type != kFreeRecord) fn(&slab[i]);
  }
}
#endif

// ---------------------------------------------------------------------------------------------
// Release without recursion: what a dropped record, frame or table still refers to is queued
// here and dropped by the one loop that drains the queue.

enum : uintptr_t { kRecord = 0, kFrame = 1, kAggregate = 2, kMap = 3, kTagMask = 3 };
std::vector<uintptr_t> pending;
bool draining = false;
// Set when the work list could not grow: until the drain ends, what does not fit is released at
// once instead of being queued (without asking for memory again at each item).
bool pending_full = false;

void release_item(uintptr_t item);

// Releasing runs in destructors and must not fail. When memory has run out, and the reserve too,
// an item the work list has no room for is released on the spot: that recurses as deep as the
// value nests, which the nesting limit bounds, and what it frees lets the list grow again later.
void queue(void* p, uintptr_t tag) {
  const uintptr_t item = reinterpret_cast<uintptr_t>(p) | tag;
  if (pending.size() < pending.capacity()) [[likely]] {
    pending.push_back(item);
    return;
  }
  if (!pending_full) {
    try {
      pending.push_back(item);
      return;
    } catch (const std::bad_alloc&) {
      pending_full = true;
    }
  }
  release_item(item);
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
      // Its frame goes through the work list, its line with it. A function's payload may be
      // shared by its copies.
      if (--d->fn_val->refs == 0) delete d->fn_val;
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

// Drops what a frame whose last reference is gone holds, and takes the frame back.
void release_frame(context_s* c) {
  c->drop_all([](Var& v) { drop(v); });
  context_s::recycle(c);
}

void release_item(uintptr_t item) {
  void* p = reinterpret_cast<void*>(item & ~kTagMask);
  switch (item & kTagMask) {
    case kRecord: {
      auto* d = static_cast<Var_data*>(p);
      release_contents(d);
      give_record(d);
      break;
    }
    case kFrame:
      release_frame(static_cast<context_s*>(p));
      break;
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

void drain() {
  draining = true;
  // The work list may grow into the reserve, as an unwinding may.
  reserve_scope_s may_use_reserve;
  while (!pending.empty()) {
    uintptr_t item = pending.back();
    pending.pop_back();
    release_item(item);
  }
  draining = false;
  pending_full = false;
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
        return static_cast<bool>(d->fn_val->ctx);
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
        frame(d->fn_val->ctx.get());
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
          if (top.next < c->held_count()) {
            reach(c->held(top.next++).data);
          } else if (context_s* p = c->parent_frame(); p && !(p->refs & kMarked)) {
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
      for (context_s* c = d->fn_val->ctx.get(); c && (c->refs & kMarked); c = c->parent_frame())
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

}  // namespace

#ifdef SIGIL_PLAIN_ALLOC
Var_data* new_record(var_type_e type) {
  Var_data* d = take_record();
  d->refs = 1;
  d->type = type;
  d->raw = 0;
  return d;
}
#else
namespace heap_detail {

Var_data* free_records = nullptr;
size_t live_records = 0;

void add_slab() {
  slabs().reserve(slabs().size() + 1);
  auto map_slab = [] {
    return mmap(nullptr, kSlabBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  };
  void* room = map_slab();
  if (room == MAP_FAILED && reclaim_memory()) room = map_slab();
  if (room == MAP_FAILED) throw_out_of_memory();
  auto* slab = static_cast<Var_data*>(room);
  slabs().push_back(slab);
  for (size_t i = kPerSlab; i-- > 0;) {
    slab[i].type = kFreeRecord;
    slab[i].ref_val = free_records;
    free_records = &slab[i];
  }
}

}  // namespace heap_detail
#endif

void release(Var_data* d) {
  if (!has_children(d->type)) return release_leaf(d);
  if (d->type == FUNCTION && d->fn_val->refs > 1) {
    // A copy of a function, as every call through a parameter makes: its payload stays with
    // the other copies, and the record holds nothing else.
    --d->fn_val->refs;
    return give_record(d);
  }
  queue_and_drain(d, kRecord);
}
void release(context_s* c) {
  if (draining) return queue(c, kFrame);
  // Most often a call's frame, let go as the call returns: released at once, and what it held
  // through the work list.
  draining = true;
  release_frame(c);
  drain();
}
void release(agg_map_s* m) {
  queue_and_drain(m, kAggregate);
}
void release(var_map_s* m) {
  queue_and_drain(m, kMap);
}

namespace {
// Set while a collection walks the slabs, which must not move under it.
bool collecting = false;

// Gives back what trim_records can when an allocation fails: whether a slab went.
bool reclaim_records() {
#ifdef SIGIL_PLAIN_ALLOC
  return false;
#else
  if (collecting) return false;
  size_t before = slabs().size();
  trim_records();
  return slabs().size() < before || pool_trim();
#endif
}
const bool reclaim_registered = (set_reclaim(reclaim_records), true);
}  // namespace

// Cold: it runs once the records have doubled, and its code stays out of the evaluator's way.
[[gnu::cold]] void collect_cycles(context_s* root) {
  // What the collection needs is had before the first mark is set: the marker's cursors, and
  // room in the work list. From the first mark to the last, releasing may still need a little
  // more, which the reserve stands behind.
  marker_s marker(cursor_bound());
  pending.reserve(std::max<size_t>(pending.capacity(), 4096));
  reserve_scope_s may_use_reserve;
  struct walking_s {
    walking_s() { collecting = true; }
    ~walking_s() { collecting = false; }
  } walking;
  marker.mark(root);
  // Every mark of a table or frame goes before the garbage is emptied, which counts their
  // holders down. Records flip: a reached one loses its mark, and an unreached one gets it, which
  // from here on holds it like a reference, so that no garbage is freed under the walks that
  // empty it.
  for (context_s* c = root; c && (c->refs & kMarked); c = c->parent_frame())
    c->refs &= ~kMarked;
  size_t garbage = 0;
  for_each_record([&garbage](Var_data* d) {
    if (d->refs & kMarked) {
      d->refs &= ~kMarked;
      unmark_contents(d);
    } else {
      d->refs |= kMarked;
      ++garbage;
    }
  });
  next_collection = std::max(kFirstCollection, 2 * live_records);
  // Most collections find every record reached, and have nothing to empty or free.
  if (garbage == 0) return;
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

void trim_records() {
#ifndef SIGIL_PLAIN_ALLOC
  // The free list is made again from the slabs that keep a live record; the others go back to
  // the allocator.
  auto& all = slabs();
  heap_detail::free_records = nullptr;
  size_t kept = 0;
  for (Var_data* slab : all) {
    size_t live = 0;
    for (size_t i = 0; i < kPerSlab; ++i)
      live += slab[i].type != kFreeRecord;
    if (live == 0) {
      munmap(slab, kSlabBytes);
      continue;
    }
    all[kept++] = slab;
    for (size_t i = kPerSlab; i-- > 0;) {
      if (slab[i].type != kFreeRecord) continue;
      slab[i].ref_val = heap_detail::free_records;
      heap_detail::free_records = &slab[i];
    }
  }
  all.resize(kept);
#endif
  pool_trim();
  // What the allocator holds free at the top of its heap goes back to the system, so that the
  // address space the bound counts is free for storage of any size again.
  malloc_trim(0);
}

namespace {
// Short arrays are made and dropped with every call (its "args"): their storage is kept for
// reuse, a list for each length.
constexpr size_t kSpareLengths = 8;
constexpr size_t kSparePerLength = 4096;
struct spare_arrays_s {
  std::vector<arr_buf_s*> by_length[kSpareLengths + 1];
};
spare_arrays_s& spare_arrays() {
  // Room for every array kept, had at once: keeping one happens while values are released,
  // which must not ask for memory.
  static auto* spare = [] {
    auto* s = new spare_arrays_s();
    for (auto& list : s->by_length)
      list.reserve(kSparePerLength);
    return s;
  }();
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
  const size_t bytes = sizeof(arr_buf_s) + sizeof(Var) * len;
  arr_buf_s* a;
  if (bytes <= kPoolLargest) {
    a = static_cast<arr_buf_s*>(pool_allocate(bytes));
    std::memset(static_cast<void*>(a), 0, bytes);
  } else {
    a = static_cast<arr_buf_s*>(allocate_zeroed(bytes));
    if (!a) throw_out_of_memory();
  }
  a->len = static_cast<uint32_t>(len);
  return a;
}

void arr_buf_s::free(arr_buf_s* a) {
  if (a->len <= kSpareLengths) {
    auto& spare = spare_arrays().by_length[a->len];
    if (spare.size() < kSparePerLength) {
      spare.push_back(a);
      return;
    }
  }
  const size_t bytes = sizeof(arr_buf_s) + sizeof(Var) * a->len;
  if (bytes <= kPoolLargest) return pool_free(a, bytes);
  std::free(a);
}

}  // namespace sigil
