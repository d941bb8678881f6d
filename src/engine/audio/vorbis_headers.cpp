#include "engine/audio/vorbis_headers.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include <fmt/format.h>

#include "engine/audio/vorbis_library.h"
#include "engine/bundles/asset_formats.h"

namespace hollin::engine {

namespace {

/// Bytes handed to the page reader at a time: the headers are read, not the whole clip.
constexpr std::size_t kChunkBytes = std::size_t{64} << 10;

/// The page reader and the first logical stream's packet assembler, cleared on every way out.
struct OggStream {
    ogg_sync_state sync{};
    ogg_stream_state stream{};
    bool stream_open = false;
    OggStream() { Ogg().ogg_sync_init(&sync); }
    ~OggStream() {
        if (stream_open) Ogg().ogg_stream_clear(&stream);
        Ogg().ogg_sync_clear(&sync);
    }
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;
};

/// What the headers decode into, cleared on every way out.
struct VorbisSetup {
    vorbis_info info{};
    vorbis_comment comment{};
    VorbisSetup() {
        Vorbis().vorbis_info_init(&info);
        Vorbis().vorbis_comment_init(&comment);
    }
    ~VorbisSetup() {
        Vorbis().vorbis_comment_clear(&comment);
        Vorbis().vorbis_info_clear(&info);
    }
    VorbisSetup(const VorbisSetup&) = delete;
    VorbisSetup& operator=(const VorbisSetup&) = delete;
};

}  // namespace

void CheckVorbisHeaders(std::span<const std::uint8_t> encoded) {
    if (encoded.size() < 4 || std::memcmp(encoded.data(), "OggS", 4) != 0) return;
    OggStream ogg;
    std::optional<VorbisSetup> vorbis;  // once the first packet is a Vorbis identification header
    int headers = 0;
    std::size_t fed = 0;
    ogg_page page;
    ogg_packet packet;
    while (headers < 3) {
        const int got = ogg.stream_open ? Ogg().ogg_stream_packetout(&ogg.stream, &packet) : 0;
        if (got < 0) {
            if (!vorbis) return;
            throw AssetFormatError(
                fmt::format("the clip's Vorbis headers have a gap before header {} of 3", headers + 1));
        }
        if (got == 1) {
            if (headers == 0) {
                if (Vorbis().vorbis_synthesis_idheader(&packet) != 1)
                    return;  // another codec: not ours to check
                vorbis.emplace();
            }
            if (Vorbis().vorbis_synthesis_headerin(&vorbis->info, &vorbis->comment, &packet) < 0)
                throw AssetFormatError(
                    fmt::format("the clip's Vorbis header {} of 3 does not decode", headers + 1));
            ++headers;
            continue;
        }
        const int paged = Ogg().ogg_sync_pageout(&ogg.sync, &page);
        if (paged > 0) {
            // The first page names the stream; pages of other streams are refused by its assembler.
            if (!ogg.stream_open) {
                Ogg().ogg_stream_init(&ogg.stream, Ogg().ogg_page_serialno(&page));
                ogg.stream_open = true;
            }
            Ogg().ogg_stream_pagein(&ogg.stream, &page);
            continue;
        }
        if (paged < 0) continue;  // bytes skipped to the next page
        if (fed == encoded.size()) {
            if (!vorbis) return;
            throw AssetFormatError(
                fmt::format("the clip ends in its Vorbis headers ({} of 3 are there)", headers));
        }
        const std::size_t n = std::min(kChunkBytes, encoded.size() - fed);
        char* buffer = Ogg().ogg_sync_buffer(&ogg.sync, static_cast<long>(n));
        if (!buffer) throw AssetFormatError("no memory to read the clip's Ogg pages");
        std::memcpy(buffer, encoded.data() + fed, n);
        Ogg().ogg_sync_wrote(&ogg.sync, static_cast<long>(n));
        fed += n;
    }
}

}  // namespace hollin::engine
