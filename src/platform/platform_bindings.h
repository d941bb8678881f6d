#pragma once
// The script faces of the platform bridges and the analytics service, registered into the global module:
//   PlatformManager   OpenAppStorePay(item, player, function), FinishAppStorePay(hash),
//                     CheckOldAppPay(function), OpenComment(); the properties m_Chanel and m_AppStoreID
//   PushManager       push:NotificationMessage(text, hour, minute, repeat) or (text, seconds, repeat),
//                     push:IOSNotificationMessage(text, System.DateTime, repeat),
//                     push:AddNotificationMessage(text, hour, minute, repeat), push:CleanNotification(),
//                     push:GetDeviceToken(); the property hexToken
//   AnalyticsSession, AnalyticsAccount (AnalyticsAccount.New(id)), AnalyticsCurrency, AnalyticsItem,
//   AnalyticsMission, AnalyticsAccountType   the analytics service's classes (analytics_sdk.h)
// Main thread only; this header does not include Lua.

namespace hollin::binding {
class ClassRegistry;
}

namespace hollin::platform {

void RegisterPlatformManagerBindings(binding::ClassRegistry& registry);
void RegisterPushManagerBindings(binding::ClassRegistry& registry);
void RegisterAnalyticsBindings(binding::ClassRegistry& registry);

}  // namespace hollin::platform
