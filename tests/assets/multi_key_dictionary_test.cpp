/*
 * Checks a two-level map in which indexing by a first key creates its inner map, while ContainsKey
 * looks up both keys and adds nothing.
 */
#include "assets/multi_key_dictionary.h"

#include <gtest/gtest.h>

#include <string>

namespace hollin::assets {
namespace {

using Dict = MultiKeyDictionary<std::string, int, std::string>;

TEST(MultiKeyDictionary, ReadingAFirstKeyLeavesAnInnerMapBehind) {
    Dict dict;
    EXPECT_TRUE(dict["x"].empty());
    EXPECT_EQ(dict.Count(), 1u);
    EXPECT_TRUE(dict.Contains("x"));

    dict["x"][1] = "one";
    dict["y"][2] = "two";
    EXPECT_EQ(dict["x"].at(1), "one") << "writes through the indexer persist";
    EXPECT_EQ(dict["x"].size(), 1u);
    EXPECT_EQ(dict.Count(), 2u);
}

TEST(MultiKeyDictionary, ContainsKeyCreatesNothing) {
    Dict dict;
    dict["x"][1] = "one";
    // The index expression alone creates an inner map with no entries, which gives a known first
    // key without any second key.
    dict["empty"];

    struct Case {
        const char* key1;
        int key2;
        bool expected;
    };
    for (const Case& c :
         {Case{"x", 1, true}, Case{"x", 2, false}, Case{"empty", 1, false}, Case{"new", 1, false}}) {
        EXPECT_EQ(dict.ContainsKey(c.key1, c.key2), c.expected) << c.key1 << "/" << c.key2;
    }
    // The two are "x" and "empty"; asking about "new" added no third.
    EXPECT_EQ(dict.Count(), 2u);
    EXPECT_FALSE(dict.Contains("new"));
    EXPECT_EQ(dict["x"].size(), 1u);
}

}  // namespace
}  // namespace hollin::assets
