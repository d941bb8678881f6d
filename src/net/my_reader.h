#pragma once
// The binary reader of the wire format: 16- and 32-bit integers most significant byte first; single
// bytes and blocks as they are; 64-bit integers, floats and doubles least significant byte first.
//
// Reads at the stream's position. A fixed-width read with too few bytes left throws EndOfDataError and
// consumes nothing; a block read returns what is left when fewer bytes remain than asked for.
// The reader does not own the stream, which must outlive it; it is a handle that costs nothing to make.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "net/byte_order.h"
#include "net/memory_stream.h"

namespace hollin::net {

class MyReader {
  public:
    explicit MyReader(MemoryStream& stream) : stream_(&stream) {}

    std::uint8_t ReadByte() { return static_cast<std::uint8_t>(Get<1>(true)); }
    /// Up to `count` bytes (fewer at the end of the stream).
    std::vector<std::uint8_t> ReadBytes(std::size_t count) {
        const auto taken = stream_->Take(count);
        return {taken.begin(), taken.end()};
    }
    /// Exactly out.size() bytes, or EndOfDataError.
    void ReadExact(std::span<std::uint8_t> out) { stream_->ReadExact(out); }

    std::uint16_t ReadUInt16() { return static_cast<std::uint16_t>(Get<2>(true)); }
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Get<4>(true))); }
    std::int64_t ReadInt64() { return static_cast<std::int64_t>(Get<8>(false)); }
    /// IEEE 754, least significant byte first.
    float ReadSingle() { return std::bit_cast<float>(static_cast<std::uint32_t>(Get<4>(false))); }
    double ReadDouble() { return std::bit_cast<double>(Get<8>(false)); }

    MemoryStream& Stream() const { return *stream_; }

  private:
    template <int Width>
    std::uint64_t Get(bool big_endian) {
        std::uint8_t bytes[Width];
        stream_->ReadExact(bytes);
        return big_endian ? byte_order::LoadBigEndian(bytes, Width)
                          : byte_order::LoadLittleEndian(bytes, Width);
    }

    MemoryStream* stream_;
};

}  // namespace hollin::net
