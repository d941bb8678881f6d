#pragma once
// Listeners of one engine event, told in the order they were added. A listener may add or remove
// listeners (itself included) while it is being told: one removed before its turn is skipped, one added
// is told from the next time on. Each runs under its own catch (isolated_call.h), so a failing listener
// is logged and the others are still told. Main thread only.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/isolated_call.h"

namespace hollin::engine {

template <class... A>
class ListenerList {
  public:
    using Listener = std::function<void(A...)>;

    int Add(Listener listener) {
        const int id = next_id_++;
        listeners_.emplace(id, std::move(listener));
        return id;
    }
    void Remove(int id) { listeners_.erase(id); }
    void Clear() { listeners_.clear(); }
    bool empty() const { return listeners_.empty(); }

    /// Tells every listener. `subject()` names the event in the log line of a listener that fails (it is
    /// called only then).
    template <class Subject>
    void Tell(const Subject& subject, A... args) {
        std::vector<int> ids;
        ids.reserve(listeners_.size());
        for (const auto& entry : listeners_) ids.push_back(entry.first);
        for (int id : ids) {
            auto it = listeners_.find(id);
            if (it == listeners_.end()) continue;
            Listener listener = it->second;  // a copy: it may remove itself while it runs
            RunIsolated(subject, [&] { listener(args...); });
        }
    }

  private:
    std::map<int, Listener> listeners_;
    int next_id_ = 1;
};

}  // namespace hollin::engine
