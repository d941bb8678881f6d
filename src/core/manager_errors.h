#pragma once
// Errors of the manager registry.

#include <stdexcept>
#include <string>
#include <typeinfo>

namespace hollin::core {

/// The manager registered under a name is not of the requested type.
class InvalidCastError : public std::bad_cast {
  public:
    InvalidCastError(const std::string& manager_name, const std::type_info& actual,
                     const std::type_info& requested);
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
};

/// A name is still registered for a manager the engine has destroyed (its shut-down never reached
/// the base implementation), so a new manager cannot take the name.
class DuplicateManagerError : public std::logic_error {
  public:
    explicit DuplicateManagerError(const std::string& manager_name);
};

/// The registry needs the framework root object and the scene has none.
class MissingRootObjectError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace hollin::core
