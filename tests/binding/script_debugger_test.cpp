// The script debugger driven by a scripted front end: breakpoints by script name (conditions, hit
// counts, logpoints), steps in, over and out (coroutines included), what a stop shows (frames, locals,
// upvalues, globals, tables, host objects), evaluation in a frame, stops on errors (all, or only those
// no caller receives), pause, and the game held while a script is stopped.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "binding/script_debugger.h"
#include "binding/vm_hooks.h"
#include "binding_fixture.h"
#include "engine/app/application.h"
#include "engine/app/watchdog.h"
#include "engine/base/pause_clock.h"
#include "engine/base/time.h"
#include "engine/frame_loop.h"

namespace hollin::binding::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// What the client saw at one stop.
struct SeenStop {
    StopInfo info;
    // Taken inside Stopped, before the action resumes the script, so a test can still read the
    // stack after the script has finished.
    std::vector<DebugFrame> frames;
};

/// A front end whose client does, at each stop, the next of the actions it was given (and continues
/// when it has none left).
class ScriptedClient : public DebugFrontEnd {
  public:
    using Action = std::function<void(ScriptDebugger&)>;

    // Each stop is recorded before anything resumes it, so the list also has the stops for which a
    // test gave no action.
    void Stopped(ScriptDebugger& debugger, const StopInfo& stop) override {
        stops.push_back({stop, debugger.Frames()});
        // Sticky: one stop at which the pause clock is not holding leaves the flag false for the
        // rest of the test.
        held_while_stopped = held_while_stopped && engine::PauseClock::Holding();
        if (actions.empty()) {
            debugger.Resume(ResumeAction::Continue);
            return;
        }
        // Moved out and popped before it runs, so the action may add to or clear the deque without
        // destroying the function being executed.
        Action next = std::move(actions.front());
        actions.pop_front();
        next(debugger);
    }
    void Logpoint(std::string_view text, std::string_view chunk, int line) override {
        // Gives, for example, "i=1 total=0, {braces} @game/logic.lua:6". The reason why a
        // breakpoint's condition failed arrives here as well, not only logpoint text.
        logs.push_back(std::string(text) + " @" + std::string(chunk) + ":" + std::to_string(line));
    }
    void Poll(ScriptDebugger&) override { ++polls; }

    /// Lines of the top frames of every stop, "chunk:line".
    std::vector<std::string> Places() const {
        // A stop between frames has no stack but still gets an entry, so positions here match the
        // indexes of stops.
        std::vector<std::string> out;
        for (const SeenStop& s : stops)
            out.push_back(s.frames.empty() ? "(no frame)"
                                           : s.frames[0].chunk + ":" + std::to_string(s.frames[0].line));
        return out;
    }

    std::deque<Action> actions;
    std::vector<SeenStop> stops;
    std::vector<std::string> logs;
    int polls = 0;
    bool held_while_stopped = true;
};

/// A host class with properties, to look at from a stop.
class Gadget : public engine::Object {
  public:
    // The object's name is what a stop shows after the class, as in "Gadget: gadget".
    explicit Gadget(int size) : size(size) { SetName("gadget"); }
    int size;
    std::string label = "shiny";
};

class DebuggerTest : public BindingTest {
  protected:
    DebuggerTest() {
        ClassRegistry& r = state.Registry();
        r.BeginModule("Hollin");
        r.Class<Gadget>("Gadget")
            .Constructor([](int size) { return engine::MakeRef<Gadget>(size); })
            .Property("size", [](const Gadget& g) { return g.size; })
            .Property(
                "label", [](const Gadget& g) { return g.label; },
                [](Gadget& g, std::string l) { g.label = l; });
        r.EndModule();
        r.BeginModule("");
        r.StaticClass("Host").Static("Call", [](FunctionRef f) { f.Invoke(); });
        r.EndModule();
        debugger.Attach();
    }
    ~DebuggerTest() override { engine::Time::Reset(); }  // the frames run here moved game time

