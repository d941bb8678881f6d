#pragma once
// Asset kinds: the engine objects that a bundle yields.
//
// An asset's Name() is its name as stored in the bundle. Every asset owns its data outright (no
// view into the bundle), so it outlives the bundle it came from unless the bundle is unloaded with
// destroyLoadedAssets. Assets belong to the main thread like every Object.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/asset_bytes.h"
#include "engine/base/object.h"

namespace hollin::engine {

using Bytes = std::vector<std::uint8_t>;

class Asset : public Object {
  public:
    explicit Asset(std::string name) { SetName(std::move(name)); }

  private:
    // Bundle::Unload(true) destroys the assets it handed out.
    friend class Bundle;
    void DestroyFromBundle() { MarkDestroyed(); }
};

/// Raw bytes: any asset kind without a decoder of its own (".bytes", ".lua.bytes", ".json", ...).
class TextAsset : public Asset {
  public:
    TextAsset(std::string name, AssetBytes bytes) : Asset(std::move(name)), bytes_(std::move(bytes)) {}
    const AssetBytes& bytes() const { return bytes_; }
    /// The bytes as text, unchanged (no decoding, embedded zero bytes kept).
    std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }

  private:
    AssetBytes bytes_;
};

/// A ".wav" clip. The encoded file is kept as it was stored; the figures come from its header.
class AudioClip : public Asset {
  public:
    AudioClip(std::string name, AssetBytes data, int channels, int frequency, std::uint64_t samples)
        : Asset(std::move(name)),
          data_(std::move(data)),
          channels_(channels),
          frequency_(frequency),
          samples_(samples) {}
    const AssetBytes& data() const { return data_; }
    int channels() const { return channels_; }
    /// Sample frames per second.
    int frequency() const { return frequency_; }
    /// Sample frames in the clip.
    std::uint64_t samples() const { return samples_; }
    /// Length in seconds: samples / frequency.
    double length() const { return static_cast<double>(samples_) / frequency_; }

  private:
    AssetBytes data_;
    int channels_;
    int frequency_;
    std::uint64_t samples_;
};

/// A ".png" texture. The encoded file is kept; width and height come from its IHDR chunk.
class Texture2D : public Asset {
  public:
    Texture2D(std::string name, AssetBytes data, int width, int height)
        : Asset(std::move(name)), data_(std::move(data)), width_(width), height_(height) {}
    const AssetBytes& data() const { return data_; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    AssetBytes data_;
    int width_;
    int height_;
};

/// A ".ttf" font file, kept as bytes for the glyph-metrics code.
class Font : public Asset {
  public:
    Font(std::string name, AssetBytes data) : Asset(std::move(name)), data_(std::move(data)) {}
    const AssetBytes& data() const { return data_; }

  private:
    AssetBytes data_;
};

/// A JSON document (".prefab", ".scene" until the engine core registers its own decoders for
/// them). The text has been checked to be well-formed JSON.
class DocumentAsset : public Asset {
  public:
    DocumentAsset(std::string name, std::string text) : Asset(std::move(name)), text_(std::move(text)) {}
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

}  // namespace hollin::engine
