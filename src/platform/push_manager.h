#pragma once
// The push notification manager, registered as "PushManager" (core::ManagerName::Push): the interface
// through which scripts schedule local notifications.
//
// The platform's notification service is outside this system; the stand-in (Services::notifications)
// notes each request with its message, its time (an hour and minute of the day, a delay in seconds, or a
// calendar date and time) and its daily-repeat flag, so a run shows what the game asked for. Nothing is
// shown to anyone, and no push token is ever obtained: `hexToken` stays empty. The manager does nothing
// when it is created, each frame, or when the application pauses or resumes; start-up attaches it and
// shut-down destroys and unregisters it at once, as for every manager. Main thread only.

#include <string>

#include "core/manager.h"
#include "engine/base/date_time.h"

namespace hollin::platform {

class PushManager : public core::Manager {
  public:
    ~PushManager() override;

    /// The device's push token in hexadecimal; never obtained here.
    std::string hexToken;

    /// A notification each day at hour:minute (or once, without `repeat_daily`).
    void NotificationMessage(const std::string& message, int hour, int minute, bool repeat_daily);
    /// A notification `seconds` from now, then every day at that time with `repeat_daily`.
    void NotificationMessage(const std::string& message, int seconds, bool repeat_daily);
    /// A notification at a calendar date and time (the iOS form).
    void IOSNotificationMessage(const std::string& message, const engine::DateTime& at, bool repeat_daily);
    /// Adds a notification at hour:minute beside those already scheduled.
    void AddNotificationMessage(const std::string& message, int hour, int minute, bool repeat_daily);
    /// Removes every scheduled notification.
    void CleanNotification();
    const std::string& GetDeviceToken() const { return hexToken; }
    /// Host only: clears the number on the application's icon.
    void ResetAppBadgeIcon();
};

}  // namespace hollin::platform
