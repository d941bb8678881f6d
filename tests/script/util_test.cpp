// Util: conversions with halves to even, Uid, the clocks, MD5, the data directory, hit tests, the
// host-addressed request and the tween callback.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "binding/script_state.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweener.h"
#include "engine/web/web_client.h"
#include "engine/web/web_request.h"
#include "engine/web/web_test_server.h"
#include "script/util/util.h"
#include "script_fixture.h"

namespace hollin::script::testing {
namespace {

using binding::Value;
using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(UtilConversions, IntAndLongRoundHalvesToEven) {
    struct Case {
        Value in;
        std::int64_t out;
    };
    // A half goes to the even neighbour. The last case sits on the lower limit of Int:
    // -2147483648.5 lies between -2147483649 and -2147483648, the even one wins, and it still
    // fits. Text may carry blanks around it, a sign, a fraction or an exponent.
    const Case cases[] = {{2.5, 2},
                          {3.5, 4},
                          {-2.5, -2},
                          {-3.5, -4},
                          {0.5, 0},
                          {1.4999, 1},
                          {1.5000001, 2},
                          {-0.4, 0},
                          {7, 7},
                          {"12", 12},
                          {" -7 ", -7},
                          {"+8", 8},
                          {"2.5", 2},
                          {"3.5", 4},
                          {"1e2", 100},
                          {2147483647.0, 2147483647},
                          {-2147483648.5, -2147483648}};
    for (const Case& c : cases) {
        EXPECT_EQ(Util::Int(c.in), c.out) << c.in.Number() << " " << c.in.String();
        EXPECT_EQ(Util::Long(c.in), c.out) << c.in.Number() << " " << c.in.String();
    }
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: read through one, it would come
    // out as 9007199254740992.
    EXPECT_EQ(Util::Long("9007199254740993"), 9007199254740993) << "integer text keeps every digit";
    EXPECT_EQ(Util::Long(Value(std::int64_t{-9223372036854775807 - 1})),
              std::numeric_limits<std::int64_t>::min());
}

TEST(UtilConversions, IntLongAndFloatRefuseWhatIsNotANumberOrDoesNotFit) {
    // The kind of exception is part of the contract: invalid_argument for what is no number, and
    // out_of_range, further down, for a number that does not fit. The texts 0x10, inf and nan are
    // refused here although strtod would read them.
    for (const Value& bad : {Value("abc"), Value(""), Value("1.5x"), Value("0x10"), Value("inf"),
                             Value("nan"), Value("+-1"), Value(true), Value()}) {
        EXPECT_THROW(Util::Int(bad), std::invalid_argument) << bad.String();
        EXPECT_THROW(Util::Long(bad), std::invalid_argument) << bad.String();
        EXPECT_THROW(Util::Float(bad), std::invalid_argument) << bad.String();
    }
    // The range applies to the rounded value: 2147483647.5 goes to its even neighbour 2147483648,
    // one above the limit. A NaN value counts as out of range, unlike the text "nan" above.
    for (const Value& big :
         {Value(2147483647.5), Value(-2147483649.0), Value("2147483648"), Value(std::nan(""))})
        EXPECT_THROW(Util::Int(big), std::out_of_range) << big.Number();
    EXPECT_THROW(Util::Long(Value(9.3e18)), std::out_of_range);
    EXPECT_THROW(Util::Long(Value("99999999999999999999")), std::out_of_range);
    // The largest float is about 3.4e38, so 1e39 fits a double but not the result.
    EXPECT_THROW(Util::Float(Value(1e39)), std::out_of_range);
    EXPECT_THROW(Util::Float(Value("1e39")), std::out_of_range);
}

TEST(UtilConversions, FloatIsSinglePrecisionRoundedToTwoDecimalsHalvesToEven) {
    struct Case {
        Value in;
        float out;
    };
    // The value becomes a float first and is rounded after that, as 2.675 shows. 0.125 and 0.375
    // are exact in binary, so they are true halves: 12.5 hundredths go to 12 and 37.5 to 38. At
    // 1e20 a float has no fraction left, and the value comes back unchanged.
    const Case cases[] = {{1.23456, 1.23f},
                          {0.125, 0.12f},
                          {0.375, 0.38f},
                          {-0.125, -0.12f},
                          {2.675, 2.67f} /* 2.67499995f */,
                          {"1.23456", 1.23f},
                          {7, 7.0f},
                          {1e20, 1e20f}};
    for (const Case& c : cases) EXPECT_EQ(Util::Float(c.in), c.out) << c.in.Number() << " " << c.in.String();
}

TEST(UtilText, UidKeepsWhatFollowsTheLastUnderscore) {
    EXPECT_EQ(Util::Uid("abc_def_123"), "123");
    EXPECT_EQ(Util::Uid("abc"), "abc");
    EXPECT_EQ(Util::Uid("abc_"), "");
    EXPECT_EQ(Util::Uid("_7"), "7");
}

TEST(UtilClocks, TheThreeClocksAgreeAtEveryInstant) {
    // A tick is 100 ns here: 10,000,000 to the second and 10,000 to the millisecond.
    constexpr std::int64_t kSecond = 10'000'000;
    const std::int64_t base = std::int64_t{1'700'000'000} * kSecond;
    // The instants just before a full second are the hard ones. Near 1.7e9 neighbouring doubles
    // are 2^-22 s, about 2.4 ticks, apart, so base + kSecond - 1 divided plainly rounds up to the
    // next whole second. The floor check below needs a result that stays under it, and the
    // tolerance of 1e-6 leaves room for that.
    for (std::int64_t ticks : {base, base + 1, base + kSecond / 2, base + kSecond - 1, base + kSecond - 2}) {
        const double unix = Util::UnixTimeAt(ticks);
        const double skynet = Util::SkynetSecondsAt(ticks);
        EXPECT_EQ(unix, std::floor(unix)) << "whole seconds only";
        EXPECT_EQ(std::floor(skynet), unix) << ticks;
        EXPECT_NEAR(skynet, static_cast<double>(ticks) / kSecond, 1e-6);
        EXPECT_EQ(Util::MilliSecondsAt(ticks), ticks / 10'000);
    }
    EXPECT_EQ(Util::SkynetSecondsAt(base + kSecond / 4), 1'700'000'000.25) << "the fraction is kept";
    EXPECT_EQ(Util::MilliSecondsAt(base + 19'999), std::int64_t{1'700'000'000'001})
        << "truncated, not rounded";

    const double now = Util::GetUnixTime();
    EXPECT_NEAR(now, static_cast<double>(std::time(nullptr)), 2);
    EXPECT_NEAR(static_cast<double>(Util::GetMilliSeconds()) / 1000, Util::GetSkynetSeconds(), 1);
}

TEST(UtilClocks, GetDateTimeUsesTheLocalOffsetInForceAtTheEpoch) {
    const char* old = std::getenv("TZ");
    // Copied, because setenv may invalidate the text getenv returned. The zone is put back at the
    // end because later tests share the environment of this process.
    const std::string saved = old ? old : "";
    setenv("TZ", "UTC0", 1);
    tzset();
    const DateTime utc = Util::GetDateTime(86400 + 3600 + 61);
    // One day, one hour, one minute and one second after the epoch. The last two fields are the
    // weekday, where 5 is a Friday, and the day of the year counted from 1.
    EXPECT_EQ(utc, (DateTime{1970, 1, 2, 1, 1, 1, 5, 2}));
    setenv("TZ", "CST-8", 1);  // eight hours east of UTC, no daylight saving
    tzset();
    const DateTime east = Util::GetDateTime(1'700'000'000);
    // In UTC this instant is 14 November 2023, 22:13:20; eight hours further on it is the 15th, a
    // Wednesday and day 304 + 15 = 319.
    EXPECT_EQ(east, (DateTime{2023, 11, 15, 6, 13, 20, 3, 319}));
    // A negative time is valid: eight hours before the epoch in UTC is midnight of 1 January 1970
    // in this zone.
    EXPECT_EQ(Util::GetDateTime(-8 * 3600), (DateTime{1970, 1, 1, 0, 0, 0, 4, 1}));
    // 2^40 seconds reach more than 34,000 years ahead, and such a date is refused, not wrapped
    // round.
    EXPECT_THROW(Util::GetDateTime(std::int64_t{1} << 40), std::out_of_range);
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

class UtilFileTest : public ScriptTest {};

TEST_F(UtilFileTest, Md5OfTextsAndFilesInLowerCaseHex) {
    EXPECT_EQ(Util::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Util::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Util::md5("中文"), "a7bac2239fcdcb3a067903d8077c4a07") << "UTF-8 bytes";
    EXPECT_EQ(Util::md5(std::string("a\0b", 3)), "70350f6027bce3713f6b76473084309b") << "embedded zero bytes";
    EXPECT_EQ(Util::md5file(Write("abc.txt", "abc").string()), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Util::md5file(Write("empty.txt", "").string()), "d41d8cd98f00b204e9800998ecf8427e");
    // Larger than one read buffer.
    const std::string big(200'000, 'x');
    EXPECT_EQ(Util::md5file(Write("big.bin", big).string()), Util::md5(big));
    // A folder is a case of its own: on Linux it can be opened for reading and fails only when
    // read, so checking the open is not enough.
    for (const fs::path& bad : {dir() / "missing.txt", dir()}) {
        try {
            Util::md5file(bad.string());
            FAIL() << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), StartsWith("md5file() fail, error:"));
            EXPECT_THAT(e.what(), HasSubstr(bad.string()));
        }
    }
}

TEST_F(UtilFileTest, DataPathIsComputedOnceFromThePlatform) {
    // The slash at the end must not be doubled in the result.
    engine::Application::SetPersistentDataPath((dir() / "p1").string() + "/");
    EXPECT_EQ(Util::DataPath(), (dir() / "p1").string() + "/hollin/");
    engine::Application::SetPersistentDataPath((dir() / "p2").string());
    EXPECT_EQ(Util::DataPath(), (dir() / "p1").string() + "/hollin/") << "kept for the life of the process";
    EXPECT_EQ(Util::GetRelativePath(), "file://" + (dir() / "p1").string() + "/hollin/");

    // Forgets the stored path, so the next DataPath is worked out anew and now finds p2.
    Util::ResetDataPathCache();
    engine::Application::SetPlatform(engine::RuntimePlatform::WindowsEditor);
    engine::Application::SetDataPath((dir() / "project" / "Assets").string());
    EXPECT_EQ(Util::DataPath(), (dir() / "p2").string() + "/hollin/")
        << "below the game's persistent folder, not beside the project (where projects would share it)";

    Util::ResetDataPathCache();
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    EXPECT_EQ(Util::DataPath(), (dir() / "p2").string() + "/hollin/");

    engine::Application::SetStreamingAssetsPath("/packaged");
    EXPECT_EQ(Util::GetStreamingPath(), "/packaged/");
    EXPECT_EQ(Util::AppContentPath(), "/packaged/");

    fs::create_directories(Util::DataPath());
    std::ofstream(Util::DataPath() + "files.txt") << "x";
    EXPECT_TRUE(Util::IsFileInDataPath("files.txt"));
    EXPECT_FALSE(Util::IsFileInDataPath("absent.txt"));
    EXPECT_EQ(Util::GetFileText(Util::DataPath() + "files.txt"), "x");
    EXPECT_THROW(Util::GetFileText(Util::DataPath() + "absent.txt"), std::runtime_error);
}

TEST_F(UtilFileTest, CheckRuntimeFileLooksForThePackagedListOnlyInTheEditor) {
    // No StreamingAssets folder exists yet, so the 0 that follows comes from the platform and not
    // from the files.
    engine::Application::SetDataPath((dir() / "Assets").string());
    EXPECT_EQ(Util::CheckRuntimeFile(), 0) << "outside the editor";
    engine::Application::SetPlatform(engine::RuntimePlatform::WindowsEditor);
    EXPECT_EQ(Util::CheckRuntimeFile(), -1) << "no StreamingAssets folder";
    fs::create_directories(dir() / "Assets" / "StreamingAssets");
    EXPECT_EQ(Util::CheckRuntimeFile(), -1) << "an empty folder";
    Write("Assets/StreamingAssets/lua/lua.unity3d", "x");
    EXPECT_EQ(Util::CheckRuntimeFile(), -1) << "no files.txt";
    Write("Assets/StreamingAssets/files.txt", "lua/lua.unity3d|0|1|1");
    EXPECT_EQ(Util::CheckRuntimeFile(), 0);
}

TEST(UtilHitTests, RectanglesAreTestedByTheirCornersInWorldOrLocalSpace) {
    // This test has no fixture to reset the world, so it does so itself before and after.
    engine::World::Reset();
    auto canvas = engine::SceneObject::Create("canvas", engine::TransformKind::Rect);
    auto* rect = canvas->rectTransform();
    rect->SetSizeDelta({100, 50});  // centred pivot: x in [-50, 50], y in [-25, 25]
    // The rectangle now covers x from 150 to 250 and y from 75 to 125; 251 and 74 below lie one
    // unit outside.
    rect->SetPosition({200, 100, 0});
    EXPECT_TRUE(Util::WorldPosInRect({200, 100, 7}, *rect)) << "z is ignored";
    EXPECT_TRUE(Util::WorldPosInRect({150, 75, 0}, *rect)) << "a corner is inside";
    EXPECT_TRUE(Util::WorldPosInRect({250, 125, 0}, *rect));
    EXPECT_FALSE(Util::WorldPosInRect({251, 100, 0}, *rect));
    EXPECT_FALSE(Util::WorldPosInRect({200, 74, 0}, *rect));
    EXPECT_TRUE(Util::WorldPosInRectRotated({200, 100, 0}, *rect));
    EXPECT_FALSE(Util::WorldPosInRectRotated({251, 100, 0}, *rect));

    // Turned a quarter: the rectangle now spans 50 wide and 100 high around its centre.
    rect->SetLocalEulerAngles({0, 0, 90});
    // After the turn the half sizes are 25 across and 50 up: 145 is 45 above the centre and
    // inside, 240 is 40 beside it and outside.
    EXPECT_TRUE(Util::WorldPosInRectRotated({200, 145, 0}, *rect));
    EXPECT_FALSE(Util::WorldPosInRectRotated({240, 100, 0}, *rect));
    // The plain test takes the rotated corners as they are: left x from the bottom-left corner (now at the
    // right), so nothing passes its x test.
    EXPECT_FALSE(Util::WorldPosInRect({200, 100, 0}, *rect));
    EXPECT_THROW(Util::Click3DObject({0, 0, 0}, {}, 10), std::invalid_argument) << "no camera";
    engine::World::Reset();
}

TEST(UtilDevice, DeviceFactsNeverRaise) {
    const std::string ip = Util::GetAddressIP();
    // An empty text is accepted, for a machine without an address; otherwise only the form is
    // checked, four parts with three dots.
    if (!ip.empty()) {
        EXPECT_EQ(std::count(ip.begin(), ip.end(), '.'), 3) << ip;
    }
    const std::string mac = Util::GetMacAddress();
    EXPECT_EQ(mac.find_first_of(" \n"), std::string::npos) << "trimmed";
    EXPECT_FALSE(Util::GetOperatingSystem().empty());
    EXPECT_EQ(Util::GetSystemVersion(), Util::GetOperatingSystem());
    EXPECT_EQ(Util::GetDeviceUniqueIdentifier(), engine::SystemInfo::deviceUniqueIdentifier());
}

TEST(UtilDevice, TheSystemLanguageComesFromTheLocale) {
    const char* old = std::getenv("LC_ALL");
    const std::string saved = old ? old : "";
    // LC_ALL overrides LANG and the other LC_ variables, so the settings of the machine do not
    // matter. What follows a dot or an @ does not count, and the territory tells the two forms of
    // Chinese apart. A language that is not known gives "Unknown", but the plain C locale counts
    // as English.
    const std::pair<const char*, const char*> cases[] = {{"zh_CN.UTF-8", "ChineseSimplified"},
                                                         {"zh_TW.UTF-8", "ChineseTraditional"},
                                                         {"en_US.UTF-8", "English"},
                                                         {"C", "English"},
                                                         {"de_DE@euro", "German"},
                                                         {"xx_YY", "Unknown"}};
    for (const auto& [locale, name] : cases) {
        setenv("LC_ALL", locale, 1);
        EXPECT_EQ(Util::GetSystemLangugeStr(), name) << locale;
    }
    if (old)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST(UtilNetwork, ReachabilityFollowsTheEngine) {
    using engine::NetworkReachability;
    engine::Application::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_FALSE(Util::NetAvailable());
    EXPECT_FALSE(Util::IsWifi());
    engine::Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(Util::NetAvailable());
    EXPECT_FALSE(Util::IsWifi());
    engine::Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(Util::NetAvailable());
    EXPECT_TRUE(Util::IsWifi());
    // The reachability is shared by the process and this test has no fixture, so it is reset here
    // for later tests.
    engine::Application::Reset();
}

TEST(UtilNetwork, CreateHostWWWTargetsTheAddressAndKeepsTheHostInItsHeader) {
    engine::test_support::TestServer server;
    std::string host_seen, path_seen;
    server.http().Get(R"(/.*)", [&](const httplib::Request& req, httplib::Response& res) {
        host_seen = req.get_header_value("Host");
        path_seen = req.path;
        res.set_content("served", "text/plain");
    });
    server.Start();
    const std::string port = std::to_string(server.port());
    // The host name appears in the path too: only the host itself is replaced.
    auto request = Util::CreateHostWWW(
        "http://game.example:" + port + "/files/game.example:" + port + "/list.txt", "127.0.0.1:" + port);
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->isSent());
    ASSERT_TRUE(engine::WebClient::WaitUntil([&] { return request->isDone(); }, std::chrono::seconds(10)));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->text(), "served");
    EXPECT_EQ(host_seen, "game.example:" + port);
    EXPECT_EQ(path_seen, "/files/game.example:" + port + "/list.txt");
    EXPECT_EQ(request->url(), "http://127.0.0.1:" + port + "/files/game.example:" + port + "/list.txt");
    // Neither address has a host to exchange: the first has no scheme, the second an empty host.
    EXPECT_THROW(Util::CreateHostWWW("no-scheme-here", "1.2.3.4"), std::invalid_argument);
    EXPECT_THROW(Util::CreateHostWWW("http:///path", "1.2.3.4"), std::invalid_argument);
    engine::WebClient::Shutdown();  // closes the kept-alive connection, so the server stops at once
    server.Stop();
}

TEST(UtilRandom, RangesKeepTheirBounds) {
    // The whole-number form leaves out its upper bound, while the float form may return it. The
    // type of the arguments picks the form, hence the f suffixes.
    for (int i = 0; i < 2000; ++i) {
        const int r = Util::Random(3, 6);
        EXPECT_GE(r, 3);
        EXPECT_LT(r, 6);
        const float f = Util::Random(-1.5f, 2.5f);
        EXPECT_GE(f, -1.5f);
        EXPECT_LE(f, 2.5f);
    }
    // Equal bounds give that value, although for whole numbers a range that leaves out its upper
    // bound would be empty here.
    EXPECT_EQ(Util::Random(5, 5), 5);
    EXPECT_EQ(Util::Random(2.0f, 2.0f), 2.0f);
}

class TweenCallbackTest : public ScriptTest {};

TEST_F(TweenCallbackTest, TheCallbackCallsTheScriptFunctionOnceWhenTheTweenCompletes) {
    binding::ScriptState state;
    // done adds 1 plus the number of its arguments, so a single call without arguments makes calls
    // 1, and a single call with one argument would make it 2.
    state.DoString(
        "calls = 0 function done(...) calls = calls + 1 + select('#', ...) end "
        "function broken() error('tween callback broke') end");
    float value = 0;
    const auto tween_of = [&value](float seconds) {
        return engine::tween::To<float>([&value] { return value; }, [&value](float v) { value = v; }, 1,
                                        seconds);
    };
    using engine::tween::Tweens;
    auto tween = tween_of(0.5f);
    tween->OnComplete(Util::GenTweenCallback(state.GetFunction("done")));
    // 0.25 + 0.25 is exactly 0.5 in binary, so the tween ends on the second update and not a step
    // later.
    Tweens::Update(0.25f, 0.25f);
    EXPECT_EQ(state.DoString("return calls").front().Number(), 0);
    Tweens::Update(0.25f, 0.25f);
    EXPECT_EQ(state.DoString("return calls").front().Number(), 1) << "called once, without arguments";
    Tweens::Update(1.0f, 1.0f);
    EXPECT_EQ(state.DoString("return calls").front().Number(), 1);
    EXPECT_TRUE(tween->IsComplete());

    // A script error has no caller to go to: it is reported.
    auto failing = tween_of(0);
    failing->OnComplete(Util::GenTweenCallback(state.GetFunction("broken")));
    Tweens::Update(0.1f, 0.1f);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_THAT(reported[0], HasSubstr("tween callback broke"));

    // A killed tween never calls back.
    auto killed = tween_of(0.1f);
    killed->OnComplete(Util::GenTweenCallback(state.GetFunction("done")));
    killed->Kill();
    // The update is ten times the tween's length, so a tween still alive would have completed and
    // called done.
    Tweens::Update(1.0f, 1.0f);
    EXPECT_EQ(state.DoString("return calls").front().Number(), 1);
    EXPECT_EQ(Tweens::PlayingCount(), 0u);

    // Made from an empty handle, the callback calls nothing.
    Util::GenTweenCallback({})();
}

}  // namespace
}  // namespace hollin::script::testing
