#pragma once
// A fixed-capacity least-recently-used cache whose whole chain is allocated up front.
//
// The chain holds exactly MaxSize() nodes from construction on. A new cache is pre-filled with
// placeholder entries keyed by the integers 0 .. size-1; they sit at the old end and are the first
// to be evicted. Real entries are keyed by text, and an integer key never equals a text key, so a
// look-up never finds a placeholder (the text "1" is not the placeholder 1).
//
// Values: every value slot is a std::optional<T>; std::nullopt is "no value". A filled entry may
// hold no value (Add(key, std::nullopt)), and TryGetValue then returns true with std::nullopt. For
// a Ref-like T an engaged optional may still hold an empty or destroyed Ref: the cache stores what
// it is given and the caller decides what counts as absent.
//
// Cost: look-up, insertion, eviction and removal are constant time on average. Chain nodes live in
// one vector that is sized at construction and never grows; eviction recycles the oldest chain node
// and its map entry in place. Size, ToString and GetKeys walk all MaxSize() entries.
//
// Not thread-safe: one owner thread (the asset cache runs on the main thread only).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace hollin::assets {

/// The key of a cache entry: an integer for a placeholder, a text for a real entry.
using CacheKey = std::variant<int, std::string>;

/// The key's text form: integers in decimal, texts as they are.
inline std::string CacheKeyText(const CacheKey& key) {
    if (const int* n = std::get_if<int>(&key)) return std::to_string(*n);
    return std::get<std::string>(key);
}

namespace detail {

// Hashing and equality that let the map be searched with a std::string_view without building a
// key object. An integer and a text are never equal, whatever their hashes.
struct CacheKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    std::size_t operator()(const std::string& s) const noexcept { return (*this)(std::string_view(s)); }
    std::size_t operator()(int n) const noexcept { return std::hash<int>{}(n); }
    std::size_t operator()(const CacheKey& k) const noexcept {
        return std::visit([this](const auto& v) { return (*this)(v); }, k);
    }
};

struct CacheKeyEqual {
    using is_transparent = void;
    bool operator()(const CacheKey& a, const CacheKey& b) const noexcept { return a == b; }
    bool operator()(const CacheKey& a, std::string_view b) const noexcept {
        const std::string* s = std::get_if<std::string>(&a);
        return s != nullptr && *s == b;
    }
    bool operator()(std::string_view a, const CacheKey& b) const noexcept { return (*this)(b, a); }
};

}  // namespace detail

template <typename T>
class CacheLRU {
  public:
    using Index = std::int32_t;
    static constexpr Index kNone = -1;

    /// One link of the chain. `prev` points to the next older node, `next` to the next newer one;
    /// kNone marks the ends.
    struct Node {
        Index prev = kNone;
        Index next = kNone;
        CacheKey key;
    };

    /// An entry as it leaves the cache (evicted or removed): key and value, each possibly none.
    using Entry = std::pair<std::optional<CacheKey>, std::optional<T>>;

    /// Throws std::invalid_argument when `size` is below 2: the chain needs two ends.
    explicit CacheLRU(int size) : maxSize_(size) { InitCache(size); }

    // Copies are independent caches. Moves are deliberately not declared, so they copy: a
    // moved-from cache would have no chain, and every operation assumes a full one.
    CacheLRU(const CacheLRU&) = default;
    CacheLRU& operator=(const CacheLRU&) = default;

    int MaxSize() const noexcept { return maxSize_; }

    /// Rebuilds the chain and the map as new: `size` placeholders keyed 0 .. size-1, oldest first.
    /// The cache's capacity becomes `size`, so MaxSize() always matches the chain. Rebuilding at
    /// the current capacity reuses the chain's storage. Throws std::invalid_argument below 2.
    void InitCache(int size) {
        if (size < 2) {
            throw std::invalid_argument("CacheLRU: size must be at least 2, got " + std::to_string(size));
        }
        // Every allocation comes first, so a failure leaves the cache as it was. At an unchanged
        // size the chain keeps its storage and is only relinked.
        Map map;
        map.reserve(static_cast<std::size_t>(size));
        for (Index i = 0; i < size; ++i) {
            map.emplace(CacheKey(std::in_place_type<int>, i), CacheNode{i, std::nullopt, true});
        }
        if (static_cast<std::size_t>(size) != nodes_.size()) {
            std::vector<Node> nodes(static_cast<std::size_t>(size));
            nodes_.swap(nodes);
        }
        // Nothing below throws.
        for (Index i = 0; i < size; ++i) {
            Node& n = NodeAt(i);
            n.prev = i == 0 ? kNone : i - 1;
            n.next = i == size - 1 ? kNone : i + 1;
            n.key = CacheKey(std::in_place_type<int>, i);
        }
        map_.swap(map);
        maxSize_ = size;
        oldNode_ = 0;
        newNode_ = size - 1;
    }

    /// On a filled entry: makes it the most recently used, sets `val` to its value, returns true.
    /// Otherwise sets `val` to none and returns false; placeholders and removed entries do not move.
    bool TryGetValue(std::string_view key, std::optional<T>& val) {
        auto it = map_.find(key);
        if (it == map_.end() || it->second.empty) {
            val.reset();
            return false;
        }
        val = it->second.value;
        MoveToNew(it->second.node);
        return true;
    }

    /// Stores `val` under `key` as the most recently used entry. A key already in the map (filled,
    /// or emptied by Remove) is refilled in place; a new key evicts the oldest entry and drops its
    /// value.
    void Add(std::string_view key, std::optional<T> val) { Put(key, std::move(val), false); }

