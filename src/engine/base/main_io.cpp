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

void MainIo::Reset() {
    auto& s = State();
    s.guard.reset();
    s.context->stop();
    s.context = std::make_unique<asio::io_context>();
    s.guard.emplace(s.context->get_executor());
}

}  // namespace hollin::engine
