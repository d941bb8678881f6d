// Bundles from bad input: every case is a BundleError naming the file and what is wrong, never a
// crash. Archives are crafted with libzip directly, or by patching the bytes of a good one.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/bundles/bundle.h"
#include "engine/bundles/bundle_limits.h"
#include "engine/bundles/bundle_manifest.h"
#include "engine/bundles/bundle_writer.h"

namespace hollin::engine {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

Bytes ToBytes(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// A file that does not exist reads as no bytes, without an error. The table test relies on this to
// skip the in-memory pass for its missing file.
Bytes ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}
void WriteAll(const fs::path& p, const Bytes& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

/// Replaces every occurrence of `from` by `to` (same length) in the file's bytes.
void Patch(const fs::path& p, std::string_view from, std::string_view to) {
    // Equal lengths keep the offsets stored in the archive valid. A failed ASSERT in this helper,
    // as in RawZip, leaves the helper alone: the test is marked failed but its body runs on.
    ASSERT_EQ(from.size(), to.size());
    Bytes b = ReadAll(p);
    int hits = 0;
    // Where char is signed, '\xff' is -1 and would never equal the byte 255; the cast brings both
    // sides to the same range.
    const auto same = [](std::uint8_t byte, char c) { return byte == static_cast<std::uint8_t>(c); };
    // After the copy the iterator stands behind the replacement, so the next search cannot match
    // bytes just written. A ZIP keeps an entry's name and sizes in both a local header and the
    // central directory, which is why one patch is expected to hit more than once.
    for (auto it = b.begin(); (it = std::search(it, b.end(), from.begin(), from.end(), same)) != b.end();
         ++hits)
        it = std::copy(to.begin(), to.end(), it);
    // A pattern that matches nothing would leave a good archive, and the test would then fail for
    // a misleading reason.
    ASSERT_GT(hits, 0) << "pattern not found: " << from;
    WriteAll(p, b);
}

/// A ZIP with the given entries, written by libzip without any of the bundle writer's checks.
void RawZip(const fs::path& p, const std::vector<std::pair<std::string, std::string>>& entries,
            bool deflate = false) {
    int err = 0;
    zip_t* za = zip_open(p.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(za, nullptr);
    for (const auto& [name, data] : entries) {
        // The final 0 leaves the buffer with the caller and libzip does not copy it, so the
        // strings in entries must live until zip_close has read them.
        zip_source_t* src = zip_source_buffer(za, data.data(), data.size(), 0);
        ASSERT_NE(src, nullptr);
        const zip_int64_t i = zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(i, 0) << name << ": " << zip_strerror(za);
        // The method is chosen per entry and covers bundle.json too. Stored entries keep their
        // plain bytes in the file, where Patch can find them.
        zip_set_file_compression(za, static_cast<zip_uint64_t>(i), deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                 0);
    }
    // libzip reads the sources and writes the archive here, so a failure to write shows up at this
    // call and not at zip_file_add.
    ASSERT_EQ(zip_close(za), 0);
}

// The assets text is pasted in as raw JSON, not quoted or escaped, so callers pass a whole array
// such as ["a.bytes"], and can list names twice or name entries the archive lacks.
std::string Header(std::string_view assets, std::string_view extra = "") {
    return std::string(R"({"format":1,"name":"b.unity3d","isScene":false,"assets":)") + std::string(assets) +
           std::string(extra) + "}";
}

class BundleBadInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "hollin-badbundle-XXXXXX").string();
        // mkdtemp overwrites the XXXXXX in place, so tmpl holds the name of the new directory
        // afterwards. It needs a writable buffer, hence the std::string.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        fs::remove_all(dir_);
        // The limits are shared by the whole process; a value set in one test would otherwise
        // still apply in the next.
        BundleLimits::Reset();
    }