    /// Loads a script under its chunk name, as the loader would.
    void Load(const std::string& name, const std::string& code) {
        files[name] = code;
        // Running the chunk is what defines its globals, so Load has to come before a CallGlobal
        // that names one of them.
        state.DoFile(name);
    }
    /// Calls a global function as the host calls handlers.
    void CallGlobal(const std::string& name) {
        // A script error is kept in errors and not passed on, so the test continues and checks it
        // afterwards. Return values are dropped; tests that need them go through DoString or
        // DoFile.
        try {
            state.CallFunction(name);
        } catch (const ScriptError& e) {
            errors.push_back(e);
        }
    }
    std::vector<BreakpointState> Break(const std::string& file, std::vector<int> lines) {
        // The list replaces what the file had before, so an empty one clears it. The three empty
        // strings are the condition, the hit count and the log text, which makes a plain
        // breakpoint.
        std::vector<SourceBreakpoint> bps;
        for (int l : lines) bps.push_back({l, "", "", ""});
        return debugger.SetBreakpoints(file, bps);
    }
    /// The variable named `name` among `vars`.
    static const DebugVariable* Named(const std::vector<DebugVariable>& vars, std::string_view name) {
        // The result points into vars, so the caller must keep that vector in a local for as long
        // as it uses the pointer. A missing name gives null, hence the assertions before a
        // variable is first read.
        for (const auto& v : vars)
            if (v.name == name) return &v;
        return nullptr;
    }
    /// The locals of a frame.
    static std::vector<DebugVariable> Locals(ScriptDebugger& d, int frame) {
        // A frame without a Locals scope gives an empty list. Where a test passes the literal
        // frame 1, it means the top of the stack.
        for (const DebugScope& s : d.Scopes(frame))
            if (s.name == "Locals") return d.Variables(s.reference);
        return {};
    }

    // Declared before the debugger, which is constructed with it: members are destroyed in reverse
    // order, so the client still exists while the debugger is being destroyed.
    ScriptedClient client;
    ScriptDebugger debugger{client};
};

// Tests set breakpoints by the line numbers on the right (6, 8 and 12), so adding or removing a
// line here shifts what they stop on. Score adds i + bonus each round: for three hits total goes
// 0, 6, 13, 21. The last line publishes the local table, so that the host can call Logic.Run by
// name.
constexpr const char* kLogic =
    "local Logic = {}\n"                          // 1
    "local bonus = 5\n"                           // 2
    "function Logic.Score(hits)\n"                // 3
    "  local total = 0\n"                         // 4
    "  for i = 1, hits do\n"                      // 5
    "    total = total + i + bonus\n"             // 6
    "  end\n"                                     // 7
    "  return total\n"                            // 8
    "end\n"                                       // 9
    "function Logic.Run()\n"                      // 10
    "  local player = {name = 'ada', hp = 30}\n"  // 11
    "  local score = Logic.Score(3)\n"            // 12
    "  player.hp = player.hp - 1\n"               // 13
    "  return score\n"                            // 14
    "end\n"                                       // 15
    "_G.Logic = Logic\n";                         // 16

