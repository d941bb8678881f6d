/*
 * Defines the receive bound from its build setting, which must be present and positive to compile.
 */
#include "net/network_limits.h"

#ifndef HOLLIN_NET_RECEIVE_BUFFER
#error "HOLLIN_NET_RECEIVE_BUFFER is a build setting (src/net/CMakeLists.txt)"
#endif

namespace hollin::net {

static_assert(HOLLIN_NET_RECEIVE_BUFFER > 0, "the receive buffer holds at least a byte");

// Without the check above, a negative setting would wrap to a huge bound here.
engine::LimitSetting<std::size_t> NetworkLimits::receive_buffer_bytes{
    static_cast<std::size_t>(HOLLIN_NET_RECEIVE_BUFFER), engine::ProcessState::Stage::Host};

}  // namespace hollin::net
