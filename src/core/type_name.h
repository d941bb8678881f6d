#pragma once
// Readable C++ type names for messages and text forms.

#include <string>
#include <typeinfo>

namespace hollin::core {

/// The demangled name of a type ("hollin::core::Manager"), or the raw name if it cannot be demangled.
std::string TypeNameOf(const std::type_info& type);

}  // namespace hollin::core
