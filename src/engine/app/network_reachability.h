#pragma once
// Whether this machine can reach a network: some interface other than loopback is up, running and has
// an address. A machine with only loopback up (a container without a network, a laptop with its
// cable pulled and its radio off) is not reachable. Wired and wireless look the same from here, so a
// reachable machine reports the local-area network.

#include <span>
#include <string>
#include <vector>

#include "engine/app/application.h"

namespace hollin::engine {

/// One interface as the system lists it.
struct NetworkInterfaceState {
    std::string name;
    bool up = false;       // administratively up
    bool running = false;  // carrier: the link works
    bool loopback = false;
    bool has_address = false;  // an IPv4 or IPv6 address
};

/// The rule above, for a list of interfaces.
NetworkReachability ReachabilityOf(std::span<const NetworkInterfaceState> interfaces);

/// The machine's interfaces now (empty when the system cannot list them).
std::vector<NetworkInterfaceState> MachineInterfaces();

}  // namespace hollin::engine