// Paths match by whole parts: /x/bgame/logic.lua ends in the same characters as the chunk name,
// but its folder is bgame, not game. With the root /home/dev/proj/Lua/game the path comes down to
// logic.lua, which is a different script from game/logic.lua.
TEST_F(DebuggerTest, ABreakpointStopsOnItsScriptWhateverThePathTheClientKnowsItBy) {
    Load("game/logic.lua", kLogic);
    struct Case {
        const char* label;
        std::vector<std::string> roots;
        std::string file;
        bool stops;
    } cases[] = {
        {"the chunk name itself", {}, "game/logic.lua", true},
        {"a path that ends with it", {}, "/home/dev/proj/Lua/game/logic.lua", true},
        {"a Windows path", {}, "C:\\proj\\Lua\\game\\logic.lua", true},
        {"under a source root", {"/home/dev/proj/Lua"}, "/home/dev/proj/Lua/game/logic.lua", true},
        {"under a root, another script",
         {"/home/dev/proj/Lua/game"},
         "/home/dev/proj/Lua/game/logic.lua",
         false},
        {"a name that only ends alike", {}, "/x/bgame/logic.lua", false},
        {"another script", {}, "/x/game/other.lua", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        client.stops.clear();
        // Set for every case, also when empty, so the roots of one case do not carry over to the
        // next.
        debugger.SetSourceRoots(c.roots);
        const auto result = Break(c.file, {12});
        ASSERT_EQ(result.size(), 1u);
        // Verified does not promise that a loaded script matches: the cases that never stop are
        // verified too.
        EXPECT_TRUE(result[0].verified);
        CallGlobal("Logic.Run");
        ASSERT_EQ(client.stops.size(), c.stops ? 1u : 0u);
        if (c.stops) {
            EXPECT_EQ(client.stops[0].info.reason, StopReason::Breakpoint);
            EXPECT_EQ(client.stops[0].info.breakpoint_ids, std::vector<int>{result[0].id});
            EXPECT_THAT(client.Places(), ElementsAre("game/logic.lua:12"));
        }
        // Cleared under the same path it was set with, because the next case names its file
        // differently and would not replace this breakpoint.
        Break(c.file, {});
    }
    EXPECT_TRUE(client.held_while_stopped) << "the game is held while a script is stopped";
    EXPECT_TRUE(errors.empty());
}

TEST_F(DebuggerTest, ConditionsHitCountsAndLogpointsDecideWhetherALineStops) {
    Load("game/logic.lua", kLogic);
    struct Case {
        const char* label;
        // In order: line, condition, hit count, log text. Hits count only where the condition
        // holds: with i > 1 and == 2, i = 2 is the first hit and i = 3 the second, so the stop is
        // at 3. A condition that fails with an error counts as a hit, so nosuch.field with == 1
        // stops at i = 1 and not in later rounds.
        SourceBreakpoint bp;
        std::vector<std::string> stopped_at_i;  // the value of `i` at each stop
        std::vector<std::string> logs;
    } cases[] = {
        {"plain", {6, "", "", ""}, {"1", "2", "3", "4"}, {}},
        {"a condition", {6, "i % 2 == 0", "", ""}, {"2", "4"}, {}},
        {"the third hit", {6, "", "3", ""}, {"3"}, {}},
        {"from the second hit on", {6, "", ">= 2", ""}, {"2", "3", "4"}, {}},
        {"every second hit", {6, "", "% 2", ""}, {"2", "4"}, {}},
        {"hits counted where the condition holds", {6, "i > 1", "== 2", ""}, {"3"}, {}},
        {"a logpoint",
         {6, "", "", "i={i} total={total}, {{braces}}"},
         {},
         {"i=1 total=0, {braces} @game/logic.lua:6", "i=2 total=6, {braces} @game/logic.lua:6",
          "i=3 total=13, {braces} @game/logic.lua:6", "i=4 total=21, {braces} @game/logic.lua:6"}},
        {"a condition that fails stops and says why",
         {6, "nosuch.field", "== 1", ""},
         {"1"},
         {"breakpoint condition 'nosuch.field' failed:"}},
    };
    files["four.lua"] = "return Logic.Score(4)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        client.stops.clear();
        client.logs.clear();
        std::vector<std::string> seen_i;
        for (int k = 0; k < 8; ++k)
            client.actions.push_back([&](ScriptDebugger& d) {
                seen_i.push_back(d.Evaluate(1, "i").value);
                d.Resume(ResumeAction::Continue);
            });
        const auto result = debugger.SetBreakpoints("game/logic.lua", {c.bp});
        ASSERT_TRUE(result[0].verified) << result[0].message;
        // 1 + 2 + 3 + 4 plus four times the bonus of 5 is 30.
        EXPECT_EQ(state.DoFile("four.lua")[0].Number(), 30) << "the function still computes the same";
        EXPECT_EQ(seen_i, c.stopped_at_i);
        ASSERT_GE(client.logs.size(), c.logs.empty() ? 0u : 1u);
        for (size_t k = 0; k < c.logs.size(); ++k) EXPECT_THAT(client.logs[k], HasSubstr(c.logs[k]));
        // The unused actions hold a reference to this round's seen_i, so they must not live on
        // into the next case.
        client.actions.clear();
        Break("game/logic.lua", {});
    }
    // Results come in the order of the breakpoints given. The first has a hit count that cannot be
    // read, the second a line of 0, while script lines start at 1.
    const auto bad = debugger.SetBreakpoints("game/logic.lua", {{6, "", "often", ""}, {0, "", "", ""}});
    EXPECT_FALSE(bad[0].verified);
    EXPECT_THAT(bad[0].message, HasSubstr("'often' is not N"));
    EXPECT_FALSE(bad[1].verified);
}

