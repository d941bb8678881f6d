#include "engine/base/process_state.h"

#include <vector>

namespace hollin::engine {

namespace {
struct Entry {
    ProcessState::Stage stage;
    std::function<void()> reset;
};

// A function-local static: registrations run during static initialisation, in any order of files.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
}  // namespace

ProcessState::Registration::Registration(Stage stage, std::function<void()> reset) {
    Entries().push_back({stage, std::move(reset)});
}

void ProcessState::ResetAll() {
    for (const Stage stage : {Stage::Objects, Stage::Engine, Stage::Binding, Stage::Core, Stage::Host})
        for (const Entry& e : Entries())
            if (e.stage == stage) e.reset();
}

}  // namespace hollin::engine
