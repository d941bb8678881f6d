#pragma once
// The command controller: which command handles a notification name, and which views listen.
//
// A registered command takes precedence: views that listen for a name are notified only while no
// command is registered under it. A name with neither is dropped without a report.
//
// Threading: the tables are guarded by the controller's own lock, held only while a table is read
// or changed, never while a command or view runs; so a command or view may send further
// notifications or change the tables, and such a nested dispatch completes inside the outer one.
// The tables live for the whole process (they survive a reboot of the game).

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/interfaces.h"
#include "engine/base/object.h"

namespace hollin::core {

class Controller : public IController {
  public:
    /// The process-wide controller, made on first use; safe to call from any thread.
    static Controller& Instance();

    /// A controller with empty tables. The process uses Instance(); a separate one serves tests.
    Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    /// Registers or replaces the command for a name. An empty command type is an error
    /// (std::invalid_argument): it could never run.
    void RegisterCommand(const std::string& message_name, CommandType command_type) override;
    /// A view seen for the first time keeps `command_names` exactly as given, repeats included;
    /// for a known view each name is appended unless its list already holds it.
    void RegisterViewCommand(IView& view, const std::vector<std::string>& command_names) override;
    /// Creates a fresh command for the message's name and runs it, or, when none is registered,
    /// calls OnMessage on every listening view in the order the views were first registered.
    /// Errors from a command or view propagate to the caller; views after a failing one are not
    /// notified.
    void ExecuteCommand(IMessage& message) override;
    void RemoveCommand(const std::string& message_name) override;
    /// Each given name that the view's list holds loses one occurrence. The view stays known even
    /// when its list becomes empty.
    void RemoveViewCommand(IView& view, const std::vector<std::string>& command_names) override;
    bool HasCommand(const std::string& message_name) const override;
    CommandType FindCommand(const std::string& message_name) const override;
    std::uint64_t CommandVersion() const override { return command_version_.load(std::memory_order_acquire); }

  protected:
    /// Empties both tables. The constructor runs this class's version.
    virtual void InitializeController();

  private:
    struct ViewEntry {
        IView* view;                             // identity of the view
        engine::Ref<engine::Object> keep_alive;  // set when the view is an engine object
        std::vector<std::string> names;
    };

    mutable std::mutex sync_root_;
    std::atomic<std::uint64_t> command_version_{0};  // raised under sync_root_ at every command change
    std::unordered_map<std::string, CommandType> command_map_;
    std::vector<ViewEntry> view_cmd_map_;  // in order of first registration; entries are never removed
    std::unordered_map<const IView*, size_t> view_index_;
};

}  // namespace hollin::core
