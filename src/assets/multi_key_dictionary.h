#pragma once
// A two-level map: first key -> (second key -> value).
//
// Reading through operator[] never fails: a first key without an inner map gets an empty one, which
// stays behind. ContainsKey is the read that leaves the dictionary untouched. Not thread-safe.

#include <cstddef>
#include <unordered_map>

namespace hollin::assets {

template <typename K1, typename K2, typename V>
class MultiKeyDictionary {
  public:
    using Inner = std::unordered_map<K2, V>;

    MultiKeyDictionary() = default;

    /// The inner map of `key1`, created empty (and kept) when there is none. The reference stays
    /// valid until the entry of `key1` is erased or the dictionary is destroyed.
    Inner& operator[](const K1& key1) { return map_[key1]; }

    /// True when `key1` has an inner map that holds `key2`. Creates nothing.
    bool ContainsKey(const K1& key1, const K2& key2) const {
        const auto it = map_.find(key1);
        return it != map_.end() && it->second.contains(key2);
    }

    /// True when `key1` has an inner map, empty or not. Creates nothing.
    bool Contains(const K1& key1) const { return map_.contains(key1); }

    /// The number of first keys, counting those whose inner map is empty.
    std::size_t Count() const noexcept { return map_.size(); }

    /// Removes `key1` and its inner map; returns whether it was there.
    bool Remove(const K1& key1) { return map_.erase(key1) != 0; }

    void Clear() noexcept { map_.clear(); }

    auto begin() const noexcept { return map_.begin(); }
    auto end() const noexcept { return map_.end(); }

  private:
    std::unordered_map<K1, Inner> map_;
};

}  // namespace hollin::assets
