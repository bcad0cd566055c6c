// ordered_map_s: a hash map that lists its entries in insertion order.
//
// Aggregates, maps and frames all use it, so every listing (result lines, text forms, frame
// copies and the copy notices they print) follows the order in which the user wrote things. An
// entry keeps its first position when its value is replaced; nothing is ever removed, so an
// entry's position is stable for the life of the map.
//
// Keys of one hash. Names hash by their address and never collide in practice, so a map of
// names probes its slots and compares. The keys of a map of values hash by a fixed sum of their
// words, which anyone can make collide (every integer (i << 32) + (n - i) has the hash n). When
// the traits also rank keys (`static R rank(const Key&)`, R ordered by `<`, keys that are the
// same ranking equal), all keys of one hash share one slot, which names the first of them, and
// they are kept in a balanced tree ordered by rank and then position: a search among k keys of
// one hash then looks at about log2 k of them, not at k. Maps without a collision keep no tree.
//
// A stored key may change in place after it was stored (it can be a variable's own record). The
// tree therefore orders each key by the rank it had when it was linked, kept with its links, so
// that a change can neither misorder the tree nor hide another key: every search ends within
// the height of a balanced tree, and a key that never changed is always found (it is the last
// entry linked with its rank, since an entry is linked only when the search for its key failed).
// A key that has changed may be found by its new value or not at all; listing reads the
// entries, not the tree.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/error.h"
#include "core/pool.h"

namespace sigil {

namespace ordered_map_detail {
struct no_rank_s {};  // the traits rank no keys: the map never keeps a tree
template <class Traits, class Key, class = void>
struct rank_type_s {
  using type = no_rank_s;
};
template <class Traits, class Key>
struct rank_type_s<Traits, Key, std::void_t<decltype(Traits::rank(std::declval<const Key&>()))>> {
  using type = decltype(Traits::rank(std::declval<const Key&>()));
};
}  // namespace ordered_map_detail

// Traits: `static bool same(const Key&, const Key&)`, and optionally `rank` as above. Hashes are
// computed by the caller, so a key's hash can be taken once (a name's hash is stored with the
// name).
template <class Key, class Value, class Traits>
struct ordered_map_s {
  struct entry_s {
    Key key;
    Value value;
    uint64_t hash;
  };

  std::vector<entry_s, pool_allocator_s<entry_s>> entries;

  size_t size() const { return entries.size(); }
  bool empty() const { return entries.empty(); }

