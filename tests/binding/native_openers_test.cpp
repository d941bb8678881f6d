/*
 * Opens a list of native Lua modules in a script state and checks both outcomes: names with no
 * opener are reported through a callback, and the rest can be required from a script. The first
 * test uses its own NativeOpeners with one opener added by hand; the second only asks the global
 * set.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding_fixture.h"

namespace hollin::binding::testing {
namespace {

using ::testing::ElementsAre;

int OpenGreeting(lua_State* L) {
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "hello");
    // The string is on top, so the table is at -2; setfield pops the string and leaves the table
    // as the one result.
    lua_setfield(L, -2, "text");
    return 1;
}

TEST_F(BindingTest, LinkedModulesOpenAndMissingNamesAreReported) {
    NativeOpeners openers;
    openers.RegisterOpener("greeting", OpenGreeting);
    std::vector<std::string> missing;
    const std::string_view order[] = {"sproto.core", "fixmath", "greeting",  "lpeg",
                                      "bit",         "cjson",   "cjson.safe"};
    openers.Open(state, order, [&](std::string_view name, std::string_view) { missing.emplace_back(name); });
    // ElementsAre also fixes the order, which is that of the request.
    EXPECT_THAT(missing, ElementsAre("sproto.core", "fixmath"));
    Run(R"(
        local cjson = require("cjson")
        assert(cjson.encode({1, 2, 3}) == "[1,2,3]")
        assert(cjson.decode('{"a":[true,null]}').a[1] == true)
        assert(not pcall(cjson.decode, "{bad"))
        local safe = require("cjson.safe")
        assert(safe ~= cjson and safe.decode("{bad") == nil)
        local lpeg = require("lpeg")
        local digits = lpeg.C(lpeg.R("09") ^ 1)
        assert(digits:match("123abc") == "123")
        local bit = require("bit")
        assert(bit.band(12, 10) == 8 and bit.bxor(5, 1) == 4 and bit.lshift(1, 4) == 16)
        assert(require("greeting").text == "hello")
    )");
}

TEST_F(BindingTest, TheGlobalSetHasTheLinkedModules) {
    for (const char* name : {"lpeg", "bit", "cjson", "cjson.safe"})
        EXPECT_TRUE(NativeOpeners::Global().Has(name)) << name;
    EXPECT_FALSE(NativeOpeners::Global().Has("navmesh2d"));
}

}  // namespace
}  // namespace hollin::binding::testing
