// ByteBuffer: writing and reading back a typical 200-byte server message.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "net/byte_buffer.h"

namespace {

using hollin::net::ByteBuffer;

const std::vector<std::uint8_t> kBlob(48, 0x5A);
const std::string kName = "Wanderer_0042";
const std::string kChat = "meet at the north gate after the boss fight, bring potions";

// About 200 bytes: ids, a name, counters, a position, a time, a blob and a chat line (194 bytes).
void WriteMessage(ByteBuffer& b) {
    // The order and type of these writes are the message's only layout: ReadMessage must mirror
    // them call for call, so change both together.
    b.WriteShort(1201);  // message id
    b.WriteInt(77);      // sequence
    // This is 2^53 + 1, which a double cannot hold exactly, so a detour through floating point
    // would change it.
    b.WriteLong(9007199254740993LL);
    b.WriteString(kName);
    for (int i = 0; i < 8; ++i) b.WriteInt(1000 + i);
    b.WriteFloat(12.5f);
    b.WriteFloat(-3.25f);
    b.WriteFloat(0.75f);
    b.WriteDouble(1718000000.125);
    b.WriteBytes(kBlob);
    b.WriteString(kChat);
    b.WriteByte(1);
    b.WriteShort(300);
}

// Folds every field into one sum so that no read's result goes unused; strings and the blob count
// by length only. The sum is returned but not compared with an expected value.
std::int64_t ReadMessage(ByteBuffer& b) {
    std::int64_t sum = b.ReadShort();
    sum += b.ReadInt();
    sum += b.ReadLong();
    sum += static_cast<std::int64_t>(b.ReadString().size());
    for (int i = 0; i < 8; ++i) sum += b.ReadInt();
    // C++ leaves the order of these three reads open, but the total is the same either way: 12.5 -
    // 3.25 + 0.75 = 10, exact in float.
    sum += static_cast<std::int64_t>(b.ReadFloat() + b.ReadFloat() + b.ReadFloat());
    sum += static_cast<std::int64_t>(b.ReadDouble());
    sum += static_cast<std::int64_t>(b.ReadBytes().size());
    sum += static_cast<std::int64_t>(b.ReadString().size());
    sum += b.ReadByte();
    sum += b.ReadShort();
    return sum;
}

void MessageWrite(benchmark::State& state) {
    std::size_t size = 0;
    for (auto _ : state) {
        // A fresh buffer per iteration keeps messages from piling up, so its construction and
        // ToBytes are timed too.
        ByteBuffer b;
        WriteMessage(b);
        auto bytes = b.ToBytes();
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["message_bytes"] = static_cast<double>(size);
}

void MessageRead(benchmark::State& state) {
    ByteBuffer out;
    WriteMessage(out);
    const auto bytes = out.ToBytes();
    for (auto _ : state) {
        // Reading moves through the buffer, so each iteration starts a new one over the same
        // bytes, encoded once outside the timed loop.
        ByteBuffer in(bytes);
        benchmark::DoNotOptimize(ReadMessage(in));
    }
    state.counters["message_bytes"] = static_cast<double>(bytes.size());
}

void MessageWriteAndRead(benchmark::State& state) {
    for (auto _ : state) {
        ByteBuffer out;
        WriteMessage(out);
        ByteBuffer in(out.ToBytes());
        benchmark::DoNotOptimize(ReadMessage(in));
    }
}

}  // namespace

BENCHMARK(MessageWrite);
BENCHMARK(MessageRead);
BENCHMARK(MessageWriteAndRead);
