#pragma once
// The interfaces of the command and message framework.
//
// A notification travels as an IMessage. The controller hands it either to a fresh ICommand made
// for that one dispatch, or to every IView that listens for its name. Managers are marked by
// IManager. Everything here runs on the main thread except the controller's table operations,
// which are safe from any thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/message_body.h"

namespace hollin::core {

class IMessage {
  public:
    virtual ~IMessage() = default;
    /// The notification name; fixed at construction.
    virtual const std::string& Name() const = 0;
    virtual const MessageBody& Body() const = 0;
    /// The body, for a receiver that takes its value (moves it out) instead of copying it.
    virtual MessageBody& Body() = 0;
    virtual void SetBody(MessageBody body) = 0;
    /// The optional sub-type; absent when not given.
    virtual const std::optional<std::string>& Type() const = 0;
    virtual void SetType(std::optional<std::string> type) = 0;
    virtual std::string ToString() const = 0;
};

class ICommand {
  public:
    virtual ~ICommand() = default;
    virtual void Execute(IMessage& message) = 0;
};

/// A receiver of notifications by name. A view that is an engine object (every View component) is
/// kept alive by the controller once registered and is skipped after the engine destroys it; any
/// other IView must stay alive as long as it is registered with a non-empty name list.
class IView {
  public:
    virtual ~IView() = default;
    virtual void OnMessage(IMessage& message) = 0;
};

/// Builds a new command object for one dispatch. An empty result is dropped without a report.
using CommandType = std::function<std::unique_ptr<ICommand>()>;

template <class T>
CommandType CommandOf() {
    static_assert(std::is_base_of_v<ICommand, T>, "a command type must derive from ICommand");
    return [] { return std::unique_ptr<ICommand>(std::make_unique<T>()); };
}

class IController {
  public:
    virtual ~IController() = default;
    virtual void RegisterCommand(const std::string& message_name, CommandType command_type) = 0;
    virtual void RegisterViewCommand(IView& view, const std::vector<std::string>& command_names) = 0;
    virtual void ExecuteCommand(IMessage& message) = 0;
    virtual void RemoveCommand(const std::string& message_name) = 0;
    virtual void RemoveViewCommand(IView& view, const std::vector<std::string>& command_names) = 0;
    virtual bool HasCommand(const std::string& message_name) const = 0;
};

/// Marks the long-lived service components that the facade's registry holds.
class IManager {
  public:
    virtual ~IManager() = default;
};

}  // namespace hollin::core
