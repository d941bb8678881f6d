// Every per-run state of the networking folder goes back to its start when the process state is reset.

#include "binding/script_state.h"
#include "net/network_events.h"
#include "net/socket_command.h"
#include "net_fixture.h"

namespace hollin::net {
namespace {

using hollin::testing::ExpectEachResets;

class PerRunStateTest : public testing::NetTest {};

TEST_F(PerRunStateTest, NetworkStateIsFreshAfterAReset) {
    binding::ScriptState state;
    state.DoString("Network = {OnSocket = function() end}");
    ExpectEachResets({
        // A reboot keeps the queue; a fresh process starts without it.
        {"the network event queue",
         [] {
             NetworkEvents::Add({101, std::nullopt});
         },
         [] { return NetworkEvents::Count() == 0; }},
        {"the script function events go to",
         [&] { SocketCommand::OnSocketFunc() = state.GetFunction("Network.OnSocket"); },
         [] { return !SocketCommand::OnSocketFunc(); }},
    });
}

}  // namespace
}  // namespace hollin::net
