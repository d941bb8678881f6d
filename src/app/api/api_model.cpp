/*
 * Turns the class registry into plain data that the Markdown and Lua annotation renderers can
 * write out without touching the binding layer. DescribeRegistry walks the placed classes once and
 * hands their members to a single Describer, which turns C++ type shapes into Lua annotation text
 * by recursion. That Describer also gathers the types it cannot name, so its list is read after
 * the last class. Modules refer to classes by index into one shared vector, which keeps the
 * references valid while the vector grows.
 */
#include "app/api/api_model.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

#include "binding/class_registry.h"
#include "binding/signature.h"

namespace hollin::app {

namespace {
using binding::ClassInfo;
using binding::MemberInfo;
using binding::TypeShape;

// The demangler allocates its result with malloc, hence the std::free deleter. If it fails, the
// mangled name is returned, so a caller still has something to list.
std::string Demangled(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? name.get() : type.name();
}

// Keeps a reference to the registry, which must outlive it. Describing a type can add to unknown_
// as a side effect, so Unknown() is complete once the last member has been described.
class Describer {
  public:
    explicit Describer(const binding::ClassRegistry& registry) : registry_(registry) {}

    // Nested shapes are described from the inside out: a list of functions from integer to boolean
    // gives "(fun(p1: integer): boolean)[]".
    std::string Type(const TypeShape& t) {
        switch (t.kind) {
            case TypeShape::Kind::None:
                return "nil";
            case TypeShape::Kind::Named:
                return std::string(t.name);
            case TypeShape::Kind::Object: {
                const ClassInfo* c = registry_.Find(*t.type);
                // A registered class wins over the generic case below, so engine::Object itself
                // goes by its class name if it has been placed.
                if (c && !c->qualified.empty()) return c->qualified;
                if (*t.type == typeid(engine::Object)) return "userdata";  // any host object
                unknown_.insert(Demangled(*t.type) + " (a host object of no registered class)");
                return "userdata";
            }
            case TypeShape::Kind::Enum: {
                const ClassInfo* c = registry_.FindEnumeration(*t.type);
                return c && !c->qualified.empty() ? c->qualified : "integer";
            }
            case TypeShape::Kind::Optional:
                // An Optional or List carries its inner type as item 0; at() throws if a shape
                // comes without one.
                return Wrapped(Type(t.items.at(0))) + "?";
            case TypeShape::Kind::List:
                return Wrapped(Type(t.items.at(0))) + "[]";
            case TypeShape::Kind::Function: {
                std::string s = "fun(";
                // The last item is the result and those before it are parameters: {integer,
                // string, boolean} gives "fun(p1: integer, p2: string): boolean". Writing i + 1 <
                // size, not i < size - 1, keeps an empty list from wrapping around.
                for (std::size_t i = 0; i + 1 < t.items.size(); ++i)
                    s += (i ? ", " : "") + std::string("p") + std::to_string(i + 1) + ": " + Type(t.items[i]);
                s += ")";
                if (!t.items.empty() && t.items.back().kind != TypeShape::Kind::None)
                    s += ": " + Type(t.items.back());
                return s;
            }
            case TypeShape::Kind::Record: {
                std::string r = "{";
                for (std::size_t i = 0; i < t.items.size() && i < t.fields.size(); ++i)
                    r += (i ? ", " : "") + std::string(t.fields[i]) + ": " + Type(t.items[i]);
                return r + "}";
            }
            // Signature handles these two itself at the top level; here they are nested inside
            // another type.
            case TypeShape::Kind::VarArgs:
            case TypeShape::Kind::Results:
                return "any";
            case TypeShape::Kind::Unknown:
                unknown_.insert(Demangled(*t.type));
                return "any";
        }
        return "any";
    }

    /// A type inside a longer one: function types in parentheses.
    static std::string Wrapped(const std::string& t) { return t.rfind("fun(", 0) == 0 ? "(" + t + ")" : t; }

