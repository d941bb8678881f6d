// Bundles: opening, asset look-up and kinds, unloading, the manifest, asynchronous opening.

#include "engine/bundles/bundle.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/bundles/asset_decoders.h"
#include "engine/bundles/bundle_manifest.h"
#include "engine/bundles/bundle_request.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/bundles/zip_archive.h"
#include "engine/web/web_client.h"

namespace hollin::engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Builds small bundles in a temporary directory and reads them back through the public loading
// calls. The byte helpers make just enough of a PNG or WAV file for its decoder, and BundleWriter
// packs them into an archive that Bundle then opens from a file, from memory or through the web
// client. The synchronous tests use the bundle at once; the asynchronous ones must pump WebClient
// before a request completes. Decoder registrations are shared by the whole process, so the test
// that changes them also puts them back.
Bytes ToBytes(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// Lowest byte first, as RIFF files need: 0x01020304 is appended as 04 03 02 01.
void Put32Le(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Highest byte first, as PNG needs: 64 is appended as 00 00 00 40. The index must be signed, since
// the loop ends when it passes below zero.
void Put32Be(Bytes& b, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

/// A PNG signature and IHDR (the readers look no further).
Bytes Png(std::uint32_t w, std::uint32_t h) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length counts the chunk's data only, not its type or CRC: 4 bytes of width, 4 of height
    // and the 5 single bytes below make 13.
    Put32Be(b, 13);
    for (char c : std::string_view("IHDR")) b.push_back(static_cast<std::uint8_t>(c));
    Put32Be(b, w);
    Put32Be(b, h);
    // Bit depth 8 and colour type 6 (RGBA), then the compression, filter and interlace methods,
    // all 0.
    for (std::uint8_t x : {8, 6, 0, 0, 0}) b.push_back(x);
    Put32Be(b, 0);  // CRC, unchecked
    return b;
}

/// 16-bit PCM with `frames` sample frames of silence.
Bytes Wav(std::uint16_t channels, std::uint32_t rate, std::uint32_t frames) {
    // Bytes in one sample frame: 2 for each channel, so 4 for stereo.
    const std::uint32_t block = channels * 2u;
    Bytes b = ToBytes("RIFF");
    // The RIFF size leaves out the first 8 bytes of the 44-byte header, hence 36. For Wav(2,
    // 22050, 11025) the data takes 11025 * 4 = 44100 bytes and this field holds 44136.
    Put32Le(b, 36 + frames * block);
    for (char c : std::string_view("WAVEfmt ")) b.push_back(static_cast<std::uint8_t>(c));
    Put32Le(b, 16);
    // Two 16-bit fields, format 1 (PCM) and the channel count, written with their high bytes fixed
    // at 0. The count must therefore stay below 256, and below 128 for the block size further down
    // to fit its single byte too.
    b.insert(b.end(), {1, 0, static_cast<std::uint8_t>(channels), 0});
    Put32Le(b, rate);
    Put32Le(b, rate * block);
    b.insert(b.end(), {static_cast<std::uint8_t>(block), 0, 16, 0});
    for (char c : std::string_view("data")) b.push_back(static_cast<std::uint8_t>(c));
    Put32Le(b, frames * block);
    b.resize(b.size() + frames * block, 0);
    return b;
}

// Gives each test its own directory, so bundles written by one test cannot be opened by another.
class BundleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "hollin-bundle-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters, so it needs the string's own
        // mutable buffer, and dir_ can be set only after it returns.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // The client is shut down while the files that asynchronous opens refer to still exist;
        // only then is the directory removed.
        WebClient::Shutdown();
        fs::remove_all(dir_);
    }

    // Writes the bundle most tests share, with six assets. Their order and number are checked by
    // other tests, so an asset added here means changing the name list and the count of 6 expected
    // from the file URL.
    fs::path WriteCommon() {
        BundleWriter w("prefabs/common.unity3d", false);
        w.Add("Prefabs/common/Button.prefab", ToBytes(R"({"name":"Button"})"));
        w.Add("Textures/common/Icon.png", Png(64, 32));
        w.Add("Sounds/common/click.wav", Wav(2, 22050, 11025));
        // The length is given because a string made from the bare literal would end at the zero
        // byte.
        w.Add("Data/common/table.bytes", ToBytes(std::string("a\0b", 3)));
        w.Add("Fonts/common/ui.ttf", ToBytes("\x00\x01\x00\x00font"));
        w.Add("Data/common/icon.png.json", ToBytes("{}"));
        const fs::path path = dir_ / "prefabs" / "common.unity3d";
        fs::create_directories(path.parent_path());
        w.Write(path);
        return path;
    }

    fs::path dir_;
};

