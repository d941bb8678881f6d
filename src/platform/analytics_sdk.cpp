/*
 * Turns analytics calls into JSON events and hands them to the process's Analytics service, if
 * there is one. Events pass through Record, which adds the current account's id, except those of
 * an account's own setters, which go through Changed and name that account instead. State shared
 * between calls lives in S(): a charge success looks up its earlier request there and a mission's
 * end its begin, so the opening call has to come first for the closing event to be complete.
 */
#include "platform/analytics_sdk.h"

#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/app/application.h"
#include "engine/base/process_local.h"
#include "engine/base/time.h"
#include "platform/analytics.h"
#include "platform/services.h"

namespace hollin::platform {

namespace {

// A map entry stays until its closing call takes it out; repeating an id before then overwrites
// it, so a second begin restarts a mission's clock.
struct SdkState {
    engine::Ref<AnalyticsAccount> account;
    std::map<std::string, nlohmann::json> charge_requests;  // by order id, until their success
    std::map<std::string, double> missions_begun;           // by id: the game time of the begin
};

SdkState& S() {
    static engine::ProcessLocal<SdkState> state{engine::ProcessState::Stage::Host};
    return *state;
}

// Takes the fields by value so that the account id can be added without touching the caller's
// object. A field already called account_id is replaced while an account is set.
void Record(const std::string& event, nlohmann::json fields) {
    Analytics* analytics = Services::Get().analytics;
    if (!analytics) return;
    if (const auto& account = S().account) fields["account_id"] = account->accountId();
    analytics->OnEvent(event, fields);
}

/// The mission's begin, taken out: the seconds since then, or null when it was not begun.
nlohmann::json SecondsSinceBegin(const std::string& id) {
    auto& begun = S().missions_begun;
    const auto it = begun.find(id);
    if (it == begun.end()) return nullptr;
    const double seconds = engine::Time::time() - it->second;
    // With a begin at 12.5 and an end at 20.0 the first end gets 7.5; a second one finds no entry
    // and gets null.
    begun.erase(it);
    return seconds;
}

}  // namespace

bool AnalyticsSession::OnStart(const std::string& app_id, const std::string& channel) {
    Analytics* analytics = Services::Get().analytics;
    return analytics && analytics->Start(app_id, channel);
}

void AnalyticsSession::OnEvent(const std::string& name, const nlohmann::json& fields) {
    // Record writes by string key, which throws on a JSON array or plain value, so anything but an
    // object becomes {}.
    Record(name, fields.is_object() ? fields : nlohmann::json::object());
}

bool AnalyticsSession::Started() {
    const Analytics* analytics = Services::Get().analytics;
    return analytics && analytics->Started();
}

std::string AnalyticsSession::DeviceId() {
    return engine::SystemInfo::deviceUniqueIdentifier();
}

engine::Ref<AnalyticsAccount> AnalyticsAccount::SetAccount(const std::string& account_id) {
    auto account = engine::MakeRef<AnalyticsAccount>(account_id);
    // Set before recording, so that Record stamps the event with the new account's id; that is why
    // no fields are passed.
    S().account = account;
    Record("account", nlohmann::json::object());
    return account;
}

engine::Ref<AnalyticsAccount> AnalyticsAccount::Current() {
    return S().account;
}

// The field name becomes the JSON key: SetLevel(5) records the account's id and a "level" of 5.
void AnalyticsAccount::Changed(const char* field, const nlohmann::json& value) {
    Analytics* analytics = Services::Get().analytics;
    // An account that is no longer current still says whose field changed.
    if (analytics) analytics->OnEvent("account_update", {{"account_id", id_}, {field, value}});
}

void AnalyticsAccount::SetAccountName(const std::string& name) {
    name_ = name;
    Changed("account_name", name);
}
void AnalyticsAccount::SetAccountType(AccountType type) {
    type_ = type;
    Changed("account_type", static_cast<int>(type));
}
void AnalyticsAccount::SetLevel(int level) {
    level_ = level;
    Changed("level", level);
}
void AnalyticsAccount::SetGameServer(const std::string& server) {
    server_ = server;
    Changed("game_server", server);
}

void AnalyticsCurrency::OnChargeRequest(const std::string& order_id, const std::string& product_id,
                                        double currency_amount, const std::string& currency_type,
                                        double virtual_amount, const std::string& payment_type) {
    nlohmann::json fields = {{"order_id", order_id},
                             {"product_id", product_id},
                             {"currency_amount", currency_amount},
                             {"currency_type", currency_type},
                             {"virtual_amount", virtual_amount},
                             {"payment_type", payment_type}};
    // Stored as a copy before the fields are moved away. It has no account_id yet: the success
    // event gets the account that is current by then.
    S().charge_requests[order_id] = fields;
    Record("charge_request", std::move(fields));
}

void AnalyticsCurrency::OnChargeSuccess(const std::string& order_id) {
    auto& requests = S().charge_requests;
    nlohmann::json fields = {{"order_id", order_id}, {"requested", false}};
    // The request is copied before its entry is erased. A second success for the same order finds
    // nothing and is recorded without the amounts, with requested false.
    if (const auto it = requests.find(order_id); it != requests.end()) {
        fields = it->second;
        fields["requested"] = true;
        requests.erase(it);
    }
    Record("charge_success", std::move(fields));
}

void AnalyticsCurrency::OnReward(double virtual_amount, const std::string& reason) {
    Record("reward", {{"virtual_amount", virtual_amount}, {"reason", reason}});
}

void AnalyticsItem::OnPurchase(const std::string& item, int count, double price) {
    Record("item_purchase", {{"item", item}, {"count", count}, {"price", price}});
}

void AnalyticsItem::OnUse(const std::string& item, int count) {
    Record("item_use", {{"item", item}, {"count", count}});
}

void AnalyticsMission::OnBegin(const std::string& mission_id) {
    S().missions_begun[mission_id] = engine::Time::time();
    Record("mission_begin", {{"mission", mission_id}});
}

void AnalyticsMission::OnCompleted(const std::string& mission_id) {
    // The argument is evaluated before Record looks for the service, so the begin is used up even
    // when nothing gets recorded.
    Record("mission_completed", {{"mission", mission_id}, {"seconds", SecondsSinceBegin(mission_id)}});
}

void AnalyticsMission::OnFailed(const std::string& mission_id, const std::string& cause) {
    Record("mission_failed",
           {{"mission", mission_id}, {"cause", cause}, {"seconds", SecondsSinceBegin(mission_id)}});
}

}  // namespace hollin::platform
