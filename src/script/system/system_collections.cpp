/*
 * Backs the script-side list and dictionary, plus the pairs and enumerators they hand out, over
 * items held as binding Values. SameItem is the shared notion of equality: list searches, pair
 * comparison and the dictionary's value search go through it, and the dictionary's hash has to
 * agree with it. The dictionary keeps its pairs in a sequence beside an index from key to
 * position, and the two must change together. Enumerators remember the collection's version at
 * creation and compare it on later calls, so a version change in between makes them throw.
 */
#include "script/system/system_collections.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace hollin::script {

namespace {

using binding::ObjectRef;

// Integers and doubles meet here as double, so 2 and 2.0 compare equal; integers beyond 2^53 may
// round to a neighbour.
std::optional<double> NumberOf(const Value& v) {
    if (const auto* d = v.Get<double>()) return *d;
    if (const auto* i = v.Get<std::int64_t>()) return static_cast<double>(*i);
    return std::nullopt;
}

const binding::ScriptRef* HandleOf(const Value& v) {
    if (const auto* t = v.Get<binding::TableRef>()) return t;
    if (const auto* f = v.Get<binding::FunctionRef>()) return f;
    return v.Get<binding::ScriptRef>();
}

// A null reference also ends up as nullptr, because dynamic_cast passes null through.
const SystemObject* SystemObjectOf(const Value& v) {
    const auto* o = v.Get<ObjectRef>();
    return o ? dynamic_cast<const SystemObject*>(o->raw()) : nullptr;
}

template <class T>
bool BothEqual(const Value& a, const Value& b) {
    const T* x = a.Get<T>();
    const T* y = b.Get<T>();
    return x && y && *x == *y;
}

const char* KindName(const Value& v) {
    if (v.IsNil()) return "nil";
    if (NumberOf(v)) return "number";
    if (v.Is<std::string>()) return "string";
    if (v.Is<bool>()) return "boolean";
    if (v.Is<ObjectRef>()) return "host object";
    if (v.Is<binding::TableRef>() || v.Is<binding::Value::List>()) return "table";
    if (v.Is<binding::FunctionRef>()) return "function";
    return "value";
}

// Judges a callback by its first result; a callback that returns nothing counts as false.
bool Truthy(const std::vector<Value>& results) {
    return !results.empty() && results.front().Truthy();
}

}  // namespace

// Kinds are tried in turn and a mismatch of kinds is unequal. NaN differs from itself, so a search
// for it finds nothing.
bool SameItem(const Value& a, const Value& b) {
    const auto na = NumberOf(a), nb = NumberOf(b);
    if (na || nb) return na && nb && *na == *nb;
    if (a.IsNil() || b.IsNil()) return a.IsNil() && b.IsNil();
    if (const auto* x = a.Get<ObjectRef>()) {
        const auto* y = b.Get<ObjectRef>();
        if (!y) return false;
        // Identity comes first: it settles host objects that are not SystemObjects, and two null
        // references count as equal.
        if (x->raw() == y->raw()) return true;
        const SystemObject* sx = SystemObjectOf(a);
        const SystemObject* sy = SystemObjectOf(b);
        return sx && sy && sx->Equals(*sy);
    }
    // Tables and functions compare by the script value they refer to, through SameValue, not by
    // the handle that holds it.
    if (const binding::ScriptRef* x = HandleOf(a)) {
        const binding::ScriptRef* y = HandleOf(b);
        return y && SameValue(*x, *y);
    }
    return BothEqual<bool>(a, b) || BothEqual<std::string>(a, b) || BothEqual<binding::Bytes>(a, b) ||
           BothEqual<engine::Vector2>(a, b) || BothEqual<engine::Vector3>(a, b) ||
           BothEqual<engine::Color>(a, b) || BothEqual<engine::Quaternion>(a, b);
}

// Integers print in full, while doubles get 14 significant digits, so 3.0 gives "3" and 0.1 gives
// "0.1". Kinds without a text of their own fall back to KindName, so a table prints as "table".
std::string ItemText(const Value& v) {
    if (v.IsNil()) return "";
    if (const auto* b = v.Get<bool>()) return *b ? "True" : "False";
    if (const auto* i = v.Get<std::int64_t>()) return std::to_string(*i);
    if (const auto* d = v.Get<double>()) return fmt::format("{:.14g}", *d);
    if (const auto* s = v.Get<std::string>()) return *s;
    if (const SystemObject* o = SystemObjectOf(v)) return o->ToString();
    if (const auto* o = v.Get<ObjectRef>()) return o->raw() ? o->raw()->Name() : "";
    return KindName(v);
}

