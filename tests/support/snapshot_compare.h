#pragma once
// Snapshot tests: a drawn picture against a kept reference PNG, channel by channel with a small
// tolerance (rounding in scaling and blending moves a channel by a few levels, nothing more). On a
// mismatch the drawn picture is written next to the build folder for a person to compare.
// HOLLIN_UPDATE_SNAPSHOTS=1 rewrites the reference instead (look at it before keeping it).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/ui/png_codec.h"
#include "support/picture_compare.h"

namespace hollin::testing {

/// Writes `actual` over the reference when HOLLIN_UPDATE_SNAPSHOTS=1, and says so (the test then skips).
inline bool RewriteReferenceIfAsked(const engine::ui::RgbaImage& actual,
                                    const std::filesystem::path& reference) {
    const char* update = std::getenv("HOLLIN_UPDATE_SNAPSHOTS");
    if (!update || std::string(update) != "1") return false;
    engine::ui::WritePngFile(reference, actual);
    return true;
}

/// Fails the test when the picture differs from the reference by more than `tolerance` levels in any
/// channel; the drawn picture is then written as `actual_name` beside the build folder.
inline void ExpectLooksLikeReference(const engine::ui::RgbaImage& actual,
                                     const std::filesystem::path& reference, const std::string& actual_name,
                                     int tolerance = 6) {
    ASSERT_TRUE(std::filesystem::exists(reference)) << reference;
    const engine::ui::RgbaImage expected = ReadPngFile(reference);
    ASSERT_EQ(expected.width, actual.width);
    ASSERT_EQ(expected.height, actual.height);
    int worst = 0;
    size_t differing = 0;
    for (size_t i = 0; i < actual.pixels.size(); ++i) {
        const int d = std::abs(static_cast<int>(actual.pixels[i]) - static_cast<int>(expected.pixels[i]));
        worst = std::max(worst, d);
        differing += d > tolerance ? 1 : 0;
    }
    if (differing > 0) {
        const std::filesystem::path out = std::filesystem::path(HOLLIN_BIN_DIR).parent_path() / actual_name;
        engine::ui::WritePngFile(out, actual);
        ADD_FAILURE() << differing << " channel values differ by more than " << tolerance << " (worst "
                      << worst << "); the drawn picture is at " << out << ", the reference at " << reference;
    }
}

}  // namespace hollin::testing