TEST_F(BundleTest, OpensWithNameKindAndNamesInOrder) {
    Ref<Bundle> b = Bundle::LoadFromFile(WriteCommon());
    EXPECT_EQ(b->builtName(), "prefabs/common.unity3d");
    EXPECT_FALSE(b->isScene());
    // The names come back in the order they were added, not sorted, and without the archive's own
    // bundle.json entry.
    EXPECT_EQ(b->assetNames(),
              (std::vector<std::string>{"Prefabs/common/Button.prefab", "Textures/common/Icon.png",
                                        "Sounds/common/click.wav", "Data/common/table.bytes",
                                        "Fonts/common/ui.ttf", "Data/common/icon.png.json"}));
}

TEST_F(BundleTest, DecodesEachKind) {
    Ref<Bundle> b = Bundle::LoadFromFile(WriteCommon());
    auto tex = b->LoadAsset<Texture2D>("Textures/common/Icon.png");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 64);
    EXPECT_EQ(tex->height(), 32);
    // The texture holds the encoded file as it was packed, not decoded pixels.
    EXPECT_EQ(tex->data(), AssetBytesOf(Png(64, 32)));
    EXPECT_EQ(tex->Name(), "Textures/common/Icon.png");

    auto clip = b->LoadAsset<AudioClip>("Sounds/common/click.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    // 11025 frames at 22050 frames a second last half a second.
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);

    auto doc = b->LoadAsset<DocumentAsset>("Prefabs/common/Button.prefab");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->text(), R"({"name":"Button"})");

    auto text = b->LoadAsset<TextAsset>("Data/common/table.bytes");
    ASSERT_TRUE(text);
    // Compares all three bytes, so a decoder that stopped at the zero would fail.
    EXPECT_EQ(text->text(), std::string("a\0b", 3));
    // The kind follows the last extension only.
    EXPECT_TRUE(b->LoadAsset<TextAsset>("Data/common/icon.png.json"));
    EXPECT_TRUE(b->LoadAsset<Font>("Fonts/common/ui.ttf"));
}

TEST_F(BundleTest, EntriesThatDeflateLittleAreStoredAndEveryEntryReadsBack) {
    // Repetitive text deflates well; pseudo-random bytes do not shrink by an eighth.
    std::string text;
    for (int i = 0; i < 200; ++i) text += "{\"name\":\"Item" + std::to_string(i % 7) + "\"},";
    Bytes noise(4096);
    std::uint64_t seed = 7;
    for (auto& byte : noise) {
        // A linear congruential step that wraps modulo 2^64. The byte is taken from the top,
        // because the low bits of such a generator repeat after short periods. The fixed seed
        // makes the same noise on each run, so the stored flag cannot vary.
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        byte = static_cast<std::uint8_t>(seed >> 56);
    }
    BundleWriter w("data/mixed.unity3d", false);
    w.Add("Data/mixed/text.txt", ToBytes(text));
    w.Add("Data/mixed/noise.bytes", noise);
    w.Add("Data/mixed/tiny.bytes", ToBytes("abcd"));
    const fs::path path = dir_ / "mixed.unity3d";
    w.Write(path);

    // Read as a plain archive, since the stored flag belongs to the zip entry.
    const ZipReader zip = ZipReader::OpenFile(path);
    std::map<std::string, bool> stored;
    for (std::size_t i = 0; i < zip.EntryCount(); ++i) stored[zip.Entry(i).name] = zip.Entry(i).stored;
    // The writer adds this entry itself; no Add call above names it.
    EXPECT_FALSE(stored.at("bundle.json"));
    EXPECT_FALSE(stored.at("Data/mixed/text.txt"));
    EXPECT_TRUE(stored.at("Data/mixed/noise.bytes"));
    // Deflate cannot make four bytes smaller, so the entry stays as it is.
    EXPECT_TRUE(stored.at("Data/mixed/tiny.bytes"));

    // Both kinds read back whole, from a file and from memory.
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (Ref<Bundle> b : {Bundle::LoadFromFile(path), Bundle::LoadFromMemory(file, "mixed")}) {
        EXPECT_EQ(b->LoadAsset<TextAsset>("Data/mixed/text.txt")->text(), text);
        EXPECT_EQ(b->LoadAsset<TextAsset>("Data/mixed/noise.bytes")->bytes(), AssetBytesOf(noise));
        EXPECT_EQ(b->LoadAsset<TextAsset>("Data/mixed/tiny.bytes")->text(), "abcd");
        b->Unload(true);
    }
}

