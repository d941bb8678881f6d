#include "engine/scene/frame_hooks.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/base/process_local.h"
#include "engine/scene/isolated_call.h"

namespace hollin::engine {

namespace {
struct Hook {
    std::function<void()> run;
    std::string name;
};
struct Hooks {
    // Shared, so a hook that removes itself (or another) while the hooks run is not destroyed mid-call.
    std::map<int, std::shared_ptr<Hook>> hooks;
    // This frame's hooks; reused every frame so running them allocates nothing.
    std::vector<std::shared_ptr<Hook>> running;
    int next = 1;
};
Hooks& H() {
    // A reset drops every hook; ids go on rising, so the owner of a hook of an earlier run that
    // removes it late never removes a newer one.
    static ProcessLocal<Hooks> h{ProcessState::Stage::Engine, [](Hooks& hooks) {
                                     hooks.hooks.clear();
                                     hooks.running.clear();
                                 }};
    return *h;
}
}  // namespace

int FrameHooks::Add(std::function<void()> hook, std::string name) {
    const int id = H().next++;
    if (name.empty()) name = "#" + std::to_string(id);
    H().hooks.emplace(id, std::make_shared<Hook>(Hook{std::move(hook), std::move(name)}));
    return id;
}

void FrameHooks::Remove(int id) {
    H().hooks.erase(id);
}

void FrameHooks::RunAll() {
    auto& hooks = H();
    hooks.running.clear();
    for (const auto& [id, hook] : hooks.hooks) hooks.running.push_back(hook);
    for (const auto& hook : hooks.running)
        RunIsolated([&] { return "frame hook '" + hook->name + "'"; }, hook->run);
    hooks.running.clear();  // removed hooks end now, not a frame later
}

}  // namespace hollin::engine