TEST_F(DebuggerTest, AStopShowsTheStackLocalsUpvaluesGlobalsTablesAndHostObjects) {
    Load("game/logic.lua", kLogic);
    Load("game/gadgets.lua",
         "local gadget = Hollin.Gadget.New(7)\n"
         "function Inspect(list)\n"
         "  local first = list[1]\n"
         "  return first\n"
         "end\n"
         "function UseGadget() return Inspect({gadget, 'two', n = 3}) end\n");
    Break("game/logic.lua", {6});
    Break("game/gadgets.lua", {4});
    client.actions.push_back([&](ScriptDebugger& d) {
        const auto frames = d.Frames();
        ASSERT_GE(frames.size(), 2u);
        EXPECT_EQ(frames[0].name, "Score");
        EXPECT_EQ(frames[0].chunk, "game/logic.lua");
        EXPECT_EQ(frames[0].line, 6);
        EXPECT_EQ(frames[1].chunk, "game/logic.lua");
        EXPECT_EQ(frames[1].line, 12);
        EXPECT_TRUE(frames[0].game_code);
        std::vector<std::string> scopes;
        for (const auto& s : d.Scopes(frames[0].id)) scopes.push_back(s.name);
        EXPECT_THAT(scopes, ElementsAre("Locals", "Upvalues", "Globals"));
        const auto locals = Locals(d, frames[0].id);
        ASSERT_TRUE(Named(locals, "hits"));
        EXPECT_EQ(Named(locals, "hits")->value, "3");
        EXPECT_EQ(Named(locals, "total")->value, "0");
        // The indexes 1 and 2 used for upvalues and globals rely on the scope order asserted
        // above.
        const auto ups = d.Variables(d.Scopes(frames[0].id)[1].reference);
        ASSERT_TRUE(Named(ups, "bonus"));
        EXPECT_EQ(Named(ups, "bonus")->value, "5");
        const auto globals = d.Variables(d.Scopes(frames[0].id)[2].reference);
        ASSERT_TRUE(Named(globals, "Logic"));
        EXPECT_GT(Named(globals, "Logic")->reference, 0);
        // The caller's table, expanded.
        const auto caller = Locals(d, frames[1].id);
        const DebugVariable* player = Named(caller, "player");
        ASSERT_TRUE(player);
        EXPECT_EQ(player->type, "table");
        EXPECT_EQ(player->value, "table (2 entries)");
        const auto fields = d.Variables(player->reference);
        ASSERT_EQ(fields.size(), 2u);
        EXPECT_EQ(fields[0].name, "hp");
        EXPECT_EQ(fields[0].value, "30");
        EXPECT_EQ(fields[1].name, "name");
        EXPECT_EQ(fields[1].value, "\"ada\"");
        d.Resume(ResumeAction::Continue);
    });
    for (int k = 0; k < 2; ++k)
        client.actions.push_back([](ScriptDebugger& d) { d.Resume(ResumeAction::Continue); });
    client.actions.push_back([&](ScriptDebugger& d) {
        const auto locals = Locals(d, 1);
        const DebugVariable* list = Named(locals, "list");
        ASSERT_TRUE(list);
        // The array items come first, under bracketed indexes, then the named key.
        const auto items = d.Variables(list->reference);
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0].name, "[1]");
        EXPECT_EQ(items[1].name, "[2]");
        EXPECT_EQ(items[2].name, "n");
        // A host object shows its class and its properties.
        const DebugVariable* first = Named(locals, "first");
        ASSERT_TRUE(first);
        EXPECT_EQ(first->type, "Hollin.Gadget");
        EXPECT_EQ(first->value, "Gadget: gadget");
        const auto props = d.Variables(first->reference);
        ASSERT_TRUE(Named(props, "(class)"));
        EXPECT_EQ(Named(props, "(class)")->value, "Hollin.Gadget");
        ASSERT_TRUE(Named(props, "size"));
        EXPECT_EQ(Named(props, "size")->value, "7");
        ASSERT_TRUE(Named(props, "label"));
        EXPECT_EQ(Named(props, "label")->value, "\"shiny\"");
        d.Resume(ResumeAction::Continue);
    });
    CallGlobal("Logic.Run");
    CallGlobal("UseGadget");
    EXPECT_EQ(client.stops.size(), 4u);
    EXPECT_TRUE(client.actions.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(DebuggerTest, EvaluationSeesAndChangesTheFrameItRunsIn) {
    Load("game/logic.lua", kLogic);
    Break("game/logic.lua", {8});
    client.actions.push_back([](ScriptDebugger& d) {
        struct Case {
            const char* expression;
            bool ok;
            const char* value;
        } cases[] = {
            {"total", true, "21"},
            {"hits * 2", true, "6"},
            {"bonus", true, "5"},                         // an upvalue
            {"type(Logic.Score)", true, "\"function\""},  // a global, through the function's environment
            {"hits, bonus", true, "3, 5"},
            {"total = 100", true, ""},  // a statement: changes the local the function returns
            {"total +", false, "(evaluate):1:"},
            {"error('no')", false, "no"},
        };
        // The order of the cases matters: total is read as 21 before the assignment sets it to
        // 100. The empty text expected for the assignment is a substring of any value, so that
        // case checks only ok.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.expression);
            const DebugEvaluation e = d.Evaluate(1, c.expression);
            EXPECT_EQ(e.ok, c.ok) << e.value;
            EXPECT_THAT(e.value, HasSubstr(c.value));
        }
        EXPECT_EQ(d.Evaluate(std::nullopt, "type(Logic)").value, "\"table\"") << "no frame: the globals";
        // There is no frame 99 on this stack; the evaluation reports failure instead of falling
        // back to the globals.
        EXPECT_FALSE(d.Evaluate(99, "1").ok);
        d.Resume(ResumeAction::Continue);
    });
    const auto score = state.DoString("return Logic.Score(3)", "=test");
    EXPECT_EQ(score[0].Number(), 100) << "the assignment reached the running function";
    EXPECT_EQ(client.stops.size(), 1u);
}