// ---- Enumerator ----

Enumerator::Enumerator(engine::Ref<engine::Object> owner, Source source, Version version)
    : owner_(std::move(owner)),
      source_(std::move(source)),
      version_(std::move(version)),
      start_version_(version_()) {}

// The version is checked before source_ runs, so a position is not read from a changed collection.
// At the end next_ stays put and current_ is emptied, so a further call returns false again.
bool Enumerator::MoveNext() {
    if (version_() != start_version_)
        throw std::logic_error("Collection was modified; enumeration operation may not execute.");
    std::optional<Value> item = source_(next_);
    if (!item) {
        current_ = Value();
        return false;
    }
    current_ = std::move(*item);
    ++next_;
    return true;
}

// start_version_ is not refreshed, so Reset cannot revive an enumerator whose collection has
// changed; a new one is needed.
void Enumerator::Reset() {
    if (version_() != start_version_)
        throw std::logic_error("Collection was modified; enumeration operation may not execute.");
    next_ = 0;
    current_ = Value();
}

// ---- ScriptList ----

std::size_t ScriptList::CheckIndex(int index, std::size_t size) const {
    if (index < 0 || static_cast<std::size_t>(index) >= size)
        throw std::out_of_range(
            fmt::format("Index was out of range. Must be non-negative and less than the size of the "
                        "collection. ({} of {})",
                        index, size));
    return static_cast<std::size_t>(index);
}

const Value& ScriptList::Get(int index) const {
    return items_[CheckIndex(index, items_.size())];
}

void ScriptList::Set(int index, Value v) {
    items_[CheckIndex(index, items_.size())] = std::move(v);
    Changed();
}

void ScriptList::Add(Value v) {
    items_.push_back(std::move(v));
    Changed();
}

void ScriptList::AddRange(std::vector<Value> values) {
    items_.insert(items_.end(), std::make_move_iterator(values.begin()),
                  std::make_move_iterator(values.end()));
    Changed();
}

void ScriptList::Insert(int index, Value v) {
    // The limit is one more than the size because inserting just past the last item is legal: with
    // 3 items, 0 to 3 are accepted and 3 appends.
    const std::size_t at = CheckIndex(index, items_.size() + 1);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::move(v));
    Changed();
}

bool ScriptList::Remove(const Value& v) {
    // Takes out the first match only; later duplicates stay. Without a match the list is left
    // alone and Changed is not called.
    const int at = IndexOf(v);
    if (at < 0) return false;
    RemoveAt(at);
    return true;
}

void ScriptList::RemoveAt(int index) {
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(CheckIndex(index, items_.size())));
    Changed();
}

int ScriptList::RemoveAll(const ItemCallback& predicate) {
    // Decide on a copy first: the predicate may look at the list.
    const std::vector<Value> snapshot = items_;
    std::vector<Value> kept;
    for (const Value& v : snapshot)
        if (!Truthy(predicate(std::span<const Value>(&v, 1)))) kept.push_back(v);
    const int removed = static_cast<int>(snapshot.size() - kept.size());
    // The list is replaced only after the predicate has answered for the whole copy, so a
    // predicate that throws leaves the items as they were.
    items_ = std::move(kept);
    Changed();
    return removed;
}

void ScriptList::Clear() {
    items_.clear();
    Changed();
}

int ScriptList::IndexOf(const Value& v) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (SameItem(items_[i], v)) return static_cast<int>(i);
    return -1;
}

void ScriptList::Reverse() {
    std::reverse(items_.begin(), items_.end());
    Changed();
}

