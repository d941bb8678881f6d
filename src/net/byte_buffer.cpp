/*
 * Turns values into message bytes and back over one stream held in an optional. Every operation
 * reaches that stream through Stream(), directly or by way of Writer() or Reader(), so a closed
 * buffer throws before anything else happens. Counted blocks share WriteCounted and TakeCounted16.
 * Base64 is not symmetrical: it is written with a 16-bit count or none, but read with a 32-bit
 * one, so the reads here do not undo the writes.
 */
#include "net/byte_buffer.h"

#include <bit>
#include <string>

#include "engine/base/text_bytes.h"
#include "engine/base/utf8.h"
#include "net/base64.h"
#include "net/byte_order.h"

namespace hollin::net {
namespace {

// The explicit length keeps NUL bytes inside the block.
std::string AsString(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

// Constructed in place because an empty optional means closed.
ByteBuffer::ByteBuffer() : stream_(std::in_place) {}

ByteBuffer::ByteBuffer(std::span<const std::uint8_t> bytes)
    : stream_(std::in_place, std::vector<std::uint8_t>(bytes.begin(), bytes.end())) {}

ByteBuffer::ByteBuffer(std::vector<std::uint8_t>&& bytes) : stream_(std::in_place, std::move(bytes)) {}

// Code that uses stream_ directly must first have called this, Writer() or Reader(); dereferencing
// the empty optional of a closed buffer is undefined.
MemoryStream& ByteBuffer::Stream() {
    if (!stream_) throw ByteStreamError("the ByteBuffer is closed");
    return *stream_;
}

// ---- Writes ------------------------------------------------------------------------------------------

void ByteBuffer::WriteByte(std::uint8_t v) {
    Writer().WriteByte(v);
}
void ByteBuffer::WriteShort(std::uint16_t v) {
    Writer().WriteUInt16(v);
}
void ByteBuffer::WriteInt(std::int32_t v) {
    Writer().WriteInt32(v);
}
void ByteBuffer::WriteLong(std::int64_t v) {
    Writer().WriteInt64(v);
}

// The writer emits IEEE 754 bytes least significant first; turned around here, the sign and exponent
// byte comes first.
void ByteBuffer::WriteFloat(float v) {
    std::uint8_t bytes[4];
    // 1.0f has the bits 0x3F800000 and goes out as 3F 80 00 00.
    byte_order::StoreBigEndian(std::bit_cast<std::uint32_t>(v), bytes, 4);
    Writer().WriteBytes(bytes);
}

void ByteBuffer::WriteDouble(double v) {
    std::uint8_t bytes[8];
    byte_order::StoreBigEndian(std::bit_cast<std::uint64_t>(v), bytes, 8);
    Writer().WriteBytes(bytes);
}

void ByteBuffer::WriteCounted(std::span<const std::uint8_t> bytes, const char* operation) {
    // Made first, so that a closed buffer is reported before an oversized block and stream_ is
    // known to be filled below.
    MyWriter writer = Writer();
    // Refused rather than sent with a count that holds only the low 16 bits of the length.
    if (bytes.size() > kMaxCounted) {
        throw ByteStreamError(std::string(operation) + ": " + std::to_string(bytes.size()) +
                              " bytes do not fit a 16-bit count (at most 65535)");
    }
    // A buffer over fixed bytes refuses count and bytes together, so no count without its bytes.
    stream_->RequireRoom(bytes.size() + 2);
    // The cast loses nothing after the check above: 300 bytes give the count 01 2C.
    writer.WriteUInt16(static_cast<std::uint16_t>(bytes.size()));
    writer.WriteBytes(bytes);
}

// The count is taken after the repair, because U+FFFD needs three bytes: a lone FF is written as
// 00 03 EF BF BD. A text within the limit can therefore grow past it and be refused.
void ByteBuffer::WriteString(std::string_view text) {
    const auto bytes = engine::TextBytes(text);
    if (engine::utf8::IsValid(bytes)) {
        WriteCounted(bytes, "WriteString");
    } else {
        const std::string clean = engine::utf8::Sanitize(bytes);
        WriteCounted(engine::TextBytes(clean), "WriteString");
    }
}

void ByteBuffer::WriteBytes(std::span<const std::uint8_t> bytes) {
    WriteCounted(bytes, "WriteBytes");
}
void ByteBuffer::WriteBytesNoLenth(std::span<const std::uint8_t> bytes) {
    Writer().WriteBytes(bytes);
}
// Unlike WriteString, this leaves ill-formed UTF-8 untouched, so it suits binary data held in a
// string.
void ByteBuffer::WriteBuffer(std::string_view bytes) {
    WriteCounted(engine::TextBytes(bytes), "WriteBuffer");
}

// Encoded straight into the stream: no copy of the symbols is made.
void ByteBuffer::WriteBase64(std::span<const std::uint8_t> bytes, bool counted) {
    MemoryStream& stream = Stream();
    // Needed before encoding, since the count stands in front of the symbols. The limit applies to
    // this size, not to the shorter input.
    const std::size_t encoded = Base64::EncodedSize(bytes.size());
    if (counted) {
        if (encoded > kMaxCounted) {
            throw ByteStreamError("WriteBase64Buffer: " + std::to_string(encoded) +
                                  " symbols do not fit a 16-bit count (at most 65535)");
        }
        // Room for count and symbols is checked together, so a full fixed buffer is not left with
        // a count alone.
        stream.RequireRoom(encoded + 2);
        MyWriter(stream).WriteUInt16(static_cast<std::uint16_t>(encoded));
    }
    // Claimed only after the count is written, so the symbols land behind it.
    Base64::Inst().EncodeInto(bytes, stream.Claim(encoded));
}

void ByteBuffer::WriteBase64Buffer(std::string_view bytes) {
    WriteBase64(engine::TextBytes(bytes), true);
}
void ByteBuffer::WriteBase64NoLenth(std::string_view bytes) {
    WriteBase64(engine::TextBytes(bytes), false);
}
void ByteBuffer::WriteBase64BytesNoLenth(std::span<const std::uint8_t> bytes) {
    WriteBase64(bytes, false);
}

// ---- Reads -------------------------------------------------------------------------------------------

std::uint8_t ByteBuffer::ReadByte() {
    return Reader().ReadByte();
}
std::uint16_t ByteBuffer::ReadShort() {
    return Reader().ReadUInt16();
}
std::int32_t ByteBuffer::ReadInt() {
    return Reader().ReadInt32();
}
std::int64_t ByteBuffer::ReadLong() {
    return Reader().ReadInt64();
}

float ByteBuffer::ReadFloat() {
    std::uint8_t bytes[4];
    Reader().ReadExact(bytes);
    // LoadBigEndian returns 64 bits, and bit_cast needs a source as wide as the float, hence the
    // narrowing.
    return std::bit_cast<float>(static_cast<std::uint32_t>(byte_order::LoadBigEndian(bytes, 4)));
}

double ByteBuffer::ReadDouble() {
    std::uint8_t bytes[8];
    Reader().ReadExact(bytes);
    return std::bit_cast<double>(byte_order::LoadBigEndian(bytes, 8));
}

// Returns a view into the stream, not a copy, so callers copy the bytes before the buffer is
// written to or closed. With a count of 10 and 4 bytes left, the view holds 4 and nothing is
// thrown.
std::span<const std::uint8_t> ByteBuffer::TakeCounted16() {
    const std::uint16_t count = Reader().ReadUInt16();
    return stream_->Take(count);
}

// The repaired text can be longer than the count read, as one bad byte may become three.
std::string ByteBuffer::ReadString() {
    const auto bytes = TakeCounted16();
    return engine::utf8::IsValid(bytes) ? AsString(bytes) : engine::utf8::Sanitize(bytes);
}

std::vector<std::uint8_t> ByteBuffer::ReadBytes() {
    const auto bytes = TakeCounted16();
    return {bytes.begin(), bytes.end()};
}

std::string ByteBuffer::ReadBuffer() {
    return AsString(TakeCounted16());
}

std::vector<std::uint8_t> ByteBuffer::DecodeBase64Counted32() {
    MyReader reader = Reader();
    // Remembered so that a refused count can be put back.
    const std::size_t start = stream_->Position();
    const std::int32_t count = reader.ReadInt32();
    // Tested before the cast to size_t, where -1 would become a huge length.
    if (count < 0) {
        stream_->Seek(start);
        throw ByteStreamError("ReadBase64: negative count " + std::to_string(count));
    }
    // Take moves past the symbols before Decode sees them, so a decoding error leaves the position
    // behind the block.
    return Base64::Inst().Decode(stream_->Take(static_cast<std::size_t>(count)));
}

std::string ByteBuffer::ReadBase64Buffer() {
    return AsString(DecodeBase64Counted32());
}
std::vector<std::uint8_t> ByteBuffer::ReadBase64Bytes() {
    return DecodeBase64Counted32();
}

// ---- The whole buffer ----------------------------------------------------------------------------------

std::vector<std::uint8_t> ByteBuffer::ToBytes() {
    // Also the check for a closed buffer, which makes the direct use of stream_ below valid.
    Writer().Flush();
    const auto data = stream_->Data();
    return {data.begin(), data.end()};
}

void ByteBuffer::Flush() {
    Writer().Flush();
}

void ByteBuffer::Close() {
    // Called only for its throw: resetting an empty optional does nothing, so a second Close would
    // otherwise pass silently.
    Stream();
    stream_.reset();
}

std::string ByteBuffer::BytesToString(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        // High half first, and a leading zero is kept: 0x0A gives "0A".
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 15]);
    }
    return text;
}

}  // namespace hollin::net
