// The annotation files for the Lua language server (api_render.h).

#include <set>

#include "app/api/api_render.h"

namespace hollin::app {

namespace {

constexpr const char* kHeader =
    "---@meta\n"
    "-- Generated from the player's class registry by `hollin api --luals DIR`; do not edit.\n\n";
// The annotation class that gives every component class the members they all have.
constexpr const char* kComponentMembers = "ComponentMembers";

std::string FunSignature(const std::string& self, const ApiSignature& s) {
    std::string out = "fun(";
    bool first = true;
    if (!self.empty()) {
        out += "self: " + self;
        first = false;
    }
    for (const ApiParam& p : s.params) {
        out += first ? "" : ", ";
        first = false;
        out += p.name == "..." ? "...: any" : p.name + (p.optional ? "?" : "") + ": " + p.type;
    }
    out += ")";
    if (!s.result.empty()) out += ": " + (s.result == "any..." ? std::string("any ...") : s.result);
    return out;
}

/// A function's annotations and its empty definition: the first declaration as @param/@return, the
/// others as @overload.
std::string Function(const std::string& owner, const std::string& separator, const ApiMember& m) {
    std::string out;
    if (m.overloads.empty()) return out;
    const ApiSignature& first = m.overloads.front();
    for (const ApiParam& p : first.params)
        out += p.name == "..." ? "---@param ... any\n"
                               : "---@param " + p.name + (p.optional ? "?" : "") + " " + p.type + "\n";
    if (!first.result.empty())
        out += first.result == "any..." ? "---@return any ...\n" : "---@return " + first.result + "\n";
    for (std::size_t i = 1; i < m.overloads.size(); ++i)
        out += "---@overload " + FunSignature(separator == ":" ? owner : "", m.overloads[i]) + "\n";
    out += "function " + owner + separator + m.name + "(";
    for (std::size_t i = 0; i < first.params.size(); ++i) out += (i ? ", " : "") + first.params[i].name;
    out += ") end\n\n";
    return out;
}

std::string Field(const ApiMember& m) {
    std::string access = m.readable && m.writable ? "" : m.readable ? " read-only" : " write-only";
    if (m.kind == ApiMember::Kind::StaticProperty) access += " (on the class)";
    return "---@field " + m.name + " " + m.type + access + "\n";
}

/// Declares the module tables of `module` and its parents not yet declared.
std::string ModuleTables(const std::string& module, std::set<std::string>& declared) {
    std::string out;
    if (module.empty()) return out;
    std::size_t at = 0;
    while (true) {
        const std::size_t dot = module.find('.', at);
        const std::string prefix = module.substr(0, dot);
        if (declared.insert(prefix).second) out += prefix + " = {}\n";
        if (dot == std::string::npos) break;
        at = dot + 1;
    }
    return out + "\n";
}

std::string Class(const ApiClass& c) {
    std::string out;
    if (c.enumeration) {
        out += "---@enum " + c.qualified + "\n" + c.qualified + " = {\n";
        for (const ApiMember& m : c.members)
            if (m.kind == ApiMember::Kind::Constant) out += "    " + m.name + " = " + m.value + ",\n";
        return out + "}\n\n";
    }
    out += "---@class " + c.qualified;
    std::string parents = c.base;
    if (c.component) parents += (parents.empty() ? "" : ", ") + std::string(kComponentMembers);
    if (!parents.empty()) out += ": " + parents;
    out += "\n";
    for (const ApiMember& m : c.members)
        if (m.kind == ApiMember::Kind::Property || m.kind == ApiMember::Kind::StaticProperty) out += Field(m);
    out += c.qualified + " = {}\n";
    for (const ApiMember& m : c.members)
        if (m.kind == ApiMember::Kind::Constant) out += c.qualified + "." + m.name + " = " + m.value + "\n";
    out += "\n";
    for (const ApiMember& m : c.members) {
        switch (m.kind) {
            case ApiMember::Kind::Constructor:
            case ApiMember::Kind::Static:
            case ApiMember::Kind::Raw:
                out += Function(c.qualified, ".", m);
                break;
            case ApiMember::Kind::Method:
                out += Function(c.qualified, ":", m);
                break;
            default:
                break;
        }
    }
    return out;
}

}  // namespace

ApiFiles RenderLuaLs(const ApiReference& api) {
    ApiFiles files;
    std::set<std::string> declared;
    for (const ApiModule& m : api.modules) {
        std::string file = kHeader + ModuleTables(m.name, declared);
        for (std::size_t k : m.classes) file += Class(api.classes[k]);
        files[ModuleFileStem(m.name) + ".lua"] = file;
    }
    std::string shared = kHeader;
    shared += "---@class " + std::string(kComponentMembers) + "\n";
    shared += "local " + std::string(kComponentMembers) + " = {}\n\n";
    for (const ApiMember& m : api.component_members)
        shared += Function(kComponentMembers, m.kind == ApiMember::Kind::Method ? ":" : ".", m);
    files[std::string(kComponentMembers) + ".lua"] = shared;
    std::string values = kHeader;
    for (const ApiValueType& t : api.value_types) {
        values += "---@class " + t.name + "\n";
        for (const std::string& f : t.fields) values += "---@field " + f + " number\n";
        values += t.name + " = {}\n\n";
        for (const std::string& f : t.functions) {
            if (f == "New") values += "---@return " + t.name + "\n";
            values += "function " + t.name + "." + f + "(...) end\n\n";
        }
    }
    files["ValueTypes.lua"] = values;
    return files;
}

}  // namespace hollin::app
