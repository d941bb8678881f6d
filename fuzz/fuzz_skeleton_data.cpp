// Skeleton documents come from bundles and built-in resources: any bytes must load or be refused with
// SkeletonDataError, within the reader's limits.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/skeleton/skeleton_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        hollin::engine::skeleton::SkeletonData::Parse(
            "fuzz", std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const hollin::engine::skeleton::SkeletonDataError&) {
    }
    return 0;
}
