/*
 * Exercises an LRU cache that keeps its nodes in one block of storage, linked by index from oldest
 * to newest, mostly by comparing its text form after an operation. Unfilled nodes carry integer
 * placeholder keys, so a new cache of size 3 reads "0,1,2,". Watched wraps a cache, and its
 * Chain() checks that text against the links WalkChain follows and confirms that the storage has
 * not moved. Fixed scenarios and single tests pin eviction, removal, refilling, empty values and
 * release of values. A long random run then applies the same operations to the cache and to
 * ListModel and compares the two after each one.
 */
#include "assets/cache_lru.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace hollin::assets {
namespace {

using Keys = std::vector<std::string>;

// Checks the chain's links from its raw storage, independently of the cache's own walk: exactly
// one oldest and one newest node, `next` links reach every node once, `prev` mirrors `next`.
// Returns the keys oldest first in the cache's text form.
template <typename T>
std::string WalkChain(const CacheLRU<T>& cache) {
    using Cache = CacheLRU<T>;
    const auto chain = cache.Chain();
    // The chain has as many nodes as the capacity from the start, because unfilled places are held
    // by placeholder nodes.
    EXPECT_EQ(chain.size(), static_cast<std::size_t>(cache.MaxSize()));
    const auto oldest =
        std::count_if(chain.begin(), chain.end(), [](auto& n) { return n.prev == Cache::kNone; });
    const auto newest =
        std::count_if(chain.begin(), chain.end(), [](auto& n) { return n.next == Cache::kNone; });
    EXPECT_EQ(oldest, 1);
    EXPECT_EQ(newest, 1);
    // The EXPECT checks above do not stop the function. With no oldest node the search below would
    // return the end position, and the walk would index one past the last node.
    if (oldest != 1) return "<broken chain>";
    auto i = static_cast<typename Cache::Index>(
        std::find_if(chain.begin(), chain.end(), [](auto& n) { return n.prev == Cache::kNone; }) -
        chain.begin());
    std::string text;
    std::size_t visited = 0;
    // The bound lets the walk run one node too far, so a cycle both ends and shows: with three
    // nodes it stops at visited 4, which fails the count check below. A chain that ends early
    // leaves visited below the size instead.
    for (auto prev = Cache::kNone; i != Cache::kNone && visited <= chain.size(); ++visited) {
        const auto& node = chain[static_cast<std::size_t>(i)];
        // The local prev is the index of the node just left, or kNone at the start, so each
        // backward link is compared with the forward step that was really taken.
        EXPECT_EQ(node.prev, prev) << "prev link of node " << i;
        text += CacheKeyText(node.key) + ",";
        prev = i;
        i = node.next;
    }
    EXPECT_EQ(visited, chain.size()) << "the chain does not run through every node once";
    return text;
}

// A cache under test that remembers where its chain lives, to show that nothing reallocates it.
template <typename T>
struct Watched {
    // The address is taken before any operation, so each later Chain() call compares against the
    // storage the cache was built with.
    explicit Watched(int size) : cache(size), storage(cache.Chain().data()) {}
    // The chain as ToString gives it, after checking that it agrees with the raw links and that the
    // storage has not moved.
    std::string Chain() {
        EXPECT_EQ(cache.Chain().data(), storage) << "chain storage was reallocated";
        const std::string text = cache.ToString();
        EXPECT_EQ(WalkChain(cache), text);
        // Both sides count filled entries, so placeholders and removed keys are left out although
        // the chain text still lists them.
        EXPECT_EQ(static_cast<std::size_t>(cache.Size()), cache.GetKeys().size());
        return text;
    }
    // This must stay declared before storage. Members are initialised in declaration order, and
    // storage reads its address from the finished cache.
    CacheLRU<T> cache;
    const typename CacheLRU<T>::Node* storage;
};

// Turns a look-up into an optional, with nullopt for a miss. It expects a hit to carry a value, so
// it does not suit tests that store empty ones. A hit also moves the key to the new end, so
// calling it changes the chain.
std::optional<std::string> Get(CacheLRU<std::string>& cache, std::string_view key) {
    std::optional<std::string> val;
    if (!cache.TryGetValue(key, val)) return std::nullopt;
    EXPECT_TRUE(val.has_value());
    return val;
}

TEST(CacheLRU, RefusesSizesBelowTwo) {
    for (int size : {1, 0, -1, -1000}) {
        EXPECT_THROW(CacheLRU<int>{size}, std::invalid_argument) << size;
    }
    CacheLRU<int> cache(3);
    // Takes the place of placeholder 0, the oldest node, which leaves "1,2,a," as the state the
    // refused rebuild has to preserve.
    cache.Add("a", 1);
    EXPECT_THROW(cache.InitCache(1), std::invalid_argument);
    EXPECT_EQ(cache.MaxSize(), 3);
    EXPECT_EQ(cache.ToString(), "1,2,a,") << "a refused rebuild must leave the cache untouched";
}

TEST(CacheLRU, NewCacheHoldsOnlyPlaceholders) {
    Watched<std::string> w(3);
    EXPECT_EQ(w.cache.MaxSize(), 3);
    EXPECT_EQ(w.Chain(), "0,1,2,");
    EXPECT_EQ(w.cache.Size(), 0);
    EXPECT_TRUE(w.cache.GetKeys().empty());
    // Starts out filled, so the check after the miss can tell a cleared value from one that was
    // left alone.
    std::optional<std::string> val = "stale";
    EXPECT_FALSE(w.cache.TryGetValue("0", val)) << "the text \"0\" is not the placeholder 0";
    EXPECT_EQ(val, std::nullopt) << "a miss clears the out value";
    EXPECT_FALSE(w.cache.TryGetValue("a", val));
    // Neither miss may reorder the chain.
    EXPECT_EQ(w.Chain(), "0,1,2,");
}

// A sequence of adds and look-ups with the chain expected after each step, oldest first.
struct Step {
    enum Op { kAdd, kGet } op;
    std::string key;
    // Keys in the form of ToString, with a comma after the last one too.
    std::string chain;
    bool hit = false;  // for kGet
};

// One run on a fresh cache of the given size. The name goes into the failure trace, as does the
// step that was running.
struct Scenario {
    const char* name;
    int size;
    std::vector<Step> steps;
};

TEST(CacheLRU, EvictionOrder) {
    using enum Step::Op;
    // Each expected chain follows from the one before it. In the second scenario, reading c turns
    // "b,c,d," into "b,d,c,", so adding e evicts b and gives "d,c,e,". The look-up of b that
    // follows misses and leaves that order as it is.
    const std::vector<Scenario> scenarios = {
        {"placeholders go first, then the oldest key",
         3,
         {{kAdd, "a", "1,2,a,"}, {kAdd, "b", "2,a,b,"}, {kAdd, "c", "a,b,c,"}, {kAdd, "d", "b,c,d,"}}},
        {"a hit moves the key to the new end",
         3,
         {{kAdd, "b", "1,2,b,"},
          {kAdd, "c", "2,b,c,"},
          {kAdd, "d", "b,c,d,"},
          {kGet, "c", "b,d,c,", true},
          {kAdd, "e", "d,c,e,"},
          {kGet, "b", "d,c,e,", false}}},
        {"two hits reorder the whole chain",
         3,
         {{kAdd, "a", "1,2,a,"},
          {kAdd, "b", "2,a,b,"},
          {kAdd, "c", "a,b,c,"},
          {kGet, "b", "a,c,b,", true},
          {kGet, "a", "c,b,a,", true},
          {kAdd, "d", "b,a,d,"},
          {kAdd, "e", "a,d,e,"},
          {kGet, "c", "a,d,e,", false},
          {kGet, "b", "a,d,e,", false}}},
        {"texts that read like placeholders are separate keys",
         3,
         {{kAdd, "a", "1,2,a,"},
          {kGet, "1", "1,2,a,", false},
          {kAdd, "1", "2,a,1,"},
          {kGet, "1", "2,a,1,", true},
          {kGet, "a", "2,1,a,", true},
          {kAdd, "2", "1,a,2,"}}},
        {"adding a present key refreshes it without evicting",
         3,
         {{kAdd, "a", "1,2,a,"},
          {kAdd, "b", "2,a,b,"},
          {kAdd, "c", "a,b,c,"},
          {kAdd, "a", "b,c,a,"},
          {kAdd, "c", "b,a,c,"},
          {kGet, "b", "a,c,b,", true}}},
        {"the smallest cache",
         2,
         {{kAdd, "a", "1,a,"},
          {kAdd, "b", "a,b,"},
          {kGet, "a", "b,a,", true},
          {kAdd, "c", "a,c,"},
          {kGet, "c", "a,c,", true}}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        Watched<std::string> w(s.size);
        std::map<std::string, std::string> last;  // the value most recently added per key
        int serial = 0;
        for (const Step& step : s.steps) {
            SCOPED_TRACE((step.op == kAdd ? "add " : "get ") + step.key);
            if (step.op == kAdd) {
                // The serial number makes every added value different, even for a repeated key. In
                // the refresh scenario a is stored first as "a#1" and later as "a#4", so a stale
                // value could not pass for the current one.
                last[step.key] = step.key + "#" + std::to_string(++serial);
                w.cache.Add(step.key, last[step.key]);
            } else {
                const auto got = Get(w.cache, step.key);
                EXPECT_EQ(got.has_value(), step.hit);
                // The hit check above does not stop the test, so got is tested again before it is
                // dereferenced.
                if (step.hit && got) {
                    EXPECT_EQ(*got, last[step.key]);
                }
            }
            // Runs after misses as well, which must leave the order unchanged.
            EXPECT_EQ(w.Chain(), step.chain);
        }
    }
}

TEST(CacheLRU, RemoveEmptiesTheEntryAndQueuesItForEviction) {
    Watched<std::string> w(3);
    // Four adds to three nodes evict the placeholders and then a, so the test starts with a full
    // cache and no placeholders left.
    for (const char* k : {"a", "b", "c", "d"}) w.cache.Add(k, std::string("v") + k);
    ASSERT_EQ(w.Chain(), "b,c,d,");

    // Removal hands back the key and value, but the node keeps its key and moves to the old end.
    // Size therefore drops to 2 while the chain text still names d, and a look-up of d misses.
    const auto removed = w.cache.Remove("d");
    EXPECT_EQ(removed.first, CacheKey("d"));
    EXPECT_EQ(removed.second, "vd");
    EXPECT_EQ(w.cache.Size(), 2);
    EXPECT_EQ(Get(w.cache, "d"), std::nullopt);
    EXPECT_EQ(w.Chain(), "d,b,c,") << "a removed key waits at the old end";
    EXPECT_EQ(w.cache.GetKeys(), (Keys{"b", "c"}));

    // The newest node left the new end: the next hit must attach behind c, not behind d.
    EXPECT_EQ(Get(w.cache, "b"), "vb");
    EXPECT_EQ(w.Chain(), "d,c,b,");

    // The new key takes over the node at the old end, which is the emptied d. Both b and c
    // survive, and Size goes from 2 back to 3.
    w.cache.Add("e", "ve");
    EXPECT_EQ(w.Chain(), "c,b,e,") << "the removed key is evicted before any filled one";
    EXPECT_EQ(w.cache.Size(), 3);
    EXPECT_EQ(w.cache.Remove("d"), (CacheLRU<std::string>::Entry{})) << "an evicted key is gone from the map";
}

TEST(CacheLRU, RemovedKeyIsRefilledInPlace) {
    Watched<std::string> w(3);
    for (const char* k : {"a", "b", "c"}) w.cache.Add(k, std::string("v") + k);

    EXPECT_EQ(w.cache.Remove("b").second, "vb");
    EXPECT_EQ(w.Chain(), "b,a,c,");
    // The emptied node can still be found under its key, so adding b fills that node again and
    // moves it from the old end to the new one: "b,a,c," becomes "a,c,b,". Evicting the oldest
    // node first would give the same chain here, and for a key elsewhere in the chain it would
    // lose another entry.
    w.cache.Add("b", "again");
    EXPECT_EQ(w.Chain(), "a,c,b,") << "refilling evicts nothing";
    EXPECT_EQ(Get(w.cache, "b"), "again");
    EXPECT_EQ(w.cache.Size(), 3);

    // The oldest node has nowhere older to go.
    EXPECT_EQ(w.cache.Remove("a").second, "va");
    EXPECT_EQ(w.Chain(), "a,c,b,");
    // The keys come oldest first and skip a, which has lost its value but still heads the chain.
    EXPECT_EQ(w.cache.GetKeys(), (Keys{"c", "b"}));

    // An unknown key yields a default entry and must not disturb the chain.
    EXPECT_EQ(w.cache.Remove("zz"), (CacheLRU<std::string>::Entry{}));
    EXPECT_EQ(w.Chain(), "a,c,b,");
}

TEST(CacheLRU, AddWithReturnReportsTheEvictedEntry) {
    using Cache = CacheLRU<int>;
    Watched<int> w(2);
    // An evicted placeholder is reported with its integer key and no value. With two nodes the
    // first two adds push out 0 and 1, and the third pushes out the real entry a with its value 1.
    EXPECT_EQ(w.cache.AddWithReturn("a", 1), (Cache::Entry{CacheKey(0), std::nullopt}));
    EXPECT_EQ(w.cache.AddWithReturn("b", 2), (Cache::Entry{CacheKey(1), std::nullopt}));
    EXPECT_EQ(w.cache.AddWithReturn("c", 3), (Cache::Entry{CacheKey("a"), 1}));
    EXPECT_EQ(w.Chain(), "b,c,");

    // A present key evicts nothing and takes the new value.
    EXPECT_EQ(w.cache.AddWithReturn("b", 20), (Cache::Entry{}));
    EXPECT_EQ(w.Chain(), "c,b,");
    std::optional<int> val;
    EXPECT_TRUE(w.cache.TryGetValue("b", val));
    EXPECT_EQ(val, 20);

    // A removed key is evicted with its key and no value.
    w.cache.Remove("c");
    EXPECT_EQ(w.cache.AddWithReturn("d", 4), (Cache::Entry{CacheKey("c"), std::nullopt}));
    EXPECT_EQ(w.Chain(), "b,d,");
}

TEST(CacheLRU, AnEmptyValueIsStoredLikeAnyOther) {
    Watched<int> w(3);
    // An empty optional is a legitimate value, so the bool from TryGetValue, not the content of
    // the out value, tells a hit from a miss. The entry also counts as filled in Size and GetKeys.
    w.cache.Add("k", std::nullopt);
    std::optional<int> val = 7;
    EXPECT_TRUE(w.cache.TryGetValue("k", val));
    EXPECT_EQ(val, std::nullopt);
    EXPECT_EQ(w.cache.Size(), 1);
    EXPECT_EQ(w.cache.GetKeys(), (Keys{"k"}));

    w.cache.Add("j", 5);
    // The second add of j finds it present, so it evicts nothing. Only k and the first j used up
    // placeholders, 0 and 1, which is why 2 still leads the chain below.
    w.cache.Add("j", std::nullopt);
    EXPECT_TRUE(w.cache.TryGetValue("j", val));
    EXPECT_EQ(val, std::nullopt) << "adding none over a value replaces it";
    EXPECT_EQ(w.Chain(), "2,k,j,");
}

TEST(CacheLRU, ClearRestoresThePlaceholders) {
    Watched<std::string> w(3);
    for (const char* k : {"a", "b", "c", "d"}) w.cache.Add(k, k);
    // Leaves an emptied node in the chain as well, so Clear has to reset filled and removed nodes
    // alike.
    w.cache.Remove("c");
    w.cache.Clear();
    // Since this goes through Watched, it also checks that Clear reuses the existing node storage.
    EXPECT_EQ(w.Chain(), "0,1,2,");
    EXPECT_EQ(w.cache.MaxSize(), 3);
    EXPECT_EQ(w.cache.Size(), 0);
    EXPECT_TRUE(w.cache.GetKeys().empty());
    for (const char* k : {"b", "c", "d"}) EXPECT_EQ(Get(w.cache, k), std::nullopt) << k;
    w.cache.Add("x", "x");
    EXPECT_EQ(w.Chain(), "1,2,x,");
}

TEST(CacheLRU, RebuildingAtAnotherSizeChangesTheCapacity) {
    // A plain cache and not a Watched one, because Watched fails when the node storage moves, and
    // growing from three nodes to five may move it.
    CacheLRU<int> cache(3);
    cache.Add("a", 1);
    // The rebuild drops the entry a: the chain afterwards holds five placeholders and nothing
    // else.
    cache.InitCache(5);
    EXPECT_EQ(cache.MaxSize(), 5);
    EXPECT_EQ(WalkChain(cache), "0,1,2,3,4,");
    cache.Clear();
    EXPECT_EQ(cache.ToString(), "0,1,2,3,4,") << "Clear keeps the rebuilt capacity";
}

TEST(CacheLRU, DroppedValuesAreReleased) {
    CacheLRU<std::shared_ptr<int>> cache(2);
    auto held = std::make_shared<int>(1);
    cache.Add("a", held);
    cache.Add("b", std::make_shared<int>(2));
    // One count is the local pointer and the other is the cache's copy. The checks below that
    // expect 1 thus mean that the cache no longer holds the value.
    EXPECT_EQ(held.use_count(), 2);

    cache.Add("c", std::make_shared<int>(3));  // evicts a
    EXPECT_EQ(held.use_count(), 1) << "an evicted value must not stay alive inside the cache";

    // Only b and c are left in the cache, so this replaces the value of b and evicts nothing.
    cache.Add("b", held);
    auto removed = cache.Remove("b");
    // The local pointer and the returned pair make two. A value left behind in the emptied node
    // would make it three.
    EXPECT_EQ(held.use_count(), 2) << "only the returned pair holds the removed value";
    removed = {};
    EXPECT_EQ(held.use_count(), 1);

    // Refills the emptied b with the shared value, so the next add exercises replacement on a
    // present key.
    cache.Add("b", held);
    cache.Add("b", std::make_shared<int>(4));
    EXPECT_EQ(held.use_count(), 1) << "a replaced value is released";

    cache.Add("c", held);
    cache.Clear();
    EXPECT_EQ(held.use_count(), 1);
}

// A deliberately naive cache, a list scanned from end to end, to compare against on long random runs.
class ListModel {
  public:
    using Entry = CacheLRU<int>::Entry;
    // Starts like a new cache, with integer placeholders from 0 up, marked empty and oldest first.
    explicit ListModel(int size) {
        for (int i = 0; i < size; ++i) entries_.push_back({CacheKey(i), std::nullopt, true});
    }
    // Distinguishes three outcomes in one optional: nullopt for a miss, -1 for a hit on an empty
    // value, and the value itself otherwise. The random run stores loop counts from 0 up, so -1
    // cannot collide with a stored value.
    std::optional<int> Get(const std::string& key) {
        auto it = Find(key);
        if (it == entries_.end() || it->empty) return std::nullopt;
        // Splicing relinks the item without copying it, so the iterator stays valid for the read
        // below.
        entries_.splice(entries_.end(), entries_, it);
        return it->value ? it->value : std::optional<int>(-1);
    }
    Entry Add(const std::string& key, std::optional<int> val) {
        // Find also returns emptied items, so adding a removed key refills its item and evicts
        // nothing, as the cache is expected to do.
        if (auto it = Find(key); it != entries_.end()) {
            *it = {it->key, val, false};
            entries_.splice(entries_.end(), entries_, it);
            return {};
        }
        // The front item's data is copied out before the pop destroys it.
        Entry evicted{entries_.front().key, entries_.front().value};
        entries_.pop_front();
        entries_.push_back({CacheKey(key), val, false});
        return evicted;
    }
    Entry Remove(const std::string& key) {
        auto it = Find(key);
        if (it == entries_.end()) return {};
        // Taken before the value is wiped. Removing a key that is already empty returns that key
        // with no value, unlike an unknown key, which gives a default entry.
        Entry result{it->key, it->value};
        *it = {it->key, std::nullopt, true};
        entries_.splice(entries_.begin(), entries_, it);
        return result;
    }
    std::string Text() const {
        std::string out;
        for (const auto& e : entries_) out += CacheKeyText(e.key) + ",";
        return out;
    }
    // Lists filled keys from oldest to newest, the order in which GetKeys must return them.
    Keys Filled() const {
        Keys out;
        for (const auto& e : entries_)
            if (!e.empty) out.push_back(CacheKeyText(e.key));
        return out;
    }

  private:
    // The empty flag is kept apart from the value because a filled item may store nullopt.
    struct Item {
        CacheKey key;
        std::optional<int> value;
        bool empty;
    };
    // Compares whole CacheKey objects and not their text, so the string "0" does not match the
    // placeholder with the integer 0.
    std::list<Item>::iterator Find(const std::string& key) {
        return std::find_if(entries_.begin(), entries_.end(),
                            [&](const Item& e) { return e.key == CacheKey(key); });
    }
    std::list<Item> entries_;
};

TEST(CacheLRU, MatchesANaiveModelOnRandomOperations) {
    constexpr int kSize = 4;
    Watched<int> w(kSize);
    ListModel model(kSize);
    // The fixed seed repeats the same sequence with the same standard library, so a failing
    // operation can be reached again by its number.
    std::mt19937 rng(20240611);
    // Few keys, some of them spelled like placeholders, so hits, refills and evictions all happen.
    const Keys pool = {"a", "b", "c", "d", "e", "f", "0", "3"};
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    std::uniform_int_distribution<int> op(0, 99);
    for (int n = 0; n < 5000; ++n) {
        const std::string& key = pool[pick(rng)];
        const int roll = op(rng);
        // About one add in seven stores an empty value: a roll of 42 gives none, while 43 gives
        // the loop count.
        const std::optional<int> val = roll % 7 == 0 ? std::nullopt : std::optional<int>(n);
        SCOPED_TRACE("operation " + std::to_string(n) + " on " + key + " before " + model.Text());
        // Out of 100 rolls, 35 look up, 20 add, 25 add and compare the evicted entry, 19 remove
        // and one clears. Clears are rare so that longer histories build up between them.
        if (roll < 35) {
            std::optional<int> got;
            const bool hit = w.cache.TryGetValue(key, got);
            const auto expected = model.Get(key);
            ASSERT_EQ(hit, expected.has_value());
            if (hit) {
                // Maps a hit on an empty value to -1, the form in which the model reports it.
                ASSERT_EQ(got.value_or(-1), *expected);
            }
        } else if (roll < 55) {
            w.cache.Add(key, val);
            model.Add(key, val);
        } else if (roll < 80) {
            ASSERT_EQ(w.cache.AddWithReturn(key, val), model.Add(key, val));
        } else if (roll < 99) {
            ASSERT_EQ(w.cache.Remove(key), model.Remove(key));
        } else {
            w.cache.Clear();
            model = ListModel(kSize);
        }
        // Order, filled keys and size are compared after each operation, so a difference is caught
        // at the step that causes it.
        ASSERT_EQ(w.Chain(), model.Text());
        ASSERT_EQ(w.cache.GetKeys(), model.Filled());
        ASSERT_EQ(w.cache.Size(), static_cast<int>(model.Filled().size()));
    }
}

TEST(CacheLRU, CopiesAreIndependent) {
    CacheLRU<int> a(3);
    a.Add("x", 1);
    // Both caches start from "1,2,x,". Each then adds a key of its own and evicts its own
    // placeholder 1, so shared nodes or an emptied source would show in the chains below.
    CacheLRU<int> b = std::move(a);  // copies: a keeps its chain
    a.Add("y", 2);
    b.Add("z", 3);
    EXPECT_EQ(WalkChain(a), "2,x,y,");
    EXPECT_EQ(WalkChain(b), "2,x,z,");
}

}  // namespace
}  // namespace hollin::assets
