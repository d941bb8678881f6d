// Documents from outside past their bounds: every reader refuses a document nested deeper than the
// limit with an error that says so, before anything recurses, also when it is a million levels deep
// (which used to overflow the stack); at the limit the same shapes still load. Texts past the size
// bound are refused the same way, a file before it is read.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/base/json_limits.h"
#include "engine/bundles/bundle.h"
#include "engine/bundles/bundle_manifest.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/bundles/zip_archive.h"
#include "engine/engine_fixture.h"
#include "engine/scene/scene_document.h"

namespace hollin::engine {
namespace {

namespace fs = std::filesystem;

std::string Repeat(std::string_view s, std::size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

/// An object node with `levels` generations of children below it.
std::string NestedNode(std::size_t levels) {
    return Repeat(R"({"name":"n","children":[)", levels) + R"({"name":"leaf"})" + Repeat("]}", levels);
}

/// An array nested `levels` deep.
std::string NestedArray(std::size_t levels) {
    return Repeat("[", levels) + Repeat("]", levels);
}

Bytes ToBytes(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

class DocumentBoundsTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string tmpl = (fs::temp_directory_path() / "hollin-bounds-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        fs::remove_all(dir_);
        EngineTest::TearDown();
    }

  public:
    /// A bundle (written without the bundle writer's checks) holding `header` as its bundle.json.
    Ref<Bundle> BundleWithHeader(const std::string& header) {
        const fs::path p = dir_ / "header.unity3d";
        ZipWriter zip(p);
        zip.Add("bundle.json", ToBytes(header), true);
        zip.Close();
        return Bundle::LoadFromFile(p);
    }
    /// A bundle holding one template document.
    Ref<Bundle> BundleWithTemplate(const std::string& text) {
        BundleWriter w("prefabs/deep.unity3d", false);
        w.Add("Prefabs/deep/Deep.prefab", ToBytes(text));
        const fs::path p = dir_ / "template.unity3d";
        w.Write(p);
        return Bundle::LoadFromFile(p);
    }

    fs::path dir_;
};

struct DepthCase {
    const char* label;
    std::function<std::string(std::size_t levels)> make;  // the document with `levels` repetitions
    std::function<void(DocumentBoundsTest&, const std::string&)> read;  // throws for a refused one
};

TEST_F(DocumentBoundsTest, EveryReaderRefusesDeepDocumentsAndTakesThemAtTheLimit) {
    const std::vector<DepthCase> cases = {
        {"template", NestedNode,
         [](DocumentBoundsTest&, const std::string& text) {
             DestroyImmediate(BuildTemplate(ParseDocument(text, "Deep.prefab")));
         }},
        {"template in a bundle", NestedNode,
         [](DocumentBoundsTest& t, const std::string& text) {
             t.BundleWithTemplate(text)->LoadAsset("Deep.prefab");
         }},
        {"scene",
         [](std::size_t levels) { return R"({"name":"AppEnter","objects":[)" + NestedNode(levels) + "]}"; },
         [](DocumentBoundsTest&, const std::string& text) {
             for (auto& root : BuildSceneRoots(ParseDocument(text, "AppEnter.scene"))) DestroyImmediate(root);
         }},
        {"bundle.json",
         [](std::size_t levels) {
             return R"({"format":1,"name":"b.unity3d","isScene":false,"assets":[],"extra":)" +
                    NestedArray(levels) + "}";
         },
         [](DocumentBoundsTest& t, const std::string& text) { t.BundleWithHeader(text); }},
        {"bundle manifest",
         [](std::size_t levels) { return R"({"bundles":[],"extra":)" + NestedArray(levels) + "}"; },
         [](DocumentBoundsTest&, const std::string& text) {
             AssetBundleManifest::Parse("AssetBundleManifest", text);
         }},
    };
    const std::size_t limit = JsonLimits::max_depth.Get();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The most repetitions that stay within the limit, one more, and far too many.
        std::size_t fits = 0;
        while (JsonNestingDepth(c.make(fits + 1)) <= limit) ++fits;
        EXPECT_NO_THROW(c.read(*this, c.make(fits)));
        for (const std::size_t levels : {fits + 1, std::size_t{300'000}}) {
            SCOPED_TRACE(levels);
            try {
                c.read(*this, c.make(levels));
                ADD_FAILURE() << "read";
            } catch (const std::exception& e) {
                EXPECT_NE(std::string(e.what()).find("nested deeper than the limit of 128 levels"),
                          std::string::npos)
                    << e.what();
            }
        }
    }
}

TEST(JsonNestingDepthTest, CountsContainersOutsideStrings) {
    const std::pair<const char*, std::size_t> cases[] = {
        {"1", 0},
        {"{}", 1},
        {R"({"a":[1,{"b":[]}]})", 4},
        {R"(["[[[", "{{"])", 1},         // brackets in strings do not count
        {R"(["\"[[", "\\", [[]]])", 3},  // nor do escaped quotes end the string
        {"[[]][[[]]]", 3},
        {"]]]][", 1},  // unmatched closers never make the depth negative
    };
    for (const auto& [text, depth] : cases) EXPECT_EQ(JsonNestingDepth(text), depth) << text;
    EXPECT_EQ(JsonNestingDepth(NestedArray(1000), 10), 11u) << "stops just past the given depth";
}

TEST_F(DocumentBoundsTest, LargeTextsAndFilesAreRefusedBeforeTheyAreRead) {
    JsonLimits::max_bytes.Set(64);
    const std::string large = R"({"name":")" + std::string(100, 'x') + R"("})";
    try {
        ParseDocument(large, "Large.prefab");
        ADD_FAILURE() << "parsed";
    } catch (const SceneDocumentError& e) {
        EXPECT_NE(std::string(e.what()).find("Large.prefab: larger than the limit of 64 bytes (111 bytes)"),
                  std::string::npos)
            << e.what();
    }
    JsonLimits::Reset();

    // A file of 4 GiB (sparse: it costs no disk) is refused from its size alone.
    const fs::path huge = dir_ / "huge.json";
    std::ofstream(huge).put('{');
    fs::resize_file(huge, std::uintmax_t{4} << 30);
    try {
        ReadBoundedJsonFile(huge);
        ADD_FAILURE() << "read";
    } catch (const JsonDocumentError& e) {
        EXPECT_NE(std::string(e.what()).find("larger than the limit of 33554432 bytes (4294967296 bytes)"),
                  std::string::npos)
            << e.what();
    }
    std::ofstream(huge, std::ios::trunc) << R"({"name":"small"})";
    EXPECT_EQ(ReadBoundedJsonFile(huge), R"({"name":"small"})");
}

}  // namespace
}  // namespace hollin::engine
