/*
 * Turns each notification request into a record for the notifications log. The methods differ in
 * the operation name and fields they pass to Note; they keep no schedule and pass the values on as
 * given.
 */
#include "platform/push_manager.h"

#include <nlohmann/json.hpp>

#include "platform/request_log.h"
#include "platform/services.h"

namespace hollin::platform {

namespace {

void Note(std::string_view op, const nlohmann::json& fields) {
    // With no log set, the request is dropped and the caller is not told.
    if (const RequestLog* notifications = Services::Get().notifications) notifications->Record(op, fields);
}

/// A date and time as the record gives it: ISO 8601, with "Z" for UTC and the offset for local time.
std::string RecordedTime(const engine::DateTime& at) {
    // The quoted parts of the pattern are literal text; K yields the "Z" or the offset.
    return at.ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ssK");
}

}  // namespace

PushManager::~PushManager() = default;

void PushManager::NotificationMessage(const std::string& message, int hour, int minute, bool repeat_daily) {
    Note("schedule",
         {{"message", message}, {"hour", hour}, {"minute", minute}, {"repeat_daily", repeat_daily}});
}

// Shares the "schedule" operation with the hour and minute form, so a reader tells them apart by
// the field "after_seconds".
void PushManager::NotificationMessage(const std::string& message, int seconds, bool repeat_daily) {
    Note("schedule", {{"message", message}, {"after_seconds", seconds}, {"repeat_daily", repeat_daily}});
}

void PushManager::IOSNotificationMessage(const std::string& message, const engine::DateTime& at,
                                         bool repeat_daily) {
    Note("schedule", {{"message", message}, {"at", RecordedTime(at)}, {"repeat_daily", repeat_daily}});
}

void PushManager::AddNotificationMessage(const std::string& message, int hour, int minute,
                                         bool repeat_daily) {
    Note("add", {{"message", message}, {"hour", hour}, {"minute", minute}, {"repeat_daily", repeat_daily}});
}

void PushManager::CleanNotification() {
    // Clearing is itself a noted request, with no fields to give.
    Note("clear", nlohmann::json::object());
}

void PushManager::ResetAppBadgeIcon() {
    Note("reset_badge", nlohmann::json::object());
}

}  // namespace hollin::platform
