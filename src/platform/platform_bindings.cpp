/*
 * Exposes the store bridge and the push manager to scripts by giving a class registry small
 * lambdas that forward to the C++ methods. The store functions are static and need no instance
 * from the script, while the push ones run on the PushManager they are called on. Callbacks are
 * moved through to the bridge, which keeps them for later results.
 */
#include "platform/platform_bindings.h"

#include <string>
#include <utility>

#include "binding/binding.h"
#include "binding/field_properties.h"
#include "core/manager.h"
#include "platform/platform_fields.h"
#include "platform/push_manager.h"
#include "script/system/system_values.h"

namespace hollin::platform {

using binding::FunctionRef;

void RegisterPlatformManagerBindings(binding::ClassRegistry& registry) {
    auto manager = registry.Class<PlatformManager>("PlatformManager");
    // m_Chanel and m_AppStoreID become script properties through the field list in
    // platform_fields.h, not through the calls below.
    binding::FieldProperties(manager);
    manager.Base<engine::Component>()
        .Static("OpenAppStorePay",
                [](const std::string& item, const std::string& player, FunctionRef callback) {
                    PlatformManager::OpenAppStorePay(item, player, std::move(callback));
                })
        .Static("FinishAppStorePay",
                [](const std::string& hash) { PlatformManager::FinishAppStorePay(hash); })
        .Static("CheckOldAppPay",
                [](FunctionRef callback) { PlatformManager::CheckOldAppPay(std::move(callback)); })
        .Static("OpenComment", [] { PlatformManager::OpenComment(); });
}

// Scripts can write hexToken as well as read it, and GetDeviceToken returns that same field, so a
// value set here shows there.
void RegisterPushManagerBindings(binding::ClassRegistry& registry) {
    registry.Class<PushManager>("PushManager")
        .Base<core::Manager>()
        .Property(
            "hexToken", [](const PushManager& p) { return p.hexToken; },
            [](PushManager& p, std::string v) { p.hexToken = std::move(v); })
        .Method(
            "NotificationMessage",
            [](PushManager& p, const std::string& text, int hour, int minute, bool repeat) {
                // The two forms differ in argument count: (text, 8, 30, true) means half past
                // eight each day, (text, 90, false) ninety seconds from now.
                p.NotificationMessage(text, hour, minute, repeat);
            },
            [](PushManager& p, const std::string& text, int seconds, bool repeat) {
                p.NotificationMessage(text, seconds, repeat);
            })
        .Method("IOSNotificationMessage", [](PushManager& p, const std::string& text, engine::DateTime at,
                                             bool repeat) { p.IOSNotificationMessage(text, at, repeat); })
        .Method("AddNotificationMessage",
                [](PushManager& p, const std::string& text, int hour, int minute, bool repeat) {
                    p.AddNotificationMessage(text, hour, minute, repeat);
                })
        .Method("CleanNotification", [](PushManager& p) { p.CleanNotification(); })
        .Method("GetDeviceToken", [](const PushManager& p) { return p.GetDeviceToken(); });
}

}  // namespace hollin::platform
