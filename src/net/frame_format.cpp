#include "net/frame_format.h"

#include <cstring>
#include <limits>

#include "net/byte_order.h"

#ifndef HOLLIN_FRAME_CHECK_ADDEND
#error "HOLLIN_FRAME_CHECK_ADDEND is a build setting (src/net/CMakeLists.txt)"
#endif
#ifndef HOLLIN_MAX_MESSAGE_SIZE
#error "HOLLIN_MAX_MESSAGE_SIZE is a build setting (src/net/CMakeLists.txt)"
#endif

namespace hollin::net {

namespace frame {

// Checked at compile time so that the cast in CheckAddend cannot change the value.
static_assert(HOLLIN_FRAME_CHECK_ADDEND >= 0 && HOLLIN_FRAME_CHECK_ADDEND <= 0xFFFFFFFFll,
              "the frame-check addend is an unsigned 32-bit value");
static_assert(HOLLIN_MAX_MESSAGE_SIZE > 0 &&
                  HOLLIN_MAX_MESSAGE_SIZE <= std::numeric_limits<std::int32_t>::max(),
              "the message size limit must fit the server frame's signed 32-bit length");

std::uint32_t CheckAddend() {
    return static_cast<std::uint32_t>(HOLLIN_FRAME_CHECK_ADDEND);
}

std::size_t MaxMessageSize() {
    return static_cast<std::size_t>(HOLLIN_MAX_MESSAGE_SIZE);
}

std::uint32_t CheckSum(std::uint32_t sec_id, std::span<const std::uint8_t> body) {
    std::uint32_t c = sec_id + CheckAddend();
    // The index is tested before it is decremented, so the loop ends after byte 0 and an empty
    // body skips it. If the starting sum were 5, body {1, 2} would give 10 ^ 2 = 8, then 16 ^ 1 =
    // 17.
    for (std::size_t i = body.size(); i-- > 0;) c = (c << 1) ^ body[i];
    return c;
}

void AppendClientFrame(FrameBytes& out, std::uint32_t sequence, std::span<const std::uint8_t> body) {
    if (body.size() > kMaxClientBody) {
        throw FrameError("a body of " + std::to_string(body.size()) +
                         " bytes is longer than a frame can carry (" + std::to_string(kMaxClientBody) + ")");
    }
    // Kept as an offset because resize may move the storage; the pointer is taken only afterwards.
    const std::size_t start = out.size();
    out.resize(start + kClientHeaderSize + body.size());
    std::uint8_t* p = out.data() + start;
    // The length leaves out its own two bytes: a 3-byte body gives 11 in a frame of 13 bytes.
    byte_order::StoreBigEndian(kClientLengthOverhead + body.size(), p, 2);
    byte_order::StoreBigEndian(CheckSum(sequence, body), p + 2, 4);
    byte_order::StoreBigEndian(sequence, p + 6, 4);
    if (!body.empty()) std::copy(body.begin(), body.end(), p + kClientHeaderSize);
}

FrameBytes EncodeClientFrame(std::uint32_t sequence, std::span<const std::uint8_t> body) {
    FrameBytes out;
    AppendClientFrame(out, sequence, body);
    return out;
}

void AppendServerFrame(FrameBytes& out, std::span<const std::uint8_t> body) {
    if (body.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw FrameError("a message of " + std::to_string(body.size()) + " bytes does not fit a frame");
    const std::size_t start = out.size();
    out.resize(start + kServerHeaderSize + body.size());
    byte_order::StoreBigEndian(body.size(), out.data() + start, 4);
    if (!body.empty()) std::copy(body.begin(), body.end(), out.data() + start + kServerHeaderSize);
}

FrameBytes EncodeServerFrame(std::span<const std::uint8_t> body) {
    FrameBytes out;
    AppendServerFrame(out, body);
    return out;
}

}  // namespace frame

std::size_t ServerFrameReader::CheckedLength(std::size_t at) const {
    const auto length = static_cast<std::int32_t>(byte_order::LoadBigEndian(storage_.data() + at, 4));
    if (length < 0) throw FrameError("a message length of " + std::to_string(length) + " is negative");
    if (static_cast<std::size_t>(length) > max_message_) {
        throw FrameError("a message length of " + std::to_string(length) + " is above the limit of " +
                         std::to_string(max_message_) + " bytes");
    }
    return static_cast<std::size_t>(length);
}

ServerFrameReader::ReadSpace ServerFrameReader::PrepareRead(std::size_t room) {
    // Grown, never shrunk: the read area settles at the largest room asked for.
    if (storage_.size() < buffered_ + room) storage_.resize(buffered_ + room);
    ReadSpace space;
    if (body_active_) space.body_rest = std::span<std::uint8_t>(body_).subspan(body_filled_);
    space.after = std::span<std::uint8_t>(storage_).subspan(buffered_, room);
    return space;
}

void ServerFrameReader::StartBody(std::span<const std::uint8_t> first, std::size_t length) {
    body_.reserve(length);
    body_.assign(first.begin(), first.end());
    body_.resize(length);
    body_filled_ = first.size();
    body_active_ = true;
}

void ServerFrameReader::KeepTail(std::size_t consumed) {
    if (consumed == 0) return;
    const std::size_t left = buffered_ - consumed;
    if (left > 0) std::memmove(storage_.data(), storage_.data() + consumed, left);
    buffered_ = left;
}

void ServerFrameReader::Clear() {
    buffered_ = 0;
    body_ = FrameBytes();
    body_filled_ = 0;
    body_active_ = false;
}

bool ClientFrameReader::Cut(std::size_t& at, ClientFrame& out) {
    const std::size_t available = buffer_.size() - at;
    if (available < 2) return false;
    const std::uint8_t* p = buffer_.data() + at;
    const auto length = static_cast<std::uint16_t>(byte_order::LoadBigEndian(p, 2));
    // A length of at least 8 also keeps the body range below from running backwards; exactly 8
    // means an empty body.
    if (length < frame::kClientLengthOverhead) {
        throw FrameError("a frame length of " + std::to_string(length) + " is shorter than its " +
                         std::to_string(frame::kClientLengthOverhead) + " bytes of checksum and sequence ID");
    }
    // Until the whole frame has arrived, neither the offset nor the output is touched, so the next
    // Append starts again from the same length field.
    if (available < 2u + length) return false;
    out.length = length;
    out.checksum = static_cast<std::uint32_t>(byte_order::LoadBigEndian(p + 2, 4));
    out.sequence = static_cast<std::uint32_t>(byte_order::LoadBigEndian(p + 6, 4));
    // Append reuses one ClientFrame whose body may have been moved out by the callback; assign
    // replaces whatever is left. For length 11 it copies bytes 10 to 12.
    out.body.assign(p + frame::kClientHeaderSize, p + 2 + length);
    at += 2u + length;
    return true;
}

}  // namespace hollin::net
