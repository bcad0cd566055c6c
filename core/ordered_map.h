// ordered_map_s: a hash map that lists its entries in insertion order.
//
// Aggregates, maps and frames all use it, so every listing (result lines, text forms, frame
// copies and the copy notices they print) follows the order in which the user wrote things. An
// entry keeps its first position when its value is replaced; nothing is ever removed, so an
// entry's position is stable for the life of the map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sigil {

// Traits: `static bool same(const Key&, const Key&)`. Hashes are computed by the caller, so a
// key's hash can be taken once (a name's hash is stored with the name).
template <class Key, class Value, class Traits>
struct ordered_map_s {
  struct entry_s {
    Key key;
    Value value;
    uint64_t hash;
  };

  std::vector<entry_s> entries;

  size_t size() const { return entries.size(); }
  bool empty() const { return entries.empty(); }

  // Position of the entry whose key is the same as `key`, or -1.
  int64_t find(const Key& key, uint64_t hash) const {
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
    }
  }

  // Appends a new entry; the caller has made sure that the key is not present.
  entry_s& append(Key key, Value value, uint64_t hash) {
    entries.push_back(entry_s{std::move(key), std::move(value), hash});
    if (!index_.empty() || entries.size() > kLinear) {
      if (entries.size() * 2 > index_.size()) {
        rebuild(index_.empty() ? 32 : index_.size() * 2);
      } else {
        place(entries.size() - 1);
      }
    }
    return entries.back();
  }

  // Forgets every entry but keeps the room they took, for the next use of the map.
  void clear() {
    entries.clear();
    index_.clear();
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
  // Up to this many entries a linear scan beats hashing into an index.
  static constexpr size_t kLinear = 8;
  std::vector<uint32_t> index_;  // open addressing: 0 is empty, else position + 1

  void place(size_t pos) {
    size_t mask = index_.size() - 1;
    size_t slot = entries[pos].hash & mask;
    while (index_[slot] != 0)
      slot = (slot + 1) & mask;
    index_[slot] = static_cast<uint32_t>(pos + 1);
  }
  void rebuild(size_t slots) {
    index_.assign(slots, 0);
    for (size_t i = 0; i < entries.size(); ++i)
      place(i);
  }
};

}  // namespace sigil
