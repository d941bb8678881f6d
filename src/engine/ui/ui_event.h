#pragma once
// Events of UI widgets (a button's click, a slider's value change): lists of C++ callbacks.
//
// Listeners are added and removed by id, or all at once, and run in the order added. Invoke runs
// every listener under its own catch: an exception is logged with the name of the widget's scene
// object and the next listener still runs. Listeners added or removed while the event runs take
// effect from the next Invoke. A script face subscribes a script function by adding a listener that
// calls it, keeping the id to remove it (or finding it again with RemoveListenersIf). A widget drops
// its events' listeners when it is destroyed, so what they hold (script handles) goes with it.
// Main thread only.

#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace hollin::engine {
class Component;
}

namespace hollin::engine::ui {

/// Logs a failed UI callback: "UI callback <what> on '<object name>' failed: <why>".
void ReportCallbackFailure(const Component* source, std::string_view what, std::string_view why);

/// Runs `call`, logging (and swallowing) what it throws.
template <class F>
void RunIsolated(const Component* source, std::string_view what, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        ReportCallbackFailure(source, what, e.what());
    } catch (...) {
        ReportCallbackFailure(source, what, "an exception that is not a std::exception");
    }
}

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    /// `what` names the event in failure logs ("onClick").
    explicit UiEvent(const char* what = "event") : what_(what) {}
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;

    int AddListener(Listener listener) {
        const int id = next_id_++;
        listeners_.push_back({id, std::make_shared<Listener>(std::move(listener))});
        return id;
    }
    /// Removes one listener; false when the id is not listening.
    bool RemoveListener(int id) {
        return std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; }) > 0;
    }
    void RemoveAllListeners() { listeners_.clear(); }
    /// Removes every listener for which `pred(listener)` holds; returns how many went.
    template <class Pred>
    size_t RemoveListenersIf(Pred&& pred) {
        return std::erase_if(listeners_,
                             [&](const Entry& e) { return pred(static_cast<const Listener&>(*e.call)); });
    }
    size_t ListenerCount() const { return listeners_.size(); }

    /// Calls every listener; `source` is the widget, for the failure log.
    void Invoke(const Component* source, Args... args) {
        const std::vector<Entry> now = listeners_;  // shares the callables; removal cannot free one mid-call
        for (const Entry& e : now)
            if (*e.call) RunIsolated(source, what_, [&] { (*e.call)(args...); });
    }

  private:
    struct Entry {
        int id;
        std::shared_ptr<Listener> call;
    };
    const char* what_;
    int next_id_ = 1;
    std::vector<Entry> listeners_;
};

}  // namespace hollin::engine::ui
