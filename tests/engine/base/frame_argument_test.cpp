// TEXT@FRAME arguments: the frame after the last '@', digits only, from 1 up; the text as it stands.

#include <gtest/gtest.h>

#include "engine/base/frame_argument.h"

namespace hollin::engine {
namespace {

// Runs a table of arguments through the parser, which splits at the last at sign, so earlier ones
// stay in the text, and yields an empty result for a missing, zero, signed, padded or overflowing
// frame.
TEST(FrameArgumentTest, TheFrameFollowsTheLastAtSignAndIsAWholeNumberFromOne) {
    struct Case {
        const char* argument;
        bool ok;
        const char* text;
        std::int64_t frame;
    };
    const Case cases[] = {
        {"paid@12", true, "paid", 12},
        {"a@b@3", true, "a@b", 3},
        {"@1", true, "", 1},
        {"paid", false, "", 0},
        {"paid@", false, "", 0},
        {"paid@0", false, "", 0},
        {"paid@-4", false, "", 0},
        {"paid@+4", false, "", 0},
        {"paid@4x", false, "", 0},
        {"paid@ 4", false, "", 0},
        {"paid@99999999999999999999", false, "", 0},  // beyond 64 bits
    };
    for (const Case& c : cases) {
        const auto parsed = ParseFrameArgument(c.argument);
        // A mismatch ends the test here, so an empty result is never dereferenced below; refused
        // rows leave their text and frame columns unused.
        ASSERT_EQ(parsed.has_value(), c.ok) << c.argument;
        if (!c.ok) continue;
        EXPECT_EQ(parsed->text, c.text) << c.argument;
        EXPECT_EQ(parsed->frame, c.frame) << c.argument;
    }
}

}  // namespace
}  // namespace hollin::engine
