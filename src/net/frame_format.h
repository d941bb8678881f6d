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

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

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
/// Bytes come in either by Append (a copy of given bytes) or by a read straight into the reader's own
/// storage: PrepareRead says where the next read goes, Received takes what it put there. While at least
/// 5 bytes wait, the 4-byte length L is read and, once L more bytes are there, those bytes are one
/// message. A frame with L = 0 at the very end of what has arrived therefore waits for one more byte.
/// A body that has not arrived whole is moved into a buffer of its own, of its final size, and the rest
/// of it is read straight into that buffer: so every body byte is copied at most once after the socket
/// read (Body::Take moves such a body out whole), and the reader keeps at most one partial header
/// besides (a partial frame is bounded by the largest accepted message). A length that is negative or
/// above the limit throws FrameError before anything of that frame is buffered; the reader is then
/// unusable until Clear().
class ServerFrameReader {
  public:
    /// One complete message body, valid during the call that hands it out.
    class Body {
      public:
        std::span<const std::uint8_t> bytes() const { return bytes_; }
        operator std::span<const std::uint8_t>() const { return bytes_; }  // NOLINT: read as a span
        /// The body as bytes of its own: moved out when it was read into a buffer of its own, else a copy.
        FrameBytes Take() { return own_ ? std::move(*own_) : FrameBytes(bytes_.begin(), bytes_.end()); }

      private:
        friend class ServerFrameReader;
        Body(std::span<const std::uint8_t> bytes, FrameBytes* own) : bytes_(bytes), own_(own) {}
        std::span<const std::uint8_t> bytes_;
        FrameBytes* own_;
    };

    /// Where a read puts its bytes, in this order: the rest of the body in progress (empty when there is
    /// none), then `room` bytes for what follows it.
    struct ReadSpace {
        std::span<std::uint8_t> body_rest;
        std::span<std::uint8_t> after;
    };

    explicit ServerFrameReader(std::size_t max_message = frame::MaxMessageSize())
        : max_message_(max_message) {}

    /// Appends a copy of `bytes` and calls on_message(Body&) for each complete message, in order (a
    /// callable taking std::span<const std::uint8_t> serves too).
    template <class OnMessage>
    void Append(std::span<const std::uint8_t> bytes, OnMessage&& on_message) {
        while (!bytes.empty()) {
            const ReadSpace space = PrepareRead(bytes.size());
            const std::size_t into_body = std::min(space.body_rest.size(), bytes.size());
            std::copy_n(bytes.begin(), into_body, space.body_rest.begin());
            const std::size_t after = std::min(space.after.size(), bytes.size() - into_body);
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(into_body), after, space.after.begin());
            bytes = bytes.subspan(into_body + after);
            Received(into_body + after, on_message);
        }
    }

    /// The space for the next read, with `room` bytes after the body in progress. Valid until the next
    /// call on the reader.
    ReadSpace PrepareRead(std::size_t room);

    /// Takes `n` bytes that a read put into the space PrepareRead gave last (the body's rest first),
    /// and calls on_message(Body&) for each message they complete, in order.
    template <class OnMessage>
    void Received(std::size_t n, OnMessage&& on_message) {
        if (body_active_) {
            const std::size_t into_body = std::min(n, body_.size() - body_filled_);
            body_filled_ += into_body;
            n -= into_body;
            if (body_filled_ == body_.size()) {
                body_active_ = false;
                Body body(body_, &body_);
                on_message(body);
                body_ = FrameBytes();
            }
        }
        buffered_ += n;
        std::size_t at = 0;
        while (!body_active_ && buffered_ - at > frame::kServerHeaderSize) {
            const std::size_t length = CheckedLength(at);
            const std::size_t available = buffered_ - at - frame::kServerHeaderSize;
            const std::uint8_t* start = storage_.data() + at + frame::kServerHeaderSize;
            if (length > available) {
                StartBody(std::span<const std::uint8_t>(start, available), length);
                at = buffered_;
                break;
            }
            at += frame::kServerHeaderSize + length;
            Body body(std::span<const std::uint8_t>(start, length), nullptr);
            on_message(body);
        }
        KeepTail(at);
    }

    /// Bytes waiting for the rest of their frame, its length field included.
    std::size_t Buffered() const {
        return buffered_ + (body_active_ ? frame::kServerHeaderSize + body_filled_ : 0);
    }
    /// Forgets any partial frame.
    void Clear();
    std::size_t max_message() const { return max_message_; }

  private:
    /// The length field at `at`; throws FrameError for one that is negative or above the limit.
    std::size_t CheckedLength(std::size_t at) const;
    /// Moves the first bytes of a body of `length` into a buffer of its own.
    void StartBody(std::span<const std::uint8_t> first, std::size_t length);
    /// Moves the bytes from `consumed` on to the start.
    void KeepTail(std::size_t consumed);

    FrameBytes storage_;           // the read area; its size is its capacity
    std::size_t buffered_ = 0;     // bytes of storage_ in use, from its start: at most a partial header
    FrameBytes body_;              // the body in progress, of its final size, when body_active_
    std::size_t body_filled_ = 0;  // its bytes received so far
    bool body_active_ = false;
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
