#pragma once
// Comparing the GPU path's picture with the software painter's.
//
// The two agree when (1) the mean difference over every channel of every pixel is at most
// kMeanLevels, and (2) at most kOutlierShare of the pixels have a channel outside the range that the
// other picture's 3 x 3 neighbourhood of that pixel spans, widened by kSlackLevels, looked at both
// ways. (2) lets an edge be anti-aliased in one path and hard in the other, or fall a pixel apart:
// an edge pixel's blend lies between the colours on either side of the edge, which the other
// picture's neighbourhood holds. What it catches is a shape, glyph or texture drawn in another place,
// size or colour.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/ui/painter.h"
#include "engine/ui/png_codec.h"

namespace hollin::testing {

/// A PNG file's picture. Throws engine::ui::PngError for a missing or damaged file.
inline engine::ui::RgbaImage ReadPngFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw engine::ui::PngError(path.string() + ": cannot be read");
    std::stringstream s;
    s << in.rdbuf();
    const std::string bytes = s.str();
    return engine::ui::DecodePng(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

struct PictureDifference {
    double mean_levels = 0;
    double outlier_share = 0;
    std::string Describe() const {
        return fmt::format(
            "mean difference {:.2f} levels, {:.3f}% of pixels outside the other's neighbourhood", mean_levels,
            outlier_share * 100);
    }
};

inline constexpr double kMeanLevels = 3.0;
inline constexpr double kOutlierShare = 0.005;
inline constexpr int kSlackLevels = 16;

/// Pixels of `a` that no 3 x 3 neighbourhood range of `b` holds (within kSlackLevels).
inline std::size_t Outliers(const engine::ui::RgbaImage& a, const engine::ui::RgbaImage& b) {
    std::size_t out = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const std::uint8_t* p = a.At(x, y);
            bool outside = false;
            for (int c = 0; c < 4 && !outside; ++c) {
                int lo = 255, hi = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = std::clamp(x + dx, 0, b.width - 1),
                                  ny = std::clamp(y + dy, 0, b.height - 1);
                        const int v = b.At(nx, ny)[c];
                        lo = std::min(lo, v);
                        hi = std::max(hi, v);
                    }
                outside = p[c] < lo - kSlackLevels || p[c] > hi + kSlackLevels;
            }
            out += outside ? 1 : 0;
        }
    return out;
}

inline PictureDifference Compare(const engine::ui::RgbaImage& a, const engine::ui::RgbaImage& b) {
    PictureDifference d;
    if (a.width != b.width || a.height != b.height || a.pixels.empty()) {
        d.mean_levels = 255;
        d.outlier_share = 1;
        return d;
    }
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) sum += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    d.mean_levels = sum / static_cast<double>(a.pixels.size());
    const double pixels = static_cast<double>(a.width) * a.height;
    d.outlier_share = static_cast<double>(std::max(Outliers(a, b), Outliers(b, a))) / pixels;
    return d;
}

inline bool Agree(const PictureDifference& d) {
    return d.mean_levels <= kMeanLevels && d.outlier_share <= kOutlierShare;
}

}  // namespace hollin::testing
