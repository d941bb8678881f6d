#pragma once
// The analytics service's classes as the scripts use them: the session, the player's account, virtual
// currency, items and missions. Each call becomes one event of the open analytics session (Services::
// analytics, analytics.jsonl); without an open session nothing is recorded. Events that concern the
// player carry the current account's id. The current account, the charge requests waiting for their
// success and the missions under way are process-wide. Main thread only.

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/object.h"

namespace hollin::platform {

enum class AccountType : std::int32_t { Anonymous = 0, Registered = 1, ThirdParty = 2, Custom = 3 };

class AnalyticsSession {
  public:
    /// Opens a session (again): Analytics::Start with the id and channel. Returns whether it opened.
    static bool OnStart(const std::string& app_id, const std::string& channel);
    /// Records a custom event with its fields (an object of plain values).
    static void OnEvent(const std::string& name, const nlohmann::json& fields);
    static bool Started();
    /// The device's identifier as the service reports it.
    static std::string DeviceId();
};

/// The player's account. Making one makes it the current account.
class AnalyticsAccount : public engine::Object {
  public:
    static engine::Ref<AnalyticsAccount> SetAccount(const std::string& account_id);
    /// The current account, or empty before the first.
    static engine::Ref<AnalyticsAccount> Current();

    void SetAccountName(const std::string& name);
    void SetAccountType(AccountType type);
    void SetLevel(int level);
    void SetGameServer(const std::string& server);

    const std::string& accountId() const { return id_; }
    const std::string& accountName() const { return name_; }
    AccountType accountType() const { return type_; }
    int level() const { return level_; }
    const std::string& gameServer() const { return server_; }

    // Use SetAccount(); public only for MakeRef.
    explicit AnalyticsAccount(std::string id) : id_(std::move(id)) {}

  private:
    void Changed(const char* field, const nlohmann::json& value);

    std::string id_, name_, server_;
    AccountType type_ = AccountType::Anonymous;
    int level_ = 0;
};

class AnalyticsCurrency {
  public:
    /// A charge was asked for: `currency_amount` of real `currency_type` for `virtual_amount` game currency.
    static void OnChargeRequest(const std::string& order_id, const std::string& product_id,
                                double currency_amount, const std::string& currency_type,
                                double virtual_amount, const std::string& payment_type);
    /// The charge of `order_id` went through; the event repeats the request's amounts when it was recorded.
    static void OnChargeSuccess(const std::string& order_id);
    /// Game currency given for free.
    static void OnReward(double virtual_amount, const std::string& reason);
};

class AnalyticsItem {
  public:
    static void OnPurchase(const std::string& item, int count, double price);
    static void OnUse(const std::string& item, int count);
};

class AnalyticsMission {
  public:
    static void OnBegin(const std::string& mission_id);
    /// The mission ended; the event gives the game-time seconds since its begin when it was recorded.
    static void OnCompleted(const std::string& mission_id);
    static void OnFailed(const std::string& mission_id, const std::string& cause);
};

}  // namespace hollin::platform