void ScriptList::Sort(const ItemCallback* comparison) {
    // Sorting a copy means that a throwing comparison, or items that cannot be compared, leave
    // items_ in the old order.
    std::vector<Value> sorted = items_;
    if (comparison) {
        // A stable merge sort stays within the list even when a script's comparison is inconsistent.
        std::stable_sort(sorted.begin(), sorted.end(), [&](const Value& a, const Value& b) {
            const Value args[] = {a, b};
            const std::vector<Value> r = (*comparison)(args);
            const auto n = r.empty() ? std::nullopt : NumberOf(r.front());
            if (!n)
                throw std::invalid_argument(fmt::format("the comparison returned a {}, not a number",
                                                        r.empty() ? "nil" : KindName(r.front())));
            // Only a negative result puts a before b. Zero means a tie, and the stable sort then
            // keeps the existing order of the two.
            return *n < 0;
        });
    } else {
        // The lambda's optional is tested for presence, not for its value, so an item of 0 still
        // counts as a number. An empty list passes both tests and sorts to nothing.
        const bool numbers =
            std::all_of(sorted.begin(), sorted.end(), [](const Value& v) { return NumberOf(v); });
        const bool strings =
            std::all_of(sorted.begin(), sorted.end(), [](const Value& v) { return v.Is<std::string>(); });
        if (!numbers && !strings)
            throw std::logic_error(
                "Failed to compare two elements in the array: sort numbers or strings, or give "
                "a comparison");
        std::stable_sort(sorted.begin(), sorted.end(), [numbers](const Value& a, const Value& b) {
            // Integers and doubles may be mixed. Strings compare byte by byte without regard to
            // locale, so "B" sorts before "a".
            return numbers ? *NumberOf(a) < *NumberOf(b) : *a.Get<std::string>() < *b.Get<std::string>();
        });
    }
    items_ = std::move(sorted);
    Changed();
}

std::optional<Value> ScriptList::Find(const ItemCallback& predicate) const {
    const int at = FindIndex(predicate);
    // nullopt keeps "no match" apart from a match on an item that is itself nil.
    if (at < 0) return std::nullopt;
    return items_[static_cast<std::size_t>(at)];
}

int ScriptList::FindIndex(const ItemCallback& predicate) const {
    // The predicate receives a span pointing straight at an element; taking it from a copy keeps
    // it valid if the script edits the list meanwhile.
    const std::vector<Value> snapshot = items_;
    for (std::size_t i = 0; i < snapshot.size(); ++i)
        if (Truthy(predicate(std::span<const Value>(&snapshot[i], 1)))) return static_cast<int>(i);
    return -1;
}

engine::Ref<ScriptList> ScriptList::FindAll(const ItemCallback& predicate) const {
    std::vector<Value> found;
    const std::vector<Value> snapshot = items_;
    for (const Value& v : snapshot)
        if (Truthy(predicate(std::span<const Value>(&v, 1)))) found.push_back(v);
    return engine::MakeRef<ScriptList>(std::move(found));
}

bool ScriptList::Exists(const ItemCallback& predicate) const {
    return FindIndex(predicate) >= 0;
}

void ScriptList::ForEach(const ItemCallback& action) const {
    const unsigned version = version_;
    const std::vector<Value> snapshot = items_;
    for (const Value& v : snapshot) {
        action(std::span<const Value>(&v, 1));
        // Checked after each call, the last one included, so an action that changes the list
        // throws even on the final item. The change itself is not undone.
        if (version_ != version)
            throw std::logic_error("Collection was modified; enumeration operation may not execute.");
    }
}

engine::Ref<Enumerator> ScriptList::GetEnumerator() {
    return engine::MakeRef<Enumerator>(
        engine::Ref<engine::Object>(this),
        [this](std::size_t i) -> std::optional<Value> {
            if (i >= items_.size()) return std::nullopt;
            return items_[i];
        },
        [this] { return version_; });
}

// ---- KeyValuePair ----

std::string KeyValuePair::ToString() const {
    // A key of 1 with the value true gives "[1, True]"; a nil value leaves its place empty, as in
    // "[1, ]".
    return "[" + ItemText(key_) + ", " + ItemText(value_) + "]";
}

bool KeyValuePair::Equals(const SystemObject& other) const {
    const auto* o = dynamic_cast<const KeyValuePair*>(&other);
    return o && SameItem(key_, o->key_) && SameItem(value_, o->value_);
}

// ---- ScriptDictionary ----

