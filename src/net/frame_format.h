#pragma once
// The game server's TCP frame format, both directions. The client (socket_client.h) and the development
// server (src/tools/devserver) read and write frames only through this module, so they cannot drift apart.
//
// Client to server, all integers big-endian:
//   u16 length (8 + body length: it counts the checksum, the sequence ID and the body)
//   u32 checksum (CheckSum of the sequence ID and the body)
//   u32 sequence ID
//   body
// Server to client:
//   i32 length L (the body bytes that follow; the field itself is not counted)
//   body of L bytes
//
// Both build settings below are shared with the server: HOLLIN_FRAME_CHECK_ADDEND (the checksum's addend)
// and HOLLIN_MAX_MESSAGE_SIZE (the largest server message a client accepts). They are compiled into
// frame_format.cpp only.
//
// Not thread-safe: a reader has one owner at a time.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/memory_stream.h"
#include "net/my_reader.h"

namespace hollin::net {

using FrameBytes = std::vector<std::uint8_t>;

/// Bytes that break the frame format: a length that is negative, above the limit, or too short to
/// hold a client frame's header; a body too long for a client frame.
class FrameError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace frame {

/// The client frame's fields before the body: length, checksum, sequence ID.
constexpr std::size_t kClientHeaderSize = 10;
/// The bytes a client frame's length counts besides the body.
constexpr std::size_t kClientLengthOverhead = 8;
/// The longest body a client frame can carry: its 16-bit length must hold 8 + n.
constexpr std::size_t kMaxClientBody = 0xFFFF - kClientLengthOverhead;
/// The server frame's length field.
constexpr std::size_t kServerHeaderSize = 4;

/// The fixed addend of the checksum (build setting HOLLIN_FRAME_CHECK_ADDEND).
std::uint32_t CheckAddend();
/// The largest server message body accepted by default (build setting HOLLIN_MAX_MESSAGE_SIZE).
std::size_t MaxMessageSize();

/// c = sec_id + CheckAddend(); then for each body byte from the last to the first, c = (c << 1) ^ byte,
/// all modulo 2^32. An empty body gives sec_id + CheckAddend().
std::uint32_t CheckSum(std::uint32_t sec_id, std::span<const std::uint8_t> body);

/// Appends one client frame for `body` with sequence ID `sequence` to `out`. Throws FrameError (and
/// appends nothing) for a body longer than kMaxClientBody, whose length the 16-bit field cannot hold.
void AppendClientFrame(FrameBytes& out, std::uint32_t sequence, std::span<const std::uint8_t> body);
FrameBytes EncodeClientFrame(std::uint32_t sequence, std::span<const std::uint8_t> body);

/// Appends one server frame for `body` to `out`. Throws FrameError for a body above INT32_MAX bytes.
void AppendServerFrame(FrameBytes& out, std::span<const std::uint8_t> body);
FrameBytes EncodeServerFrame(std::span<const std::uint8_t> body);

}  // namespace frame

/// One client frame as the server reads it.
struct ClientFrame {
    std::uint16_t length = 0;
    std::uint32_t checksum = 0;
    std::uint32_t sequence = 0;
    FrameBytes body;
    /// Whether `checksum` is CheckSum(sequence, body).
    bool ChecksumMatches() const { return checksum == frame::CheckSum(sequence, body); }
};

/// Cuts the server's byte stream into message bodies (the client's reassembly).
///
/// Received bytes are appended at the end; then, while at least 5 bytes are buffered, the 4-byte length L
/// is read and, once L more bytes are there, those bytes are one message. A frame with L = 0 at the very
/// end of what has arrived therefore waits for one more byte. Afterwards only the unconsumed tail is kept,
/// so the buffer never holds more than one partial frame (bounded by the largest accepted message).
/// A length that is negative or above the limit throws FrameError before anything of that frame is
/// buffered; the reader is then unusable until Clear().
class ServerFrameReader {
  public:
    explicit ServerFrameReader(std::size_t max_message = frame::MaxMessageSize())
        : max_message_(max_message) {}

    /// Appends `bytes` and calls on_message(std::span<const std::uint8_t> body) for each complete message,
    /// in order. The span is valid only during the call.
    template <class OnMessage>
    void Append(std::span<const std::uint8_t> bytes, OnMessage&& on_message) {
        stream_.Seek(stream_.Length());
        stream_.Write(bytes);
        stream_.Seek(0);
        MyReader reader(stream_);
        while (stream_.Remaining() > frame::kServerHeaderSize) {
            const std::int32_t length = reader.ReadInt32();
            CheckLength(length);
            if (stream_.Remaining() < static_cast<std::size_t>(length)) {
                stream_.Seek(stream_.Position() - frame::kServerHeaderSize);
                break;
            }
            on_message(stream_.Take(static_cast<std::size_t>(length)));
        }
        KeepTail();
    }

    /// Bytes waiting for the rest of their frame.
    std::size_t Buffered() const { return stream_.Length(); }
    /// The stream's length minus its position (0 between appends: the tail is kept from position 0 and
    /// the position left after it).
    std::int64_t Remaining() const { return static_cast<std::int64_t>(stream_.Remaining()); }
    /// Forgets any partial frame.
    void Clear();
    std::size_t max_message() const { return max_message_; }

  private:
    void CheckLength(std::int32_t length);
    /// Moves whatever follows the position to the start and drops the rest.
    void KeepTail();

    MemoryStream stream_;
    std::size_t max_message_;
};

/// Cuts a client's byte stream into frames (the server's side). A length below 8 is a FrameError; the
/// 16-bit length bounds a frame to 65,537 bytes, so the buffer never holds more than one such frame.
class ClientFrameReader {
  public:
    /// Appends `bytes` and calls on_frame(ClientFrame&&) for each complete frame, in order.
    template <class OnFrame>
    void Append(std::span<const std::uint8_t> bytes, OnFrame&& on_frame) {
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
        std::size_t at = 0;
        ClientFrame f;
        while (Cut(at, f)) on_frame(std::move(f));
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(at));
    }
    std::size_t Buffered() const { return buffer_.size(); }

  private:
    /// Cuts the frame at `at` into `out` and advances `at`; false when it is not complete yet.
    bool Cut(std::size_t& at, ClientFrame& out);

    FrameBytes buffer_;
};

}  // namespace hollin::net
