/*
 * Holds the process-wide service pointers, which a scope object fills in and clears.
 */
#include "platform/services.h"

#include "engine/base/process_local.h"

namespace hollin::platform {

Services& Services::Get() {
    static engine::ProcessLocal<Services> services{engine::ProcessState::Stage::Host};
    return *services;
}

ServiceScope::ServiceScope(Analytics& analytics, const RequestLog& store, const RequestLog& notifications) {
    Services& s = Services::Get();
    s.analytics = &analytics;
    s.store = &store;
    s.notifications = &notifications;
}

ServiceScope::~ServiceScope() {
    // Goes back to null pointers, not to the values of an enclosing scope.
    Services::Get() = Services{};
}

}  // namespace hollin::platform
