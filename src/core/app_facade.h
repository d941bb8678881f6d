#pragma once
// The single application facade. Made on first use; it registers "StartUp" and "Shutdown" with
// their commands and lives, with those registrations, for the whole process (across reboots).
// Main thread only.

#include "core/facade.h"

namespace hollin::core {

class AppFacade : public Facade {
  public:
    static AppFacade& Instance();

    /// Sends "StartUp": attaches the managers (see StartUpCommand).
    void StartUp();
    /// Sends "Shutdown": begins removing every manager (see ShutdownCommand).
    void Shutdown();

  protected:
    /// The base set-up (the controller), then "StartUp" → StartUpCommand and
    /// "Shutdown" → ShutdownCommand.
    void InitFramework() override;

  private:
    AppFacade() = default;
};

}  // namespace hollin::core