  public:
    /// A good bundle with one stored asset of recognisable bytes.
    fs::path Good() {
        BundleWriter w("b.unity3d", false);
        w.Add("Data/blob.bytes", Bytes(300 * 1024, 0x5a));  // large enough to be stored
        w.Add("Data/b.bytes", ToBytes("bbbb"));
        const fs::path p = dir_ / "good.unity3d";
        w.Write(p);
        return p;
    }
    // Public, together with Good(), because the lambdas in the case table reach the fixture from
    // outside through a reference.
    fs::path dir_;
};

// One row of the table: make leaves a bad file at the given path, or no file at all, and may also
// lower a limit, which the loop puts back after the row.
struct OpenCase {
    const char* label;
    std::function<void(BundleBadInputTest&, const fs::path&)> make;
    const char* reason;  // a fragment of the error after the file's name
};

TEST_F(BundleBadInputTest, OpeningFailsWithFileAndReason) {
    const std::vector<OpenCase> cases = {
        {"missing file", [](auto&, const fs::path&) {}, "not a readable bundle archive"},
        {"empty file", [](auto&, const fs::path& p) { WriteAll(p, {}); }, "not a readable bundle archive"},
        {"not a zip", [](auto&, const fs::path& p) { WriteAll(p, ToBytes("PNG? no, plain text\n")); },
         "not a readable bundle archive"},
        {"truncated",
         [](BundleBadInputTest& t, const fs::path& p) {
             Bytes b = ReadAll(t.Good());
             // A ZIP's directory stands at the end of the file, so cutting off the second half
             // removes it.
             b.resize(b.size() / 2);
             WriteAll(p, b);
         },
         "not a readable bundle archive"},
        {"damaged directory",
         [](BundleBadInputTest& t, const fs::path& p) {
             // With no archive comment, the file ends in the four-byte directory offset and a
             // two-byte comment length. The loop therefore overwrites the bytes from size - 6 to
             // size - 3 and leaves the comment length intact.
             Bytes b = ReadAll(t.Good());
             // The end-of-central-directory record's offset field points into nowhere.
             for (std::size_t i = b.size() - 6; i < b.size() - 2; ++i) b[i] = 0xff;
             WriteAll(p, b);
         },
         "not a readable bundle archive"},
        {"zip without bundle.json",
         [](auto&, const fs::path& p) {
             RawZip(p, {{"Data/a.bytes", "a"}});
         },
         "no bundle.json"},
        {"bundle.json not JSON",
         [](auto&, const fs::path& p) {
             RawZip(p, {{"bundle.json", "{nope"}});
         },
         "not valid JSON"},
        {"bundle.json without assets",
         [](auto&, const fs::path& p) {
             RawZip(p, {{"bundle.json", R"({"format":1,"name":"b","isScene":false})"}});
         },
         "no array \"assets\""},
        {"unknown format",
         [](auto&, const fs::path& p) {
             RawZip(p, {{"bundle.json", R"({"format":2,"name":"b","isScene":false,"assets":[]})"}});
         },
         "unknown format 2"},
        {"asset listed twice",
         [](auto&, const fs::path& p) {
             RawZip(p, {{"bundle.json", Header(R"(["a.bytes","a.bytes"])")}, {"a.bytes", "a"}});
         },
         "two assets named \"a.bytes\""},
        {"listed asset missing",
         [](auto&, const fs::path& p) {
             RawZip(p, {{"bundle.json", Header(R"(["a.bytes","gone.bytes"])")}, {"a.bytes", "a"}});
         },
         "lists \"gone.bytes\" but the archive lacks it"},
        {"listed name escapes",
         [](auto&, const fs::path& p) {
             // The archive has no such entry either, so the expected reason also fixes the order
             // of checks: an unsafe name is reported before a missing one.
             RawZip(p, {{"bundle.json", Header(R"(["../a.bytes"])")}});
         },
         "unsafe asset name \"../a.bytes\""},
        {"two entries with one name",
         [](auto&, const fs::path& p) {
             // libzip refuses to add a name twice, so the second entry starts as "z.bytes" and is
             // renamed in the written bytes. Both names have seven characters, as Patch requires.
             RawZip(p, {{"bundle.json", Header(R"(["a.bytes"])")}, {"a.bytes", "1"}, {"z.bytes", "2"}});
             Patch(p, "z.bytes", "a.bytes");
         },
         "two entries with one name"},
        // Past the bounds of bundle_limits.h: refused on the directory, before anything is inflated.
        {"compression bomb",
         [](auto&, const fs::path& p) {
             // 64 MiB of zeros deflate to some 64 KiB: a thousand to one.
             RawZip(p,
                    {{"bundle.json", Header(R"(["zeros.bytes"])")},
                     {"zeros.bytes", std::string(64 << 20, '\0')}},
                    /*deflate=*/true);
         },
         "more than the limit of 100 to 1"},
        {"declared entry size far beyond the cap",
         [](auto&, const fs::path& p) {
             // The size 1000 is 0x3E8, stored as E8 03 00 00. Deflating makes the packed size
             // differ, so the patch changes the unpacked size alone, to 0x7FFFFFFF = 2147483647.
             // The s suffix keeps the zero bytes, at which a plain literal turned into a
             // string_view would end.
             RawZip(p, {{"bundle.json", Header(R"(["a.bytes"])")}, {"a.bytes", std::string(1000, 'a')}},
                    /*deflate=*/true);
             // Both headers of the deflated entry claim 2 GiB instead of 1000 bytes.
             Patch(p, "\xe8\x03\0\0"s, "\xff\xff\xff\x7f"s);
         },
         "entry \"a.bytes\" unpacks to 2147483647 bytes, more than the limit of 268435456 bytes per entry"},
        {"too much in all",
         [](auto&, const fs::path& p) {
             // Each asset's 600 bytes stay under 1000 and just their sum goes over, so this
             // refusal must come from the total.
             BundleLimits::max_total_bytes.Set(1000);
             RawZip(p, {{"bundle.json", Header(R"(["a.bytes","b.bytes"])")},
                        {"a.bytes", std::string(600, 'a')},
                        {"b.bytes", std::string(600, 'b')}});
         },
         "more than the limit of 1000 bytes per bundle"},
        {"too many entries",
         [](auto&, const fs::path& p) {
             // The count includes bundle.json: with the two assets that makes 3 entries against a
             // limit of 2.
             BundleLimits::max_entries.Set(2);
             RawZip(p, {{"bundle.json", Header("[]")}, {"a.bytes", "a"}, {"b.bytes", "b"}});
         },
         "holds 3 entries, more than the limit of 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path p = dir_ / (std::string(c.label) + ".unity3d");
        // Must run before either open, since it may lower a limit as well as write the file. The
        // limit then holds for both passes.
        c.make(*this, p);
        // From a file, and from memory as a fetched bundle arrives: the same refusal. (No bytes at
        // all are an empty archive in memory, refused for having no bundle.json.)
        for (const bool from_memory : {false, true}) {
            SCOPED_TRACE(from_memory ? "from memory" : "from a file");
            // The missing and the empty file both read as no bytes, so these two rows are tried
            // from a file alone.
            if (from_memory && ReadAll(p).empty()) continue;
            try {
                // The path is passed as the source name of the in-memory bundle, so the same
                // checks on the message and on source() hold for both ways of opening.
                if (from_memory)
                    Bundle::LoadFromMemory(ReadAll(p), p.string());
                else
                    Bundle::LoadFromFile(p);
                ADD_FAILURE() << "opened";
            } catch (const BundleError& e) {
                const std::string what = e.what();
                EXPECT_NE(what.find(p.string()), std::string::npos) << what;
                EXPECT_NE(what.find(c.reason), std::string::npos) << what;
                EXPECT_EQ(e.source(), p.string());
            }
        }
        // Undoes a limit lowered by this row; the 2-entry limit, for one, would otherwise carry
        // over to later rows.
        BundleLimits::Reset();
    }
}

// The header lists no assets, so the check on listed names cannot catch these. The refusal has to
// come from walking the archive's own entries, and its message says "entry name" where the listed
// case says "asset name".
TEST_F(BundleBadInputTest, EscapingEntryNamesAreRefusedEvenWhenUnlisted) {
    for (const std::string name : {"../evil.bytes", "a/../../evil.bytes", "/etc/evil.bytes", "a\\evil.bytes",
                                   "C:/evil.bytes", "a//evil.bytes", "./evil.bytes"}) {
        SCOPED_TRACE(name);
        const fs::path p = dir_ / "escape.unity3d";
        // The same path is reused for all the names; ZIP_TRUNCATE in RawZip drops the previous
        // archive.
        RawZip(p, {{"bundle.json", Header("[]")}, {name, "x"}});
        try {
            Bundle::LoadFromFile(p);
            ADD_FAILURE() << "opened";
        } catch (const BundleError& e) {
            EXPECT_NE(std::string(e.what()).find("unsafe entry name \"" + name + "\""), std::string::npos)
                << e.what();
        }
    }
}

TEST_F(BundleBadInputTest, DamagedAssetFailsOnLoadNamingFileAndAsset) {
    const fs::path p = Good();
    // The stored asset's bytes change but its CRC stays: reading it must notice.
    Bytes b = ReadAll(p);
    // The run of 64 equal bytes is found because the blob is stored uncompressed. Were it
    // deflated, the ASSERT below would be expected to stop the test rather than let it damage some
    // other part of the archive.
    const auto at = std::search_n(b.begin(), b.end(), 64, 0x5a);
    ASSERT_NE(at, b.end());
    // Index 10 lies well inside the run of 64, so the write lands in the blob's data and not in a
    // ZIP header.
    at[10] = 0x00;
    WriteAll(p, b);
    Ref<Bundle> bundle = Bundle::LoadFromFile(p);
    // Opening succeeds in spite of the damage, which is reported when the asset itself is read.
    // The short name "b.bytes" finds "Data/b.bytes", while the error further down must give the
    // full name.
    EXPECT_TRUE(bundle->LoadAsset("b.bytes"));  // the undamaged asset still loads
    try {
        bundle->LoadAsset("blob.bytes");
        ADD_FAILURE() << "loaded";
    } catch (const BundleError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(p.string()), std::string::npos) << what;
        EXPECT_NE(what.find("Data/blob.bytes"), std::string::npos) << what;
        EXPECT_NE(what.find("CRC"), std::string::npos) << what;
    }
}

