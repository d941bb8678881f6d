#pragma once
// The interfaces of the command and message framework.
//
// A notification travels as an IMessage. The controller hands it either to a fresh ICommand made
// for that one dispatch, or to every IView that listens for its name. Managers are marked by
// IManager. Everything here runs on the main thread except the controller's table operations,
// which are safe from any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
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

/// How the command for one dispatch is made: a factory that builds a new command object (an empty
/// result is dropped without a report), or, for a type named at compile time (CommandOf<T>), a
/// fresh T made on the stack for the dispatch and gone after it, so that a dispatch allocates
/// nothing. Either way every notification gets a command object of its own.
class CommandType {
  public:
    using Factory = std::function<std::unique_ptr<ICommand>()>;

    CommandType() = default;
    /// From a factory: any callable returning std::unique_ptr<ICommand> (or of a derived type).
    template <class F>
    requires(std::is_invocable_v<F&> && !std::is_same_v<std::decay_t<F>, CommandType>) CommandType(
        F factory)  // NOLINT(google-explicit-constructor): factories are passed as plain callables
        : make_(std::move(factory)) {}

    explicit operator bool() const { return run_ != nullptr || static_cast<bool>(make_); }
    /// Makes a command object and executes it with `message`. Does nothing when the factory makes
    /// none.
    void Run(IMessage& message) const {
        if (run_) {
            run_(message);
        } else if (std::unique_ptr<ICommand> command = make_()) {
            command->Execute(message);
        }
    }

  private:
    template <class T>
    friend CommandType CommandOf();

    Factory make_;
    void (*run_)(IMessage& message) = nullptr;
};

template <class T>
CommandType CommandOf() {
    static_assert(std::is_base_of_v<ICommand, T>, "a command type must derive from ICommand");
    CommandType type;
    type.run_ = [](IMessage& message) {
        T command;
        command.Execute(message);
    };
    return type;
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
    /// The command registered for the name; empty when there is none.
    virtual CommandType FindCommand(const std::string& message_name) const = 0;
    /// A number that changes whenever a command is registered, replaced or removed, so that a caller
    /// that kept what FindCommand answered knows when to ask again. Any thread.
    virtual std::uint64_t CommandVersion() const = 0;
};

/// Marks the long-lived service components that the facade's registry holds.
class IManager {
  public:
    virtual ~IManager() = default;
};

}  // namespace hollin::core