TEST_F(DebuggerTest, StepsGoOverIntoAndOutOfFunctions) {
    Load("game/logic.lua", kLogic);
    Break("game/logic.lua", {12});
    // The action runs long after this call has returned, so it keeps its own copy of the resume
    // action.
    auto step = [](ResumeAction a) { return [a](ScriptDebugger& d) { d.Resume(a); }; };
    client.actions = {step(ResumeAction::StepOver), step(ResumeAction::Continue),
                      step(ResumeAction::StepIn),   step(ResumeAction::StepIn),
                      step(ResumeAction::StepOut),  step(ResumeAction::StepOver)};
    CallGlobal("Logic.Run");
    // 12 (break) -over-> 13; a second run: 12 -in-> 4 (Score) -in-> 5 -out-> 13 (the call's result went
    // straight into its local) -over-> 14.
    CallGlobal("Logic.Run");
    EXPECT_THAT(client.Places(),
                ElementsAre("game/logic.lua:12", "game/logic.lua:13", "game/logic.lua:12", "game/logic.lua:4",
                            "game/logic.lua:5", "game/logic.lua:13", "game/logic.lua:14"));
    for (size_t k = 1; k < client.stops.size(); ++k)
        if (k != 2) {  // the second run's breakpoint
            EXPECT_EQ(client.stops[k].info.reason, StopReason::Step) << k;
        }
    EXPECT_TRUE(errors.empty());
}