TEST_F(BundleBadInputTest, AssetOfTheWrongFormatFailsOnLoad) {
    const fs::path p = dir_ / "kinds.unity3d";
    // The archive itself is sound and opens; the contents are refused when each asset is loaded.
    // The WAV is a bare 12-byte RIFF header whose size of 4 covers just "WAVE", so no chunk
    // follows.
    RawZip(p, {{"bundle.json", Header(R"(["x.png","x.wav","x.prefab","AssetBundleManifest"])")},
               {"x.png", "GIF89a"},
               {"x.wav", "RIFF\x04\0\0\0WAVE"s},
               {"x.prefab", "{\"unterminated\":"},
               {"AssetBundleManifest", R"({"bundles":[{"name":"../up.unity3d","dependencies":[]}]})"}});
    Ref<Bundle> bundle = Bundle::LoadFromFile(p);
    for (const auto& [name, reason] : std::vector<std::pair<std::string, std::string>>{
             {"x.png", "not a PNG file"},
             {"x.wav", "no \"fmt \" chunk"},
             {"x.prefab", "not valid JSON"},
             {"AssetBundleManifest", "unsafe bundle name \"../up.unity3d\""}}) {
        SCOPED_TRACE(name);
        try {
            bundle->LoadAsset(name);
            ADD_FAILURE() << "loaded";
        } catch (const BundleError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(p.string()), std::string::npos) << what;
            EXPECT_NE(what.find("asset \"" + name + "\""), std::string::npos) << what;
            EXPECT_NE(what.find(reason), std::string::npos) << what;
        }
    }
}