    /// As Add. Returns the evicted entry: (none, none) when `key` was already in the map, otherwise
    /// the recycled node's old key and the value its entry held (a placeholder gives its integer
    /// and none).
    Entry AddWithReturn(std::string_view key, std::optional<T> val) { return Put(key, std::move(val), true); }

    /// Empties the entry of `key` and moves its node to the old end, first in line for eviction;
    /// the key stays in the map, so a later Add refills it in place. Returns (key, the value the
    /// entry held), or (none, none) when the map lacks the key.
    Entry Remove(std::string_view key) {
        auto it = map_.find(key);
        if (it == map_.end()) return {std::nullopt, std::nullopt};
        CacheNode& entry = it->second;
        Entry result{it->first, std::move(entry.value)};
        entry.value.reset();
        entry.empty = true;
        MoveToOld(entry.node);
        return result;
    }

    /// The number of filled entries.
    int Size() const noexcept {
        int filled = 0;
        for (const auto& [key, entry] : map_) filled += entry.empty ? 0 : 1;
        return filled;
    }

    /// Drops every entry and value and returns to the new state, placeholders included.
    void Clear() { InitCache(maxSize_); }

    /// Every key of the chain, oldest first, each followed by ",", placeholders and removed keys
    /// included: a new cache of size 3 gives "0,1,2,".
    std::string ToString() const {
        std::string out;
        for (Index i = oldNode_; i != kNone; i = NodeAt(i).next) {
            out += CacheKeyText(NodeAt(i).key);
            out += ',';
        }
        return out;
    }

    /// The keys of the filled entries, oldest first.
    std::vector<std::string> GetKeys() const {
        std::vector<std::string> keys;
        for (Index i = oldNode_; i != kNone; i = NodeAt(i).next) {
            const CacheKey& key = NodeAt(i).key;
            const auto it = map_.find(key);
            if (it != map_.end() && !it->second.empty) keys.push_back(CacheKeyText(key));
        }
        return keys;
    }

    /// The chain's storage in allocation order (not age order), for checks and diagnostics. Its address and
    /// length stay fixed for the cache's life, except across InitCache with a different size.
    std::span<const Node> Chain() const noexcept { return nodes_; }

  private:
    // The map's value: the chain node carrying the key, the value, and whether the entry is a
    // placeholder or removed (`empty`) rather than filled.
    struct CacheNode {
        Index node;
        std::optional<T> value;
        bool empty;
    };
    using Map = std::unordered_map<CacheKey, CacheNode, detail::CacheKeyHash, detail::CacheKeyEqual>;

    Node& NodeAt(Index i) noexcept { return nodes_[static_cast<std::size_t>(i)]; }
    const Node& NodeAt(Index i) const noexcept { return nodes_[static_cast<std::size_t>(i)]; }

    Entry Put(std::string_view key, std::optional<T>&& val, bool wantEvicted) {
        if (auto it = map_.find(key); it != map_.end()) {
            it->second.value = std::move(val);
            it->second.empty = false;
            MoveToNew(it->second.node);
            return {std::nullopt, std::nullopt};
        }
        return Recycle(key, std::move(val), wantEvicted);
    }

    // Evicts the oldest entry and reuses its chain node and map entry for `key`. Strong guarantee
    // as long as T's moves do not throw: the steps that allocate (the two copies of the key) come
    // before any change.
    Entry Recycle(std::string_view key, std::optional<T>&& val, bool wantEvicted) {
        const Index i = oldNode_;
        Node& node = NodeAt(i);
        const auto it = map_.find(node.key);
        CacheKey mapKey(std::in_place_type<std::string>, key);
        AssignText(node.key, key);  // reuses the old key's buffer when it was a text
        // From here on nothing allocates: the map keeps room for MaxSize() entries, so putting the
        // entry back under its new key cannot rehash.
        auto handle = map_.extract(it);
        Entry evicted{std::nullopt, std::nullopt};
        if (wantEvicted) evicted = Entry{std::move(handle.key()), std::move(handle.mapped().value)};
        handle.key() = std::move(mapKey);
        handle.mapped().value = std::move(val);
        handle.mapped().empty = false;
        map_.insert(std::move(handle));
        MoveToNew(i);
        return evicted;
    }

    // Sets `target` to `text`, unchanged if it throws.
    static void AssignText(CacheKey& target, std::string_view text) {
        if (std::string* s = std::get_if<std::string>(&target)) {
            s->assign(text);
        } else {
            std::string fresh(text);
            target = std::move(fresh);  // a non-throwing move: the variant cannot lose its value
        }
    }

    // Makes node `i` the most recently used.
    void MoveToNew(Index i) noexcept {
        Node& n = NodeAt(i);
        if (n.next == kNone) return;
        if (n.prev == kNone) {
            NodeAt(n.next).prev = kNone;
            oldNode_ = n.next;
        } else {
            NodeAt(n.prev).next = n.next;
            NodeAt(n.next).prev = n.prev;
        }
        n.prev = newNode_;
        n.next = kNone;
        NodeAt(newNode_).next = i;
        newNode_ = i;
    }

    // Makes node `i` the least recently used.
    void MoveToOld(Index i) noexcept {
        Node& n = NodeAt(i);
        if (n.prev == kNone) return;
        NodeAt(n.prev).next = n.next;
        if (n.next == kNone) {
            newNode_ = n.prev;
        } else {
            NodeAt(n.next).prev = n.prev;
        }
        n.next = oldNode_;
        n.prev = kNone;
        NodeAt(oldNode_).prev = i;
        oldNode_ = i;
    }

    int maxSize_;
    Map map_;
    std::vector<Node> nodes_;
    Index oldNode_ = kNone;
    Index newNode_ = kNone;
};

}  // namespace hollin::assets
