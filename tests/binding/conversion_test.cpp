/*
 * Checks how values change when they cross between C++ and scripts. The functions registered on
 * Host do very little themselves, so a wrong result points to the conversion of a parameter or a
 * return value. Many checks are asserts inside a chunk, which Run turns into test failures; others
 * inspect the Value objects that come back to C++. An argument that does not convert shows up as
 * an "invalid arguments" error naming the function.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "binding_fixture.h"

namespace hollin::binding::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The functions sit in a global Host table; their parameter and return types, more than their
// bodies, are what the tests exercise.
class ConversionTest : public BindingTest {
  protected:
    ConversionTest() {
        ClassRegistry& r = state.Registry();
        r.BeginModule("");
        r.StaticClass("Host")
            .Static("Double2", [](engine::Vector2 v) { return v * 2.0f; })
            .Static("Double3", [](engine::Vector3 v) { return v * 2.0f; })
            .Static("Brighter",
                    [](engine::Color c) {
                        // Alpha passes through undoubled, so a script that leaves it out sees the
                        // default itself: 1, not 2.
                        return engine::Color{c.r * 2, c.g * 2, c.b * 2, c.a};
                    })
            .Static("Turn", [](engine::Quaternion q) { return q * q; })
            .Static("Int32", [](std::int32_t i) { return i; })
            .Static("Byte", [](std::uint8_t b) { return static_cast<int>(b); })
            .Static("Float", [](float f) { return static_cast<double>(f); })
            .Static("Bytes",
                    [] {
                        // Includes 0, which would cut a C string short, and 255, the largest byte.
                        return Bytes{0, 1, 255};
                    })
            .Static("Length", [](ByteView b) { return static_cast<int>(b.size()); })
            .Static("Hex",
                    [](const Bytes& b) {
                        std::string out;
                        // Writes the high four bits first, then the low four: 255 gives 15 and 15,
                        // so "ff", and 1 gives "01".
                        for (std::uint8_t c : b)
                            out += "0123456789abcdef"[c >> 4], out += "0123456789abcdef"[c & 15];
                        return out;
                    })
            .Static("Squares",
                    [](int n) {
                        std::vector<int> out;
                        // For n = 3 this yields 1, 4, 9; for 0 the list stays empty, which must
                        // arrive as an empty table and not as nil.
                        for (int i = 1; i <= n; ++i) out.push_back(i * i);
                        return out;
                    })
            .Static("Join",
                    [](std::vector<std::string> parts) {
                        std::string out;
                        for (auto& p : parts) out += (out.empty() ? "" : ",") + p;
                        return out;
                    })
            .Static("Apply", [](std::function<int(int)> f, int x) { return f(x); })
            .Static("Adder", [](int n) { return std::function<int(int)>([n](int x) { return x + n; }); })
            .Static("Maybe", [](std::optional<std::string> s) { return s ? *s : std::string("none"); });
        r.EndModule();
    }
};

TEST_F(ConversionTest, ValueTypesRoundTripWithTheirMetatables) {
    // Turn multiplies the quaternion by itself: 90 degrees about y becomes 180, so y is 2 * 0.7071
    // * 0.7071, about 1, and w is 0.5 - 0.5 = 0. The rounded input makes the tolerance necessary.
    Run(R"(
        local v2 = Host.Double2(Vector2.New(1, 2))
        assert(getmetatable(v2) == Vector2 and v2.x == 2 and v2.y == 4, tostring(v2))
        local v3 = Host.Double3(Vector3.New(1, 2, 3))
        assert(getmetatable(v3) == Vector3 and v3 == Vector3.New(2, 4, 6), tostring(v3))
        local plain = Host.Double3({x = 1, y = 1, z = 1})   -- a plain table with the fields will do
        assert(plain == Vector3.one * 2)
        local c = Host.Brighter({r = 0.25, g = 0.5, b = 0})  -- alpha may be left out: 1
        assert(getmetatable(c) == Color and c.r == 0.5 and c.g == 1 and c.a == 1, tostring(c))
        local q = Host.Turn(Quaternion.New(0, 0.70710678, 0, 0.70710678))
        assert(getmetatable(q) == Quaternion and math.abs(q.y - 1) < 1e-6 and math.abs(q.w) < 1e-6, tostring(q))
    )");
    // A Vector2 has no z and is not padded to fit.
    EXPECT_THAT(ErrorOf("Host.Double3(Vector2.New(1, 2))"),
                HasSubstr("invalid arguments to method: Host.Double3"));
    // All three fields are present, but a string is not accepted as a number.
    EXPECT_THAT(ErrorOf("Host.Double3({x = 1, y = 2, z = 'a'})"), HasSubstr("invalid arguments"));
}

TEST_F(ConversionTest, ValueTypeArithmeticInTheBaseScripts) {
    // The lua delimiter is needed because the script contains a closing parenthesis followed by a
    // quote, which would end a plain raw string. Exact comparison works for the small whole
    // numbers; only the rotation needs a tolerance.
    Run(R"lua(
        assert(Vector3.New(1, 2, 3) + Vector3.New(1, 1, 1) == Vector3.New(2, 3, 4))
        assert(Vector3.New(2, 4, 6) / 2 == Vector3.New(1, 2, 3))
        assert(2 * Vector2.New(1, 2) == Vector2.New(2, 4))
        assert(-Vector2.New(1, 2) == Vector2.New(-1, -2))
        assert(Vector3.Cross(Vector3.right, Vector3.up) == Vector3.forward)
        assert(Vector3.New(3, 4, 0):Magnitude() == 5)
        assert(Vector3.Distance(Vector3.zero, Vector3.New(0, 0, 2)) == 2)
        assert(Vector2.Lerp(Vector2.zero, Vector2.one, 2) == Vector2.one)  -- t is clamped
        local turned = Quaternion.New(0, 0.70710678, 0, 0.70710678) * Vector3.forward  -- 90 degrees about y
        assert(math.abs(turned.x - 1) < 1e-6 and math.abs(turned.z) < 1e-6, tostring(turned))
        assert(Vector3.up ~= Vector3.up + Vector3.up)
        local a = Vector3.zero; a.x = 5; assert(Vector3.zero.x == 0)   -- constants are fresh values
        assert(tostring(Color.red) == "RGBA(1, 0, 0, 1)")
    )lua");
}

TEST_F(ConversionTest, NumbersAreCheckedAgainstTheParameterType) {
    struct Case {
        const char* call;
        double result;
        bool ok;
    };
    // The rows sit on the edges of each range: 2147483647 passes and one more is refused instead
    // of wrapping round. Fractions are cut towards zero, so -1.9 gives -1, not -2. Where ok is
    // false the result column is not read.
    const Case cases[] = {
        {"Host.Int32(2^31 - 1)", 2147483647, true},
        {"Host.Int32(-2^31)", -2147483648.0, true},
        {"Host.Int32(2^31)", 0, false},
        {"Host.Int32(-2^31 - 1)", 0, false},
        {"Host.Int32(1.9)", 1, true},
        {"Host.Int32(-1.9)", -1, true},
        {"Host.Int32(0/0)", 0, false},
        {"Host.Int32(1/0)", 0, false},
        {"Host.Int32('5')", 0, false},
        {"Host.Byte(255)", 255, true},
        {"Host.Byte(256)", 0, false},
        {"Host.Byte(-1)", 0, false},
        {"Host.Float(1e300) == math.huge and 1 or 0", 1, true},  // beyond float: infinity, not a wild cast
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        const std::string error = ErrorOf(std::string("result = ") + c.call);
        if (c.ok) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(Eval("result").Number(), c.result);
        } else {
            // The rows call different functions, so the expected text stops at the common prefix.
            EXPECT_THAT(error, HasSubstr("invalid arguments to method: Host."));
        }
    }
}

TEST_F(ConversionTest, ByteArraysAndStringsAsByteBlocks) {
    // Indexes run from 1, so a[1] is the byte 0, and the array refuses writes. The raw literal
    // leaves the backslash escapes to the script's parser, which is how a zero byte gets into
    // "a\0b". 'A' is 0x41, so "AB" gives "4142".
    Run(R"(
        local a = Host.Bytes()
        assert(#a == 3)
        assert(a[1] == 0 and a[2] == 1 and a[3] == 255)
        assert(a[0] == nil and a[4] == nil and a[1.5] == nil and a.x == nil)
        assert(tostring(a) == "\0\1\255")
        assert(not pcall(function() a[1] = 7 end))
        assert(Host.Length(a) == 3 and Host.Length("hello") == 5 and Host.Length("") == 0)
        assert(Host.Hex(a) == "0001ff" and Host.Hex("AB") == "4142")
        assert(Host.Hex("a\0b") == "610062")   -- embedded zeros survive
    )");
    EXPECT_THAT(ErrorOf("Host.Length(5)"), HasSubstr("invalid arguments to method: Host.Length"));
    // Byte arrays that come back to the host are bytes, not tables.
    auto r = state.DoString("return Host.Bytes()");
    // Asserted, because the next line dereferences the pointer that Get returns.
    ASSERT_TRUE(r[0].Is<Bytes>());
    EXPECT_THAT(*r[0].Get<Bytes>(), ElementsAre(0, 1, 255));
}

TEST_F(ConversionTest, ListsCrossAsArrayTablesFromIndexOne) {
    Run(R"(
        local s = Host.Squares(3)
        assert(type(s) == "table" and #s == 3 and s[1] == 1 and s[3] == 9)
        assert(#Host.Squares(0) == 0)
        assert(Host.Join({"a", "b", "c"}) == "a,b,c")
        assert(Host.Join({}) == "")
    )");
    // One element of the wrong kind refuses the whole list; the 1 is not turned into "1".
    EXPECT_THAT(ErrorOf("Host.Join({'a', 1})"), HasSubstr("invalid arguments to method: Host.Join"));
    // A list from the host to a script function.
    FunctionRef count = Function("return function(t) return #t, t[1] end");
    // The elements may differ in kind: a string and a number make a table of length 2.
    auto r = count.Call(Value::List{Value("x"), Value(2)});
    EXPECT_EQ(r[0].Number(), 2);
    EXPECT_EQ(r[1].String(), "x");
}

TEST_F(ConversionTest, CallbacksCrossBothWays) {
    // Apply calls the script function from C++: 4 * 3 = 12. Adder returns a C++ closure holding
    // its own copy of n, so add5(1) still gives 6 after Adder has returned, and its argument is
    // checked as in a registered method.
    Run(R"(
        assert(Host.Apply(function(v) return v * 3 end, 4) == 12)
        local add5 = Host.Adder(5)
        assert(type(add5) == "function" and add5(1) == 6)
        assert(not pcall(add5, "x"))
    )");
    // The arguments fit here; what fails is the callback's result, a string where C++ expects an
    // int, hence the different message.
    EXPECT_THAT(ErrorOf("Host.Apply(function(v) return 'text' end, 1)"), HasSubstr("unexpected string"));
    // An error raised in the callback passes through the C++ caller and reaches the outer script
    // with its text.
    EXPECT_THAT(ErrorOf("Host.Apply(function(v) error('inside the callback') end, 1)"),
                HasSubstr("inside the callback"));
}

TEST_F(ConversionTest, OptionalParametersTakeNilOrMayBeLeftOut) {
    // Leaving the argument out and passing nil both give an empty optional; the number 1 below is
    // still refused.
    EXPECT_EQ(Eval("Host.Maybe()").String(), "none");
    EXPECT_EQ(Eval("Host.Maybe(nil)").String(), "none");
    EXPECT_EQ(Eval("Host.Maybe('x')").String(), "x");
    EXPECT_THAT(ErrorOf("Host.Maybe(1)"), HasSubstr("invalid arguments"));
}

TEST_F(ConversionTest, ValuesFromScriptsKeepTheirKinds) {
    // The leading nil must keep its place, so seven values are expected and not six.
    auto r = state.DoString("return nil, true, 1.5, 'txt', {1}, print, coroutine.create(function() end)");
    ASSERT_EQ(r.size(), 7u);
    EXPECT_TRUE(r[0].IsNil());
    EXPECT_TRUE(r[1].Is<bool>());
    EXPECT_EQ(r[2].Number(), 1.5);
    EXPECT_EQ(r[3].String(), "txt");
    ASSERT_TRUE(r[4].Is<TableRef>());
    EXPECT_EQ(r[4].Get<TableRef>()->Length(), 1);
    EXPECT_EQ(r[4].Get<TableRef>()->Get(1).Number(), 1);
    EXPECT_TRUE(r[5].Is<FunctionRef>());
    // The coroutine arrives as a ScriptRef, unlike the function and the table, which have
    // reference types of their own.
    EXPECT_TRUE(r[6].Is<ScriptRef>());
}

}  // namespace
}  // namespace hollin::binding::testing
