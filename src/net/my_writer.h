#pragma once
// The binary writer of the wire format: 16- and 32-bit integers most significant byte first; single
// bytes and blocks as they are; 64-bit integers, floats and doubles least significant byte first (the
// message buffer turns floats and doubles around itself).
//
// Writes at the stream's position. The writer does not own the stream, which must outlive it; it is a
// handle that costs nothing to make.

#include <bit>
#include <cstdint>
#include <span>

#include "net/byte_order.h"
#include "net/memory_stream.h"

namespace hollin::net {

class MyWriter {
  public:
    explicit MyWriter(MemoryStream& stream) : stream_(&stream) {}

    void WriteByte(std::uint8_t v) { stream_->Write(std::span<const std::uint8_t>(&v, 1)); }
    /// The bytes as they are, no count.
    void WriteBytes(std::span<const std::uint8_t> bytes) { stream_->Write(bytes); }

    void WriteUInt16(std::uint16_t v) { Put<2>(v, true); }
    void WriteInt32(std::int32_t v) { Put<4>(static_cast<std::uint32_t>(v), true); }
    void WriteUInt32(std::uint32_t v) { Put<4>(v, true); }
    void WriteInt64(std::int64_t v) { Put<8>(static_cast<std::uint64_t>(v), false); }
    /// IEEE 754, least significant byte first.
    void WriteSingle(float v) { Put<4>(std::bit_cast<std::uint32_t>(v), false); }
    void WriteDouble(double v) { Put<8>(std::bit_cast<std::uint64_t>(v), false); }

    /// Nothing is buffered: every write has reached the stream when it returns.
    void Flush() {}

    MemoryStream& Stream() const { return *stream_; }

  private:
    template <int Width>
    void Put(std::uint64_t v, bool big_endian) {
        std::uint8_t bytes[Width];
        if (big_endian) {
            byte_order::StoreBigEndian(v, bytes, Width);
        } else {
            byte_order::StoreLittleEndian(v, bytes, Width);
        }
        stream_->Write(bytes);
    }

    MemoryStream* stream_;
};

}  // namespace hollin::net
