// The script faces of the analytics service's classes (see platform_bindings.h).

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "binding/binding.h"
#include "platform/analytics_sdk.h"
#include "platform/platform_bindings.h"

namespace hollin::platform {

/// An event's fields: a script table of string keys and plain values (numbers, strings, booleans).
struct EventFields {
    // Starts as an empty object, not null, so an omitted table and an empty one both give {}.
    nlohmann::json value = nlohmann::json::object();
};

}  // namespace hollin::platform

namespace hollin::binding {

// Lets a bound function take an EventFields parameter from a script argument. Test looks only at
// the argument's type, so a table with a bad key or value passes it and is refused later, in Get,
// with a HostError.
template <>
struct Conv<platform::EventFields> {
    static TypeShape Shape() { return TypeShape::Named("table<string, number|string|boolean>?"); }
    static constexpr bool kOptional = true;
    static bool Test(lua_State* L, int i) { return lua_isnoneornil(L, i) || lua_istable(L, i); }
    // Walks the table and copies each pair into the JSON object; no argument or nil gives the
    // empty object. On success the stack is left as it was found.
    static platform::EventFields Get(lua_State* L, int i) {
        platform::EventFields fields;
        if (lua_isnoneornil(L, i)) return fields;
        // A relative index would shift with each push: -1 would mean the nil key pushed below
        // instead of the table.
        i = detail::AbsIndex(L, i);
        // The walk holds a key and a value above the arguments, and Lua does not grow its stack
        // for pushes made from C.
        if (!lua_checkstack(L, 3)) throw HostError("the fields table is too deep for the stack");
        lua_pushnil(L);
        while (lua_next(L, i) != 0) {
            // The key stays a string: lua_tostring on a number key would confuse the traversal.
            if (lua_type(L, -2) != LUA_TSTRING) throw HostError("event fields are named by strings");
            const std::string key = lua_tostring(L, -2);
            switch (lua_type(L, -1)) {
                case LUA_TBOOLEAN:
                    fields.value[key] = lua_toboolean(L, -1) != 0;
                    break;
                case LUA_TSTRING:
                    fields.value[key] = std::string(Conv<std::string_view>::Get(L, -1));
                    break;
                case LUA_TNUMBER: {
                    const double d = static_cast<double>(lua_tonumber(L, -1));
                    // JSON has no form for NaN or infinity, so they are refused here by field
                    // name.
                    if (!std::isfinite(d))
                        throw HostError("event field '" + key + "' is not a finite number");
                    // Whole numbers below 2^53 in magnitude, where a double still holds each
                    // integer exactly, are stored as integers: 3.0 is written as 3, while 2.5 and
                    // 9007199254740992 itself stay floating point.
                    if (std::trunc(d) == d && std::fabs(d) < 9007199254740992.0)
                        fields.value[key] = static_cast<std::int64_t>(d);
                    else
                        fields.value[key] = d;
                    break;
                }
                // Nested tables, functions and userdata end here, so the object stays one level
                // deep.
                default:
                    throw HostError("event field '" + key + "' is a " + luaL_typename(L, -1) +
                                    "; fields are numbers, strings or booleans");
            }
            // Drops the value but leaves the key, from which lua_next finds the following pair.
            lua_pop(L, 1);
        }
        return fields;
    }
};

}  // namespace hollin::binding

namespace hollin::platform {

void RegisterAnalyticsBindings(binding::ClassRegistry& registry) {
    // EventFields is optional, so a script may call OnEvent with a name alone; it gets no result
    // back, even when nothing was recorded.
    registry.StaticClass("AnalyticsSession")
        .Static("OnStart",
                [](const std::string& app_id, const std::string& channel) {
                    return AnalyticsSession::OnStart(app_id, channel);
                })
        .Static("OnEvent", [](const std::string& name,
                              const EventFields& fields) { AnalyticsSession::OnEvent(name, fields.value); })
        .StaticProperty("Started", [] { return AnalyticsSession::Started(); })
        .StaticProperty("DeviceId", [] { return AnalyticsSession::DeviceId(); });

    // The constructor and SetAccount run the same function, so constructing an account from a
    // script also makes it current. The properties are given getters only; changes go through the
    // Set methods, each of which reports an update.
    registry.Class<AnalyticsAccount>("AnalyticsAccount")
        .Constructor([](const std::string& id) { return AnalyticsAccount::SetAccount(id); })
        .Static("SetAccount", [](const std::string& id) { return AnalyticsAccount::SetAccount(id); })
        .StaticProperty("Current", [] { return AnalyticsAccount::Current(); })
        .Method("SetAccountName",
                [](AnalyticsAccount& a, const std::string& name) { a.SetAccountName(name); })
        .Method("SetAccountType", [](AnalyticsAccount& a, AccountType type) { a.SetAccountType(type); })
        .Method("SetLevel", [](AnalyticsAccount& a, int level) { a.SetLevel(level); })
        .Method("SetGameServer",
                [](AnalyticsAccount& a, const std::string& server) { a.SetGameServer(server); })
        .Property("accountId", [](const AnalyticsAccount& a) { return a.accountId(); })
        .Property("accountName", [](const AnalyticsAccount& a) { return a.accountName(); })
        .Property("accountType", [](const AnalyticsAccount& a) { return a.accountType(); })
        .Property("level", [](const AnalyticsAccount& a) { return a.level(); })
        .Property("gameServer", [](const AnalyticsAccount& a) { return a.gameServer(); });

    // The order id ties OnChargeSuccess to its earlier OnChargeRequest, so scripts must pass the
    // same string to both.
    registry.StaticClass("AnalyticsCurrency")
        .Static("OnChargeRequest",
                [](const std::string& order, const std::string& product, double amount,
                   const std::string& currency, double virtual_amount, const std::string& payment) {
                    AnalyticsCurrency::OnChargeRequest(order, product, amount, currency, virtual_amount,
                                                       payment);
                })
        .Static("OnChargeSuccess",
                [](const std::string& order) { AnalyticsCurrency::OnChargeSuccess(order); })
        .Static("OnReward", [](double amount, const std::string& reason) {
            AnalyticsCurrency::OnReward(amount, reason);
        });

    registry.StaticClass("AnalyticsItem")
        .Static("OnPurchase", [](const std::string& item, int count,
                                 double price) { AnalyticsItem::OnPurchase(item, count, price); })
        .Static("OnUse", [](const std::string& item, int count) { AnalyticsItem::OnUse(item, count); });

    registry.StaticClass("AnalyticsMission")
        .Static("OnBegin", [](const std::string& id) { AnalyticsMission::OnBegin(id); })
        .Static("OnCompleted", [](const std::string& id) { AnalyticsMission::OnCompleted(id); })
        .Static("OnFailed", [](const std::string& id, const std::string& cause) {
            AnalyticsMission::OnFailed(id, cause);
        });

    // These are the values for SetAccountType; the event stores their number, such as 1 for
    // Registered.
    registry.StaticClass("AnalyticsAccountType")
        .Constant("Anonymous", AccountType::Anonymous)
        .Constant("Registered", AccountType::Registered)
        .Constant("ThirdParty", AccountType::ThirdParty)
        .Constant("Custom", AccountType::Custom);
}

}  // namespace hollin::platform