    ApiSignature Signature(const binding::SignatureShape& shape) {
        ApiSignature s;
        for (std::size_t i = 0; i < shape.params.size(); ++i) {
            const TypeShape& p = shape.params[i];
            ApiParam param;
            if (p.kind == TypeShape::Kind::VarArgs) {
                param.name = "...";
                param.type = "any";
            } else if (p.kind == TypeShape::Kind::Optional) {
                // The mark moves from the type to the flag: an optional integer in second place
                // becomes name "p2", type "integer", optional true, and the renderers put the "?"
                // after the name.
                param.name = "p" + std::to_string(i + 1);
                param.type = Type(p.items.at(0));
                param.optional = true;
            } else {
                param.name = "p" + std::to_string(i + 1);
                param.type = Type(p);
            }
            s.params.push_back(std::move(param));
        }
        // The Lua annotation renderer compares the result with this exact text to write "any ...",
        // so the two must change together.
        if (shape.result.kind == TypeShape::Kind::Results)
            s.result = "any...";
        else if (shape.result.kind != TypeShape::Kind::None)
            s.result = Type(shape.result);
        return s;
    }

    // A null method gives an empty list, for which the renderers write no lines.
    std::vector<ApiSignature> Overloads(const binding::MethodInfo* method) {
        std::vector<ApiSignature> out;
        if (!method) return out;
        for (const auto& overload : method->overloads) out.push_back(Signature(overload->Shape()));
        return out;
    }

    ApiMember Member(const MemberInfo& m) {
        ApiMember a;
        a.name = m.name;
        switch (m.kind) {
            case MemberInfo::Kind::Method:
                a.kind = ApiMember::Kind::Method;
                a.overloads = Overloads(m.method);
                break;
            case MemberInfo::Kind::Static:
                a.kind = ApiMember::Kind::Static;
                a.overloads = Overloads(m.method);
                break;
            case MemberInfo::Kind::Constructor:
                a.kind = ApiMember::Kind::Constructor;
                a.overloads = Overloads(m.method);
                break;
            case MemberInfo::Kind::Property:
            case MemberInfo::Kind::StaticProperty: {
                a.kind = m.kind == MemberInfo::Kind::Property ? ApiMember::Kind::Property
                                                              : ApiMember::Kind::StaticProperty;
                // For properties, method holds the getter and setter the setter; the presence of
                // either decides the access.
                a.readable = m.method != nullptr;
                a.writable = m.setter != nullptr;
                if (m.method && !m.method->overloads.empty()) {
                    a.type = Signature(m.method->overloads.front()->Shape()).result;
                } else if (m.setter && !m.setter->overloads.empty()) {
                    // Without a getter, the type comes from the setter's last parameter. Signature
                    // has already taken an Optional apart, so the "?" is lost here, while a
                    // getter's result keeps it.
                    const auto s = Signature(m.setter->overloads.front()->Shape());
                    if (!s.params.empty()) a.type = s.params.back().type;
                }
                // Reached with no overloads to look at, or with a getter whose result is None.
                if (a.type.empty()) a.type = "any";
                break;
            }
            case MemberInfo::Kind::Constant:
                a.kind = ApiMember::Kind::Constant;
                a.type = ConstantType(m.constant);
                a.value = ConstantText(m.constant);
                break;
            case MemberInfo::Kind::Raw:
                a.kind = ApiMember::Kind::Raw;
                a.overloads.push_back({{{"...", "any", false}}, "any..."});
                break;
        }
        return a;
    }

    static std::string ConstantType(const binding::Value& v) {
        if (v.Is<bool>()) return "boolean";
        if (v.Is<std::int64_t>()) return "integer";
        if (v.Is<double>()) return "number";
        if (v.Is<std::string>()) return "string";
        return "any";
    }

