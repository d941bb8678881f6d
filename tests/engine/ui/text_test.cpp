// Text is shaped by HarfBuzz with the shipped fonts' own tables (kerning, advances in 1/64 pixel),
// falls back by glyph from DejaVu Sans to WenQuanYi Micro Hei (and to the machine's fonts), and fills
// its lines by the Unicode line-breaking rules with the Chinese typesetting rules.

#include <hb-ot.h>
#include <hb.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/utf8.h"
#include "engine/ui/font.h"
#include "engine/ui/line_breaks.h"
#include "engine/ui/machine_fonts.h"
#include "engine/ui/text.h"
#include "engine/ui/text_shaper.h"
#include "ui_fixture.h"

namespace hollin::engine::ui {
namespace {

using testing::UiTest;

/// The width of one line of text shaped by HarfBuzz directly from the font file: each character
/// drawn by the first default font that has it, runs of one font shaped together.
class DirectShaper {
  public:
    DirectShaper() {
        for (const auto& path : Fonts::DefaultFiles()) {
            hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
            EXPECT_NE(blob, nullptr) << path;
            // The collection's first face is the one fontconfig names for both default families.
            faces_.push_back(hb_face_create(blob, 0));
            hb_blob_destroy(blob);
        }
    }
    ~DirectShaper() {
        for (hb_face_t* f : faces_) hb_face_destroy(f);
    }
    /// In 1/64 pixel.
    int Width(const std::u32string& text, int size, std::vector<int>* faces_used = nullptr) {
        int total = 0;
        size_t start = 0;
        while (start < text.size()) {
            const int face = FaceOf(text[start]);
            size_t end = start;
            while (end < text.size() && FaceOf(text[end]) == face) {
                if (faces_used) faces_used->push_back(face);
                ++end;
            }
            hb_font_t* font = hb_font_create(faces_[static_cast<size_t>(face)]);
            hb_font_set_scale(font, size * 64, size * 64);
            hb_buffer_t* buf = hb_buffer_create();
            hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(text.data()),
                                static_cast<int>(text.size()), static_cast<unsigned>(start),
                                static_cast<int>(end - start));
            hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
            hb_buffer_guess_segment_properties(buf);
            hb_shape(font, buf, nullptr, 0);
            unsigned n = 0;
            const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
            for (unsigned i = 0; i < n; ++i) total += pos[i].x_advance;
            hb_buffer_destroy(buf);
            hb_font_destroy(font);
            start = end;
        }
        return total;
    }
    size_t FaceCount() const { return faces_.size(); }

