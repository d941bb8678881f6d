// The Markdown reference (api_render.h).

#include <cctype>

#include "app/api/api_render.h"

namespace hollin::app {

namespace {

constexpr const char* kGenerated =
    "<!-- Generated from the class registry by `hollin api --markdown DIR`; do not edit: a test fails when\n"
    "     it is out of date, and `hollin api --markdown docs/api --luals docs/api/luals` writes it again. "
    "-->\n";

/// The anchor a heading gets: lower case, without the characters links drop.
std::string Anchor(const std::string& heading) {
    std::string out;
    for (unsigned char c : heading) {
        if (std::isalnum(c) || c == '_' || c == '-')
            out += static_cast<char>(std::tolower(c));
        else if (c == ' ')
            out += '-';
    }
    return out;
}

std::string ClassLink(const ApiReference& api, const std::string& qualified) {
    for (const ApiClass& c : api.classes)
        if (c.qualified == qualified)
            return "[`" + qualified + "`](" + ModuleFileStem(c.module) + ".md#" + Anchor(qualified) + ")";
    return "`" + qualified + "`";
}

std::string Params(const ApiSignature& s) {
    std::string out;
    for (std::size_t i = 0; i < s.params.size(); ++i) {
        const ApiParam& p = s.params[i];
        if (i) out += ", ";
        out += p.name == "..." ? "...: any" : p.name + (p.optional ? "?" : "") + ": " + p.type;
    }
    return out;
}

std::string Call(const std::string& prefix, const ApiSignature& s) {
    std::string out = prefix + "(" + Params(s) + ")";
    if (!s.result.empty()) out += ": " + s.result;
    return out;
}

/// One member as list items: its form, what kind it is, and its further overloads.
std::string MemberLines(const ApiClass* c, const std::string& owner, const ApiMember& m) {
    const std::string on = c ? c->qualified : owner;
    auto operation = [&](const std::string& prefix, const char* kind) {
        std::string out;
        for (std::size_t i = 0; i < m.overloads.size(); ++i) {
            const std::string form = "`" + Call(prefix, m.overloads[i]) + "`";
            out += i == 0 ? "- " + form + " — " + kind + "\n" : "  - or " + form + "\n";
        }
        return out;
    };
    switch (m.kind) {
        case ApiMember::Kind::Constructor:
            return operation(on + "." + m.name, "constructor");
        case ApiMember::Kind::Static:
            return operation(on + "." + m.name, "static function");
        case ApiMember::Kind::Method:
            return operation(on + ":" + m.name, "method");
        case ApiMember::Kind::Raw:
            return "- `" + on + "." + m.name + "(...)` — static function taking any arguments\n";
        case ApiMember::Kind::Property:
        case ApiMember::Kind::StaticProperty: {
            const char* access = m.readable && m.writable ? "read and write"
                                 : m.readable             ? "read-only"
                                                          : "write-only";
            return std::string("- `") + (m.kind == ApiMember::Kind::Property ? "object." : on + ".") +
                   m.name + "`: `" + m.type + "` — " +
                   (m.kind == ApiMember::Kind::Property ? "property" : "static property") + ", " + access +
                   "\n";
        }
        case ApiMember::Kind::Constant:
            return "- `" + on + "." + m.name + "` = `" + m.value + "`\n";
    }
    return {};
}

std::string ModuleTitle(const std::string& module) {
    return module.empty() ? "The global module" : "Module `" + module + "`";
}

}  // namespace

ApiFiles RenderMarkdown(const ApiReference& api) {
    ApiFiles files;
    std::string index = kGenerated;
    index +=
        "# The script API\n\n"
        "Every module, class and member that scripts see, as the player's class registry holds them, in the\n"
        "order they are registered. Classes of the global module are globals (`Crypt`); the others are\n"
        "reached through their module (`Engine.UI.Text`, `Hollin.Util`). Static functions and constructors\n"
        "are called with a point (`Hollin.Util.md5(\"x\")`), methods with a colon (`buf:WriteInt(1)`).\n"
        "Types are written as the Lua language server writes them; `luals/` holds its annotation files. A\n"
        "parameter is named by its place (`p1`, `p2`); `?` marks one that may be nil or left out. Where a\n"
        "function has several declarations, a call goes to the first whose parameters fit.\n\n"
        "| module | classes |\n|---|---|\n";
    for (const ApiModule& m : api.modules) {
        index += "| [" + (m.name.empty() ? std::string("global") : m.name) + "](" + ModuleFileStem(m.name) +
                 ".md) | ";
        for (std::size_t i = 0; i < m.classes.size(); ++i) {
            const ApiClass& c = api.classes[m.classes[i]];
            index += (i ? ", " : "") + std::string("[") + c.name + "](" + ModuleFileStem(m.name) + ".md#" +
                     Anchor(c.qualified) + ")";
        }
        index += " |\n";
    }
    index +=
        "\n## Members of every component class\n\n"
        "Every class whose objects are components (marked so below) has these members too, and `==`\n"
        "between two host objects compares which object they are.\n\n";
    for (const ApiMember& m : api.component_members) index += MemberLines(nullptr, "component", m);
    index +=
        "\n## Value types\n\n"
        "Tables with a metatable from the base scripts, globals of every state; a table with the same\n"
        "fields is accepted wherever one is expected.\n\n";
    for (const ApiValueType& t : api.value_types) {
        index += "- `" + t.name + "`: fields";
        for (const std::string& f : t.fields) index += " `" + f + "`";
        index += "; functions";
        for (const std::string& f : t.functions) index += " `" + f + "`";
        index += "\n";
    }
    if (!api.unknown_types.empty()) {
        index +=
            "\n## Types not yet described\n\nThese C++ types cross to scripts without saying what scripts "
            "see (shown as `any`):\n\n";
        for (const std::string& t : api.unknown_types) index += "- `" + t + "`\n";
    }
    files["README.md"] = index;

    for (const ApiModule& m : api.modules) {
        std::string page = kGenerated;
        page += "# " + ModuleTitle(m.name) + "\n\n[The index](README.md)\n\n";
        for (std::size_t k : m.classes) {
            const ApiClass& c = api.classes[k];
            page += "## " + c.qualified + "\n\n";
            std::string about;
            if (!c.base.empty()) about += "Derives from " + ClassLink(api, c.base) + ". ";
            if (c.component)
                about +=
                    "A component: it has the [members of every component "
                    "class](README.md#members-of-every-component-class) too. ";
            if (c.enumeration) about += "An enumeration. ";
            if (c.lazy)
                about += "Registered on its first `require(\"" + c.qualified + "\")` (or first use). ";
            if (!about.empty()) page += about.substr(0, about.size() - 1) + "\n\n";
            if (c.members.empty()) page += "No members of its own.\n";
            for (const ApiMember& member : c.members) page += MemberLines(&c, c.qualified, member);
            page += "\n";
        }
        files[ModuleFileStem(m.name) + ".md"] = page;
    }
    return files;
}

}  // namespace hollin::app
