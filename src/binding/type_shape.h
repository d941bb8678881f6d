#pragma once
// What a script sees of a host function's parameter or result type, for the API reference.
//
// Every Conv<T> (convert.h) says it with `static TypeShape Shape()`: a named script type ("integer",
// "string", "ByteArray|string", "Vector3", "table"), a host object of a C++ class or an enumeration of
// a C++ enum (named by the class registry when the reference is written), an optional value, a list,
// a script function with its own parameters and result, a record (a table of named fields), or any
// number of values. A type whose Conv
// says nothing is Unknown: the reference names its C++ type so that the gap shows.
// This header does not include Lua.

#include <cstdint>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace hollin::binding {

struct TypeShape {
    enum class Kind : std::uint8_t {
        None,
        Named,
        Object,
        Enum,
        Optional,
        List,
        Function,
        Record,
        VarArgs,
        Results,
        Unknown
    };

    Kind kind = Kind::None;
    std::string_view name;                 // Named: the script type
    const std::type_info* type = nullptr;  // Object, Enum, Unknown: the C++ type
    std::vector<TypeShape> items;          // Optional, List: the item; Function: the parameters, then the
                                           // result; Record: the fields
    std::vector<std::string_view> fields;  // Record: the fields' names (static strings)

    static TypeShape None() { return {}; }
    static TypeShape Named(std::string_view n) { return {Kind::Named, n, nullptr, {}, {}}; }
    static TypeShape Object(const std::type_info& t) { return {Kind::Object, {}, &t, {}, {}}; }
    static TypeShape Enum(const std::type_info& t) { return {Kind::Enum, {}, &t, {}, {}}; }
    static TypeShape Unknown(const std::type_info& t) { return {Kind::Unknown, {}, &t, {}, {}}; }
    static TypeShape VarArgs() { return {Kind::VarArgs, {}, nullptr, {}, {}}; }
    static TypeShape Results() { return {Kind::Results, {}, nullptr, {}, {}}; }
    static TypeShape Optional(TypeShape item) { return {Kind::Optional, {}, nullptr, {std::move(item)}, {}}; }
    static TypeShape List(TypeShape item) { return {Kind::List, {}, nullptr, {std::move(item)}, {}}; }
    /// `parts`: the parameters, then the result (None for none).
    static TypeShape Function(std::vector<TypeShape> parts) {
        return {Kind::Function, {}, nullptr, std::move(parts), {}};
    }
    /// A table with these fields.
    static TypeShape Record(std::vector<std::string_view> names, std::vector<TypeShape> types) {
        return {Kind::Record, {}, nullptr, std::move(types), std::move(names)};
    }
};

/// The parameters and the result of one declaration of a host operation.
struct SignatureShape {
    std::vector<TypeShape> params;
    TypeShape result;
};

}  // namespace hollin::binding
