#pragma once
// The stand-ins of the outside services that the platform classes report to: the analytics service, the
// store and the local-notification service. The player sets them for its run with a ServiceScope; while a
// service is not set, the classes that use it record nothing. Main thread only.

namespace hollin::platform {

class Analytics;
class RequestLog;

struct Services {
    Analytics* analytics = nullptr;
    /// Purchases started and finished, review pages opened: "store.jsonl".
    const RequestLog* store = nullptr;
    /// Local notifications scheduled and cleared, badges reset: "notifications.jsonl".
    const RequestLog* notifications = nullptr;

    static constexpr const char* kStoreFileName = "store.jsonl";
    static constexpr const char* kNotificationsFileName = "notifications.jsonl";

    /// The process-wide set.
    static Services& Get();
};

/// Sets the services for as long as it lives; they must outlive it. Clears them again afterwards.
class ServiceScope {
  public:
    ServiceScope(Analytics& analytics, const RequestLog& store, const RequestLog& notifications);
    ~ServiceScope();
    ServiceScope(const ServiceScope&) = delete;
    ServiceScope& operator=(const ServiceScope&) = delete;
};

}  // namespace hollin::platform
