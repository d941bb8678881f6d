#pragma once
// The one TCP connection between the game and its server.
//
// The client connects, frames and sends the messages that scripts build (frame_format.h), reads the
// server's byte stream, cuts it into messages, and reports everything that happens as events on the
// network event queue (network_events.h, codes of protocal.h). It never calls scripts.
//
// Threads: every step runs on the main thread. Connects, reads, writes, look-ups and timers are
// asynchronous operations on the main I/O context (engine/base/main_io.h), whose handlers the frame loop
// runs on the main thread. A connect attempt and each write hold a PendingIo token until they end, so
// unthrottled frames see their outcome on the next frame; the standing read of an open connection holds
// none.
//
// Endings of a connection, each with one event and the warning "Connection was closed:>" + text:
//   connect failed or timed out (5000 ms)       Disconnect 103  "tcp connect failed! server is offline!"
//   error while starting the attempt            Exception 102   "tcp connect failed!.." + message
//   Close, OnRemove, or ConnectServer while connected
//                                               Exception 102   "user disconnected!"
//   the server closed the connection            Disconnect 103  "BytesRead < 1"
//   read error, or a received length that is negative or above the message size limit
//                                               Exception 102   the error's message
//   write error                                 Exception 102   "tcp send failed!.." + message
// Other events: Connect 101 when connected; Message 104 with each body; MessageFailed 105 with the body
// (framed) or the bytes (raw) of a send made without a live connection, or of a framed body too long
// for the 16-bit length (which is then not sent and does not advance the sequence ID).
//
// Reading is bounded (network_limits.h): the client stops reading while the messages it queued and its
// partial frame fill the receive buffer, until dispatch has taken the queue down to half of it, and it
// reads at most NetworkLimits::read_bytes_per_turn bytes in one turn of the main I/O context (one
// frame's poll), going on in the next; each read asks for no more than those bounds leave (but at least
// MIN_READ), besides the rest of a body in progress. A body is copied once, from the read into the
// bytes its Message event carries, or not at all when it was read straight into a buffer of its own
// (frame_format.h); the messages of one read are queued together. Nothing is dropped and the order is kept; a
// server that sends faster than the scripts take its messages is slowed by TCP's flow control. While reading
// waits, an ending of the connection by the server is seen once reading goes on; Close ends it at once.
//
// Writes on one connection go to the socket one after the other, in call order, so frames never
// interleave. The sequence ID is 1 after creation, after each connect and after each ending, and grows by
// one for each framed send that was composed.
//
// On iOS (engine::Application platform IPhonePlayer) with IPv6 available, an attempt first looks the host
// up (at most 2000 ms) and connects to its first IPv6 address other than "::1"; when that attempt fails,
// IPv6 is given up for the life of this client and the attempt is made again over IPv4.

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/base/object.h"
#include "net/byte_buffer.h"

namespace hollin::net {

class ByteBufferObject;

class SocketClient {
  public:
    /// Why a connection ended.
    enum class DisType { Exception = 0, Disconnect = 1 };

    /// The most bytes one socket read asks for besides the rest of a message body in progress (which a
    /// read always asks for whole, straight into the body's own buffer), and the least it asks for when
    /// the bounds of network_limits.h leave less room than that.
    static constexpr std::size_t MAX_READ = 64 * 1024;
    static constexpr std::size_t MIN_READ = 4 * 1024;
    static constexpr std::chrono::milliseconds kSocketTimeout{2000};
    static constexpr std::chrono::milliseconds kConnectTimeout{5000};
    static constexpr std::chrono::milliseconds kLookupTimeout{2000};

    SocketClient();
    /// Ends a connection or attempt still open (as OnRemove does).
    ~SocketClient();
    SocketClient(const SocketClient&) = delete;
    SocketClient& operator=(const SocketClient&) = delete;

    /// Makes the reassembly buffer ready. Called when the network manager is created.
    void OnRegister();
    /// Ends the connection or attempt in progress (Exception 102, "user disconnected!") and drops the
    /// reassembly buffer. Called when the network manager is destroyed; the client does nothing more.
    void OnRemove();

    /// Whether there is a connection and it is live (connected, not ended).
    bool connected() const;
    /// Whether an attempt is in progress.
    bool connecting() const;

    /// ConnectServer(AppConst::SocketAddress, AppConst::SocketPort).
    void SendConnect();
    /// Starts an attempt; ignored while one is in progress. A live connection is ended first
    /// (Exception 102, "user disconnected!").
    void ConnectServer(const std::string& host, int port);

    /// Frames the buffer's bytes with the current sequence ID and sends the frame; returns the sequence ID
    /// after the frame was composed (one more than the frame carries). The buffer is closed once the
    /// write has finished or failed; a send without a live connection leaves it open. Throws
    /// std::invalid_argument for an empty reference and the buffer's own errors (a closed buffer).
    std::uint32_t SendMessage(const engine::Ref<ByteBufferObject>& buffer);
    /// Sends the buffer's bytes unframed; the sequence ID and the buffer are left alone. Without a live
    /// connection, an attempt in progress is closed too (it then ends as a failed connect).
    void RawSendMessage(ByteBuffer& buffer);
    /// Ends the connection (Exception 102, "user disconnected!") once its read loop sees the request;
    /// nothing when no read loop was ever started or the last one has ended.
    void Close();

    static std::uint32_t CheckSum(std::uint32_t sec_id, std::span<const std::uint8_t> body);
    /// The low `len` bytes of `val` in reverse order (len 1 to 8; len <= 0 gives 0).
    static std::uint64_t ChangeEndian(std::uint64_t val, int len);

    /// Received bytes not yet looked at: always 0 between reads, since the reader looks at every byte of
    /// a read as it takes it (what waits for the rest of its message is BufferedBytes).
    std::int64_t RemainingBytes() const;
    /// Received bytes that wait for the rest of their message.
    std::size_t BufferedBytes() const;
    /// The sequence ID that the next framed message carries.
    std::uint32_t SequenceID() const;

  private:
    struct Core;
    std::shared_ptr<Core> core_;  // shared with the handlers of pending operations
};

}  // namespace hollin::net
