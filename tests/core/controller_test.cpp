#include "core/controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/controller_command.h"
#include "core/message.h"
#include "core/notifier.h"
#include "core/view.h"
#include "core_fixture.h"
#include "engine/scene/scene_object.h"

namespace hollin::core {
namespace {

// Global because the controller makes the command objects itself, so a test has no instance to
// ask. It carries over between tests unless cleared: ControllerTest does so in SetUp, and the
// component test in its own body.
std::vector<std::string> g_log;

/// A plain (non-component) view that records what it receives.
class RecordingView : public IView {
  public:
    explicit RecordingView(std::string id) : id_(std::move(id)) {}
    void OnMessage(IMessage& message) override {
        // Logged before the hook runs, so a view whose hook throws still shows up in the log.
        g_log.push_back(id_ + ":" + message.Name());
        if (on_message) on_message(message);
    }
    std::function<void(IMessage&)> on_message;

  private:
    std::string id_;
};

/// Counts its own dispatches: a fresh instance per dispatch always sees 1.
class CountingCommand : public ControllerCommand {
  public:
    void Execute(IMessage& message) override {
        ++count_;
        g_log.push_back("command:" + message.Name() + "#" + std::to_string(count_));
    }

  private:
    int count_ = 0;
};

class ControllerTest : public ::testing::Test {
  protected:
    void SetUp() override { g_log.clear(); }
    void Dispatch(const std::string& name) {
        Message m(name);
        controller.ExecuteCommand(m);
    }
    Controller controller;
};

using Lines = std::vector<std::string>;

TEST_F(ControllerTest, CommandTakesPrecedenceAndViewListsFollowTheirRules) {
    struct Case {
        const char* what;
        std::function<void(Controller&, IView&)> setup;
        Lines expected;  // what one dispatch of "A" reaches
    };
    // The cases share one dispatch of "A" on a new controller with one view "v"; setup does the
    // registrations and expected is the whole log. An empty list means that nothing was reached.
    const Case cases[] = {
        {"command and view for one name: only the command runs",
         [](Controller& c, IView& v) {
             c.RegisterViewCommand(v, {"A"});
             c.RegisterCommand("A", CommandOf<CountingCommand>());
         },
         {"command:A#1"}},
        {"after RemoveCommand the view receives the name",
         [](Controller& c, IView& v) {
             c.RegisterViewCommand(v, {"A"});
             c.RegisterCommand("A", CommandOf<CountingCommand>());
             c.RemoveCommand("A");
         },
         {"v:A"}},
        {"a command that makes nothing still keeps the views out",
         [](Controller& c, IView& v) {
             c.RegisterViewCommand(v, {"A"});
             // The factory returns a null pointer, which the dispatch has to accept. Having a
             // command registered is what keeps the views out, not whether an object was made.
             c.RegisterCommand("A", [] { return std::unique_ptr<ICommand>(); });
         },
         {}},
        {"a name listed twice is delivered once per dispatch",
         [](Controller& c, IView& v) {
             c.RegisterViewCommand(v, {"A", "A"});
         },
         {"v:A"}},
        {"a new view keeps repeats: one removal leaves one occurrence",
         [](Controller& c, IView& v) {
             // The list starts as A, A and one removal takes out one entry, so the remaining A
             // still delivers.
             c.RegisterViewCommand(v, {"A", "A"});
             c.RemoveViewCommand(v, {"A"});
         },
         {"v:A"}},
        {"a known view does not add a name it already lists",
         [](Controller& c, IView& v) {
             c.RegisterViewCommand(v, {"A"});
             // Here the list becomes A, B and not A, A, B, so the single removal of A leaves just
             // B and the dispatch reaches nothing.
             c.RegisterViewCommand(v, {"A", "B"});
             c.RemoveViewCommand(v, {"A"});
         },
         {}},
        {"a view whose names were all removed receives nothing",
         [](Controller& c, IView& v) {
             c.RegisterViewCommand(v, {"A", "B"});
             c.RemoveViewCommand(v, {"A", "B"});
         },
         {}},
        {"removing a name the view does not list changes nothing",
         [](Controller& c, IView& v) {
             c.RegisterViewCommand(v, {"A"});
             c.RemoveViewCommand(v, {"B"});
         },
         {"v:A"}},
        {"a name nobody registered is dropped",
         [](Controller& c, IView& v) { c.RegisterViewCommand(v, {"B"}); },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Controller fresh;
        RecordingView view("v");
        g_log.clear();
        c.setup(fresh, view);
        Message m("A");
        fresh.ExecuteCommand(m);
        EXPECT_EQ(g_log, c.expected);
    }
}

TEST_F(ControllerTest, EachDispatchMakesAFreshCommandAndRegistrationReplaces) {
    // This first command writes nothing to the log. If it were still in place after the second
    // registration, both dispatches would leave the log empty.
    controller.RegisterCommand(
        "A", [] { return std::unique_ptr<ICommand>(std::make_unique<ControllerCommand>()); });
    controller.RegisterCommand("A", CommandOf<CountingCommand>());
    EXPECT_TRUE(controller.HasCommand("A"));
    EXPECT_FALSE(controller.HasCommand("a")) << "names compare case-sensitively";
    Dispatch("A");
    Dispatch("A");
    // An instance kept between dispatches would have logged #2 the second time.
    EXPECT_EQ(g_log, (Lines{"command:A#1", "command:A#1"}));
    // An empty factory is refused when it is registered, not when a message first arrives.
    EXPECT_THROW(controller.RegisterCommand("B", CommandType{}), std::invalid_argument);
}

/// Records the body it is given, as text, and takes a referred-to string's value.
class BodyCommand : public ControllerCommand {
  public:
    void Execute(IMessage& message) override {
        g_log.push_back("body:" + message.Body().ToString());
        if (std::string* text = message.Body().As<std::string>()) *text = "taken";
    }
};

// A notifier looks its name up once, yet a command registered, replaced or removed between two sends
// is what the next send meets, as SendMessageCommand would; its message starts empty every time.
TEST_F(ControllerTest, ANotifierFollowsEveryChangeOfTheCommandTable) {
    Notifier notifier(controller, "A");
    RecordingView view("view");
    controller.RegisterViewCommand(view, {"A"});
    controller.RegisterCommand("A", CommandOf<CountingCommand>());
    notifier.Send({});
    notifier.Send({});
    // Replaced after the notifier found the first command: the next send meets the new one.
    controller.RegisterCommand("A", CommandOf<BodyCommand>());
    std::string record = "record";
    notifier.Send(MessageBody::Referring(record));
    EXPECT_EQ(record, "taken") << "a referred-to body is the sender's own value";
    view.on_message = [](IMessage& m) { g_log.push_back("empty:" + std::to_string(m.Body().empty())); };
    controller.RemoveCommand("A");
    notifier.Send({});
    controller.RegisterCommand("A", CommandOf<CountingCommand>());
    notifier.Send({});
    EXPECT_EQ(g_log,
              (Lines{"command:A#1", "command:A#1", "body:record", "view:A", "empty:1", "command:A#1"}));
}

TEST_F(ControllerTest, ViewsAreNotifiedInTheOrderTheyWereFirstRegistered) {
    RecordingView v1("v1"), v2("v2");
    controller.RegisterViewCommand(v1, {"A"});
    controller.RegisterViewCommand(v2, {"A"});
    controller.RemoveViewCommand(v1, {"A"});
    controller.RegisterViewCommand(v1, {"A"});  // v1 stays first: it was never removed as a view
    Dispatch("A");
    EXPECT_EQ(g_log, (Lines{"v1:A", "v2:A"}));
}

TEST_F(ControllerTest, NestedDispatchRunsToCompletionInsideTheOuterOne) {
    RecordingView outer("outer"), inner("inner"), late("late");
    // The hook runs inside the outer dispatch, so the inner lines land between outer:Outer and
    // outer:done.
    outer.on_message = [&](IMessage&) {
        // The tables are not locked while a view runs: it may register and dispatch.
        controller.RegisterViewCommand(late, {"Outer"});
        Dispatch("Inner");
        g_log.push_back("outer:done");
    };
    controller.RegisterViewCommand(outer, {"Outer"});
    controller.RegisterViewCommand(inner, {"Inner"});
    Dispatch("Outer");
    EXPECT_EQ(g_log, (Lines{"outer:Outer", "inner:Inner", "outer:done"}))
        << "a view registered during a dispatch joins from the next one";
    g_log.clear();
    // The hook registers late under "Outer" again, but that name is already listed, so late is
    // notified once. It comes after outer:done because it was registered after outer.
    Dispatch("Outer");
    EXPECT_EQ(g_log, (Lines{"outer:Outer", "inner:Inner", "outer:done", "late:Outer"}));
}

TEST_F(ControllerTest, AnErrorReachesTheSenderAndLaterViewsAreNotNotified) {
    RecordingView v1("v1"), v2("v2"), v3("v3");
    // v2 logs its line and then throws, so the log ends with v2:A. v3, registered last, is not
    // reached, and the exception comes out of ExecuteCommand to the caller.
    v2.on_message = [](IMessage&) { throw std::runtime_error("view failed"); };
    for (auto* v : {&v1, &v2, &v3}) controller.RegisterViewCommand(*v, {"A"});
    EXPECT_THROW(Dispatch("A"), std::runtime_error);
    EXPECT_EQ(g_log, (Lines{"v1:A", "v2:A"}));

    struct Failing : ControllerCommand {
        void Execute(IMessage&) override { throw std::logic_error("command failed"); }
    };
    controller.RegisterCommand("B", CommandOf<Failing>());
    EXPECT_THROW(Dispatch("B"), std::logic_error);

    v2.on_message = nullptr;
    g_log.clear();
    Dispatch("A");  // the controller is still usable after a failure
    EXPECT_EQ(g_log, (Lines{"v1:A", "v2:A", "v3:A"}));
}

// A view that is also a component. AddComponent makes it without arguments, so the test sets the
// id afterwards, and the hook takes no message because it only needs the moment of delivery.
class ComponentView : public View {
  public:
    std::string id;
    std::function<void()> on_message;
    void OnMessage(IMessage& message) override {
        g_log.push_back(id + ":" + message.Name());
        if (on_message) on_message();
    }
};

class ControllerViewComponentTest : public testing::CoreTest {};

TEST_F(ControllerViewComponentTest, DestroyedViewComponentsAreSkipped) {
    g_log.clear();
    Controller controller;
    auto obj = engine::SceneObject::Create("Views");
    auto first = obj->AddComponent<ComponentView>();
    auto second = obj->AddComponent<ComponentView>();
    auto gone = obj->AddComponent<ComponentView>();
    first->id = "first";
    second->id = "second";
    gone->id = "gone";
    // The first view destroys the second while the dispatch is under way.
    first->on_message = [&] { engine::DestroyImmediate(second); };
    for (auto& v : {first, second, gone}) controller.RegisterViewCommand(*v, {"A"});
    engine::DestroyImmediate(gone);

    Message m("A");
    controller.ExecuteCommand(m);
    EXPECT_EQ(g_log, (Lines{"first:A"}));
}

}  // namespace
}  // namespace hollin::core