    // Tests the same types as ConstantType, so a value's text and its type name agree; a type
    // added to one belongs in the other.
    static std::string ConstantText(const binding::Value& v) {
        if (const bool* b = v.Get<bool>()) return *b ? "true" : "false";
        if (const auto* i = v.Get<std::int64_t>()) return std::to_string(*i);
        if (const double* d = v.Get<double>()) {
            char text[64];
            // 17 significant digits let a double be read back exactly: 0.1 is written as
            // 0.10000000000000001.
            std::snprintf(text, sizeof text, "%.17g", *d);
            return text;
        }
        if (const std::string* s = v.Get<std::string>()) {
            std::string out = "\"";
            for (char c : *s)
                out += c == '"' || c == '\\' ? std::string("\\") + c : c == '\n' ? "\\n" : std::string(1, c);
            // A raw line break would end a quoted Lua string, so it is written as backslash and n;
            // quotes and backslashes get a backslash in front.
            return out + "\"";
        }
        return "nil";
    }

    std::vector<std::string> Unknown() const { return {unknown_.begin(), unknown_.end()}; }

  private:
    const binding::ClassRegistry& registry_;
    // A set, so a type met in many signatures is listed once, and the list's order does not depend
    // on registration order.
    std::set<std::string> unknown_;
};

/// Members with a name and kind seen again keep the first one's place and the later one's content.
std::vector<ApiMember> Deduplicated(std::vector<ApiMember> members) {
    std::vector<ApiMember> out;
    std::map<std::pair<int, std::string>, std::size_t> at;
    for (ApiMember& m : members) {
        // Copies the name before m is moved from. With the kind in the key, a method and a
        // property of the same name both stay.
        const auto key = std::make_pair(static_cast<int>(m.kind), m.name);
        if (auto it = at.find(key); it != at.end()) {
            out[it->second] = std::move(m);
        } else {
            // The size before push_back is the new member's index. Methods A, B, A end as two
            // entries: the second A in place 0, then B.
            at.emplace(key, out.size());
            out.push_back(std::move(m));
        }
    }
    return out;
}
}  // namespace

// Both the page names and the links between pages are built from this, so they match.
std::string ModuleFileStem(const std::string& module) {
    return module.empty() ? "Global" : module;
}

ApiReference DescribeRegistry(const binding::ClassRegistry& registry, const std::vector<std::string>& lazy) {
    Describer describe(registry);
    ApiReference ref;
    std::map<std::string, std::size_t> module_index;
    bool component_members_taken = false;
    for (const ClassInfo* c : registry.PlacedClasses()) {
        ApiClass a;
        a.name = c->name;
        a.qualified = c->qualified;
        // Splits at the last dot: "Engine.UI.Text" belongs to "Engine.UI", while "Crypt" has no
        // dot and goes to the global module.
        const auto dot = c->qualified.rfind('.');
        a.module = dot == std::string::npos ? std::string() : c->qualified.substr(0, dot);
        a.base = c->base ? c->base->qualified : std::string();
        a.component = c->component;
        a.enumeration = c->enumeration != nullptr;
        a.lazy = std::find(lazy.begin(), lazy.end(), c->qualified) != lazy.end();
        std::vector<ApiMember> members, shared;
        for (const MemberInfo& m : c->members)
            (m.component_set >= 0 ? shared : members).push_back(describe.Member(m));
        a.members = Deduplicated(std::move(members));
        // The shared members are taken from the first class that has some; later classes' copies
        // are dropped, though their unknown types are still recorded.
        if (!shared.empty() && !component_members_taken) {
            ref.component_members = Deduplicated(std::move(shared));
            component_members_taken = true;
        }
        // emplace leaves an existing entry alone, so a module keeps the place its first class gave
        // it.
        auto [it, added] = module_index.emplace(a.module, ref.modules.size());
        if (added) ref.modules.push_back({a.module, {}});
        // The class's index is the size before it is appended, so this must come before the
        // push_back, which also empties a.
        ref.modules[it->second].classes.push_back(ref.classes.size());
        ref.classes.push_back(std::move(a));
    }
    ref.unknown_types = describe.Unknown();
    return ref;
}

}  // namespace hollin::app