TEST_F(BundleTest, LooksUpByStoredShortOrCaseFoldedName) {
    Ref<Bundle> b = Bundle::LoadFromFile(WriteCommon());
    Ref<Asset> full = b->LoadAsset("Prefabs/common/Button.prefab");
    ASSERT_TRUE(full);
    // Loading again gives the same object; so do the short and the case-folded names.
    EXPECT_EQ(b->LoadAsset("Prefabs/common/Button.prefab"), full);
    EXPECT_EQ(b->LoadAsset("Button.prefab"), full);
    EXPECT_EQ(b->LoadAsset("button.PREFAB"), full);
    EXPECT_EQ(b->LoadAsset("prefabs/COMMON/button.prefab"), full);
    EXPECT_FALSE(b->LoadAsset("Missing.prefab"));
    EXPECT_FALSE(b->LoadAsset("common/Button.prefab"));  // neither the stored nor the short name
    // The entry is in the archive but is not offered as an asset.
    EXPECT_FALSE(b->LoadAsset("bundle.json"));
    // A wrong type gives empty, and the asset stays loadable as its own type.
    EXPECT_FALSE(b->LoadAsset<AudioClip>("Icon.png"));
    EXPECT_TRUE(b->LoadAsset<Texture2D>("Icon.png"));
}

TEST_F(BundleTest, UnloadKeepsOrDestroysLoadedAssets) {
    const fs::path path = WriteCommon();
    Ref<Bundle> kept = Bundle::LoadFromFile(path);
    Ref<Asset> survivor = kept->LoadAsset("Icon.png");
    kept->Unload(false);
    // After Unload the reference tests as empty although the object can still be reached through
    // raw(), which the next calls use to show that an unloaded bundle loads nothing.
    EXPECT_FALSE(kept);
    EXPECT_TRUE(survivor);
    EXPECT_FALSE(kept.raw()->LoadAsset("Icon.png"));
    kept.raw()->Unload(true);  // a second unload does nothing
    EXPECT_TRUE(survivor);

    Ref<Bundle> gone = Bundle::LoadFromFile(path);
    Ref<Asset> victim = gone->LoadAsset("Icon.png");
    Ref<Asset> other = gone->LoadAsset("click.wav");
    // Passing true also destroys what was loaded from the bundle, so references held elsewhere
    // turn empty, whatever the asset's kind.
    gone->Unload(true);
    EXPECT_FALSE(gone);
    EXPECT_FALSE(victim);
    EXPECT_FALSE(other);
}

TEST_F(BundleTest, SceneBundleAndLoadAll) {
    // The second argument marks a scene bundle; isScene below reads it back.
    BundleWriter w("scenes/city/main_city.unity3d", true);
    w.Add("Scenes/city/main_city.scene", ToBytes(R"({"objects":[]})"));
    w.Write(dir_ / "s.unity3d");
    Ref<Bundle> b = Bundle::LoadFromFile(dir_ / "s.unity3d");
    EXPECT_TRUE(b->isScene());
    const auto all = b->LoadAllAssets();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(RefCast<DocumentAsset>(all[0]));
}

TEST_F(BundleTest, ManifestListsBundlesAndFullDependencies) {
    // The scene names the sound bundle itself and also reaches it through common.unity3d. The
    // answer expected below holds it once, in the order given here.
    const std::vector<ManifestEntry> entries = {
        {"scenes/city/main_city.unity3d", {"prefabs/common.unity3d", "sounds/_sounds.unity3d"}},
        {"prefabs/common.unity3d", {"sounds/_sounds.unity3d"}},
        {"sounds/_sounds.unity3d", {}},
    };
    const std::string json = AssetBundleManifest::Serialize(entries);
    BundleWriter w("StreamingAssets", false);
    // The name has no extension, so the manifest's kind has to come from the name itself.
    w.Add("AssetBundleManifest", ToBytes(json));
    w.Write(dir_ / "StreamingAssets");

    Ref<Bundle> b = Bundle::LoadFromFile(dir_ / "StreamingAssets");
    auto m = b->LoadAsset<AssetBundleManifest>("AssetBundleManifest");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetAllAssetBundles(),
              (std::vector<std::string>{"scenes/city/main_city.unity3d", "prefabs/common.unity3d",
                                        "sounds/_sounds.unity3d"}));
    EXPECT_EQ(m->GetAllDependencies("scenes/city/main_city.unity3d"), entries[0].dependencies);
    EXPECT_TRUE(m->GetAllDependencies("sounds/_sounds.unity3d").empty());
    // An unknown bundle answers just like one without dependencies, so a caller cannot tell the
    // two apart from this result.
    EXPECT_TRUE(m->GetAllDependencies("unknown.unity3d").empty());
    // Serializing is stable, so packing twice gives the same manifest bytes.
    EXPECT_EQ(AssetBundleManifest::Serialize(m->entries()), json);
}