TEST_F(BundleBadInputTest, ForgedEntrySizeIsAnErrorNotAnAllocation) {
    const fs::path p = dir_ / "forged.unity3d";
    // Stored uncompressed, the entry has a packed and an unpacked size of 5, side by side in its
    // headers. The eight-byte pattern matches the pair, and patching both keeps them equal, so the
    // compression ratio stays one to one.
    RawZip(p, {{"bundle.json", Header(R"(["a.bytes"])")}, {"a.bytes", "ABCDE"}});
    // Both headers of the entry claim 2 GiB instead of 5 bytes.
    Patch(p, "\x05\0\0\0\x05\0\0\0"s, "\xff\xff\xff\x7f\xff\xff\xff\x7f"s);
    try {
        // Opening and loading share one try block, so the test accepts the BundleError from either
        // step, as long as it names the file.
        Bundle::LoadFromFile(p)->LoadAsset("a.bytes");
        ADD_FAILURE() << "loaded";
    } catch (const BundleError& e) {
        EXPECT_NE(std::string(e.what()).find(p.string()), std::string::npos) << e.what();
    }
}

TEST_F(BundleBadInputTest, TheWriterRefusesABundleThatOpeningWouldRefuse) {
    // Lowered so that 2000 bytes are enough to break the limit. Add accepts the asset; the refusal
    // is expected from Write, which knows the target path that the message must contain.
    BundleLimits::max_entry_bytes.Set(1000);
    BundleWriter w("b.unity3d", false);
    w.Add("Data/big.bytes", Bytes(2000, 0x5a));
    const fs::path p = dir_ / "big.unity3d";
    try {
        w.Write(p);
        ADD_FAILURE() << "written";
    } catch (const BundleWriteError& e) {
        EXPECT_NE(std::string(e.what()).find(p.string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("more than the limit of 1000 bytes per entry"),
                  std::string::npos)
            << e.what();
    }
    // A refused write must leave nothing at the target path, or a later step could pick up a
    // partial bundle.
    EXPECT_FALSE(fs::exists(p));
}

// Parses the JSON text directly, without an archive around it. Any std::exception is caught, so
// these rows fix the reason in the message but not the exception's type.
TEST(BundleManifestTest, RefusesInconsistentManifests) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"([])", "no array \"bundles\""},
        {R"({"bundles":[{"name":"a.unity3d"}]})", "has no array \"dependencies\""},
        {R"({"bundles":[{"name":"a.unity3d","dependencies":[]},{"name":"a.unity3d","dependencies":[]}]})",
         "lists bundle \"a.unity3d\" twice"},
        {R"({"bundles":[{"name":"a.unity3d","dependencies":["b.unity3d"]}]})",
         "depends on unlisted bundle \"b.unity3d\""},
        {R"({"bundles":[{"name":"/abs.unity3d","dependencies":[]}]})", "unsafe bundle name"},
        {"77e777e", "manifest is not valid JSON"},  // found by fuzzing: a number too large escaped
    };
    for (const auto& [json, reason] : cases) {
        SCOPED_TRACE(json);
        try {
            AssetBundleManifest::Parse("AssetBundleManifest", json);
            ADD_FAILURE() << "parsed";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    }
}

// Add must refuse a bad name at once and leave the writer as it was: after all the refused calls
// the size is still 1. "bundle.json" is refused although nobody added it, because that entry holds
// the bundle's own header.
TEST(BundleWriterTest, RefusesUnsafeAndDuplicateNames) {
    BundleWriter w("b.unity3d", false);
    w.Add("Data/a.bytes", {});
    EXPECT_THROW(w.Add("Data/a.bytes", {}), BundleWriteError);
    EXPECT_THROW(w.Add("bundle.json", {}), BundleWriteError);
    for (const char* bad : {"", "../a", "a/../../b", "/a", "a\\b", "a/", "a//b"})
        EXPECT_THROW(w.Add(bad, {}), BundleWriteError) << bad;
    EXPECT_EQ(w.size(), 1u);
}

}  // namespace
}  // namespace hollin::engine
