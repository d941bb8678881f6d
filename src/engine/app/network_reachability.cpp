/*
 * Separates asking from judging: MachineInterfaces folds the system's list into one record per
 * interface, and ReachabilityOf applies the rule to such records without touching the system.
 */
#include "engine/app/network_reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <map>
#include <memory>

namespace hollin::engine {

// A single interface must meet all four conditions; an empty list gives NotReachable.
NetworkReachability ReachabilityOf(std::span<const NetworkInterfaceState> interfaces) {
    for (const NetworkInterfaceState& i : interfaces)
        if (i.up && i.running && !i.loopback && i.has_address)
            return NetworkReachability::ReachableViaLocalAreaNetwork;
    return NetworkReachability::NotReachable;
}

std::vector<NetworkInterfaceState> MachineInterfaces() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return {};
    const std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> owned(list, ::freeifaddrs);
    // The system lists an interface once per address (and once for its link): merged by name.
    std::map<std::string, NetworkInterfaceState> by_name;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        NetworkInterfaceState& s = by_name[a->ifa_name];
        s.name = a->ifa_name;
        // Flags are or-ed, so entry order does not matter: an interface listed for its link, IPv4
        // and IPv6 becomes one record.
        s.up = s.up || (a->ifa_flags & IFF_UP) != 0;
        s.running = s.running || (a->ifa_flags & IFF_RUNNING) != 0;
        s.loopback = s.loopback || (a->ifa_flags & IFF_LOOPBACK) != 0;
        // An entry can have no address, and a link entry has another family; neither counts.
        if (a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6))
            s.has_address = true;
    }
    std::vector<NetworkInterfaceState> out;
    for (auto& [name, s] : by_name) out.push_back(std::move(s));
    return out;
}

}  // namespace hollin::engine
