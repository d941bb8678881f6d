#include "core/notifier.h"

namespace hollin::core {

void Notifier::Send(MessageBody body) {
    const std::uint64_t version = controller_.CommandVersion();
    if (!looked_up_ || version != command_version_) {
        // The version is read before the look-up: a change made meanwhile shows at the next send.
        command_ = controller_.FindCommand(message_.Name());
        command_version_ = version;
        looked_up_ = true;
    }
    struct Reset {
        Message& message;
        ~Reset() {
            message.SetBody({});
            message.SetType(std::nullopt);
        }
    } reset{message_};
    message_.SetBody(std::move(body));
    if (command_) {
        command_.Run(message_);
    } else {
        controller_.ExecuteCommand(message_);  // the views that listen, if any
    }
}

}  // namespace hollin::core
