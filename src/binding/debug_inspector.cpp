/*
 * Turns a stopped script's frames and values into text and lists for a debugger client, and runs
 * client expressions inside those frames. Begin takes the work thread and the frame slots. Scopes
 * then hands out numbered references, Variables expands a reference into children, and each child
 * that can be opened gets a reference of its own. Opened values are held in one registry table,
 * and End releases it and makes the numbers void. Evaluate, Condition and Interpolate share Run,
 * which gives the code an empty proxy environment whose metamethods look names up in the live
 * frame.
 */
#include "binding/debug_inspector.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

#include "binding/byte_array.h"
#include "binding/class_registry.h"
#include "binding/host_object.h"
#include "binding/registry_keys.h"

namespace hollin::binding::detail {

namespace {

// The leading "=" makes Lua use the rest as the chunk's name unchanged, so errors in evaluated
// code read "(evaluate):1: ..." instead of quoting the code.
constexpr const char* kEvaluateChunk = "=(evaluate)";

// The limit counts bytes before the dots are added: 4096 bytes pass whole, while 5000 become 4096
// plus "...", 4099 in all.
std::string Cut(std::string text) {
    if (text.size() > DebugInspector::kMaxText) {
        text.resize(DebugInspector::kMaxText);
        text += "...";
    }
    return text;
}

std::string NumberText(lua_Number n) {
    char text[64];
    // "%.14g" is Lua 5.1's usual number format, so 3.0 reads "3" as it would in a script's own
    // output.
    std::snprintf(text, sizeof text, "%.14g", static_cast<double>(n));
    return text;
}

std::string Quoted(std::string_view s) {
    std::string out = "\"";
    for (const char c : s) {
        // Measures the output, so escapes and the opening quote count. A plain string of 4096
        // characters still gets its closing quote; a 4097th finds 4097 bytes written and ends the
        // text with dots and no quote.
        if (out.size() > DebugInspector::kMaxText) {
            out += "...";
            return out;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // Control bytes become Lua's decimal escapes, so a zero byte prints as \0. Bytes
                // from 0x80 up go through unchanged, which keeps UTF-8 text readable.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char esc[8];
                    std::snprintf(esc, sizeof esc, "\\%d", static_cast<unsigned char>(c));
                    out += esc;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

/// The protected part of __tostring: leaves a string, or nil when there is no __tostring.
int CallToString(lua_State* L) {
    // luaL_callmeta pushes nothing when the field is missing, so the nil is then the only result.
    // When __tostring gave neither a string nor a number, the nil lies above that result and is
    // the one returned.
    if (!luaL_callmeta(L, 1, "__tostring") || !lua_isstring(L, -1)) lua_pushnil(L);
    return 1;
}

/// A value's __tostring, run protected; false when it has none.
bool MetaText(lua_State* L, int index, std::string* out) {
    index = AbsIndex(L, index);
    if (!lua_checkstack(L, 3)) return false;
    lua_pushcfunction(L, CallToString);
    lua_pushvalue(L, index);
    // A failing __tostring still counts as text: the error message stands in for the value, so one
    // bad object does not spoil the listing around it.
    if (lua_pcall(L, 1, 1, 0) != 0) {
        const char* message = lua_tostring(L, -1);
        *out = std::string("(__tostring failed: ") + (message ? message : "?") + ")";
        lua_pop(L, 1);
        return true;
    }
    size_t len = 0;
    // Gives null for the nil that CallToString leaves, and that is how "no __tostring" reaches the
    // caller. The length is passed on, so zero bytes inside the text survive.
    const char* text = lua_tolstring(L, -1, &len);
    const bool has = text != nullptr;
    if (has) *out = Cut(std::string(text, len));
    lua_pop(L, 1);
    return has;
}

std::string ThreadStatus(lua_State* L, lua_State* co) {
    // Only the thread doing the describing counts as running; a coroutine that has resumed another
    // one shows as "normal" below.
    if (L == co) return "running";
    switch (lua_status(co)) {
        case LUA_YIELD:
            return "suspended";
        // Status 0 covers three cases. With a call frame, the coroutine is waiting for one it
        // resumed. Without a frame, an empty stack means it has finished, and a non-empty one
        // means its function is still waiting for the first resume.
        case 0: {
            lua_Debug ar;
            if (lua_getstack(co, 0, &ar)) return "normal";
            return lua_gettop(co) == 0 ? "dead" : "suspended";
        }
        // Other statuses are error codes: the coroutine ended with an error and cannot be resumed.
        default:
            return "dead";
    }
}

/// Counts a table's entries, up to `cap` (cap + 1 means more).
int CountEntries(lua_State* L, int index, int cap) {
    // Made absolute first, because the keys and values pushed below would shift a relative index.
    index = AbsIndex(L, index);
    int n = 0;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        lua_pop(L, 1);
        // Leaving early means popping the key that lua_next would have consumed at the end. With a
        // cap of 999, the 1000th entry stops the walk and 1000 is returned.
        if (++n > cap) {
            lua_pop(L, 1);
            break;
        }
    }
    return n;
}

std::string FunctionText(lua_State* L, int index) {
    lua_Debug ar;
    lua_pushvalue(L, index);
    // The ">" option takes the function from the top of the stack and pops it, so the copy pushed
    // above needs no further cleanup.
    lua_getinfo(L, ">S", &ar);
    if (ar.what && std::strcmp(ar.what, "C") == 0) return "function (host)";
    const std::string_view source = ar.source ? ar.source : "";
    std::string where = source.size() > 1 && (source[0] == '@' || source[0] == '=')
                            ? std::string(source.substr(1))
                            : std::string(ar.short_src);
    return "function (" + where + ":" + std::to_string(ar.linedefined) + ")";
}

/// The text of a key as a variable's name: identifiers as they are, others in brackets.
std::string KeyName(lua_State* L, int index) {
    // Branches on the real type because lua_tolstring would turn a number key into a string in
    // place, which breaks a lua_next walk using that key. So hp stays hp, "max hp" becomes ["max
    // hp"] and 3 becomes [3].
    switch (lua_type(L, index)) {
        case LUA_TSTRING: {
            size_t len = 0;
            const char* s = lua_tolstring(L, index, &len);
            const std::string_view name(s, len);
            const bool identifier =
                !name.empty() && (std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_') &&
                std::all_of(name.begin(), name.end(),
                            [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
            return identifier ? std::string(name) : "[" + Quoted(name) + "]";
        }
        case LUA_TNUMBER:
            return "[" + NumberText(lua_tonumber(L, index)) + "]";
        default:
            return "[" + ValueText(L, index) + "]";
    }
}

/// Whether a variable named this is one the client should see (not a VM temporary).
bool Visible(const char* name) {
    // Lua names its own slots with a parenthesis, as in "(for index)" or "(*temporary)", which no
    // script identifier can start with.
    return name && name[0] != '(';
}

/// Pushes the value of a slot's local `n` onto `L`; its name, or null (nothing pushed) past the last.
const char* PushLocal(lua_State* L, const FrameSlot& slot, int n) {
    lua_Debug ar;
    // The room is needed on the slot's thread, since lua_getlocal pushes there before the value is
    // moved to L.
    if (!lua_checkstack(slot.thread, 2) || !slot.Find(&ar)) return nullptr;
    const char* name = lua_getlocal(slot.thread, &ar, n);
    // lua_xmove is for two different threads of one state; when the slot lives on L the value is
    // already in place.
    if (name && slot.thread != L) lua_xmove(slot.thread, L, 1);
    return name;
}

/// Sets a slot's local `n` to the value on top of `L` (popping it).
void SetLocal(lua_State* L, const FrameSlot& slot, int n) {
    lua_Debug ar;
    // The value is popped even when the frame is gone, so a caller can treat it as consumed either
    // way.
    if (!slot.Find(&ar)) {
        lua_pop(L, 1);
        return;
    }
    if (slot.thread != L) lua_xmove(L, slot.thread, 1);
    if (!lua_setlocal(slot.thread, &ar, n)) lua_pop(slot.thread, 1);
}

/// Pushes a slot's function onto `L` (nil when the frame is gone).
void PushSlotFunction(lua_State* L, const FrameSlot& slot) {
    lua_Debug ar;
    lua_checkstack(slot.thread, 2);
    // Pushes nil for a lost frame, so the stack grows by exactly one in both cases and callers can
    // index the result without checking.
    if (!slot.Find(&ar)) {
        lua_pushnil(L);
        return;
    }
    lua_getinfo(slot.thread, "f", &ar);
    if (slot.thread != L) lua_xmove(slot.thread, L, 1);
}

/// The inspectors that exist: an environment closure that a script kept may outlive its inspector.
/// Not per-run state: each inspector adds and removes itself.
std::vector<const DebugInspector*>& LiveInspectors() {
    static std::vector<const DebugInspector*> live;
    return live;
}

/// The slot an environment closure serves, or null once its inspection is over.
const FrameSlot* EnvSlot(lua_State* L) {
    const auto* self = static_cast<const DebugInspector*>(lua_touserdata(L, lua_upvalueindex(1)));
    const int slot = static_cast<int>(lua_tointeger(L, lua_upvalueindex(2)));
    const int generation = static_cast<int>(lua_tointeger(L, lua_upvalueindex(3)));
    const auto& live = LiveInspectors();
    // The stored address may belong to a destroyed inspector, so it is only compared with the live
    // list here. Nothing may be read through self before this test passes.
    if (std::find(live.begin(), live.end(), self) == live.end()) return nullptr;
    // A closure made at generation 3 stops matching once End moves the count to 4, even if a new
    // inspection has a slot with the same number.
    if (!self->Active() || generation != self->generation() || slot < 0 ||
        slot >= static_cast<int>(self->slots().size()))
        return nullptr;
    return &self->slots()[static_cast<std::size_t>(slot)];
}

/// The highest-numbered local of the slot named `name` (the one in scope), or 0.
int FindLocal(lua_State* L, const FrameSlot& slot, const char* name) {
    // Runs through all active locals instead of stopping at the first match, because an inner
    // "local x" has a higher number than the outer one it shadows. Numbers start at 1, which
    // leaves 0 free for "not found".
    int found = 0;
    for (int n = 1;; ++n) {
        const char* local = PushLocal(L, slot, n);
        if (!local) break;
        lua_pop(L, 1);
        if (Visible(local) && std::strcmp(local, name) == 0) found = n;
    }
    return found;
}

/// The number of the upvalue of the function at `fn` named `name`, or 0.
int FindUpvalue(lua_State* L, int fn, const char* name) {
    for (int n = 1;; ++n) {
        const char* up = lua_getupvalue(L, fn, n);
        if (!up) return 0;
        lua_pop(L, 1);
        if (std::strcmp(up, name) == 0) return n;
    }
}

}  // namespace

// Doubles the probe until a level is missing, then halves the gap, so deep stacks take few probes.
// With 6 frames, levels 1, 2 and 4 exist and 8 does not; then 6 is missing and 5 exists, giving 5
// + 1 = 6.
int StackDepth(lua_State* L) {
    lua_Debug ar;
    if (!lua_getstack(L, 0, &ar)) return 0;
    int have = 0, probe = 1;  // level `have` exists
    while (lua_getstack(L, probe, &ar)) {
        have = probe;
        probe *= 2;
    }
    // Throughout this loop level `have` exists and level `probe` does not; they end up adjacent,
    // with `have` as the last level.
    while (probe - have > 1) {
        const int mid = have + (probe - have) / 2;
        if (lua_getstack(L, mid, &ar))
            have = mid;
        else
            probe = mid;
    }
    return have + 1;
}

FrameSlot FrameSlot::At(lua_State* thread, int level, bool lua) {
    // Lua counts levels from the top, so the number is turned round: in a stack of 5 frames, level
    // 0 is stored as 4 and level 4 as 0.
    return FrameSlot{thread, StackDepth(thread) - 1 - level, lua};
}

bool FrameSlot::Find(lua_Debug* ar) const {
    // Undoes the conversion in At with today's depth. A frame stored as 4 in a stack of 5 is level
    // 2 once two calls run above it. Only the position is compared, so a slot is good just as long
    // as its frame stays on the stack. A negative level means the stack is now shorter than that.
    const int level = StackDepth(thread) - 1 - from_bottom;
    return level >= 0 && lua_getstack(thread, level, ar);
}

std::string ValueText(lua_State* L, int index) {
    index = AbsIndex(L, index);
    switch (lua_type(L, index)) {
        case LUA_TNIL:
            return "nil";
        case LUA_TBOOLEAN:
            return lua_toboolean(L, index) ? "true" : "false";
        case LUA_TNUMBER:
            return NumberText(lua_tonumber(L, index));
        case LUA_TSTRING: {
            size_t len = 0;
            const char* s = lua_tolstring(L, index, &len);
            return Quoted(std::string_view(s, len));
        }
        case LUA_TTABLE: {
            std::string text;
            // Asked before counting, so a table with __tostring is described by its own text and
            // its entries are not walked. This runs script code, though under a protected call.
            if (MetaText(L, index, &text)) return text;
            // The cap of 999 separates an exact count from "1000+", so a huge table costs at most
            // 1000 steps.
            const int n = CountEntries(L, index, 999);
            if (n == 0) return "table (empty)";
            if (n > 999) return "table (1000+ entries)";
            return "table (" + std::to_string(n) + (n == 1 ? " entry)" : " entries)");
        }
        case LUA_TFUNCTION:
            return FunctionText(L, index);
        case LUA_TTHREAD:
            return "coroutine (" + ThreadStatus(L, lua_tothread(L, index)) + ")";
        case LUA_TUSERDATA: {
            if (IsByteArray(L, index)) {
                const auto bytes = ToBytes(L, index);
                return "ByteArray (" + std::to_string(bytes ? bytes->size() : 0) + " bytes)";
            }
            std::string text;
            if (MetaText(L, index, &text)) return text;
            return "userdata";
        }
        case LUA_TLIGHTUSERDATA:
            return "light userdata";
        default:
            return luaL_typename(L, index);
    }
}

std::string ValueType(lua_State* L, int index) {
    const ClassInfo* cls = nullptr;
    if (lua_type(L, index) == LUA_TUSERDATA) {
        // Host objects are tried first and give their qualified class name, or the plain one if
        // that is empty. Other userdata falls through to the Lua type name.
        if (ToHostBox(L, index, &cls) && cls) return cls->qualified.empty() ? cls->name : cls->qualified;
        if (IsByteArray(L, index)) return "ByteArray";
    }
    return luaL_typename(L, index);
}

DebugInspector::DebugInspector() {
    LiveInspectors().push_back(this);
}

DebugInspector::~DebugInspector() {
    // End unrefs through the work thread, so if an inspection is still open its Lua state must not
    // be closed yet.
    End();
    auto& live = LiveInspectors();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void DebugInspector::Begin(lua_State* work, std::vector<FrameSlot> slots) {
    // Closes an inspection still in progress, so its values table is released and its environments
    // are cut off before the new slots take effect.
    End();
    work_ = work;
    slots_ = std::move(slots);
    lua_newtable(work_);
    values_ = luaL_ref(work_, LUA_REGISTRYINDEX);
    next_value_ = 0;
}

void DebugInspector::End() {
    // Makes a repeated End harmless, and the generation moves only when an inspection really
    // closes.
    if (!work_) return;
    luaL_unref(work_, LUA_REGISTRYINDEX, values_);
    values_ = LUA_NOREF;
    references_.clear();
    slots_.clear();
    work_ = nullptr;
    ++generation_;
}

int DebugInspector::NewReference(RefKind kind, int slot, int value) {
    // References are the position plus one, so 1 means references_[0] and 0 tells the client there
    // is nothing to open. Once 200000 exist, further requests get 0.
    if (static_cast<int>(references_.size()) >= kMaxReferences) return 0;
    references_.push_back(Reference{kind, slot, value});
    return static_cast<int>(references_.size());
}

int DebugInspector::KeepValue() {
    lua_State* L = work_;
    lua_rawgeti(L, LUA_REGISTRYINDEX, values_);
    // From [value] the stack goes to [value, table], then [table, value]; rawseti takes the value
    // and the final pop takes the table. Being in the registry table keeps the value from garbage
    // collection until the client asks for it.
    lua_insert(L, -2);
    lua_rawseti(L, -2, ++next_value_);
    lua_pop(L, 1);
    return next_value_;
}

DebugVariable DebugInspector::VariableOf(std::string name, int index) {
    lua_State* L = work_;
    index = AbsIndex(L, index);
    DebugVariable v;
    v.name = std::move(name);
    v.value = ValueText(L, index);
    v.type = ValueType(L, index);
    bool expandable = false;
    if (lua_istable(L, index)) {
        lua_pushnil(L);
        // On success lua_next leaves a key and a value, hence the pop of two; on an empty table it
        // has already consumed the nil key. An empty table still opens if it has a metatable to
        // show.
        expandable = lua_next(L, index) != 0;
        if (expandable) lua_pop(L, 2);
        if (!expandable && lua_getmetatable(L, index)) {
            lua_pop(L, 1);
            expandable = true;
        }
    } else if (lua_type(L, index) == LUA_TUSERDATA) {
        const ClassInfo* cls = nullptr;
        HostBox* box = ToHostBox(L, index, &cls);
        expandable = box && box->ref && cls;
    }
    // Tested before KeepValue runs, since otherwise a value would be stored that no reference
    // leads to. The copy is pushed because KeepValue pops what it stores.
    if (expandable && static_cast<int>(references_.size()) < kMaxReferences) {
        lua_pushvalue(L, index);
        v.reference = NewReference(RefKind::Value, -1, KeepValue());
    }
    return v;
}

std::vector<DebugScope> DebugInspector::Scopes(int slot) {
    std::vector<DebugScope> scopes;
    if (!work_ || slot < 0 || slot >= static_cast<int>(slots_.size())) return scopes;
    const FrameSlot& s = slots_[static_cast<std::size_t>(slot)];
    if (!s.lua) return scopes;
    scopes.push_back({"Locals", NewReference(RefKind::Locals, slot, 0)});
    lua_State* L = work_;
    const StackRestore restore(L);
    PushSlotFunction(L, s);
    // Asking for upvalue 1 is enough to tell whether the function captured anything; without one
    // the scope is left out. The pushed function and value are dropped by the StackRestore.
    if (lua_getupvalue(L, -1, 1)) scopes.push_back({"Upvalues", NewReference(RefKind::Upvalues, slot, 0)});
    scopes.push_back({"Globals", NewReference(RefKind::Globals, slot, 0)});
    return scopes;
}

std::vector<DebugVariable> DebugInspector::Variables(int reference) {
    std::vector<DebugVariable> out;
    if (!work_ || reference < 1 || reference > static_cast<int>(references_.size())) return out;
    // Copied, not bound by reference: VariableOf appends to references_ below, and a reallocation
    // would leave a C++ reference dangling.
    const Reference ref = references_[static_cast<std::size_t>(reference - 1)];
    lua_State* L = work_;
    const StackRestore restore(L);
    if (!lua_checkstack(L, 10)) return out;
    switch (ref.kind) {
        case RefKind::Locals: {
            const FrameSlot& s = slots_[static_cast<std::size_t>(ref.slot)];
            // The limit applies to the variables listed, not to n, so hidden VM slots do not use
            // it up. The walk ends at the first number with no local.
            for (int n = 1; static_cast<int>(out.size()) < kMaxChildren; ++n) {
                const char* name = PushLocal(L, s, n);
                if (!name) break;
                if (Visible(name)) out.push_back(VariableOf(name, -1));
                lua_pop(L, 1);
            }
            break;
        }
        case RefKind::Upvalues: {
            PushSlotFunction(L, slots_[static_cast<std::size_t>(ref.slot)]);
            const int fn = lua_gettop(L);
            for (int n = 1; static_cast<int>(out.size()) < kMaxChildren; ++n) {
                const char* name = lua_getupvalue(L, fn, n);
                if (!name) break;
                // C functions' upvalues have an empty name, so they are shown by number, such as
                // [2].
                out.push_back(VariableOf(*name ? name : "[" + std::to_string(n) + "]", -1));
                lua_pop(L, 1);
            }
            break;
        }
        case RefKind::Globals:
            PushSlotFunction(L, slots_[static_cast<std::size_t>(ref.slot)]);
            // The function's own environment is shown, which setfenv may have made different from
            // the thread's globals.
            lua_getfenv(L, -1);
            if (lua_istable(L, -1)) TableChildren(lua_gettop(L), out);
            break;
        case RefKind::Value:
            return ChildrenOf(ref.value);
    }
    return out;
}

std::vector<DebugVariable> DebugInspector::ChildrenOf(int value_index) {
    std::vector<DebugVariable> out;
    lua_State* L = work_;
    const StackRestore restore(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, values_);
    lua_rawgeti(L, -1, value_index);
    const int index = lua_gettop(L);
    if (lua_istable(L, index))
        TableChildren(index, out);
    else if (lua_type(L, index) == LUA_TUSERDATA)
        ObjectChildren(index, out);
    return out;
}

void DebugInspector::TableChildren(int index, std::vector<DebugVariable>& out) {
    lua_State* L = work_;
    struct Entry {
        int kind;  // 0 numbers, 1 strings, 2 the rest
        double number;
        std::string key;
        DebugVariable variable;
    };
    std::vector<Entry> entries;
    int more = 0;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        // Entries past the limit are counted but not described, so their __tostring does not run.
        // With 1200 entries, the first 1000 in traversal order are sorted and shown, followed by
        // "200 more entries not shown".
        if (static_cast<int>(entries.size()) >= kMaxChildren) {
            ++more;
            lua_pop(L, 1);
            continue;
        }
        Entry e;
        const int key_type = lua_type(L, -2);
        e.kind = key_type == LUA_TNUMBER ? 0 : key_type == LUA_TSTRING ? 1 : 2;
        e.number = key_type == LUA_TNUMBER ? static_cast<double>(lua_tonumber(L, -2)) : 0;
        if (key_type == LUA_TSTRING) e.key = lua_tostring(L, -2);  // a string key: no conversion
        e.variable = VariableOf(KeyName(L, -2), -1);
        entries.push_back(std::move(e));
        lua_pop(L, 1);
    }
    // Lua's traversal order is unspecified, so keys are grouped and sorted: 10, "b", 2, "a" come
    // out as 2, 10, a, b. Keys of other types go last and, the sort being stable, keep their
    // traversal order. NaN cannot be a table key, so comparing numbers is well defined.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.kind != b.kind) return a.kind < b.kind;
        if (a.kind == 0) return a.number < b.number;
        if (a.kind == 1) return a.key < b.key;
        return false;
    });
    for (Entry& e : entries) out.push_back(std::move(e.variable));
    if (more > 0) out.push_back({"(more)", std::to_string(more) + " more entries not shown", "", 0});
    if (lua_getmetatable(L, index)) {
        out.push_back(VariableOf("(metatable)", -1));
        lua_pop(L, 1);
    }
}

void DebugInspector::ObjectChildren(int index, std::vector<DebugVariable>& out) {
    lua_State* L = work_;
    const ClassInfo* cls = nullptr;
    HostBox* box = ToHostBox(L, index, &cls);
    if (!box || !box->ref || !cls) return;
    out.push_back({"(class)", cls->qualified.empty() ? cls->name : cls->qualified, "class", 0});
    std::set<std::string> seen;
    // Goes from the object's own class towards its bases, so each class's getters appear before
    // those it inherits.
    for (const ClassInfo* c = cls; c && static_cast<int>(out.size()) < kMaxChildren; c = c->base) {
        // The class's own getters (the table's base chain is its metatable's business).
        std::vector<std::string> names;
        lua_rawgeti(L, LUA_REGISTRYINDEX, c->getters);
        const int getters = lua_gettop(L);
        lua_pushnil(L);
        while (lua_next(L, getters) != 0) {
            // Names are gathered before any getter is called, which keeps the getters' code out of
            // the lua_next walk and allows sorting.
            if (lua_type(L, -2) == LUA_TSTRING) names.emplace_back(lua_tostring(L, -2));
            lua_pop(L, 1);
        }
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            // The insert comes first, so a getter redefined in a derived class is listed once, and
            // the base's version of that name is skipped.
            if (!seen.insert(name).second || static_cast<int>(out.size()) >= kMaxChildren) continue;
            lua_pushlstring(L, name.data(), name.size());
            lua_rawget(L, getters);
            lua_pushvalue(L, index);
            // Takes the getter and its one argument, the object, and leaves either the result or
            // the error, so one pop serves both branches. A failing getter becomes an "error"
            // entry and the rest still run.
            if (lua_pcall(L, 1, 1, 0) != 0) {
                const char* message = lua_tostring(L, -1);
                out.push_back({name, std::string("(error: ") + (message ? message : "?") + ")", "error", 0});
            } else {
                out.push_back(VariableOf(name, -1));
            }
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
}

void DebugInspector::PushEnvironment(int slot) {
    lua_State* L = work_;
    // This table stays empty as global names are read and assigned, and that is what makes Lua
    // call __index and __newindex for each such access.
    lua_newtable(L);
    lua_createtable(L, 0, 2);
    for (const auto& [name, fn] : {std::pair{"__index", &DebugInspector::EnvIndex},
                                   std::pair{"__newindex", &DebugInspector::EnvNewIndex}}) {
        // The three upvalues must keep this order, since EnvSlot reads the inspector, slot and
        // generation by position.
        lua_pushlightuserdata(L, this);
        lua_pushinteger(L, slot);
        lua_pushinteger(L, generation_);
        lua_pushcclosure(L, fn, 3);
        lua_setfield(L, -2, name);
    }
    lua_setmetatable(L, -2);
}

bool DebugInspector::Run(std::optional<int> slot, std::string_view expression, int* base) {
    // Results or an error message are left above this height, and callers clean up with their own
    // StackRestore. The work thread must be set, so an inspection has to be open.
    lua_State* L = work_;
    *base = lua_gettop(L);
    if (expression.size() > kMaxExpression) {
        lua_pushliteral(L, "the expression is too long");
        return false;
    }
    if (slot && (*slot < 0 || *slot >= static_cast<int>(slots_.size()))) {
        lua_pushliteral(L, "no such frame");
        return false;
    }
    // "hp + 1" compiles with the added return and yields a value. "hp = 5" does not, so it is
    // compiled again as written. If both attempts fail, the message kept is the one about the
    // client's own text.
    const std::string as_expression = "return " + std::string(expression);
    if (luaL_loadbuffer(L, as_expression.data(), as_expression.size(), kEvaluateChunk) != 0) {
        lua_pop(L, 1);
        if (luaL_loadbuffer(L, expression.data(), expression.size(), kEvaluateChunk) != 0) return false;
    }
    // Without a slot, or in a host function's frame, the chunk keeps the default globals because
    // there are no script locals to reach.
    if (slot && slots_[static_cast<std::size_t>(*slot)].lua) {
        PushEnvironment(*slot);
        lua_setfenv(L, -2);
    }
    return lua_pcall(L, 0, LUA_MULTRET, 0) == 0;
}

DebugEvaluation DebugInspector::Evaluate(std::optional<int> slot, std::string_view expression) {
    DebugEvaluation result;
    if (!work_) {
        result.value = "nothing is stopped";
        return result;
    }
    lua_State* L = work_;
    const StackRestore restore(L);
    int base = 0;
    if (!Run(slot, expression, &base)) {
        const char* message = lua_tostring(L, -1);
        result.value = Cut(message ? message : "(error object is not a string)");
        return result;
    }
    result.ok = true;
    const int top = lua_gettop(L);
    for (int i = base + 1; i <= top; ++i) {
        if (i > base + 1) result.value += ", ";
        // Only the first result sets the type and can be opened; the others add text. Two results
        // 1 and "a" give the value 1, "a" with type number. A statement with no results succeeds
        // with empty text.
        if (i == base + 1) {
            DebugVariable first = VariableOf("", i);
            result.value += first.value;
            result.type = first.type;
            result.reference = first.reference;
        } else {
            result.value += ValueText(L, i);
        }
    }
    return result;
}

std::optional<bool> DebugInspector::Condition(int slot, std::string_view expression, std::string* error) {
    lua_State* L = work_;
    const StackRestore restore(L);
    int base = 0;
    if (!Run(slot, expression, &base)) {
        const char* message = lua_tostring(L, -1);
        *error = message ? message : "(error object is not a string)";
        return std::nullopt;
    }
    // Only the first result counts, by Lua's rules, so 0 and "" are true. A condition that returns
    // nothing, such as an assignment, is false.
    return lua_gettop(L) > base && lua_toboolean(L, base + 1) != 0;
}

std::string DebugInspector::Interpolate(int slot, std::string_view message) {
    std::string out;
    lua_State* L = work_;
    for (std::size_t i = 0; i < message.size();) {
        const char c = message[i];
        if ((c == '{' || c == '}') && i + 1 < message.size() && message[i + 1] == c) {
            out += c;  // "{{" and "}}" are the braces themselves
            i += 2;
            continue;
        }
        // The first closing brace after "{" ends the expression. A single "}" or an unclosed "{"
        // is copied as plain text.
        const std::size_t close = c == '{' ? message.find('}', i + 1) : std::string_view::npos;
        if (close == std::string_view::npos) {
            out += c;
            ++i;
            continue;
        }
        const std::string_view expression = message.substr(i + 1, close - i - 1);
        // Restores the stack after each expression, so a message with many of them does not pile
        // up results.
        const StackRestore restore(L);
        int base = 0;
        if (!Run(slot, expression, &base)) {
            const char* error = lua_tostring(L, -1);
            out += std::string("{error: ") + (error ? error : "?") + "}";
        } else {
            for (int k = base + 1; k <= lua_gettop(L); ++k) {
                if (k > base + 1) out += ", ";
                size_t len = 0;
                // Strings go in without quotes, unlike in Evaluate: "{name} has {hp}" with "Bo"
                // and 5 gives "Bo has 5".
                const char* s = lua_type(L, k) == LUA_TSTRING ? lua_tolstring(L, k, &len) : nullptr;
                out += s ? Cut(std::string(s, len)) : ValueText(L, k);
            }
        }
        i = close + 1;
    }
    return out;
}

int DebugInspector::EnvIndex(lua_State* L) {
    // (environment, key). Plain C: raising from here is allowed.
    const FrameSlot* slot = EnvSlot(L);
    if (slot && lua_type(L, 2) == LUA_TSTRING) {
        const char* name = lua_tostring(L, 2);
        // The search goes by name, not value, so a local holding nil still hides an upvalue or
        // global with the same name.
        if (const int n = FindLocal(L, *slot, name)) {
            PushLocal(L, *slot, n);
            return 1;
        }
        PushSlotFunction(L, *slot);
        const int fn = lua_gettop(L);
        if (const int n = FindUpvalue(L, fn, name)) {
            lua_getupvalue(L, fn, n);
            return 1;
        }
        lua_getfenv(L, fn);
        lua_pushvalue(L, 2);
        // An ordinary, non-raw read, so an __index on the function's environment works as it does
        // for the script itself.
        lua_gettable(L, -2);
        return 1;
    }
    // Reached when the inspection has ended or the key is not a string; the access then goes to
    // the globals of the calling thread.
    lua_pushvalue(L, 2);
    lua_gettable(L, LUA_GLOBALSINDEX);
    return 1;
}

int DebugInspector::EnvNewIndex(lua_State* L) {
    // (environment, key, value).
    const FrameSlot* slot = EnvSlot(L);
    if (slot && lua_type(L, 2) == LUA_TSTRING) {
        const char* name = lua_tostring(L, 2);
        if (const int n = FindLocal(L, *slot, name)) {
            // SetLocal consumes its value, so it is given a copy of the argument.
            lua_pushvalue(L, 3);
            SetLocal(L, *slot, n);
            return 0;
        }
        PushSlotFunction(L, *slot);
        const int fn = lua_gettop(L);
        if (const int n = FindUpvalue(L, fn, name)) {
            lua_pushvalue(L, 3);
            // Closures sharing this upvalue see the new value too, just as if the stopped function
            // had assigned it.
            lua_setupvalue(L, fn, n);
            return 0;
        }
        // A name that is neither local nor upvalue is assigned in the function's environment, so
        // evaluating "total = 1" there can create a global that outlives the stop.
        lua_getfenv(L, fn);
        lua_pushvalue(L, 2);
        lua_pushvalue(L, 3);
        lua_settable(L, -3);
        return 0;
    }
    lua_pushvalue(L, 2);
    lua_pushvalue(L, 3);
    lua_settable(L, LUA_GLOBALSINDEX);
    return 0;
}

}  // namespace hollin::binding::detail