TEST_F(BundleTest, RegisteredDecoderReplacesTheDefault) {
    struct Template : Asset {
        using Asset::Asset;
    };
    // A bundle hands back an asset it has already loaded, so a fresh bundle is opened after each
    // change to the decoders; the old one could return the earlier object.
    AssetDecoders::Register(
        ".prefab", [](const std::string& name, AssetBytes) { return Ref<Asset>(MakeRef<Template>(name)); });
    Ref<Bundle> b = Bundle::LoadFromFile(WriteCommon());
    EXPECT_TRUE(b->LoadAsset<Template>("Button.prefab"));
    // With no decoder left for the extension, the asset loads as a TextAsset instead of failing.
    AssetDecoders::Unregister(".prefab");
    Ref<Bundle> b2 = Bundle::LoadFromFile(dir_ / "prefabs" / "common.unity3d");
    EXPECT_TRUE(b2->LoadAsset<TextAsset>("Button.prefab"));
    // Needed beyond this test: the registrations are static, and later tests in the process expect
    // prefabs to load as DocumentAsset.
    AssetDecoders::RestoreDefaults();
    Ref<Bundle> b3 = Bundle::LoadFromFile(dir_ / "prefabs" / "common.unity3d");
    EXPECT_TRUE(b3->LoadAsset<DocumentAsset>("Button.prefab"));
}

TEST_F(BundleTest, AsyncOpenCompletesOnlyWhenPumped) {
    const fs::path path = WriteCommon();
    Ref<BundleRequest> r = Bundle::LoadFromFileAsync(path);
    EXPECT_FALSE(r->isDone());
    EXPECT_FALSE(r->bundle());
    // Without a pump the request stays pending however long the transfer has been finished.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(r->isDone());
    // WaitUntil pumps while it waits, which is what lets the request finish; the sleep above did
    // not.
    ASSERT_TRUE(WebClient::WaitUntil([&] { return r->isDone(); }, 10s));
    EXPECT_EQ(r->result(), WebResult::Success);
    EXPECT_EQ(r->error(), "");
    ASSERT_TRUE(r->bundle());
    EXPECT_EQ(r->bundle()->builtName(), "prefabs/common.unity3d");
    EXPECT_EQ(r->bundle()->LoadAsset<Texture2D>("Icon.png")->width(), 64);
    EXPECT_EQ(r->progress(), 1.0f);
}

TEST_F(BundleTest, AsyncOpenOfMissingOrForeignFileCompletesWithError) {
    const fs::path foreign = dir_ / "foreign.unity3d";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // open starts.
    std::ofstream(foreign) << "not an archive";
    Ref<BundleRequest> missing = Bundle::LoadFromFileAsync(dir_ / "missing.unity3d");
    Ref<BundleRequest> bad = Bundle::LoadFromFileAsync(foreign);
    ASSERT_TRUE(WebClient::WaitAll(10s));
    ASSERT_TRUE(missing->isDone());
    // A file that cannot be read counts as a network error, while one that is read but is no
    // bundle ends as DataProcessingError. Both errors name the file.
    EXPECT_TRUE(missing->isNetworkError());
    EXPECT_FALSE(missing->bundle());
    EXPECT_NE(missing->error().find("missing.unity3d"), std::string::npos) << missing->error();
    ASSERT_TRUE(bad->isDone());
    EXPECT_EQ(bad->result(), WebResult::DataProcessingError);
    EXPECT_FALSE(bad->bundle());
    EXPECT_NE(bad->error().find(foreign.string()), std::string::npos) << bad->error();
}

TEST_F(BundleTest, FetchesFromFileUrl) {
    const fs::path path = WriteCommon();
    Ref<BundleRequest> r = Bundle::LoadFromUrl(FileUrl(path));
    ASSERT_TRUE(WebClient::WaitUntil([&] { return r->isDone(); }, 10s));
    ASSERT_TRUE(r->bundle()) << r->error();
    EXPECT_EQ(r->bundle()->assetNames().size(), 6u);
}

}  // namespace
}  // namespace hollin::engine
