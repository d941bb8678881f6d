// Text measures with the glyph advances FreeType gives for the shipped fonts, falling back by glyph
// from DejaVu Sans to WenQuanYi Micro Hei, and wraps at spaces and between CJK characters.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace hollin::engine::ui {
namespace {

using testing::UiTest;

/// The width of one line of text measured with FreeType directly: for each character the first
/// default font with a glyph for it, its hinted advance at the pixel size, rounded to whole pixels.
class DirectMeasure {
  public:
    // Opens the files in the order of DefaultFiles, so an index into faces_ is also the font's
    // rank in the fallback and can be compared with Glyph::face.
    DirectMeasure() {
        EXPECT_EQ(FT_Init_FreeType(&lib_), 0);
        for (const auto& path : Fonts::DefaultFiles()) {
            FT_Face f = nullptr;
            EXPECT_EQ(FT_New_Face(lib_, path.c_str(), 0, &f), 0) << path;
            faces_.push_back(f);
        }
    }
    // Faces go before the library: FT_Done_FreeType frees the faces still open, and closing one
    // after that would touch freed memory.
    ~DirectMeasure() {
        for (FT_Face f : faces_) FT_Done_Face(f);
        FT_Done_FreeType(lib_);
    }
    // Adds up single advances without kerning, so the order of the characters does not change the
    // sum. If faces_used is given, it receives the index of the chosen font for each character.
    int Width(const std::u32string& text, int size, std::vector<int>* faces_used = nullptr) {
        int total = 0;
        for (char32_t c : text) {
            // If no font has the character, both stay 0 and the first font's glyph 0, its missing
            // glyph, is measured.
            size_t which = 0;
            FT_UInt index = 0;
            for (size_t i = 0; i < faces_.size() && index == 0; ++i) {
                index = FT_Get_Char_Index(faces_[i], c);
                if (index != 0) which = i;
            }
            FT_Face f = faces_[which];
            // The advance depends on the size set on the face, so this has to come before loading
            // the glyph. A width of 0 means the same as the height.
            FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(size));
            EXPECT_EQ(FT_Load_Glyph(f, index, FT_LOAD_DEFAULT), 0);
            // FreeType gives the advance in 64ths of a pixel; adding 32 before the shift rounds to
            // the nearest pixel. 600 (9.4 pixels) becomes 9 and 615 (9.6 pixels) becomes 10.
            // Rounding each glyph, not the sum, matters for the exact comparison.
            total += static_cast<int>((f->glyph->advance.x + 32) >> 6);
            if (faces_used) faces_used->push_back(static_cast<int>(which));
        }
        return total;
    }
    size_t FaceCount() const { return faces_.size(); }

  private:
    FT_Library lib_ = nullptr;
    std::vector<FT_Face> faces_;
};

class TextTest : public UiTest {
  protected:
    // Each call makes a canvas of its own, so one test can build many texts. The default width
    // leaves the short samples room on one line.
    Ref<Text> MakeText(const std::string& s, int size, float width = 1000) {
        auto canvas = MakeCanvas("Canvas");
        auto t = MakeRect("Text", canvas->transform(), {0, 0, width, 100})->AddComponent<Text>();
        t->text = s;
        t->fontSize = size;
        return t;
    }
};

TEST_F(TextTest, PreferredWidthIsTheFreeTypeAdvanceSumForLatinAndChinese) {
    DirectMeasure direct;
    ASSERT_EQ(direct.FaceCount(), 2u) << "DejaVu Sans and WenQuanYi Micro Hei must both be installed";
    struct Case {
        const char* utf8;
        int size;
    };
    const Case cases[] = {{"Hollin plays Lua", 14},
                          {"Hollin plays Lua", 31},
                          {"登录游戏", 24},
                          {"Level 12 等级", 18},
                          {"WAVE fifty", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        auto t = MakeText(c.utf8, c.size);
        std::vector<int> faces;
        // The text is decoded first because fonts are searched by code point; the bytes of a
        // Chinese character would each be looked up as a character of their own.
        const int expected = direct.Width(DecodeUtf8(c.utf8), c.size, &faces);
        EXPECT_GT(expected, 0);
        // Both sides are sums of whole pixels, so they are compared without a tolerance.
        EXPECT_EQ(t->preferredWidth(), static_cast<float>(expected));
    }
    std::vector<int> faces;
    // The Latin letter after the Chinese one goes back to font 0: the fallback is chosen anew for
    // each character, not kept for the rest of the line.
    direct.Width(U"中a", 20, &faces);
    EXPECT_EQ(faces, (std::vector<int>{1, 0})) << "the Chinese character comes from the fallback font";
}

TEST_F(TextTest, AMissingGlyphFallsBackWithoutAnErrorAndTheLongestLineCounts) {
    FontFamily& fam = Fonts::Default();
    // U+10FFFD is a private-use code point, to which Unicode assigns no character.
    const Glyph latin = fam.Lookup(U'a', 16), han = fam.Lookup(U'中', 16), none = fam.Lookup(0x10FFFD, 16);
    EXPECT_EQ(latin.face, 0);
    EXPECT_EQ(han.face, 1);
    EXPECT_GT(han.advance, 0);
    EXPECT_EQ(none.face, 0) << "a character no font has draws as the first font's missing glyph";
    EXPECT_EQ(none.index, 0u);

    auto t = MakeText("ab\nabcd\nabc", 16);
    // The longest line is the middle one, so neither the first nor the last line can give the
    // right width by chance.
    EXPECT_EQ(t->preferredWidth(), static_cast<float>(fam.MeasureAdvance("abcd", 16)));
    EXPECT_EQ(t->Lines(1000).size(), 3u);
    EXPECT_FLOAT_EQ(t->preferredHeight(), 3 * t->LineHeight());
}

TEST_F(TextTest, WrapsAtSpacesBetweenCjkCharactersAndInsideOverlongWords) {
    FontFamily& fam = Fonts::Default();
    // Rebuilds a line from the code points it kept, so a space left at a break would show in the
    // comparison.
    auto line_text = [](const TextLine& l) {
        return EncodeUtf8(std::u32string(l.code_points.begin(), l.code_points.end()));
    };
    auto lines_of = [&](const std::string& s, float width) {
        auto t = MakeText(s, 16, width);
        std::vector<std::string> out;
        for (const auto& l : t->Lines(width)) out.push_back(line_text(l));
        return out;
    };
    // The width is exactly that of "alpha beta": a line that just fits must not wrap, and the
    // space at the break belongs to neither line.
    const float two_words = static_cast<float>(fam.MeasureAdvance("alpha beta", 16));
    EXPECT_EQ(lines_of("alpha beta gamma", two_words), (std::vector<std::string>{"alpha beta", "gamma"}));
    const float three_han = static_cast<float>(fam.MeasureAdvance("你好世", 16));
    EXPECT_EQ(lines_of("你好世界再见", three_han), (std::vector<std::string>{"你好世", "界再见"}));
    // There is no space to break at, so ten letters are cut wherever the width of "abcd" is used
    // up: four, four and two.
    const float four = static_cast<float>(fam.MeasureAdvance("abcd", 16));
    EXPECT_EQ(lines_of("abcdefghij", four), (std::vector<std::string>{"abcd", "efgh", "ij"}));

    auto t = MakeText("alpha beta gamma", 16, two_words);
    // The same text and width gave two lines above, so the single line is due to this setting
    // alone.
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(t->Lines(two_words).size(), 1u) << "no wrapping when the text may overflow";
}

}  // namespace
}  // namespace hollin::engine::ui
