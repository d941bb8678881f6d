#include "engine/base/main_io.h"

#include <memory>
#include <optional>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>

namespace hollin::engine {

namespace {
struct MainIoState {
    std::unique_ptr<asio::io_context> context = std::make_unique<asio::io_context>();
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> guard{context->get_executor()};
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

void MainIo::Poll() {
    State().context->poll();
}

void MainIo::RunOneUntil(Clock::time_point deadline) {
    State().context->run_one_until(deadline);
}

void MainIo::Wake() {
    asio::post(*State().context, [] {});
}

}  // namespace hollin::engine
