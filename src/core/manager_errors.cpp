/*
 * Composes the texts of the registry's errors, with the manager's name and, for a failed cast,
 * both type names.
 */
#include "core/manager_errors.h"

#include "core/type_name.h"

namespace hollin::core {

// std::bad_cast has no standard constructor that takes a text, so the message is kept in a member
// for what(); std::logic_error below stores its own.
InvalidCastError::InvalidCastError(const std::string& manager_name, const std::type_info& actual,
                                   const std::type_info& requested)
    : message_("invalid cast: the manager registered as \"" + manager_name + "\" is a " + TypeNameOf(actual) +
               ", not a " + TypeNameOf(requested)) {}

DuplicateManagerError::DuplicateManagerError(const std::string& manager_name)
    : std::logic_error("duplicate manager name: \"" + manager_name +
                       "\" is still registered for a destroyed manager whose shut-down has not finished") {}

}  // namespace hollin::core
