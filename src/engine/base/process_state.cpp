#include "engine/base/process_state.h"

#include <mutex>
#include <vector>

namespace hollin::engine {

namespace {
struct Entry {
    ProcessState::Stage stage;
    void* self;  // null once unregistered; entries are never removed, so indices stay valid
    void (*reset)(void* self);
};

struct Entries {
    std::mutex mutex;  // a value may be made (and register) on a worker thread
    std::vector<Entry> list;
};

// A function-local static: values register during static initialisation and on first use, from any
// file. It is made inside the first registration, so it outlives every value that registers.
// This is the registry of the resets itself, not per-run state: it is what ResetAll walks.
Entries& E() {
    static Entries entries;
    return entries;
}
}  // namespace

void ProcessState::Register(Stage stage, void* self, ResetFn reset) {
    std::lock_guard lock(E().mutex);
    E().list.push_back({stage, self, reset});
}

void ProcessState::Unregister(void* self) {
    std::lock_guard lock(E().mutex);
    for (Entry& e : E().list)
        if (e.self == self) e.self = nullptr;
}

void ProcessState::ResetAll() {
    for (const Stage stage : {Stage::Objects, Stage::Engine, Stage::Binding, Stage::Core, Stage::Host}) {
        // By index, taking the lock for each look only: a reset may make another value, which
        // registers (and takes the lock) while the list is being walked.
        for (std::size_t i = 0;; ++i) {
            Entry e;
            {
                std::lock_guard lock(E().mutex);
                if (i >= E().list.size()) break;
                e = E().list[i];
            }
            if (e.self && e.stage == stage) e.reset(e.self);
        }
    }
}

}  // namespace hollin::engine
