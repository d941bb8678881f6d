#pragma once
// A replaceable list of callbacks that take the pointer's screen position: the slots of ButtonHandler.
//
// Host code sets a slot (replacing everything it held) or adds to it; invoking runs the callbacks in the
// order added, on a copy of the list, so a callback that sets or adds to the slot changes what the next
// invocation runs, not this one. A callback that throws ends the invocation: the rest of the list does
// not run and the exception reaches the caller (the event system logs it). Main thread only.

#include <functional>
#include <utility>
#include <vector>

#include "engine/base/math.h"

namespace hollin::views {

class PointerSlot {
  public:
    using Callback = std::function<void(engine::Vector2 position)>;

    /// Replaces every callback with `callback` (none for an empty one).
    void Set(Callback callback) {
        callbacks_.clear();
        Add(std::move(callback));
    }
    /// Appends a callback; an empty one is ignored.
    void Add(Callback callback) {
        if (callback) callbacks_.push_back(std::move(callback));
    }
    void Clear() { callbacks_.clear(); }
    bool empty() const { return callbacks_.empty(); }
    size_t size() const { return callbacks_.size(); }

    void Invoke(engine::Vector2 position) const {
        const std::vector<Callback> now = callbacks_;
        for (const Callback& c : now) c(position);
    }

  private:
    std::vector<Callback> callbacks_;
};

}  // namespace hollin::views
