#pragma once
// The script API as the class registry knows it, ready to be written out: the modules in the order
// their first classes were registered, each with its classes in their order, each class with its
// members in theirs (binding/class_registry.h records them when asked to).
//
// Types are written as the Lua language server's annotations write them ("integer", "string",
// "Engine.SceneObject", "fun(p1: integer): boolean", "Vector3[]"), and the Markdown reference uses the
// same words. A host object's type is its registered class; a C++ enum's, its enumeration class. A
// parameter is named by its place ("p1", "p2"): the host functions carry no names for them.

#include <string>
#include <vector>

namespace hollin::binding {
class ClassRegistry;
}

namespace hollin::app {

struct ApiParam {
    std::string name;  // "p1", or "..." for any number of values
    std::string type;
    bool optional = false;
};

struct ApiSignature {
    std::vector<ApiParam> params;
    std::string result;  // empty: none
};

struct ApiMember {
    enum class Kind { Constructor, Static, Method, Property, StaticProperty, Constant, Raw };
    Kind kind = Kind::Method;
    std::string name;
    std::vector<ApiSignature> overloads;  // operations, in declaration order
    std::string type;                     // properties
    bool readable = false, writable = false;
    std::string value;  // constants, as Lua writes them
};

struct ApiClass {
    std::string name;       // "Text"
    std::string qualified;  // "Engine.UI.Text"
    std::string module;     // "Engine.UI"; empty for the global module
    std::string base;       // the base class's qualified name, or empty
    bool component = false;
    bool enumeration = false;
    bool lazy = false;               // registered on its first require
    std::vector<ApiMember> members;  // without those every component class has
};

/// A value type of the base scripts (Vector3, Color, ...): plain tables with a metatable, outside the
/// class registry; described from the running state: an instance's fields and the class's functions.
struct ApiValueType {
    std::string name;
    std::vector<std::string> fields;
    std::vector<std::string> functions;
};

struct ApiModule {
    std::string name;  // empty: the global module
    std::vector<std::size_t> classes;
};

struct ApiReference {
    std::vector<ApiModule> modules;
    std::vector<ApiClass> classes;
    std::vector<ApiMember> component_members;  // what every component class has as well
    std::vector<ApiValueType> value_types;
    /// The C++ types whose script conversion does not say what scripts see (gaps in the reference).
    std::vector<std::string> unknown_types;
};

/// Describes every class placed in the registry; `lazy` names the classes of the preload table.
ApiReference DescribeRegistry(const binding::ClassRegistry& registry, const std::vector<std::string>& lazy);

/// The file name a module's reference goes to: "Global" for the global module, else its name.
std::string ModuleFileStem(const std::string& module);

}  // namespace hollin::app
