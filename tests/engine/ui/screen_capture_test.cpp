// Screenshots asked for by name while the game runs: drawn at the start of the next frame (what the
// asking frame left on the screen), the rest at the end of the run, refused without a folder, and
// only ever as plain file names inside that folder.

#include "engine/ui/screen_capture.h"

#include <unistd.h>

#include <array>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/ui/png_codec.h"
#include "ui_fixture.h"

namespace hollin::engine::ui {
namespace {

using testing::UiTest;
namespace fs = std::filesystem;

// Every test shares the one static ScreenCapture, so the fixture gives each its own folder and
// wipes the capture state afterwards.
class ScreenCaptureTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // Process id and test name together keep tests that run side by side out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("hollin-capture-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same id may have left; the fixture never creates the
        // folder itself.
        fs::remove_all(dir_);
        auto canvas = MakeCanvas("Canvas");
        // As large as the 64 x 32 pictures asked for below, so their middle pixel (32, 16) takes
        // this image's colour.
        image_ = MakeImage("Screen", canvas->transform(), {0, 0, 64, 32}, {1, 0, 0, 1});
    }
    void TearDown() override {
        // Without this the folder set here would carry over, and a test that expects refusal
        // without one could fail.
        ScreenCapture::Reset();
        fs::remove_all(dir_);
        UiTest::TearDown();
    }
    // The red, green and blue of the picture's middle pixel.
    std::array<int, 3> Middle(const std::string& name) const {
        // A missing file does not stop here: the stream yields no bytes and the decoder is handed
        // an empty vector.
        std::ifstream in(dir_ / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        const std::string bytes = s.str();
        const RgbaImage image = DecodePng(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        EXPECT_EQ(image.width, 64);
        EXPECT_EQ(image.height, 32);
        const std::uint8_t* p = image.At(image.width / 2, image.height / 2);
        return {p[0], p[1], p[2]};
    }

    fs::path dir_;
    Ref<Image> image_;
};

TEST_F(ScreenCaptureTest, APictureShowsWhatTheAskingFrameLeftAndTheRestAreDrawnAtTheEnd) {
    ScreenCapture::Configure(dir_, 64, 32);
    Frame();
    EXPECT_TRUE(ScreenCapture::Request("red.png"));
    EXPECT_TRUE(ScreenCapture::Request("red.png")) << "asked twice, drawn once";
    // The picture is drawn only when the next frame starts, so it must come out green although the
    // image was red when asked for.
    image_->color = {0, 1, 0, 1};  // later in the same frame
    EXPECT_FALSE(fs::exists(dir_ / "red.png")) << "not before the frame is over";
    Frame();
    EXPECT_EQ(Middle("red.png"), (std::array<int, 3>{0, 255, 0})) << "the frame's last word counts";

    // No frame follows this request, which leaves the drawing to Finish.
    EXPECT_TRUE(ScreenCapture::Request("at-the-end.png"));
    image_->color = {0, 0, 1, 1};
    EXPECT_TRUE(ScreenCapture::Finish().empty());
    EXPECT_EQ(Middle("at-the-end.png"), (std::array<int, 3>{0, 0, 255}));
    // Two names from three accepted requests: the repeated one added nothing. Fatal, because the
    // next line indexes the list.
    ASSERT_EQ(ScreenCapture::Written().size(), 2u);
    EXPECT_EQ(ScreenCapture::Written()[0], dir_ / "red.png");
}

TEST_F(ScreenCaptureTest, WithoutAFolderRequestsAreRefusedAndAFailedWriteIsReported) {
    // A good name without a folder gives false, whereas a bad name throws.
    EXPECT_FALSE(ScreenCapture::Request("shot.png"));
    EXPECT_TRUE(ScreenCapture::Finish().empty());

    ScreenCapture::Configure(dir_, 64, 32);
    ASSERT_TRUE(ScreenCapture::Request("gone.png"));
    // The request is already accepted, so the failure arises in the frame and is held until Finish
    // returns it.
    fs::remove_all(dir_);
    Frame();
    const auto failures = ScreenCapture::Finish();
    ASSERT_EQ(failures.size(), 1u);
    // rfind from position 0 can match only at the start, so this checks the prefix and leaves the
    // reason's wording open.
    EXPECT_EQ(failures[0].rfind("gone.png: ", 0), 0u) << failures[0];
}

TEST_F(ScreenCaptureTest, WithAPictureSourceThePicturesAreTheSourcesAndItsFailuresAreReported) {
    // As a window gives its last presented picture, which is not there before the first frame.
    bool presented = false;
    // Captured by reference, so setting the flag between the frames changes what the source does
    // next.
    ScreenCapture::Configure(dir_, 64, 32, [&presented] {
        if (!presented) throw std::runtime_error("nothing has been drawn in the window yet");
        return RgbaImage(64, 32, {1, 1, 0, 1});
    });
    ASSERT_TRUE(ScreenCapture::Request("early.png"));
    // The source throws during this frame; early.png is not tried again once the flag is set,
    // hence the single failure below.
    Frame();
    presented = true;
    ASSERT_TRUE(ScreenCapture::Request("shown.png"));
    Frame();
    EXPECT_EQ(Middle("shown.png"), (std::array<int, 3>{255, 255, 0}))
        << "the source's, not the painter's red";
    const auto failures = ScreenCapture::Finish();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], "early.png: nothing has been drawn in the window yet");
}

TEST_F(ScreenCaptureTest, OnlyPlainPngFileNamesAreTaken) {
    ScreenCapture::Configure(dir_, 64, 32);
    // Checked without Request, so nothing is queued and the written list can be expected empty at
    // the end.
    for (const char* good : {"01_login.png", "a.b-c.png", "X.png"})
        EXPECT_TRUE(ScreenCapture::IsPlainPngName(good)) << good;
    for (const char* bad : {"../up.png", "sub/dir.png", "/abs.png", ".png", "..png", ".hidden.png",
                            "shot.PNG", "shot.jpg", "sp ace.png", "名字.png", "a\\b.png", ""})
        EXPECT_THROW(ScreenCapture::Request(bad), std::invalid_argument) << bad;
    // 204 characters, all of them allowed ones, so only the length can be the reason.
    EXPECT_THROW(ScreenCapture::Request(std::string(200, 'a') + ".png"), std::invalid_argument);
    // Gives a name that was queued despite the throw the chance to be drawn and show up.
    Frame();
    EXPECT_TRUE(ScreenCapture::Written().empty());
}

}  // namespace
}  // namespace hollin::engine::ui
