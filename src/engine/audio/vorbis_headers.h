#pragma once
// A check of an Ogg Vorbis clip's three headers (identification, comment, setup) before the clip is
// handed to the decoder: the decoder keeps the stream information it allocated when a later header
// of a stream fails to decode, so every such clip would leak it. Pure function; safe on any thread.

#include <cstdint>
#include <span>

namespace hollin::engine {

/// Throws AssetFormatError (bundles/asset_formats.h) when `encoded` is an Ogg stream whose first
/// packet is a Vorbis identification header but whose first three packets are not three Vorbis
/// headers that decode. Bytes of any other kind pass unchecked.
void CheckVorbisHeaders(std::span<const std::uint8_t> encoded);

}  // namespace hollin::engine
