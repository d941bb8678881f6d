#pragma once
// The binary message builder and reader that scripts use for every server message.
//
// One in-memory stream with one position: a buffer is either created empty and written (then taken with
// ToBytes), or created from received bytes and read from the start. Byte orders are mixed on purpose and
// are part of the server's wire format: 16- and 32-bit integers, floats, doubles and every count are
// big-endian; 64-bit integers are little-endian.
//
// Errors (all thrown; nothing is written or consumed by the failing step, except that a Base64 read
// refused for its symbols has consumed its count and symbols):
//  - EndOfDataError: a fixed-width read, or the count of a counted read, with too few bytes left;
//  - ByteStreamError: any use after Close; a write past the end of a buffer created from bytes; a text or
//    block of more than 65535 bytes for a 16-bit count; a negative 32-bit Base64 count.
//  - std::invalid_argument: Base64 symbols of 128 or more in a Base64 read.
// A counted read whose count exceeds what is left returns what is left.
// The script face refuses a nil text or block before it reaches these operations.
//
// Texts are UTF-8. A text that is not well-formed UTF-8 is read and written with U+FFFD in place of each
// ill-formed part, so that counts always match the bytes written.
//
// Not thread-safe: one owner at a time (move-only; a moved-from buffer is closed).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/memory_stream.h"
#include "net/my_reader.h"
#include "net/my_writer.h"

namespace hollin::net {

class ByteBuffer {
  public:
    /// The largest text or block that a 16-bit count can announce.
    static constexpr std::size_t kMaxCounted = 0xFFFF;

    /// An empty, growable buffer.
    ByteBuffer();
    /// A fixed-size buffer over a copy of these bytes, for reading from the start.
    explicit ByteBuffer(std::span<const std::uint8_t> bytes);
    /// A fixed-size buffer over these bytes (moved in, not copied).
    explicit ByteBuffer(std::vector<std::uint8_t>&& bytes);

    /// A moved-from buffer is closed.
    ByteBuffer(ByteBuffer&& other) noexcept : stream_(std::move(other.stream_)) { other.stream_.reset(); }
    ByteBuffer& operator=(ByteBuffer&& other) noexcept {
        stream_ = std::move(other.stream_);
        other.stream_.reset();
        return *this;
    }
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    void WriteByte(std::uint8_t v);
    void WriteShort(std::uint16_t v);
    void WriteInt(std::int32_t v);
    void WriteLong(std::int64_t v);
    void WriteFloat(float v);
    void WriteDouble(double v);
    /// 16-bit count of UTF-8 bytes, then the bytes (no terminator).
    void WriteString(std::string_view text);
    /// 16-bit count, then the bytes.
    void WriteBytes(std::span<const std::uint8_t> bytes);
    void WriteBytesNoLenth(std::span<const std::uint8_t> bytes);
    /// WriteBytes of the string's bytes.
    void WriteBuffer(std::string_view bytes);
    /// 16-bit count of the Base64 symbols, then the symbols.
    void WriteBase64Buffer(std::string_view bytes);
    void WriteBase64NoLenth(std::string_view bytes);
    void WriteBase64BytesNoLenth(std::span<const std::uint8_t> bytes);

    std::uint8_t ReadByte();
    std::uint16_t ReadShort();
    std::int32_t ReadInt();
    std::int64_t ReadLong();
    float ReadFloat();
    double ReadDouble();
    /// 16-bit count, then that many bytes as UTF-8.
    std::string ReadString();
    /// 16-bit count, then that many bytes.
    std::vector<std::uint8_t> ReadBytes();
    std::string ReadBuffer();
    /// 32-bit signed count, then that many Base64 symbols, decoded.
    std::string ReadBase64Buffer();
    std::vector<std::uint8_t> ReadBase64Bytes();

    /// A copy of the whole content whatever the position; the position does not move.
    std::vector<std::uint8_t> ToBytes();
    void Flush();
    /// Drops the writer, the reader and the stream; every later call, Close included, throws.
    void Close();
    bool IsClosed() const { return !stream_.has_value(); }

    /// Each byte as two upper-case hexadecimal digits, no separators.
    static std::string BytesToString(std::span<const std::uint8_t> bytes);

  private:
    MemoryStream& Stream();
    // The writer and the reader are handles over the one stream, made for each operation, so that a
    // moved buffer never holds a handle to a stream it no longer has.
    MyWriter Writer() { return MyWriter(Stream()); }
    MyReader Reader() { return MyReader(Stream()); }
    void WriteCounted(std::span<const std::uint8_t> bytes, const char* operation);
    void WriteBase64(std::span<const std::uint8_t> bytes, bool counted);
    std::span<const std::uint8_t> TakeCounted16();
    std::vector<std::uint8_t> DecodeBase64Counted32();

    std::optional<MemoryStream> stream_;  // empty once closed
};

}  // namespace hollin::net
