#pragma once
// The network event codes that the clients queue and the scripts receive in Network.OnSocket.

#include <cstdint>

namespace hollin::net {

struct Protocal {
    /// The TCP connection is established. No data.
    static constexpr std::int32_t Connect = 101;
    /// The TCP connection ended by an error or by a local close. No data.
    static constexpr std::int32_t Exception = 102;
    /// The TCP connection attempt failed or the server closed the connection. No data.
    static constexpr std::int32_t Disconnect = 103;
    /// One message received over TCP: its body.
    static constexpr std::int32_t Message = 104;
    /// A send made without a live connection: what was to be sent.
    static constexpr std::int32_t MessageFailed = 105;
    /// One datagram received over UDP: its bytes. Scripts receive it as Message.
    static constexpr std::int32_t UdpMessage = 106;
};

}  // namespace hollin::net
