/*
 * Checks how a Message prints itself and how its body is read back by type. Body and type are both
 * optional, and the printed text must tell an absent value from an empty one.
 */
#include "core/message.h"

#include <gtest/gtest.h>

#include <string>

namespace hollin::core {
namespace {

// Point brings its own ToString, which the message uses for the body text. Opaque has none, so the
// message falls back to its type name.
struct Point {
    int x, y;
    std::string ToString() const { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
};
struct Opaque {};

TEST(MessageTest, ToStringPrintsNameBodyAndTypeWithNullForWhatIsAbsent) {
    struct Case {
        const char* what;
        Message message;
        std::string expected;
    };
    // The empty-type case passes {} as the body to reach the third argument: the body prints as
    // null, while the given but empty type prints as nothing after "Type:".
    const Case cases[] = {
        {"name only", Message("N"), "Notification Name: N\nBody:null\nType:null"},
        {"text body", Message("N", "hello"), "Notification Name: N\nBody:hello\nType:null"},
        {"body and type", Message("N", 42, "kind"), "Notification Name: N\nBody:42\nType:kind"},
        {"empty type is not absent", Message("N", {}, ""), "Notification Name: N\nBody:null\nType:"},
        {"class with its own text", Message("N", Point{1, 2}),
         "Notification Name: N\nBody:(1, 2)\nType:null"},
        {"other class by type name", Message("N", Opaque{}),
         "Notification Name: N\nBody:hollin::core::(anonymous namespace)::Opaque\nType:null"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.message.ToString(), c.expected) << c.what;
}

TEST(MessageTest, BodyAndTypeCanBeReplacedButKeepTheirValues) {
    Message m("N", std::string("first"));
    // As gives a null pointer when the stored type differs, so the pointer is checked before it is
    // read.
    ASSERT_NE(m.Body().As<std::string>(), nullptr);
    EXPECT_EQ(*m.Body().As<std::string>(), "first");
    EXPECT_EQ(m.Body().As<int>(), nullptr) << "a body of another type reads as absent, not as garbage";

    // The new body may have another type than the old one; here text is replaced by an int, while
    // the name stays the same.
    m.SetBody(7);
    m.SetType("t");
    EXPECT_EQ(*m.Body().As<int>(), 7);
    EXPECT_EQ(m.Type(), "t");
    EXPECT_EQ(m.Name(), "N");
}

}  // namespace
}  // namespace hollin::core
