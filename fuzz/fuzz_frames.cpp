// The TCP frame readers, both directions: the input is a byte stream cut into pieces whose sizes the
// input's first bytes choose. Fed piece by piece, a reader must give exactly the messages (and the same
// refusal) that it gives when fed the whole stream at once, and must never buffer more than one partial
// frame.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "net/frame_format.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::size_t kMaxMessage = 1024;

struct Outcome {
    std::vector<Bytes> messages;
    std::optional<std::string> error;
};

template <class Reader, class Feed>
Outcome Run(std::span<const std::uint8_t> stream, std::span<const std::uint8_t> cuts, Reader& reader, Feed feed,
            std::size_t bound) {
    Outcome out;
    std::size_t at = 0, cut = 0;
    try {
        while (at < stream.size()) {
            const std::size_t n =
                cuts.empty() ? stream.size() : std::min<std::size_t>(1 + cuts[cut++ % cuts.size()], stream.size() - at);
            feed(reader, stream.subspan(at, n), out.messages);
            at += n;
            if (reader.Buffered() > bound) std::abort();
        }
    } catch (const hollin::net::FrameError& e) {
        out.error = e.what();
    }
    return out;
}

bool Same(const Outcome& a, const Outcome& b) {
    return a.messages == b.messages && a.error == b.error;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t cut_count = data[0] % 16;
    const bool client_frames = data[1] & 1;
    if (size < 2 + cut_count) return 0;
    const std::span<const std::uint8_t> cuts(data + 2, cut_count);
    const std::span<const std::uint8_t> stream(data + 2 + cut_count, size - 2 - cut_count);

    if (client_frames) {
        const auto feed = [](hollin::net::ClientFrameReader& r, std::span<const std::uint8_t> piece,
                             std::vector<Bytes>& messages) {
            r.Append(piece, [&](hollin::net::ClientFrame&& f) {
                if (f.length != f.body.size() + hollin::net::frame::kClientLengthOverhead) std::abort();
                messages.push_back(std::move(f.body));
            });
        };
        hollin::net::ClientFrameReader whole, pieces;
        const Outcome a = Run(stream, {}, whole, feed, ~std::size_t{0});
        const Outcome b = Run(stream, cuts, pieces, feed, 0xFFFF + 2 + 256);
        if (!Same(a, b)) std::abort();
    } else {
        const auto feed = [](hollin::net::ServerFrameReader& r, std::span<const std::uint8_t> piece,
                             std::vector<Bytes>& messages) {
            r.Append(piece, [&](std::span<const std::uint8_t> body) {
                if (body.size() > kMaxMessage) std::abort();
                messages.emplace_back(body.begin(), body.end());
            });
        };
        hollin::net::ServerFrameReader whole(kMaxMessage), pieces(kMaxMessage);
        const Outcome a = Run(stream, {}, whole, feed, ~std::size_t{0});
        const Outcome b = Run(stream, cuts, pieces, feed, kMaxMessage + 4 + 256);
        if (!Same(a, b)) std::abort();
        // Everything cut out, plus what waits, is the stream up to the refusal.
        if (!a.error) {
            std::size_t total = pieces.Buffered();
            for (const Bytes& m : a.messages) total += 4 + m.size();
            if (total != stream.size()) std::abort();
        }
    }
    return 0;
}
