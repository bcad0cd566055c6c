// Maps whose keys share one hash: every key is still found quickly, in insertion order, and a
// key changed in place after it was stored disturbs no other key.
#include <cstdint>
#include <vector>

#include "core/ordered_map.h"
#include "tests/unit/test_util.h"
#include "values/var.h"

namespace sigil {
namespace {

// The integer (j << 32) + (total - j): its two words add up to `total`, so for one total every
// such key has the same hash.
Var colliding(int64_t j, int64_t total) {
  return make_integer((j << 32) + (total - j));
}

// Keys 0, 2, 4, ... of one hash stored in a scrambled order, each with its own record.
struct colliding_map_s {
  static constexpr int64_t kKeys = 20000;
  static constexpr int64_t kTotal = 2 * kKeys;
  std::vector<Var> keys;  // in insertion order
  var_map_s map;
  colliding_map_s() {
    for (int64_t i = 0; i < kKeys; ++i) {
      keys.push_back(colliding(2 * (i * 7919 % kKeys), kTotal));
      map.set(keys.back(), make_integer(i));
    }
  }
};

TEST(CollidingKeys, FoundReplacedAndListedInInsertionOrder) {
  colliding_map_s m;
  ASSERT_EQ(m.keys[0].toHash(), m.keys[1].toHash());
  ASSERT_EQ(m.map.size(), size_t{m.kKeys});
  for (int64_t i = 0; i < m.kKeys; ++i) {
    EXPECT_EQ(m.map.entries[i].key.data, m.keys[i].data);           // listed as inserted
    Var* found = m.map.find(make_integer(m.keys[i].to_integer()));  // a probe of its own
    ASSERT_NE(found, nullptr) << i;
    EXPECT_EQ(found->to_integer(), i);
  }
  // The keys between them have the same hash and are not there.
  for (int64_t j = 1; j < m.kTotal; j += 2)
    ASSERT_EQ(m.map.find(colliding(j, m.kTotal)), nullptr) << j;
  // Storing under an equal key replaces the value only: the first handle and its place stay.
  for (int64_t i = 0; i < m.kKeys; i += 3)
    m.map.set(make_integer(m.keys[i].to_integer()), make_integer(-i));
  ASSERT_EQ(m.map.size(), size_t{m.kKeys});
  for (int64_t i = 0; i < m.kKeys; ++i) {
    EXPECT_EQ(m.map.entries[i].key.data, m.keys[i].data);
    EXPECT_EQ(m.map.find(m.keys[i])->to_integer(), i % 3 == 0 ? -i : i);
  }
  // A deep copy shares the keys, lists them in the same order and finds every one.
  Var copy = make_map(new var_map_s(m.map)).dup();
  const var_map_s& c = *copy.data->map_val;
  ASSERT_EQ(c.size(), size_t{m.kKeys});
  for (int64_t i = 0; i < m.kKeys; ++i) {
    EXPECT_EQ(c.entries[i].key.data, m.keys[i].data);
    EXPECT_EQ(copy.data->map_val->find(m.keys[i])->to_integer(), i % 3 == 0 ? -i : i);
  }
}

// Keys that all share a hash, counting how often two of them are looked at.
size_t looks = 0;
struct counted_traits_s {
  struct rank_s {
    uint64_t v;
    bool operator<(const rank_s& o) const {
      ++looks;
      return v < o.v;
    }
  };
  static bool same(uint64_t a, uint64_t b) {
    ++looks;
    return a == b;
  }
  static rank_s rank(uint64_t k) { return {k}; }
};

TEST(CollidingKeys, SearchesLookAtLogarithmicallyFewKeys) {
  // Keys in rising order would make a plain search tree a list.
  constexpr uint64_t kKeys = 1 << 14, kLog = 14, kHash = 7;
  ordered_map_s<uint64_t, uint64_t, counted_traits_s> m;
  looks = 0;
  for (uint64_t k = 0; k < kKeys; ++k)
    m.set(k * 2, k, kHash);
  EXPECT_LT(looks, kKeys * 6 * kLog);  // all keys one by one: kKeys * kKeys / 2
  for (uint64_t k = 0; k < 2 * kKeys; ++k) {
    looks = 0;
    int64_t at = m.find(k, kHash);
    EXPECT_EQ(at, k % 2 ? -1 : int64_t(k / 2));
    ASSERT_LT(looks, 3 * kLog + 4) << k;
  }
  for (uint64_t k = 0; k < kKeys; ++k)
    ASSERT_EQ(m.entries[k].key, k * 2);
}

TEST(CollidingKeys, KeyChangedInPlaceHidesNoOtherKey) {
  colliding_map_s m;
  std::vector<int64_t> old_values;
  std::vector<Var> changed;
  // Every fifth key changes in place: to an absent key of the same hash, to a key of another
  // hash, to the empty key, to a text, or to the value of a key that is still stored.
  for (int64_t i = 0; i < m.kKeys; i += 5) {
    Var& k = m.keys[i];
    old_values.push_back(k.to_integer());
    switch (i / 5 % 5) {
      case 0:
        k.set_integer(colliding(2 * (i / 5) + 1, m.kTotal).to_integer());
        break;
      case 1:
        k.set_integer(i);
        break;
      case 2:
        k.clear();
        break;
      case 3:
        assign_copy(k.data, make_string(text_s::copy_of("text")));
        break;
      case 4:
        k.set_integer(m.keys[i + 1].to_integer());
        break;
    }
    changed.push_back(k);
  }
  auto found_is_same = [&](const Var& probe) {
    Var* v = m.map.find(probe);
    if (!v) return true;
    for (const auto& e : m.map.entries)
      if (&e.value == v) return e.key.opCmp(&probe) == 0;
    return false;
  };
  // Every key that did not change is found; a changed one by its old or new value may be found
  // or not, but whatever is found is the same key.
  for (int64_t i = 0; i < m.kKeys; ++i) {
    Var probe = make_integer(i % 5 ? m.keys[i].to_integer() : old_values[i / 5]);
    if (i % 5) {
      ASSERT_NE(m.map.find(probe), nullptr) << i;
    }
    EXPECT_TRUE(found_is_same(probe)) << i;
    EXPECT_TRUE(found_is_same(m.keys[i])) << i;
  }
  // Storing under the old values again finds or adds an entry, which is then found; the stored
  // entries keep their places.
  for (size_t n = 0; n < old_values.size(); ++n)
    m.map.set(make_integer(old_values[n]), make_integer(-1 - int64_t(n)));
  for (size_t n = 0; n < old_values.size(); ++n)
    EXPECT_EQ(m.map.find(make_integer(old_values[n]))->to_integer(), -1 - int64_t(n));
  for (int64_t i = 1; i < m.kKeys; ++i)
    if (i % 5) {
      ASSERT_EQ(m.map.find(make_integer(m.keys[i].to_integer()))->to_integer(), i);
    }
  ASSERT_GE(m.map.size(), size_t{m.kKeys});
  for (int64_t i = 0; i < m.kKeys; ++i)
    EXPECT_EQ(m.map.entries[i].key.data, m.keys[i].data);
  // A deep copy lets keys that have become equal fall together, and finds the others.
  Var copy = make_map(new var_map_s(m.map)).dup();
  EXPECT_LT(copy.data->map_val->size(), m.map.size());
  for (int64_t i = 1; i < m.kKeys; ++i)
    if (i % 5) {
      ASSERT_NE(copy.data->map_val->find(m.keys[i]), nullptr) << i;
    }
}

}  // namespace
}  // namespace sigil