TEST_F(DebuggerTest, StepsFollowCoroutinesAcrossResumeAndYield) {
    Load("game/tasks.lua",
         "local co = coroutine.create(function(a)\n"       // 1
         "  local got = coroutine.yield(a + 1)\n"          // 2
         "  local twice = got * 2\n"                       // 3
         "  return twice\n"                                // 4
         "end)\n"                                          // 5
         "function Drive()\n"                              // 6
         "  local _, first = coroutine.resume(co, 1)\n"    // 7
         "  local _, second = coroutine.resume(co, 10)\n"  // 8
         "  return first + second\n"                       // 9
         "end\n");
    Break("game/tasks.lua", {7});
    auto step = [](ResumeAction a) { return [a](ScriptDebugger& d) { d.Resume(a); }; };
    // 7 -in-> 2 (inside the coroutine) -over-> (the yield hands back to the resumer; the coroutine's
    // next line is 3, when line 8 resumes it) 3 -over-> 4 -over-> (the coroutine ends: the next line
    // anywhere) 9.
    client.actions = {step(ResumeAction::StepIn), step(ResumeAction::StepOver), step(ResumeAction::StepOver),
                      step(ResumeAction::StepOver)};
    const auto result = state.DoString("return Drive()", "=test");
    // The first resume passes a = 1 and gets 2 back from the yield; the second passes 10, which is
    // doubled to 20. Their sum is 22, so stepping has not disturbed the values passed either way.
    // The coroutine is made once, at load, and is finished after this one call of Drive.
    EXPECT_EQ(result[0].Number(), 22);
    EXPECT_THAT(client.Places(), ElementsAre("game/tasks.lua:7", "game/tasks.lua:2", "game/tasks.lua:3",
                                             "game/tasks.lua:4", "game/tasks.lua:9"));
}