std::size_t ScriptDictionary::KeyHash::operator()(const Value& v) const {
    // Equal keys must hash alike, so integers hash as doubles and -0.0, which equals 0.0 but has
    // other bits, is folded into 0.0.
    if (const auto n = NumberOf(v)) return std::hash<double>{}(*n == 0 ? 0.0 : *n);
    if (const auto* s = v.Get<std::string>()) return std::hash<std::string>{}(*s);
    if (const auto* b = v.Get<bool>()) return std::hash<bool>{}(*b);
    if (const SystemObject* o = SystemObjectOf(v)) return o->HashCode();
    if (const auto* o = v.Get<ObjectRef>()) return std::hash<const void*>{}(o->raw());
    return 0;
}

// Guards the way in for new keys. NaN is refused because it equals nothing, itself included, so
// such an entry could not be found again. Values are not checked and may be nil.
void ScriptDictionary::CheckKey(const Value& key) {
    if (key.IsNil()) throw std::invalid_argument("the key is nil: a Dictionary key cannot be nil");
    if (const auto n = NumberOf(key); n && std::isnan(*n))
        throw std::invalid_argument("a Dictionary key cannot be NaN");
    if (!NumberOf(key) && !key.Is<std::string>() && !key.Is<bool>() && !key.Is<ObjectRef>())
        throw std::invalid_argument(fmt::format(
            "a Dictionary key is a number, a string, a boolean or a host object, not a {}", KindName(key)));
}

// The pointer leads into entries_ and holds only until the dictionary is next changed.
const std::pair<Value, Value>* ScriptDictionary::Find(const Value& key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

void ScriptDictionary::Add(Value key, Value value) {
    CheckKey(key);
    if (Find(key))
        throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                    ItemText(key));
    // The size before the append is the position the new pair will take: with 2 entries it is 2.
    // The index copies the key here because the next line moves it away.
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
    ++version_;
}

void ScriptDictionary::Set(Value key, Value value) {
    CheckKey(key);
    // An existing key keeps its place in the order and only its value is replaced. The version
    // still rises, so overwriting a value during an enumeration ends it too.
    if (const auto it = index_.find(key); it != index_.end()) {
        entries_[it->second].second = std::move(value);
        ++version_;
        return;
    }
    Add(std::move(key), std::move(value));
}

const Value& ScriptDictionary::Get(const Value& key) const {
    const auto* e = Find(key);
    if (!e)
        throw std::out_of_range("The given key '" + ItemText(key) + "' was not present in the dictionary.");
    return e->second;
}

// Returns a copy, and nullopt for a missing key, which a stored nil value does not produce.
std::optional<Value> ScriptDictionary::TryGetValue(const Value& key) const {
    const auto* e = Find(key);
    if (!e) return std::nullopt;
    return e->second;
}

bool ScriptDictionary::ContainsValue(const Value& value) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return SameItem(e.second, value); });
}

bool ScriptDictionary::Remove(const Value& key) {
    const auto it = index_.find(key);
    if (it == index_.end()) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
    // Erasing shifts later pairs down by one, so their indexed positions are stale until rebuilt:
    // after removing the first of a, b, c, b moves from 1 to 0 and c from 2 to 1. Removal
    // therefore takes time in proportion to the size.
    Reindex();
    ++version_;
    return true;
}

void ScriptDictionary::Clear() {
    entries_.clear();
    index_.clear();
    ++version_;
}

// Leaves version_ alone; the caller raises it.
void ScriptDictionary::Reindex() {
    index_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
}

engine::Ref<Enumerator> ScriptDictionary::GetEnumerator() {
    return engine::MakeRef<Enumerator>(
        engine::Ref<engine::Object>(this),
        [this](std::size_t i) -> std::optional<Value> {
            if (i >= entries_.size()) return std::nullopt;
            // Each step builds a new pair from copies, so a script may keep it after the
            // enumerator moves on or the dictionary changes.
            return Value(engine::MakeRef<KeyValuePair>(entries_[i].first, entries_[i].second));
        },
        [this] { return version_; });
}

// True walks the keys, false the values; both follow entries_, so the same step of either belongs
// to the same pair.
engine::Ref<Enumerator> ScriptDictionary::GetPartEnumerator(bool keys) {
    return engine::MakeRef<Enumerator>(
        engine::Ref<engine::Object>(this),
        [this, keys](std::size_t i) -> std::optional<Value> {
            if (i >= entries_.size()) return std::nullopt;
            return keys ? entries_[i].first : entries_[i].second;
        },
        [this] { return version_; });
}

}  // namespace hollin::script
