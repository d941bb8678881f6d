#pragma once
// The facade of the framework: command registration and dispatch through the controller, and the
// registry of managers on the framework root object.
//
// The registry and the root-object cache are process-wide, shared by every facade and never tied to
// one facade instance; they are used on the main thread only and are not locked. The registry holds
// a reference to each manager until its shut-down removes the name.

#include <string>
#include <type_traits>
#include <vector>

#include "core/interfaces.h"
#include "core/manager.h"
#include "core/manager_errors.h"
#include "core/notifier.h"
#include "engine/base/object.h"
#include "engine/scene/scene_object.h"

namespace hollin::core {

class Facade {
  public:
    /// The framework root object's name.
    static constexpr const char* kRootObjectName = "GameManager";

    virtual ~Facade() = default;
    Facade(const Facade&) = delete;
    Facade& operator=(const Facade&) = delete;

    /// Sets the controller to Controller::Instance() unless one is already set. The factory that
    /// makes a facade calls this once, right after construction (a C++ constructor cannot reach an
    /// override).
    virtual void InitFramework();
    virtual void RegisterCommand(const std::string& command_name, CommandType command_type);
    virtual void RemoveCommand(const std::string& command_name);
    virtual bool HasCommand(const std::string& command_name) const;

    /// RegisterCommand for each name, in order.
    void RegisterMultiCommand(const CommandType& command_type, const std::vector<std::string>& command_names);
    /// RemoveCommand for each name, in order.
    void RemoveMultiCommand(const std::vector<std::string>& command_names);

    /// Dispatches Message(message, body) with no type; returns after every command or view it
    /// reached has returned. Their errors propagate to the caller.
    void SendMessageCommand(const std::string& message, MessageBody body = {});
    /// A sender of notifications named `message` that looks the name up once (notifier.h), for a
    /// caller that sends it many times in a row; it must not outlive the controller.
    Notifier MakeNotifier(std::string message) const { return Notifier(*controller_, std::move(message)); }

    /// The framework root object: the cached one while it lives, else the scene object named
    /// "GameManager" (cached); empty when there is none.
    engine::Ref<engine::SceneObject> AppGameManager();

    /// Makes sure a T is registered under `type_name`.
    /// - A live manager under that name is returned (InvalidCastError when it is not a T).
    /// - A destroyed manager still under that name: DuplicateManagerError.
    /// - Otherwise a new T is attached to the framework root object with its `type_name` set, its
    ///   creation hook runs inside this call, it is registered, and the result is empty (fetch it
    ///   with GetManager<T>). No root object: MissingRootObjectError.
    template <class T>
    engine::Ref<T> AddManager(const std::string& type_name) {
        static_assert(std::is_base_of_v<Manager, T>, "a manager must derive from Manager");
        if (const engine::Ref<Manager>* held = FindEntry(type_name)) {
            if (!*held) throw DuplicateManagerError(type_name);
            return ManagerAs<T>(*held, type_name);
        }
        engine::Ref<engine::SceneObject> root = RequireRoot();
        engine::Ref<T> manager = engine::MakeRef<T>();
        manager->type_name = type_name;
        root->AttachComponent(manager);
        InsertEntry(type_name, manager);
        return {};
    }

    /// Registers an existing manager under `type_name` if the name is free; `type_name` of the
    /// manager is left as it is.
    void AddManager(const std::string& type_name, engine::Ref<Manager> manager);

    /// The manager registered under the name (which may be destroyed, then testing false), or
    /// empty when the name is not registered.
    engine::Ref<Manager> GetManager(const std::string& type_name) const;
    /// The same as a T; InvalidCastError when the registered manager is not a T.
    template <class T>
    engine::Ref<T> GetManager(const std::string& type_name) const {
        return ManagerAs<T>(GetManager(type_name), type_name);
    }

    /// Calls ShutDown on the manager registered under the name; nothing when it is not registered.
    void BeginRemoveManager(const std::string& type_name);
    /// Removes the name from the registry (the component is not destroyed); nothing when absent.
    void RemoveManager(const std::string& type_name);
    /// Whether the registry is empty.
    bool AllManagerRemoved() const;
    /// The registered names, sorted.
    std::vector<std::string> ManagerNames() const;

    /// Forgets every registered manager and the cached root object (tests; a fresh player).
    static void ResetRegistry();

  protected:
    Facade() = default;

    /// The controller this facade dispatches through; never owned.
    IController* controller_ = nullptr;

  private:
    static const engine::Ref<Manager>* FindEntry(const std::string& type_name);
    static void InsertEntry(const std::string& type_name, engine::Ref<Manager> manager);
    engine::Ref<engine::SceneObject> RequireRoot();
};

}  // namespace hollin::core
