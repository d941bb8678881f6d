#pragma once
// The notification names.

namespace hollin::core {

struct NotiConst {
    static constexpr const char* START_UP = "StartUp";
    static constexpr const char* SHUT_DOWN = "Shutdown";
    /// Sent once per queued network event; handled by the socket command.
    static constexpr const char* DISPATCH_MESSAGE = "DispatchMessage";
    static constexpr const char* UPDATE_LOADING = "UpdataLoading";
    static constexpr const char* UPDATE_MESSAGE = "UpdateMessage";
    static constexpr const char* UPDATE_EXTRACT = "UpdateExtract";
    static constexpr const char* UPDATE_DOWNLOAD = "UpdateDownload";
    static constexpr const char* UPDATE_PROGRESS = "UpdateProgress";
    static constexpr const char* UPDATE_FINISH = "UpdateFinish";
    /// Sent by the update manager when a download fails.
    static constexpr const char* UPDATE_TIMEOUT = "UpdateTimeout";
};

}  // namespace hollin::core