TEST_F(DebuggerTest, ErrorsStopWhereTheyAreRaisedAsTheFiltersSay) {
    Load("game/fail.lua",
         "function Explode() local reason = 'boom' error(reason) end\n"  // 1
         "function Caught() return pcall(Explode) end\n"                 // 2
         "function CaughtXp() return xpcall(Explode, function(e) return 'handled: ' .. e end) end\n"
         "function InCoroutine() return coroutine.resume(coroutine.create(Explode)) end\n"
         "function Started() StartCoroutine(Explode) end\n"
         "function Fired() LateUpdateBeat:Add(Explode) LateUpdateBeat:Fire() LateUpdateBeat:Remove(Explode) "
         "end\n");
    struct Case {
        const char* label;
        // all stops on an error even when a script catches it; uncaught stops only when no script
        // receives it. A script that calls pcall or coroutine.resume does receive it, while the
        // host, the pump and the error sink are not scripts, so errors that reach them count as
        // uncaught.
        bool all, uncaught;
        const char* call;
        bool stops;
    } cases[] = {
        {"uncaught, to the host", false, true, "Explode", true},
        {"uncaught, off", false, false, "Explode", false},
        {"a pcall's, uncaught only", false, true, "Caught", false},
        {"a pcall's, all", true, false, "Caught", true},
        {"an xpcall's, all", true, false, "CaughtXp", true},
        {"a coroutine's, resumed by a script, all", true, false, "InCoroutine", true},
        {"a coroutine's, resumed by a script, uncaught only", false, true, "InCoroutine", false},
        {"a coroutine's, resumed by the pump, uncaught only", false, true, "Started", true},
        {"an event handler's, which goes to the error sink, uncaught only", false, true, "Fired", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::FrameLoop::RunFrame(0.016f);  // one error a frame: the same one again in a frame stops once
        client.stops.clear();
        errors.clear();
        debugger.SetErrorStops(c.all, c.uncaught);
        std::vector<DebugVariable> locals;
        client.actions.push_back([&](ScriptDebugger& d) {
            // reason is a local of Explode, so finding it proves that the stop comes while the
            // raising function is still on the stack, before the error unwinds it.
            locals = Locals(d, 1);
            d.Resume(ResumeAction::Continue);
        });
        CallGlobal(c.call);
        // In a case that does not stop, the action is still queued and refers to this round's
        // locals, which end with the round.
        client.actions.clear();
        ASSERT_EQ(client.stops.size(), c.stops ? 1u : 0u);
        if (!c.stops) continue;
        const SeenStop& s = client.stops[0];
        EXPECT_EQ(s.info.reason, StopReason::Exception);
        EXPECT_THAT(s.info.description, HasSubstr("game/fail.lua:1: boom"));
        ASSERT_FALSE(s.frames.empty());
        EXPECT_EQ(s.frames[0].chunk, "game/fail.lua") << "the stack starts where the error was raised";
        EXPECT_EQ(s.frames[0].line, 1);
        ASSERT_TRUE(Named(locals, "reason"));
        EXPECT_EQ(Named(locals, "reason")->value, "\"boom\"");
    }
    // What the scripts get back is what they got without a debugger.
    debugger.SetErrorStops(true, true);
    // The deque is empty here, so these errors stop and continue at once. select(2, ...) skips the
    // false from xpcall and leaves what the script's own handler returned.
    EXPECT_EQ(state.DoString("return select(2, CaughtXp())", "=test")[0].String(),
              "handled: game/fail.lua:1: boom");
    // pcall puts true before the two returned values, which makes three.
    EXPECT_EQ(state.DoString("return select('#', pcall(function() return 1, 2 end))", "=test")[0].Number(),
              3);
    // error called without an argument raises nil, so this covers an error with no message. The
    // parentheses keep only the first result of pcall, which must be false.
    EXPECT_FALSE(state.DoString("return (pcall(error))", "=test")[0].Truthy());
}

TEST_F(DebuggerTest, AHostReportedErrorStopsOnItsTracebackUnlessItStoppedWhereRaised) {
    debugger.SetErrorStops(false, true);
    // No script runs here: the stack can come only from the traceback text. Its first entry is the
    // C function error, so the script's line is frame 1, and the frame takes its name from the
    // words after "in function" together with the word function itself.
    ScriptDebugger::ErrorReported(ScriptError(
        "game/ui.lua:7: attempt to index a nil value",
        "stack traceback:\n\t[C]: in function 'error'\n\tgame/ui.lua:7: in function 'OnClick'\n\t[C]: ?"));
    ASSERT_EQ(client.stops.size(), 1u);
    EXPECT_EQ(client.stops[0].info.reason, StopReason::Exception);
    ASSERT_GE(client.stops[0].frames.size(), 2u);
    EXPECT_EQ(client.stops[0].frames[1].chunk, "game/ui.lua");
    EXPECT_EQ(client.stops[0].frames[1].line, 7);
    EXPECT_EQ(client.stops[0].frames[1].name, "function 'OnClick'");
    // Raised and stopped at already: the report adds no second stop.
    Load("game/fail.lua", "function Explode() error('boom') end\n");
    CallGlobal("Explode");
    ASSERT_EQ(errors.size(), 1u);
    // The stop for boom was already made when it was raised inside CallGlobal. The total of two is
    // therefore the report with the traceback above plus that one stop.
    ScriptDebugger::ErrorReported(errors[0]);
    EXPECT_EQ(client.stops.size(), 2u);
}

TEST_F(DebuggerTest, PauseStopsAtTheNextLineOrBetweenFrames) {
    Load("game/logic.lua", kLogic);
    debugger.RequestPause();
    engine::FrameLoop::RunFrame(0.016f);  // a frame starts: the pause is taken up
    CallGlobal("Logic.Run");
    ASSERT_EQ(client.stops.size(), 1u);
    EXPECT_EQ(client.stops[0].info.reason, StopReason::Pause);
    EXPECT_EQ(client.stops[0].frames[0].chunk, "game/logic.lua");
    // No script runs: the stop comes between frames, with no stack.
    debugger.RequestPause();
    // This frame only takes the request up, since a script might still run a line; the count stays
    // at 1 until the next frame finds that none did.
    engine::FrameLoop::RunFrame(0.016f);
    EXPECT_EQ(client.stops.size(), 1u);
    engine::FrameLoop::RunFrame(0.016f);  // a whole frame passed with no line of script
    ASSERT_EQ(client.stops.size(), 2u);
    EXPECT_EQ(client.stops[1].info.reason, StopReason::Pause);
    EXPECT_TRUE(client.stops[1].frames.empty());
    EXPECT_GT(client.polls, 0) << "the front end is polled every frame";
}

TEST_F(DebuggerTest, ABreakpointStopsInCodeThatRanCompiledBeforeItWasSet) {
    Load("game/hot.lua",
         "function Step(i)\n"  // 1
         "  return i % 3\n"    // 2
         "end\n"               // 3
         "function Hot(n)\n"
         "  local s = 0\n"
         "  for i = 1, n do s = s + Step(i) end\n"
         "  return s\n"
         "end\n");
    // The remainders of each three numbers in a row add up to 3: 66666 such groups give 199998,
    // and the last two numbers add 1 and 2, which makes 200001.
    EXPECT_EQ(state.DoString("return Hot(200000)", "=test")[0].Number(), 200001);  // hot: compiled on LuaJIT
    Break("game/hot.lua", {2});
    // The remainders are 1, 2, 0, 1 and 2, so the sum is 6, with one stop for each of the five
    // calls.
    EXPECT_EQ(state.DoString("return Hot(5)", "=test")[0].Number(), 6);
    EXPECT_EQ(client.stops.size(), 5u) << "every call of the function stops, compiled before or not";
#if defined(HOLLIN_LUAJIT)
    // Breakpoints leave the compiler on for the rest of the code.
    EXPECT_TRUE(state.DoString("return jit.status()", "=test")[0].Truthy());
#endif
}

TEST_F(DebuggerTest, DetachedItSetsNoHookAndAttachedWithoutBreakpointsOnlyCounts) {
    lua_State* L = state.L();
    // The fixture has already attached the debugger, so it must be detached first to look at a
    // state with no hook.
    debugger.Detach();
    EXPECT_EQ(lua_gethook(L), nullptr);
    debugger.Attach();
    EXPECT_EQ(lua_gethookmask(L), LUA_MASKCOUNT);
    // No script of this name is loaded in this test: having a breakpoint set is enough to switch
    // on the call, return and line events, and clearing the last one takes them off again.
    Break("game/logic.lua", {6});
    EXPECT_EQ(lua_gethookmask(L), LUA_MASKCOUNT | LUA_MASKCALL | LUA_MASKRET | LUA_MASKLINE);
    Break("game/logic.lua", {});
    EXPECT_EQ(lua_gethookmask(L), LUA_MASKCOUNT);
    debugger.Detach();
    EXPECT_EQ(lua_gethook(L), nullptr);
}

TEST_F(DebuggerTest, TheWatchdogDoesNotCountTheTimeAScriptIsStopped) {
    // Must come before the state below is made, since a state takes up the watchdog when it is
    // created.
    engine::Watchdog::SetLimit(0.05);
    {
        ScriptState watched;  // made while the watchdog is on: it counts on the same hook
        // This state is separate from the fixture's, so it needs its own reader, which looks in
        // the same file map. An unknown name gives nullopt.
        watched.SetFileReader([this](std::string_view name) -> std::optional<std::string> {
            auto it = files.find(std::string(name));
            if (it == files.end()) return std::nullopt;
            return it->second;
        });
        watched.Start();
        // Put straight into the map, because Load would run the script in the fixture's state and
        // not in this one.
        files["game/slow.lua"] = "local n = 0\nfor i = 1, 3 do\n  n = n + i\nend\nreturn n\n";
        Break("game/slow.lua", {3});
        client.actions.push_back([](ScriptDebugger& d) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));  // three limits, stopped
            d.Resume(ResumeAction::Continue);
        });
        // The frame starts before the script and lasts through the sleep, so 150 ms pass against a
        // limit of 50 ms. If the stopped time counted, the watchdog would trip and the script
        // would not get to its result of 6.
        const engine::Watchdog::FrameScope frame;
        EXPECT_EQ(watched.DoFile("game/slow.lua")[0].Number(), 6);
        EXPECT_FALSE(engine::Watchdog::TripReport());
        EXPECT_FALSE(engine::Watchdog::Overdue());
        EXPECT_EQ(client.stops.size(), 3u);
    }
    // The limit is set through static calls and outlives this test's objects, so it is put back
    // here, after the frame scope and the watched state are gone.
    engine::Watchdog::Reset();
    engine::Application::Reset();
}

}  // namespace
}  // namespace hollin::binding::testing
