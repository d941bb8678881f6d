#include "net/network_limits.h"

#include <cstdint>

#include "engine/base/process_state.h"

#ifndef HOLLIN_NET_RECEIVE_BUFFER
#error "HOLLIN_NET_RECEIVE_BUFFER is a build setting (src/net/CMakeLists.txt)"
#endif

namespace hollin::net {

static_assert(HOLLIN_NET_RECEIVE_BUFFER > 0, "the receive buffer holds at least a byte");

engine::LimitSetting<std::size_t> NetworkLimits::receive_buffer_bytes{
    static_cast<std::size_t>(HOLLIN_NET_RECEIVE_BUFFER)};

namespace {
const engine::ProcessState::Registration kReset{engine::ProcessState::Stage::Host, [] {
                                                    NetworkLimits::receive_buffer_bytes.Reset();
                                                    NetworkLimits::read_bytes_per_turn.Reset();
                                                    NetworkLimits::dispatch_per_frame.Reset();
                                                    NetworkLimits::dispatch_bytes_per_frame.Reset();
                                                }};
}  // namespace

}  // namespace hollin::net
