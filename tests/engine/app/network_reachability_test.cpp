// The machine's reachability from its interfaces: only an interface other than loopback that is up,
// running and has an address makes the network reachable.

#include "engine/app/network_reachability.h"

#include <gtest/gtest.h>

#include <vector>

namespace hollin::engine {
namespace {

TEST(NetworkReachabilityTest, OnlyALiveInterfaceBesidesLoopbackReachesANetwork) {
    // The four flags are up, running, loopback and has an address, in that order. Everything but
    // the loopback flag speaks for this interface, so the rows that contain it would come out
    // reachable if loopback were counted.
    const NetworkInterfaceState loopback{"lo", true, true, true, true};
    const struct {
        const char* what;
        std::vector<NetworkInterfaceState> interfaces;
        NetworkReachability expected;
    } cases[] = {
        {"no interface at all", {}, NetworkReachability::NotReachable},
        {"loopback only", {loopback}, NetworkReachability::NotReachable},
        {"a wired link",
         {loopback, {"eth0", true, true, false, true}},
         NetworkReachability::ReachableViaLocalAreaNetwork},
        {"a cable pulled (up, no carrier)",
         {loopback, {"eth0", true, false, false, true}},
         NetworkReachability::NotReachable},
        {"switched off", {loopback, {"wlan0", false, false, false, true}}, NetworkReachability::NotReachable},
        {"a link without an address yet",
         {loopback, {"eth0", true, true, false, false}},
         NetworkReachability::NotReachable},
    };
    // Each row that ends in NotReachable beside a second interface has at least one needed flag
    // off; the wired link has them all.
    for (const auto& c : cases) EXPECT_EQ(ReachabilityOf(c.interfaces), c.expected) << c.what;
}

TEST(NetworkReachabilityTest, OfflineHidesTheMachinesNetworkAndASetValueWinsOverIt) {
    Application::Reset();
    // The expected value is read from the machine itself, so the test holds on a host with or
    // without a network.
    const NetworkReachability machine = ReachabilityOf(MachineInterfaces());
    EXPECT_EQ(Application::internetReachability(), machine);
    Application::SetOffline(true);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    // Offline is lifted first, so what follows shows the set value winning over the machine's, not
    // over the offline switch.
    Application::SetOffline(false);
    Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    // These settings are static and would otherwise carry over into later tests.
    Application::Reset();
}

}  // namespace
}  // namespace hollin::engine
