// The store relay and the notification manager as scripts see them: results kept until a callback
// exists and replayed in arrival order, the immediate empty answer where no store side exists, the channel
// copied at creation, and the stand-ins' notes in the data folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "binding/binding.h"
#include "core/app_facade.h"
#include "core/facade.h"
#include "platform/analytics.h"
#include "platform/platform_bindings.h"
#include "platform/platform_manager.h"
#include "platform/push_manager.h"
#include "platform/request_log.h"
#include "platform/services.h"
#include "script/runtime/lua_binder.h"
#include "script_fixture.h"

namespace hollin::script::testing {
namespace {

using engine::RuntimePlatform;
using platform::PlatformManager;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class PlatformBridgesTest : public ScriptTest {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        // Both entries go into the catalog before RegisterScriptClasses runs, since that call
        // brings the catalogued classes into this state. Set afterwards, they would be absent from
        // the scripts below.
        BindingCatalog::Set("PlatformManager", platform::RegisterPlatformManagerBindings);
        BindingCatalog::Set("PushManager", platform::RegisterPushManagerBindings);
        RegisterScriptClasses(state_.Registry());
        // What the callbacks heard, in order.
        state_.DoString("heard = {} function note(text) heard[#heard + 1] = text end");
    }

    std::vector<std::string> Heard() {
        std::vector<std::string> out;
        // unpack turns the Lua list into separate results, which arrive here in the order the
        // callback heard them. An empty list gives no results and so an empty vector.
        for (const auto& v : state_.DoString("return unpack(heard)")) out.push_back(v.String());
        return out;
    }

    engine::Ref<PlatformManager> MakeManager(const std::string& channel = "") {
        auto object = engine::SceneObject::Create("Platform");
        // The object is inactive while the component is added, which holds back the manager's
        // creation step until SetActive(true). That step copies the channel, so m_Chanel has to be
        // filled in between; on an active object it would be read before the test had set it.
        object->SetActive(false);
        auto manager = object->AddComponent<PlatformManager>();
        manager->m_Chanel = channel;
        object->SetActive(true);
        objects_.push_back(object);
        return manager;
    }

    // Reads a note file with one JSON value per line. A file that was never written gives an empty
    // vector, while a malformed line makes parse throw and fails the test.
    std::vector<nlohmann::json> Lines(const char* file) const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir() / file);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    binding::ScriptState state_;
    std::vector<engine::Ref<engine::SceneObject>> objects_;
};

TEST_F(PlatformBridgesTest, ResultsKeptBeforeACallbackAreReplayedOnceInArrivalOrder) {
    auto manager = MakeManager();
    // No callback has been registered yet, so both results are put on the waiting list.
    manager->appstore_message("first");
    manager->appstore_message("second");
    EXPECT_THAT(PlatformManager::m_payment_list(), ElementsAre("first", "second"));

    state_.DoString("PlatformManager.CheckOldAppPay(note)");
    EXPECT_THAT(Heard(), ElementsAre("first", "second"));
    // Replaying has to empty the list as well as call the callback, otherwise the second check
    // below would deliver the same payments again.
    EXPECT_TRUE(PlatformManager::m_payment_list().empty());
    state_.DoString("PlatformManager.CheckOldAppPay(note)");
    EXPECT_THAT(Heard(), ElementsAre("first", "second")) << "a second check replays nothing";

    // The callback stays registered: a later result goes straight to it.
    manager->appstore_message("third");
    EXPECT_THAT(Heard(), ElementsAre("first", "second", "third"));
    EXPECT_TRUE(PlatformManager::m_payment_list().empty());
}

TEST_F(PlatformBridgesTest, OpenAppStorePayAnswersAtOnceWithoutAStoreSideAndWaitsOnIos) {
    struct Case {
        RuntimePlatform platform;
        std::vector<std::string> at_once;
    };
    // {""} stands for one immediate call with an empty text, {} for no call at all. The difference
    // matters to a script, which would otherwise wait for an answer that never comes.
    for (const Case& c : {Case{RuntimePlatform::Android, {""}}, Case{RuntimePlatform::LinuxPlayer, {""}},
                          Case{RuntimePlatform::IPhonePlayer, {}}}) {
        SCOPED_TRACE(static_cast<int>(c.platform));
        // The callback and the waiting results are static and would carry over from the previous
        // platform, so each round starts by clearing them.
        PlatformManager::Reset();
        engine::Application::SetPlatform(c.platform);
        auto manager = MakeManager();
        // note looks up the global "heard" on each call, so replacing the table here is enough to
        // start an empty record for this round.
        state_.DoString("heard = {} PlatformManager.OpenAppStorePay('gems', 'player-7', note)");
        EXPECT_EQ(Heard(), c.at_once);
        // A result delivered afterwards goes to that call's callback.
        manager->appstore_message("receipt");
        // With the receipt added, Android and Linux expect an empty text followed by "receipt",
        // and iOS expects "receipt" alone.
        auto expected = c.at_once;
        expected.push_back("receipt");
        EXPECT_EQ(Heard(), expected);
    }
}

