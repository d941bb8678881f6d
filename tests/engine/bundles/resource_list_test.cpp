// The resource list format: what it reads (with its leniencies), what it refuses and why, and that
// what it writes reads back the same.

#include "engine/bundles/resource_list.h"

#include <gtest/gtest.h>

#include <climits>

namespace hollin::engine {
namespace {

// Feeds texts to ParseResourceList and lists to FormatResourceList, and compares either the result
// or the message of the ResourceListError thrown. A line holds path, MD5 and size, and the first
// line adds the version of the whole list. The writer must refuse what the reader could not give
// back unchanged, so the two sets of refusals mirror each other. The MD5 here is only a
// well-shaped sample and belongs to no file.
const char* kMd5 = "0123456789abcdef0123456789abcdef";

TEST(ResourceListTest, ReadsPathMd5SizeAndTheFirstLinesVersion) {
    const std::string text = std::string("lua/lua.unity3d|") + kMd5 + "|2048|7|later fields are ignored\n" +
                             "\n"  // empty lines are skipped
                             "prefabs/a.unity3d| " +
                             kMd5 +
                             "\r| 12\r|3\r\n"  // CR LF, white space
                             "\r\n"
                             "big.bin|" +
                             kMd5 + "|+9223372036854775807";
    const ResourceList list = ParseResourceList(text);
    // Taken from the first line; the 3 in the same place on a later line has no effect.
    EXPECT_EQ(list.version, 7);
    ASSERT_EQ(list.files.size(), 3u);
    EXPECT_EQ(list.files[0], (ResourceListEntry{"lua/lua.unity3d", kMd5, 2048}));
    // White space around the MD5 and the size, carriage returns included, is trimmed away.
    EXPECT_EQ(list.files[1], (ResourceListEntry{"prefabs/a.unity3d", kMd5, 12}));
    // A leading plus sign is accepted, this is the largest size that fits, and the last line needs
    // no line break.
    EXPECT_EQ(list.files[2].size, INT64_MAX);
    // The elements are "a", "", "b" and the empty one after the last line break. Keeping them lets
    // line numbers in messages match the file.
    EXPECT_EQ(SplitResourceListLines("a\n\nb\n").size(), 4u);  // empty elements count
}

TEST(ResourceListTest, RefusesWhatItCannotUseNamingTheLine) {
    const std::string md5(kMd5);
    const std::pair<std::string, std::string> cases[] = {
        {"", "files.txt lists no files"},
        {"\n\r\n\n", "files.txt lists no files"},
        {"a.bin|" + md5 + "|two|1\n", "files.txt line 1: the size of a.bin is not a number: \"two\""},
        {"a.bin|" + md5 + "|1x|1\n", "the size of a.bin is not a number: \"1x\""},
        {"a.bin|" + md5 + "||1\n", "the size of a.bin is not a number: \"\""},
        {"a.bin|" + md5 + "|0x10|1\n", "the size of a.bin is not a number: \"0x10\""},
        {"a.bin|" + md5 + "|-5|1\n", "the size of a.bin is negative: \"-5\""},
        {"a.bin|" + md5 + "|9223372036854775808|1\n",
         "the size of a.bin does not fit 64 bits: \"9223372036854775808\""},
        {"a.bin|" + md5 + "|1|v2\n", "files.txt line 1: the version of the list is not a number: \"v2\""},
        {"a.bin|" + md5 + "|1|99999999999999999999\n", "the version of the list does not fit 64 bits"},
        {"a.bin|" + md5 + "|1\n", "files.txt line 1: no version of the list after the size of a.bin"},
        {"a.bin|" + md5 + "|1|1\n\nb.bin|" + md5 + "\n", "files.txt line 3: no size for b.bin"},
        {"a.bin|" + md5 + "|1|1\nb.bin\n", "files.txt line 2: no MD5 for b.bin"},
        {"a.bin|" + md5 + "|1|1\nb.bin| |4\n", "files.txt line 2: no MD5 for b.bin"},
        {"a.bin|" + md5 + "|1|1\n|" + md5 + "|4\n", "files.txt line 2: no path"},
        {"a.bin|" + md5 + "|1|1\nfiles.txt|" + md5 + "|4\n", "files.txt line 2: the list names itself"},
        {"files.txt|" + md5 + "|4|1\n", "files.txt line 1: the list names itself"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        try {
            ParseResourceList(text);
            // Reached only when nothing was thrown. An exception of another type passes the
            // handler and fails the test as well.
            ADD_FAILURE() << "read";
        } catch (const ResourceListError& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    }
}

TEST(ResourceListTest, RefusesAListLargerThanTheLimit) {
    // The limit is static, so it outlasts this test unless it is reset below.
    ResourceListLimits::max_bytes.Set(40);
    // 6 bytes of path and bar, 32 of MD5 and 5 for the rest.
    const std::string text = std::string("a.bin|") + kMd5 + "|1|1\n";  // 43 bytes
    EXPECT_THROW(
        {
            try {
                ParseResourceList(text);
            } catch (const ResourceListError& e) {
                // The message is checked here and the exception thrown on, because EXPECT_THROW
                // sees only its type.
                EXPECT_STREQ(e.what(), "files.txt is larger than the limit of 40 bytes (43 bytes)");
                throw;
            }
        },
        ResourceListError);
    ResourceListLimits::max_bytes.Reset();
    // The same text reads once the limit is back, so its size was the only reason for the refusal.
    EXPECT_EQ(ParseResourceList(text).files.size(), 1u);
}

TEST(ResourceListTest, WritesWhatReadsBackTheSameAndRefusesWhatWouldNot) {
    // The version is written on the first line alone, and a size of 0 is allowed.
    const ResourceList list{42, {{"StreamingAssets", kMd5, 523}, {"lua/lua.unity3d", kMd5, 0}}};
    const std::string text = FormatResourceList(list);
    EXPECT_EQ(text, std::string("StreamingAssets|") + kMd5 + "|523|42\nlua/lua.unity3d|" + kMd5 + "|0\n");
    EXPECT_EQ(ParseResourceList(text), list);

    // Each list breaks one rule. A bar or line break in a path would split the line in the wrong
    // place, and the space before "x" would be trimmed on reading, so the entry would come back
    // different.
    const std::pair<ResourceList, const char*> bad[] = {
        {ResourceList{1, {}}, "would list no files"},
        {ResourceList{-1, {{"a", kMd5, 1}}}, "the version of the list is negative"},
        {ResourceList{1, {{"a|b", kMd5, 1}}}, "holds \"|\" or a line break"},
        {ResourceList{1, {{"a\nb", kMd5, 1}}}, "holds \"|\" or a line break"},
        {ResourceList{1, {{"", kMd5, 1}}}, "the path is empty"},
        {ResourceList{1, {{"files.txt", kMd5, 1}}}, "cannot name itself"},
        {ResourceList{1, {{"a", " x", 1}}}, "outer white space"},
        {ResourceList{1, {{"a", kMd5, -1}}}, "the size is negative"},
    };
    for (const auto& [entries, reason] : bad) {
        try {
            FormatResourceList(entries);
            ADD_FAILURE() << reason;
        } catch (const ResourceListError& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace hollin::engine
