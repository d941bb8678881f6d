#include "engine/base/main_io.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>

namespace hollin::engine {

namespace {
struct MainIoState {
    std::unique_ptr<asio::io_context> context = std::make_unique<asio::io_context>();
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> guard{context->get_executor()};
    std::uint64_t turn = 0;
    std::vector<std::function<void()>> next_turn;  // main thread only
};

// Not per-run state: the context serves the process, and a socket of an earlier run may still hold
// its executor until its owner closes it, so a reset never replaces it. Handlers a closed socket left
// behind run (cancelled) at the next poll.
MainIoState& State() {
    static MainIoState state;
    return state;
}
}  // namespace

asio::io_context& MainIo::Context() {
    return *State().context;
}

namespace {
/// Starts a turn: hands the work waiting for it to the context, so it runs in this turn.
void BeginTurn(MainIoState& s) {
    ++s.turn;
    if (s.next_turn.empty()) return;
    for (std::function<void()>& work : std::exchange(s.next_turn, {}))
        asio::post(*s.context, std::move(work));
}
}  // namespace

void MainIo::Poll() {
    auto& s = State();
    BeginTurn(s);
    s.context->poll();
}

void MainIo::RunOneUntil(Clock::time_point deadline) {
    auto& s = State();
    BeginTurn(s);
    s.context->run_one_until(deadline);
}

std::uint64_t MainIo::Turn() {
    return State().turn;
}

void MainIo::RunNextTurn(std::function<void()> work) {
    State().next_turn.push_back(std::move(work));
}

void MainIo::Wake() {
    asio::post(*State().context, [] {});
}

}  // namespace hollin::engine