TEST_F(PlatformBridgesTest, AFailingReplayKeepsWhatWasNotDeliveredAndTheErrorReachesTheCaller) {
    auto manager = MakeManager();
    for (const char* r : {"a", "bad", "c"}) manager->appstore_message(r);
    state_.DoString(
        "function picky(text) if text == 'bad' then error('cannot take ' .. text) end note(text) end");
    // pcall hands the error back as its second result, which shows that it passed through the
    // native replay and reached the calling script.
    auto result = state_.DoString("return pcall(PlatformManager.CheckOldAppPay, picky)");
    ASSERT_EQ(result.size(), 2u);
    EXPECT_FALSE(result[0].Truthy());
    EXPECT_THAT(result[1].String(), HasSubstr("cannot take bad"));
    EXPECT_THAT(Heard(), ElementsAre("a"));
    // "a" was accepted and removed, "bad" raised and stays at the front, and "c" was not tried. An
    // entry may leave the list only once its callback has returned, or a failing script would lose
    // a payment.
    EXPECT_THAT(PlatformManager::m_payment_list(), ElementsAre("bad", "c"));

    // Once the callback can take them, they arrive in their order, none twice.
    state_.DoString("PlatformManager.CheckOldAppPay(note)");
    EXPECT_THAT(Heard(), ElementsAre("a", "bad", "c"));
}

TEST_F(PlatformBridgesTest, TheChannelIsCopiedAtCreationOnlyWhenSet) {
    core::AppConst::Channel = "default";
    // An empty channel must leave the configured default alone; only the second manager, which has
    // one, overwrites it.
    MakeManager("");
    EXPECT_EQ(core::AppConst::Channel, "default");
    MakeManager("google");
    EXPECT_EQ(core::AppConst::Channel, "google");
    // Scripts read and write the two fields.
    state_.DoString("function channel_of(m) m.m_AppStoreID = 'id-9' return m.m_Chanel, m.m_AppStoreID end");
    // The manager reaches the script as an argument. Receiver gives the one created last, as the
    // channel "google" read back below confirms, although the first manager still exists.
    const std::vector<binding::Value> args{binding::Value(PlatformManager::Receiver())};
    auto results = state_.CallFunction("channel_of", args);
    ASSERT_TRUE(results && results->size() == 2u);
    EXPECT_EQ((*results)[0].String(), "google");
    // The script's assignment is read back from the native object, so the script worked on the
    // manager itself and not on a copy.
    EXPECT_EQ(PlatformManager::Receiver()->m_AppStoreID, "id-9");
}

TEST_F(PlatformBridgesTest, TheStandInsNoteStoreAndNotificationRequests) {
    engine::Application::SetPlatform(RuntimePlatform::Android);
    platform::Analytics analytics(dir());
    const platform::RequestLog store(dir(), platform::Services::kStoreFileName);
    const platform::RequestLog notifications(dir(), platform::Services::kNotificationsFileName);
    // Declared after the analytics and the two logs it is built from, so it is destroyed before
    // them.
    const platform::ServiceScope services(analytics, store, notifications);
    auto root = engine::SceneObject::Create(core::Facade::kRootObjectName);
    objects_.push_back(root);
    core::AppFacade::Instance().AddManager<platform::PushManager>(core::ManagerName::Push);

    // The argument count selects the form of NotificationMessage: with four, 20 and 30 are an hour
    // and a minute; with three, 600 is a delay in seconds. The entries checked below tell the two
    // apart by their fields.
    state_.DoString(R"(
        PlatformManager.OpenAppStorePay('gems', 'player-7', note)
        PlatformManager.FinishAppStorePay('hash-1')
        PlatformManager.OpenComment()
        local push = Hollin.LuaHelper.GetPushManager()
        push:NotificationMessage('daily chest', 20, 30, true)
        push:NotificationMessage('energy full', 600, false)
        push:AddNotificationMessage('raid', 7, 5, false)
        push:IOSNotificationMessage('event', System.DateTime.New(2027, 1, 2, 3, 4, 5), false)
        push:CleanNotification()
        token = push:GetDeviceToken()
    )");
    EXPECT_EQ(state_.DoString("return token").front().String(), "");

    const auto sales = Lines(platform::Services::kStoreFileName);
    // The count is asserted first because the lines below index the entries directly.
    ASSERT_EQ(sales.size(), 3u);
    EXPECT_EQ(sales[0]["op"], "purchase");
    EXPECT_EQ(sales[0]["item"], "gems");
    EXPECT_EQ(sales[0]["player"], "player-7");
    EXPECT_EQ(sales[0]["platform"], "Android") << "the Android forms: noted, and answered at once";
    EXPECT_THAT(Heard(), ElementsAre(""));
    EXPECT_EQ(sales[1]["op"], "finish");
    EXPECT_EQ(sales[1]["result_hash"], "hash-1");
    EXPECT_EQ(sales[2]["op"], "review");

    const auto notes = Lines(platform::Services::kNotificationsFileName);
    std::vector<std::string> ops;
    for (const auto& n : notes) ops.push_back(n["op"].get<std::string>());
    // This one assertion fixes both the number and the order of the entries, on which the indexed
    // checks that follow rely. Both forms of NotificationMessage and the iOS one are noted as
    // "schedule", while AddNotificationMessage has an operation of its own.
    ASSERT_THAT(ops, ElementsAre("schedule", "schedule", "add", "schedule", "clear"));
    EXPECT_EQ(notes[0]["message"], "daily chest");
    EXPECT_EQ(notes[0]["hour"], 20);
    EXPECT_EQ(notes[0]["minute"], 30);
    EXPECT_EQ(notes[0]["repeat_daily"], true);
    EXPECT_EQ(notes[1]["after_seconds"], 600);
    EXPECT_EQ(notes[1]["repeat_daily"], false);
    EXPECT_EQ(notes[2]["message"], "raid");
    // Only the date and time part is compared, so the test does not depend on what else the text
    // may carry, such as fractions or an offset.
    EXPECT_THAT(notes[3]["at"].get<std::string>(), HasSubstr("2027-01-02T03:04:05"));
}

}  // namespace
}  // namespace hollin::script::testing
