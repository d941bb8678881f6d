#pragma once
// Internal to the web client: GETs of local files (file:// URLs) on a thread of their own, without
// curl. A game's own resources are read this way (the bundle manifest at every start, the packaged
// list an extraction reads), so a run that fetches nothing from a server never loads curl.
//
// The results are the ones curl gives for the same URLs: the file's bytes and response code 0; for a
// file that cannot be opened (or is not a regular file), a connection error whose text names it;
// a body over the request's limit refused before it is read; with a download file, the bytes
// written there and hashed on the way. URLs this reader does not take as plain local paths (another
// host, a query or fragment, a POST) go to curl as before.

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/web/transfer.h"

namespace hollin::engine::detail {

/// Whether the order is a GET of a local file that FileTransfers serves.
bool IsLocalFileGet(const TransferOrder& order);

/// The thread that serves local-file GETs in the order they were submitted. Submit and Stop: the
/// main thread. Completions go to `done`.
class FileTransfers {
  public:
    explicit FileTransfers(CompletionQueue& done);
    ~FileTransfers() { Stop(); }
    FileTransfers(const FileTransfers&) = delete;
    FileTransfers& operator=(const FileTransfers&) = delete;

    void Submit(TransferOrder order);
    /// Ends the thread; orders not yet served complete as aborted. Idempotent.
    void Stop();

  private:
    void Run();

    CompletionQueue& done_;
    std::mutex mu_;
    std::condition_variable wake_;
    std::vector<TransferOrder> incoming_;  // guarded by mu_
    bool stop_ = false;                    // guarded by mu_
    std::thread thread_;
};

}  // namespace hollin::engine::detail
