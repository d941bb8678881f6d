#pragma once
// The System module's collections: lists, dictionaries with their key and value collections, key-value
// pairs, read-only views and enumerators. They hold script values (binding::Value) of any kind; positions
// are 0-based (a script that wants a Lua table asks ToArray).
//
// Equality of items and keys: numbers by value, strings by content, host objects by identity, except the
// System objects, which compare with Equals (two boxes of one date are the same key). Dictionary keys are
// numbers (not NaN), strings, booleans or host objects; nil and tables are refused. A dictionary keeps its
// entries in insertion order. Changing a list or dictionary invalidates its enumerators: their next
// MoveNext throws. Errors throw std::invalid_argument, std::out_of_range or std::logic_error with the text
// the scripts see. Main thread only.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "binding/value.h"
#include "script/system/system_values.h"

namespace hollin::script {

using binding::Value;

/// Whether two script values are the same item (see above).
bool SameItem(const Value& a, const Value& b);
/// A text for a value as the System classes show it ("True", numbers as Lua writes them, an object's
/// ToString).
std::string ItemText(const Value& v);

/// Something a collection calls back: a script function or a delegate. Returns the results.
using ItemCallback = std::function<std::vector<Value>(std::span<const Value> args)>;

class Enumerator final : public SystemObject {
  public:
    /// The item at `index`, or empty past the end.
    using Source = std::function<std::optional<Value>(std::size_t index)>;
    /// The collection's version; a change from the one at creation fails the next MoveNext.
    using Version = std::function<unsigned()>;

    /// `owner` keeps the collection alive for as long as the enumerator.
    Enumerator(engine::Ref<engine::Object> owner, Source source, Version version);

    /// Steps to the next item; false past the last. Throws std::logic_error once the collection changed.
    bool MoveNext();
    /// The item stepped to; nil before the first MoveNext and after the last.
    const Value& Current() const { return current_; }
    void Reset();
    std::string ToString() const override { return "System.Enumerator"; }

  private:
    engine::Ref<engine::Object> owner_;
    Source source_;
    Version version_;
    unsigned start_version_;
    std::size_t next_ = 0;
    Value current_;
};

class ScriptList final : public SystemObject {
  public:
    ScriptList() = default;
    explicit ScriptList(std::vector<Value> items) : items_(std::move(items)) {}

    int Count() const { return static_cast<int>(items_.size()); }
    /// Throw std::out_of_range outside 0..Count-1.
    const Value& Get(int index) const;
    void Set(int index, Value v);
    void Add(Value v);
    void AddRange(std::vector<Value> values);
    /// 0..Count.
    void Insert(int index, Value v);
    /// Removes the first equal item; whether there was one.
    bool Remove(const Value& v);
    void RemoveAt(int index);
    /// Removes the items the predicate is true for; how many.
    int RemoveAll(const ItemCallback& predicate);
    void Clear();
    bool Contains(const Value& v) const { return IndexOf(v) >= 0; }
    int IndexOf(const Value& v) const;
    void Reverse();
    /// Ascending numbers or strings without a comparison (a mix throws); with one, by its results (a
    /// number: below 0, 0, above 0). Stable.
    void Sort(const ItemCallback* comparison);
    std::optional<Value> Find(const ItemCallback& predicate) const;
    int FindIndex(const ItemCallback& predicate) const;
    engine::Ref<ScriptList> FindAll(const ItemCallback& predicate) const;
    bool Exists(const ItemCallback& predicate) const;
    void ForEach(const ItemCallback& action) const;
    const std::vector<Value>& Items() const { return items_; }
    unsigned Version() const { return version_; }
    engine::Ref<Enumerator> GetEnumerator();
    std::string ToString() const override { return "System.List"; }

  private:
    std::size_t CheckIndex(int index, std::size_t size) const;
    void Changed() { ++version_; }

    std::vector<Value> items_;
    unsigned version_ = 0;
};

/// A live read-only view of a list.
class ReadOnlyCollection final : public SystemObject {
  public:
    explicit ReadOnlyCollection(engine::Ref<ScriptList> list) : list_(std::move(list)) {}
    const ScriptList& List() const { return *list_.raw(); }
    engine::Ref<Enumerator> GetEnumerator() { return list_.raw()->GetEnumerator(); }
    std::string ToString() const override { return "System.ReadOnlyCollection"; }

  private:
    engine::Ref<ScriptList> list_;
};

class KeyValuePair final : public SystemObject {
  public:
    KeyValuePair(Value key, Value value) : key_(std::move(key)), value_(std::move(value)) {}
    const Value& Key() const { return key_; }
    const Value& Val() const { return value_; }
    /// "[key, value]".
    std::string ToString() const override;
    bool Equals(const SystemObject& other) const override;

  private:
    Value key_, value_;
};

class ScriptDictionary final : public SystemObject {
  public:
    int Count() const { return static_cast<int>(entries_.size()); }
    /// Throws std::invalid_argument for a key of the wrong kind or one that is there already.
    void Add(Value key, Value value);
    /// Adds or replaces.
    void Set(Value key, Value value);
    /// Throws std::out_of_range ("The given key was not present in the dictionary.") for a missing key.
    const Value& Get(const Value& key) const;
    /// The value, or empty for a missing key.
    std::optional<Value> TryGetValue(const Value& key) const;
    bool ContainsKey(const Value& key) const { return Find(key) != nullptr; }
    bool ContainsValue(const Value& value) const;
    bool Remove(const Value& key);
    void Clear();
    const std::vector<std::pair<Value, Value>>& Entries() const { return entries_; }
    unsigned Version() const { return version_; }
    /// Its items are KeyValuePairs.
    engine::Ref<Enumerator> GetEnumerator();
    /// An enumerator of the keys (first) or of the values.
    engine::Ref<Enumerator> GetPartEnumerator(bool keys);
    std::string ToString() const override { return "System.Dictionary"; }

  private:
    struct KeyHash {
        std::size_t operator()(const Value& v) const;
    };
    struct KeyEqual {
        bool operator()(const Value& a, const Value& b) const { return SameItem(a, b); }
    };
    static void CheckKey(const Value& key);
    const std::pair<Value, Value>* Find(const Value& key) const;
    void Reindex();

    std::vector<std::pair<Value, Value>> entries_;
    std::unordered_map<Value, std::size_t, KeyHash, KeyEqual> index_;
    unsigned version_ = 0;
};

/// A live view of a dictionary's keys (Keys) or values.
template <bool Keys>
class DictionaryPart final : public SystemObject {
  public:
    explicit DictionaryPart(engine::Ref<ScriptDictionary> dictionary) : dictionary_(std::move(dictionary)) {}
    int Count() const { return dictionary_.raw()->Count(); }
    bool Contains(const Value& v) const {
        for (const auto& e : dictionary_.raw()->Entries())
            if (SameItem(Keys ? e.first : e.second, v)) return true;
        return false;
    }
    std::vector<Value> ToArray() const {
        std::vector<Value> out;
        for (const auto& e : dictionary_.raw()->Entries()) out.push_back(Keys ? e.first : e.second);
        return out;
    }
    engine::Ref<Enumerator> GetEnumerator() { return dictionary_.raw()->GetPartEnumerator(Keys); }
    std::string ToString() const override { return Keys ? "System.KeyCollection" : "System.ValueCollection"; }

  private:
    engine::Ref<ScriptDictionary> dictionary_;
};
using KeyCollection = DictionaryPart<true>;
using ValueCollection = DictionaryPart<false>;

}  // namespace hollin::script
