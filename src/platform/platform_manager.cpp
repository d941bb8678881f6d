#include "platform/platform_manager.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/app_const.h"
#include "engine/app/application.h"
#include "engine/base/process_local.h"
#include "engine/scene/component_types.h"
#include "platform/platform_fields.h"
#include "platform/request_log.h"
#include "platform/services.h"

namespace hollin::platform {

namespace {

struct Relay {
    binding::FunctionRef callback;
    std::vector<std::string> kept;
    // Created last first; non-owning, each removes itself when destroyed.
    std::vector<PlatformManager*> receivers;
};

Relay& State() {
    static engine::ProcessLocal<Relay> relay{engine::ProcessState::Stage::Host};
    return *relay;
}

void Note(std::string_view op, const nlohmann::json& fields) {
    if (const RequestLog* store = Services::Get().store) store->Record(op, fields);
}

}  // namespace

void PlatformManager::Awake() {
    if (!m_Chanel.empty()) core::AppConst::Channel = m_Chanel;
    if (!m_AppStoreID.empty()) core::AppConst::m_AppStoreID = m_AppStoreID;
    State().receivers.push_back(this);
}

void PlatformManager::OnDestroy() {
    std::erase(State().receivers, this);
}

PlatformManager* PlatformManager::Receiver() {
    const auto& receivers = State().receivers;
    return receivers.empty() ? nullptr : receivers.back();
}

void PlatformManager::OpenAppStorePay(const std::string& item_name, const std::string& player_id,
                                      binding::FunctionRef callback) {
    Note("purchase", {{"item", item_name}, {"player", player_id}});
    State().callback = std::move(callback);
    if (engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer) return;
    // No store side to wait for: the callback hears at once that nothing was bought. A copy, so that the
    // callback may register another one while it runs.
    const binding::FunctionRef now = State().callback;
    if (now) now.Invoke(std::string());
}

void PlatformManager::FinishAppStorePay(const std::string& result_hash) {
    Note("finish", {{"result_hash", result_hash}});
}

void PlatformManager::OpenComment() {
    Note("review", nlohmann::json::object());
}

void PlatformManager::CheckOldAppPay(binding::FunctionRef callback) {
    State().callback = callback;
    if (!callback) return;  // nobody to hand them to: they stay kept
    // Taken out first: the callback may see more results arrive, or check again, while it runs.
    std::vector<std::string> replay = std::exchange(State().kept, {});
    size_t delivered = 0;
    try {
        for (; delivered < replay.size(); ++delivered) callback.Invoke(replay[delivered]);
    } catch (...) {
        // Not lost: the result that failed and the ones after it go back in front of any that arrived since.
        auto& kept = State().kept;
        kept.insert(kept.begin(),
                    std::make_move_iterator(replay.begin() + static_cast<std::ptrdiff_t>(delivered)),
                    std::make_move_iterator(replay.end()));
        throw;
    }
}

void PlatformManager::appstore_message(const std::string& result) {
    const binding::FunctionRef callback = State().callback;
    if (callback)
        callback.Invoke(result);
    else
        State().kept.push_back(result);
}

const std::vector<std::string>& PlatformManager::m_payment_list() {
    return State().kept;
}

bool PlatformManager::HasCallback() {
    return static_cast<bool>(State().callback);
}

void PlatformManager::Reset() {
    State() = Relay{};
}

void RegisterPlatformTypes() {
    engine::DefineComponent<PlatformManager>("PlatformManager").Fields().Register();
}

}  // namespace hollin::platform
