// ByteBuffer: the first byte chooses the mode.
//  - Reading: the rest is a received message read by a sequence of reads (chosen by the bytes
//    themselves); every failure must be one of the documented errors.
//  - Round trip: the rest is a program of writes with their values; reading the result back with the
//    matching reads must give every value back and end exactly at the end.
//  - In place: a buffer over the bytes is overwritten; it must never change length.

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "crypto/error_sink.h"
#include "engine/base/utf8.h"
#include "net/byte_buffer.h"

namespace {

using hollin::net::ByteBuffer;
using hollin::net::ByteStreamError;

// A cursor over the fuzzer's bytes, which it does not own, so they must outlive it. Numbers read
// past the end come out as zeros instead of failing, so any input is a complete program of
// operations.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return pos_ >= size_; }
    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // Builds the value with the first byte highest: 01 02 gives 0x0102 = 258. If the input ends
    // early the missing low bytes are zero, so a lone 01 read as two bytes gives 256. At most 8
    // bytes fit the result.
    std::uint64_t Word(int bytes) {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v = (v << 8) | Byte();
        return v;
    }
    // The first byte sets the length through a remainder, so it lies between 0 and max: with max
    // 40, a byte of 45 asks for 45 % 41 = 4 characters. The characters are raw input and need not
    // be valid UTF-8.
    std::string Text(std::size_t max) {
        const std::size_t n = std::min<std::size_t>(Byte() % (max + 1), size_ - std::min(pos_, size_));
        std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return s;
    }
    // Gives what is left without moving the cursor, so a caller that splits it must read the parts
    // on its own.
    std::span<const std::uint8_t> Rest() const {
        return {data_ + std::min(pos_, size_), size_ - std::min(pos_, size_)};
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Each byte of ops selects one read on the same buffer, so a read starts wherever the earlier
// ones, failed ones included, left the position. An exception of any type not caught here ends the
// run as a finding.
void ReadMessage(std::span<const std::uint8_t> message, std::span<const std::uint8_t> ops) {
    ByteBuffer in(message);
    for (std::uint8_t op : ops) {
        try {
            switch (op % 11) {
                case 0:
                    in.ReadByte();
                    break;
                case 1:
                    in.ReadShort();
                    break;
                case 2:
                    in.ReadInt();
                    break;
                case 3:
                    in.ReadLong();
                    break;
                case 4:
                    in.ReadFloat();
                    break;
                case 5:
                    in.ReadDouble();
                    break;
                case 6:
                    in.ReadString();
                    break;
                case 7:
                    in.ReadBytes();
                    break;
                case 8:
                    in.ReadBuffer();
                    break;
                case 9:
                    in.ReadBase64Buffer();
                    break;
                case 10:
                    in.ReadBase64Bytes();
                    break;
            }
        } catch (const ByteStreamError&) {
        } catch (const std::invalid_argument&) {  // non-ASCII Base64 symbols
        }
        // Checked after failed reads too: reading may move the position but must not shorten or
        // extend the data.
        if (in.ToBytes().size() != message.size()) std::abort();
    }
}

using Value = std::variant<std::uint8_t, std::uint16_t, std::int32_t, std::int64_t, float, double,
                           std::string, std::vector<std::uint8_t>>;

// Writes a list of values chosen by the input, notes each one with its operation number, then
// reads them back in the same order. The number selects both the matching read and the variant
// alternative, so the cases of the two switches must stay in step.
void RoundTrip(Input& in) {
    ByteBuffer out;
    std::vector<std::pair<int, Value>> written;
    // The cap of 64 values bounds the work for one input. Each turn takes at least the operation
    // byte, so the loop also ends when the input does.
    while (!in.Empty() && written.size() < 64) {
        const int op = in.Byte() % 9;
        switch (op) {
            case 0: {
                auto v = static_cast<std::uint8_t>(in.Byte());
                out.WriteByte(v);
                written.emplace_back(op, v);
                break;
            }
            case 1: {
                auto v = static_cast<std::uint16_t>(in.Word(2));
                out.WriteShort(v);
                written.emplace_back(op, v);
                break;
            }
            case 2: {
                auto v = static_cast<std::int32_t>(in.Word(4));
                out.WriteInt(v);
                written.emplace_back(op, v);
                break;
            }
            case 3: {
                auto v = static_cast<std::int64_t>(in.Word(8));
                out.WriteLong(v);
                written.emplace_back(op, v);
                break;
            }
            case 4: {
                // Taking the float from raw bits lets the input produce NaNs, infinities and
                // negative zero as well as ordinary numbers.
                auto v = std::bit_cast<float>(static_cast<std::uint32_t>(in.Word(4)));
                out.WriteFloat(v);
                written.emplace_back(op, v);
                break;
            }
            case 5: {
                auto v = std::bit_cast<double>(in.Word(8));
                out.WriteDouble(v);
                written.emplace_back(op, v);
                break;
            }
            case 6: {
                auto v = in.Text(40);
                out.WriteString(v);
                written.emplace_back(op, v);
                break;
            }
            case 7: {
                auto v = in.Text(40);
                // Unlike the text of case 6, these bytes must come back exactly, valid UTF-8 or
                // not.
                out.WriteBuffer(v);
                written.emplace_back(op, v);
                break;
            }
            case 8: {
                auto t = in.Text(40);
                std::vector<std::uint8_t> v(t.begin(), t.end());
                out.WriteBytes(v);
                written.emplace_back(op, v);
                break;
            }
        }
    }
    // If the input held no operations this buffer is empty, the loop below does nothing, and the
    // final check still applies.
    ByteBuffer back(out.ToBytes());
    for (const auto& [op, value] : written) {
        bool same = false;
        switch (op) {
            case 0:
                same = back.ReadByte() == std::get<std::uint8_t>(value);
                break;
            case 1:
                same = back.ReadShort() == std::get<std::uint16_t>(value);
                break;
            case 2:
                same = back.ReadInt() == std::get<std::int32_t>(value);
                break;
            case 3:
                same = back.ReadLong() == std::get<std::int64_t>(value);
                break;
            case 4:
                // Compared as bits because a NaN is not equal to itself, while 0.0 and -0.0
                // compare equal although their bits differ.
                same = std::bit_cast<std::uint32_t>(back.ReadFloat()) ==
                       std::bit_cast<std::uint32_t>(std::get<float>(value));
                break;
            case 5:
                same = std::bit_cast<std::uint64_t>(back.ReadDouble()) ==
                       std::bit_cast<std::uint64_t>(std::get<double>(value));
                break;
            case 6: {
                // A text reads back as written once its ill-formed parts are replaced; replacing twice
                // changes nothing.
                const std::string first = back.ReadString();
                ByteBuffer again;
                again.WriteString(first);
                same = ByteBuffer(again.ToBytes()).ReadString() == first;
                const auto& original = std::get<std::string>(value);
                // Only well-formed text must match what was written; for the rest, a second trip
                // that changes nothing is enough.
                if (hollin::engine::utf8::IsValid(original)) same = same && first == original;
                break;
            }
            case 7:
                same = back.ReadBuffer() == std::get<std::string>(value);
                break;
            case 8:
                same = back.ReadBytes() == std::get<std::vector<std::uint8_t>>(value);
                break;
        }
        if (!same) std::abort();
    }
    try {
        // Only the end-of-data error is accepted here; any other exception escapes. The abort on
        // the next line does not throw, so the handler cannot swallow it.
        back.ReadByte();
        std::abort();  // everything was consumed: one more byte must be the end of the data
    } catch (const hollin::net::EndOfDataError&) {
    }
}

// The first half of the bytes becomes the buffer and the second half the program that overwrites
// it: 9 bytes give a buffer of 4 and 5 bytes of operations.
void OverwriteInPlace(Input& in) {
    const auto rest = in.Rest();
    const std::size_t length = rest.size() / 2;
    ByteBuffer b(rest.first(length));
    Input ops(rest.data() + length, rest.size() - length);
    while (!ops.Empty()) {
        try {
            switch (ops.Byte() % 5) {
                case 0:
                    // An operation byte of 0 followed by 00 00 00 07 writes 7. A write that does
                    // not fit may be refused with ByteStreamError, and the loop then goes on with
                    // the next operation.
                    b.WriteInt(static_cast<std::int32_t>(ops.Word(4)));
                    break;
                case 1:
                    b.WriteString(ops.Text(12));
                    break;
                case 2:
                    b.WriteBase64Buffer(ops.Text(12));
                    break;
                case 3:
                    // A read among the writes checks that switching between the two on one buffer
                    // keeps the length as well.
                    b.ReadShort();
                    break;
                case 4:
                    // The value is fixed, so this case takes no further bytes from the program.
                    b.WriteDouble(1.5);
                    break;
            }
        } catch (const ByteStreamError&) {
        }
        // Runs after every operation, refused or not, so a write that fails part of the way must
        // not have grown the buffer either.
        if (b.ToBytes().size() != length) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A static initialiser runs once per process, so the silent sink is installed on the first
    // input only and refused data does not fill the log.
    static const bool quiet = (hollin::crypto::SetErrorSink([](std::string_view) {}), true);
    (void)quiet;
    // Without a first byte there is no mode to read, and size - 1 would wrap round.
    if (size == 0) return 0;
    Input in(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0: {
            const auto rest = in.Rest();
            // Three quarters are the message and the rest the reads: 100 bytes split into 75 and
            // 25. A single byte gives 1 * 3 / 4 = 0, an empty message with one read on it.
            const std::size_t split = rest.size() * 3 / 4;
            ReadMessage(rest.first(split), rest.subspan(split));
            break;
        }
        case 1:
            RoundTrip(in);
            break;
        case 2:
            OverwriteInPlace(in);
            break;
    }
    return 0;
}
