#include "core/shutdown_command.h"

namespace hollin::core {

void ShutdownCommand::Execute(IMessage& /*message*/) {
    RemoveManager();
}

}  // namespace hollin::core