  // Position of the entry whose key is the same as `key`, or -1. The probe may be of another
  // type than the keys where the traits compare and rank it (a record searched for without a
  // handle of its own).
  template <class Probe>
  int64_t find(const Probe& key, uint64_t hash) const {
    if (index_.empty()) {
      for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].hash == hash && Traits::same(entries[i].key, key))
          return static_cast<int64_t>(i);
      return -1;
    }
    size_t mask = index_.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      uint32_t at = index_[slot];
      if (at == 0) return -1;
      const entry_s& e = entries[at - 1];
      if (e.hash == hash && Traits::same(e.key, key)) return at - 1;
      // In an ordered map this was the one slot of the hash: its other keys are in the tree.
      if constexpr (kOrdered) {
        if (e.hash == hash) return find_in_tree(at - 1, key);
      }
    }
  }

  // Appends a new entry; the caller has made sure that the key is not present.
  [[gnu::always_inline]] entry_s& append(Key key, Value value, uint64_t hash) {
    if constexpr (kOrdered) {
      // The links of the new entry, made before it is in: linking it cannot fail then.
      if (!links_.empty() && links_.size() <= entries.size()) links_.emplace_back();
    }
    entries.push_back(entry_s{std::move(key), std::move(value), hash});
    if (!index_.empty() || entries.size() > kLinear) {
      if constexpr (kOrdered) {
        // The entry goes again when its room in the index or the first tree cannot be had: an
        // entry the index has not placed would be missing from its tree for good.
        try {
          index_last();
        } catch (...) {
          entries.pop_back();  // the index is as it was before the entry came
          throw;
        }
      } else {
        index_last();
      }
    }
    return entries.back();
  }

  // Forgets the entries after the first `k`, which stay where they are, and keeps the room all
  // took. A map of more entries than a scan serves forgets them all (its index would need
  // mending): whether the first k stayed.
  bool truncate(size_t k) {
    if (k > kLinear) {
      clear();
      return false;
    }
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(std::min(k, entries.size())),
                  entries.end());
    index_.clear();
    if constexpr (kOrdered) links_.clear();
    return true;
  }

  // Forgets every entry but keeps the room they took, for the next use of the map.
  void clear() {
    entries.clear();
    index_.clear();
    if constexpr (kOrdered) links_.clear();
  }

  // Stores value under key: replaces the value of an existing entry (which keeps its key and
  // its position) or appends a new entry.
  entry_s& set(Key key, Value value, uint64_t hash) {
    int64_t at = find(key, hash);
    if (at >= 0) {
      entries[at].value = std::move(value);
      return entries[at];
    }
    return append(std::move(key), std::move(value), hash);
  }

 private:
  using rank_t = typename ordered_map_detail::rank_type_s<Traits, Key>::type;
  static constexpr bool kOrdered = !std::is_same_v<rank_t, ordered_map_detail::no_rank_s>;
  // Up to this many entries a linear scan beats hashing into an index.
  static constexpr size_t kLinear = 8;
  // A balanced tree of fewer than 2^32 entries is at most 46 levels high.
  static constexpr size_t kMaxHeight = 64;

  // The tree links of one entry; positions are stored plus one, 0 for none.
  struct link_s {
    uint32_t child[2] = {0, 0};  // lower ranks, then higher ones (or the same, linked later)
    uint32_t root = 0;   // in the first entry of a hash: its tree's root, 0 while it is alone
    int32_t height = 0;  // of the subtree this entry roots: 0 for a leaf
    rank_t rank{};       // the key's rank when it was linked
  };
  struct no_links_s {};

  std::vector<uint32_t, pool_allocator_s<uint32_t>>
      index_;  // open addressing: 0 is empty, else position + 1
  // Ordered maps only: empty until two keys share a hash, then one per entry (and any beyond
  // the entries are unlinked).
  [[no_unique_address]] std::conditional_t<kOrdered, std::vector<link_s, pool_allocator_s<link_s>>,
                                           no_links_s>
      links_;

  void index_last() {
    if (entries.size() * 2 > index_.size()) {
      rebuild(index_.empty() ? 32 : index_.size() * 2);
    } else {
      place(entries.size() - 1, true);
    }
  }
  // Puts entry `pos` into the index. With `link` false (a rebuild of an index that held every
  // entry), the entries of a hash that has a slot are already in its tree.
  void place(size_t pos, bool link) {
    size_t mask = index_.size() - 1;
    uint64_t hash = entries[pos].hash;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      uint32_t at = index_[slot];
      if (at == 0) {
        index_[slot] = static_cast<uint32_t>(pos + 1);
        return;
      }
      if constexpr (kOrdered) {
        if (entries[at - 1].hash == hash) {
          if (link) link_into(at - 1, static_cast<uint32_t>(pos));
          return;
        }
      }
    }
  }
  // Builds the index anew in `slots` slots, in the room the old one took (a recycled frame's),
  // for the entries up to the one just appended.
  void rebuild(size_t slots) {
    // Entries first indexed now were never linked; in a grown index all but the new one were.
    bool all = index_.empty();
    if constexpr (kOrdered) {
      if (all) links_.clear();
    }
    index_.assign(slots, 0);  // when it fails, the old index stays
    try {
      for (size_t i = 0; i < entries.size(); ++i)
        place(i, all || i + 1 == entries.size());
    } catch (...) {
      index_.clear();  // the first tree could not be had: every entry is still found by a scan
      throw;
    }
  }

  uint32_t root_of(uint32_t first) const {
    uint32_t r = links_[first].root;
    return r ? r - 1 : first;
  }

  // The entry of `key` among the keys linked below the first entry of their hash, which is
  // not it. This and link_into serve only keys that collide: cold, they stay out of the code of
  // every other lookup and insertion.
  template <class Probe>
  [[gnu::cold]] int64_t find_in_tree(uint32_t first, const Probe& key) const {
    if (links_.empty() || links_[first].root == 0) return -1;
    // The last entry linked with the key's rank, if any: the one entry of that rank that a key
    // which never changed can be.
    rank_t rank = Traits::rank(key);
    int64_t last = -1;
    for (uint32_t ref = links_[first].root; ref;) {
      const link_s& l = links_[ref - 1];
      if (rank < l.rank) {
        ref = l.child[0];
      } else {
        if (!(l.rank < rank)) last = ref - 1;
        ref = l.child[1];
      }
    }
    return last >= 0 && Traits::same(entries[last].key, key) ? last : -1;
  }

  // Links entry `pos`, a later one than all others of its hash, into the tree of the hash
  // whose first entry is `first`. Only the first link of the map allocates, before anything is
  // changed.
  [[gnu::cold]] void link_into(uint32_t first, uint32_t pos) {
    if (links_.empty()) links_.resize(entries.size());
    if (links_[first].root == 0) links_[first].rank = Traits::rank(entries[first].key);
    rank_t rank = Traits::rank(entries[pos].key);
    links_[pos].rank = rank;
    uint32_t path[kMaxHeight];
    size_t depth = 0;
    for (uint32_t n = root_of(first);;) {
      check(depth < kMaxHeight, "ordered_map", 230);
      path[depth++] = n;
      // Rank first, then position: the new entry goes after every entry of its rank.
      uint32_t& child = links_[n].child[rank < links_[n].rank ? 0 : 1];
      if (child == 0) {
        child = pos + 1;
        break;
      }
      n = child - 1;
    }
    // Back up the path, restoring the balance of every subtree on it.
    uint32_t root = 0;
    for (size_t i = depth; i-- > 0;) {
      uint32_t top = balance(path[i]);
      if (i == 0) {
        root = top;
      } else {
        link_s& up = links_[path[i - 1]];
        up.child[up.child[0] == path[i] + 1 ? 0 : 1] = top + 1;
      }
    }
    links_[first].root = root + 1;
  }

  int32_t height_of(uint32_t ref) const { return ref ? links_[ref - 1].height : -1; }
  void update(uint32_t n) {
    links_[n].height = 1 + std::max(height_of(links_[n].child[0]), height_of(links_[n].child[1]));
  }
  // Lifts the child of n on `side` into n's place; returns it.
  uint32_t rotate(uint32_t n, int side) {
    uint32_t c = links_[n].child[side] - 1;
    links_[n].child[side] = links_[c].child[1 - side];
    links_[c].child[1 - side] = n + 1;
    update(n);
    update(c);
    return c;
  }
  // Rebalances the subtree rooted at n, whose children are balanced and differ in height by at
  // most 2; returns its new root.
  uint32_t balance(uint32_t n) {
    update(n);
    link_s& l = links_[n];
    int32_t lean = height_of(l.child[0]) - height_of(l.child[1]);
    if (lean >= -1 && lean <= 1) return n;
    int side = lean > 0 ? 0 : 1;  // the higher one
    const link_s& c = links_[l.child[side] - 1];
    // A child leaning the other way first leans this way, so that one lift evens them out.
    if (height_of(c.child[side]) < height_of(c.child[1 - side]))
      l.child[side] = rotate(l.child[side] - 1, 1 - side) + 1;
    return rotate(n, side);
  }
};

}  // namespace sigil
