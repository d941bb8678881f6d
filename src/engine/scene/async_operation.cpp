/*
 * Holds completion callbacks until Complete() runs them; one added later runs inside OnCompleted.
 */
#include "engine/scene/async_operation.h"

#include "engine/scene/isolated_call.h"

namespace hollin::engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (done_)
        callback(*this);
    else
        on_completed_.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
    if (done_) return;
    progress_ = 1;
    done_ = true;
    // A callback may drop the last outside reference; this one keeps the object alive until the
    // loop ends.
    Ref<AsyncOperation> keep(this);
    auto callbacks = std::move(on_completed_);
    for (auto& cb : callbacks)
        RunIsolated([] { return std::string("a completion callback of an asynchronous operation"); },
                    [&] { cb(*this); });
}

}  // namespace hollin::engine