  private:
    int FaceOf(char32_t c) {
        for (size_t i = 0; i < faces_.size(); ++i) {
            hb_font_t* font = hb_font_create(faces_[i]);
            hb_codepoint_t glyph = 0;
            const bool has = hb_font_get_nominal_glyph(font, c, &glyph);
            hb_font_destroy(font);
            if (has) return static_cast<int>(i);
        }
        return 0;
    }
    std::vector<hb_face_t*> faces_;
};

class TextTest : public UiTest {
  protected:
    Ref<Text> MakeText(const std::string& s, int size, float width = 1000) {
        auto canvas = MakeCanvas("Canvas");
        auto t = MakeRect("Text", canvas->transform(), {0, 0, width, 100})->AddComponent<Text>();
        t->text = s;
        t->fontSize = size;
        return t;
    }
    std::vector<std::string> LinesOf(const std::string& s, int size, float width) {
        auto t = MakeText(s, size, width);
        std::vector<std::string> out;
        for (const auto& l : t->Lines(width)) out.push_back(s.substr(l.begin, l.end - l.begin));
        return out;
    }
};

TEST_F(TextTest, PreferredWidthIsTheShapedAdvanceSumForLatinAndChinese) {
    DirectShaper direct;
    ASSERT_EQ(direct.FaceCount(), 2u) << "DejaVu Sans and WenQuanYi Micro Hei must both be installed";
    struct Case {
        const char* utf8;
        int size;
    };
    const Case cases[] = {{"Hollin plays Lua", 14},
                          {"Hollin plays Lua", 31},
                          {"登录游戏", 24},
                          {"Level 12 等级", 18},
                          {"WAVE fifty", 9},
                          {"AVATAR Ty. To", 40},
                          // More scripts in one face than it keeps plans for, each starting a segment.
                          {"Ab中αβ中бв中աբ中אב中بت中ߊߋ中ກຂ中აბ中ᐁᐃ中ᚁᚂ中⠁⠃中ⴰⴱ中ꓐꓑ中Ab", 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        auto t = MakeText(c.utf8, c.size);
        const int expected = direct.Width(utf8::Decode(c.utf8), c.size);
        EXPECT_GT(expected, 0);
        EXPECT_EQ(t->preferredWidth(), static_cast<float>(expected) / 64);
        EXPECT_EQ(Fonts::Default().MeasureAdvance(c.utf8, c.size), static_cast<float>(expected) / 64);
    }
    std::vector<int> faces;
    direct.Width(U"中a", 20, &faces);
    EXPECT_EQ(faces, (std::vector<int>{1, 0}));
    const ShapedText shaped = Shape(Fonts::Default(), "中a", 20);
    ASSERT_EQ(shaped.glyphs.size(), 2u);
    EXPECT_EQ(shaped.glyphs[0].face, 1) << "the Chinese character comes from the fallback font";
    EXPECT_EQ(shaped.glyphs[1].face, 0);
    EXPECT_EQ(shaped.glyphs[1].cluster, 3u) << "clusters are byte offsets";
}

TEST_F(TextTest, KerningAndFractionsOfAPixelAreKept) {
    FontFamily& fam = Fonts::Default();
    // The font's kerning pulls the pair together: shaped as a pair it is narrower than its letters.
    EXPECT_LT(fam.MeasureAdvance("AV", 48), fam.MeasureAdvance("A", 48) + fam.MeasureAdvance("V", 48));
    EXPECT_LT(fam.MeasureAdvance("To", 48), fam.MeasureAdvance("T", 48) + fam.MeasureAdvance("o", 48));
    // Advances keep their fractions, so ten letters are exactly ten times one (no kerning between them).
    const float one = fam.MeasureAdvance("a", 13);
    EXPECT_NE(one, std::round(one));
    EXPECT_EQ(fam.MeasureAdvance("aaaaaaaaaa", 13), 10 * one);
}

TEST_F(TextTest, AMissingGlyphFallsBackAndTheLongestLineCounts) {
    Fonts::SetMachineFallback(false);
    FontFamily& fam = Fonts::Default();
    EXPECT_EQ(fam.FaceFor(U'a'), 0);
    EXPECT_EQ(fam.FaceFor(U'中'), 1);
    EXPECT_EQ(fam.FaceFor(0x10FFFD), 0) << "a character no font has draws as the first font's missing glyph";
    EXPECT_EQ(Shape(fam, "\xF4\x8F\xBF\xBD", 16).glyphs.at(0).index, 0u);

    auto t = MakeText("ab\nabcd\nabc", 16);
    EXPECT_EQ(t->preferredWidth(), fam.MeasureAdvance("abcd", 16));
    EXPECT_EQ(t->Lines(1000).size(), 3u);
    EXPECT_FLOAT_EQ(t->preferredHeight(), 3 * t->LineHeight());
    EXPECT_EQ(MakeText("ab\n", 16)->Lines(1000).size(), 2u) << "a closing line feed opens an empty line";
}

TEST_F(TextTest, ACharacterNoDefaultFontHasComesFromTheMachineFonts) {
    // A character the two default fonts lack and some font of this machine has, if there is one.
    FontFamily& fam = Fonts::Default();
    char32_t wanted = 0;
    for (char32_t c : {U'\U0001D49C', U'\u2A0C', U'\u0E01', U'\u0905', U'\u10D0', U'\U0001F600'}) {
        if (fam.face(0).Covers(c) || fam.face(1).Covers(c)) continue;
        if (MachineFonts::Covering(c)) {
            wanted = c;
            break;
        }
    }
    if (!wanted) GTEST_SKIP() << "this machine has no font with a character the default fonts lack";
    const int face = fam.FaceFor(wanted);
    EXPECT_GE(face, 2);
    EXPECT_TRUE(fam.face(face).Covers(wanted));
    EXPECT_EQ(fam.FaceFor(U'a'), 0) << "the defaults still come first";
}

// Each case shows a rule of line breaking; widths are in ideographic ems (every CJK character and
// full-width mark here is one em wide in WenQuanYi Micro Hei) or the width of a stated prefix.
TEST_F(TextTest, LinesBreakByTheTypesettingRules) {
    constexpr int kSize = 20;
    FontFamily& fam = Fonts::Default();
    const float em = fam.MeasureAdvance("中", kSize);
    for (const char* c : {"你", "！", "。", "：", "「", "」", "（", "）", "，"})
        ASSERT_EQ(fam.MeasureAdvance(c, kSize), em) << c << " is not one em wide";
    auto width_of = [&](const char* s) { return fam.MeasureAdvance(s, kSize); };
    struct Case {
        const char* rule;
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"no line starts with ！ or 。 (they go with the character before)",
         "你好！世界。",
         2.5f * em,
         {"你", "好！", "世", "界。"}},
        {"the same at a wider line", "你好！世界。", 3 * em, {"你好！", "世界。"}},
        {"no line holds only ：, which never starts one",
         "价格：100元",
         2.2f * em,
         {"价", "格：", "100", "元"}},
        {"no line ends with 「, which goes with what follows",
         "他说「你好」",
         3 * em,
         {"他说", "「你", "好」"}},
        {"an opening bracket goes with what follows, closing marks with what precedes",
         "好好（新）。",
         4.5f * em,
         {"好好", "（新）。"}},
        {"Latin breaks at spaces, which hang at the line's end",
         "the quick brown fox",
         width_of("the quick brown"),
         {"the quick brown", "fox"}},
        {"mixed Latin and CJK: they break between each other, the Latin word stays whole",
         "用Hollin打开文件",
         width_of("用Holl"),
         {"用", "Hollin", "打开", "文件"}},
        {"a number keeps its postfix and prefix signs, and ， its number",
         "涨了50%，约$100",
         width_of("涨了50"),
         {"涨了", "50%，", "约", "$100"}},
        {"a URL breaks after its slashes, not inside its names",
         "http://example.com/path/page",
         width_of("http://example.com/pa"),
         {"http://example.com/", "path/page"}},
        {"a word longer than the line is broken between its letters",
         "mmmmmmmmmm",
         width_of("mmmm"),
         {"mmmm", "mmmm", "mm"}},
        {"a line feed always ends a line", "one\ntwo three", 1000, {"one", "two three"}},
        {"noncharacters are letters like others, U+FFFF included",
         "ab\uFFFF\uFFFEcd ef",
         width_of("ab\uFFFF\uFFFEcd"),
         {"ab\uFFFF\uFFFEcd", "ef"}},
        {"flags (pairs of regional indicators) break between each other, never inside one",
         "\U0001F1E8\U0001F1F3\U0001F1EF\U0001F1F5\U0001F1EB\U0001F1F7",
         width_of("\U0001F1E8\U0001F1F3\U0001F1EF\U0001F1F5\U0001F1EB"),
         {"\U0001F1E8\U0001F1F3\U0001F1EF\U0001F1F5", "\U0001F1EB\U0001F1F7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(LinesOf(c.text, kSize, c.width), c.lines) << c.text;
    }
    // The flags' pairs stay whole whether or not a font joins them into one glyph.
    using enum BreakKind;
    EXPECT_EQ(LineBreaks(U"\U0001F1E8\U0001F1F3\U0001F1EF\U0001F1F5\U0001F1EB"),
              (std::vector<BreakKind>{None, None, Allowed, None, Allowed}));
    auto t = MakeText("alpha beta gamma", kSize, width_of("alpha beta"));
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(t->Lines(width_of("alpha beta")).size(), 1u) << "no wrapping when the text may overflow";
}

TEST_F(TextTest, AMarkClingingToASpaceOrALineFeedIsDrawnAndTheLineFeedStillEndsItsLine) {
    // The shaper puts a combining mark into the cluster of the space or line feed before it; the
    // cluster is then neither a space that hangs away nor a line feed that is not drawn.
    constexpr int kSize = 20;
    const float wide = Fonts::Default().MeasureAdvance("ab \u0301", kSize) + 1;
    struct Case {
        const char* what;
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a mark on a line feed, text after it", "ab\n\u0301cd", 1000, {"ab\n\u0301", "cd"}},
        {"a mark on a closing line feed", "ab\n\u0301", 1000, {"ab\n\u0301"}},
        {"a mark on a space where the line wraps", "ab \u0301 cd", wide, {"ab \u0301", "cd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LinesOf(c.text, kSize, c.width), c.lines);
        // The line feed's cluster draws the mark on a blank, never the missing-glyph box.
        for (const TextLine& line : MakeText(c.text, kSize, c.width)->Lines(c.width))
            for (const PlacedGlyph& g : line.glyphs) EXPECT_NE(g.index, 0u) << "a missing glyph is drawn";
    }
}

TEST_F(TextTest, MeasuringWithoutGlyphsGivesTheClustersOfTheShapedText) {
    // Kerning, a face change, a ligature, a mark on a line feed, a character of four bytes, nothing.
    const char* const texts[] = {"AVTo", "ab中文c", "office fi", "ab\n\u0301cd", "a\U0001F600b", ""};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const DecodedText d = DecodeForShaping(text);
        const size_t size = std::string_view(text).size();
        const std::vector<Cluster> kept = Clusters(Shape(Fonts::Default(), text, 16), size);
        const std::vector<Cluster> measured =
            ShapeClusters(Fonts::Default(), d.code_points, d.byte_of, 16, size);
        ASSERT_EQ(measured.size(), kept.size());
        for (size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(measured[i].begin, kept[i].begin);
            EXPECT_EQ(measured[i].end, kept[i].end);
            EXPECT_EQ(measured[i].advance, kept[i].advance);
            EXPECT_EQ(measured[i].first_glyph, kept[i].first_glyph);
            EXPECT_EQ(measured[i].glyph_count, kept[i].glyph_count);
            EXPECT_EQ(measured[i].unsafe_to_break, kept[i].unsafe_to_break);
        }
    }
}

TEST_F(TextTest, IllFormedTextIsShapedAsReplacementCharacters) {
    // The overlong slash and the surrogate are each one replacement, never a slash or a crash.
    auto t = MakeText(
        "a\xC0\xAF"
        "b\xED\xA0\x80",
        16);
    const ShapedText shaped = Shape(Fonts::Default(), t->text, 16);
    const ShapedText clean = Shape(Fonts::Default(), utf8::Sanitize(t->text), 16);
    EXPECT_EQ(shaped.width, clean.width);
    EXPECT_NE(shaped.width, Shape(Fonts::Default(), "a/b", 16).width);
    EXPECT_GT(t->preferredWidth(), 0);
}

}  // namespace
}  // namespace hollin::engine::ui
