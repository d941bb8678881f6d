#include "platform/services.h"

#include "engine/base/process_state.h"

namespace hollin::platform {

Services& Services::Get() {
    static Services services;
    return services;
}

namespace {
const engine::ProcessState::Registration kReset{engine::ProcessState::Stage::Host,
                                                [] { Services::Get() = Services{}; }};
}  // namespace

ServiceScope::ServiceScope(Analytics& analytics, const RequestLog& store, const RequestLog& notifications) {
    Services& s = Services::Get();
    s.analytics = &analytics;
    s.store = &store;
    s.notifications = &notifications;
}

ServiceScope::~ServiceScope() {
    Services::Get() = Services{};
}

}  // namespace hollin::platform
