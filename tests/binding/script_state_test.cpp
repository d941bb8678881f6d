/*
 * Tests the host's view of a Lua state: running files and chunks, looking up functions and tables
 * as handles, and what is left of those handles after the state closes. Scripts come from the
 * fixture's in-memory files map through a replaceable reader, and the names asked for are recorded
 * in reads. Failures inside Lua surface as ScriptError with a message and a traceback, while
 * lookups of missing names give empty handles. Handles share the fate of their state: disposing it
 * empties them all, and a handle cannot be passed to another state.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "binding_fixture.h"
#include "engine/base/log.h"

namespace hollin::binding::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST_F(BindingTest, FilesAndModulesAreReadThroughTheReader) {
    // Counts its own runs in a global, so the test can tell a fresh run from a cached result.
    files["Main.lua"] = "Loaded = (Loaded or 0) + 1; return 'main', ...";
    files["logic/battle/skill.lua"] = "return {power = 3}";
    files["broken.lua"] = "return {";
    EXPECT_EQ(state.DoFile("Main.lua")[0].String(), "main");
    EXPECT_EQ(Eval("require('logic.battle.skill').power").Number(), 3);
    // Tables compare by identity, so this holds only if the second require returns the cached
    // module and does not run the file again.
    EXPECT_TRUE(Eval("require('logic.battle.skill') == require('logic.battle.skill')").Truthy());
    EXPECT_EQ(Eval("dofile('Main.lua')").String(), "main");
    // One run from DoFile and one from dofile: neither caches, unlike require.
    EXPECT_EQ(Eval("Loaded").Number(), 2);
    EXPECT_TRUE(Eval("loadfile('nope.lua') == nil").Truthy());
    // The dots of the module name became slashes and .lua was appended before the reader was
    // asked.
    EXPECT_THAT(reads, ::testing::Contains("logic/battle/skill.lua"));

    EXPECT_THAT(ErrorOf("require('missing.module')"), HasSubstr("module 'missing.module' not found"));
    EXPECT_THAT(ErrorOf("require('missing.module')"), HasSubstr("no script 'missing/module.lua'"));
    // The file exists but does not compile, and the message must differ from that of a module not
    // found.
    EXPECT_THAT(ErrorOf("require('broken')"), HasSubstr("error loading module 'broken'"));
    EXPECT_THROW(state.DoFile("absent.lua"), ScriptError);
    // Nothing comes from the disk behind the reader's back: native modules only along package.cpath,
    // which names no folder until the player sets its plugin folders.
    EXPECT_TRUE(Eval("package.path == '' and package.cpath == '' and #package.loaders == 3").Truthy());

    // A script not found says where the reader looked, when it can say.
    state.SetSearchDescription(
        [](std::string_view name) { return "looked for " + std::string(name) + " in /x"; });
    // Both dofile and require add the description, each for the file name it asked the reader for.
    EXPECT_THAT(ErrorOf("dofile('absent.lua')"),
                HasSubstr("cannot open absent.lua (looked for absent.lua in /x)"));
    EXPECT_THAT(ErrorOf("require('missing.module')"),
                HasSubstr("no script 'missing/module.lua' through the script loader (looked for "
                          "missing/module.lua in /x)"));
}

TEST_F(BindingTest, AFailingReaderIsAScriptErrorNotACrash) {
    // The C++ exception is thrown while Lua is in the middle of require, and has to come out as an
    // ordinary script error with its text kept.
    state.SetFileReader(
        [](std::string_view) -> std::optional<std::string> { throw std::runtime_error("io error"); });
    EXPECT_THAT(ErrorOf("require('x')"), HasSubstr("io error"));
}

TEST_F(BindingTest, ErrorsInsideScriptFunctionsCarryTheTraceback) {
    // The function that fails is on the first line, hence fail.lua:1 in the message. It is called
    // from Fail, so the traceback has a nested frame to name.
    files["fail.lua"] = "local function deepest() error('boom') end\nfunction Fail() deepest() end\n";
    state.DoFile("fail.lua");
    FunctionRef fail = state.GetFunction("Fail");
    ASSERT_TRUE(fail);
    try {
        fail.Call();
        FAIL() << "no error";
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.message(), "fail.lua:1: boom");
        EXPECT_THAT(e.traceback(), StartsWith("stack traceback:"));
        EXPECT_THAT(e.traceback(), HasSubstr("deepest"));
        // what() is the message, a line break and the traceback, so logging it alone loses
        // nothing.
        EXPECT_THAT(e.what(), HasSubstr("boom\nstack traceback:"));
    }
    // Error values that are not strings still give a message.
    FunctionRef table_error = Function("return function() error({code = 1}) end");
    // The inner catch checks the message and rethrows, so the outer check still sees the exception
    // and fails if none was thrown.
    EXPECT_THROW(
        {
            try {
                table_error.Call();
            } catch (const ScriptError& e) {
                EXPECT_EQ(e.message(), "(error object is a table value)");
                throw;
            }
        },
        ScriptError);
    EXPECT_THROW(state.DoString("this is not lua"), ScriptError);
}

TEST_F(BindingTest, DottedLookupsOfMissingNamesGiveEmptyHandles) {
    // Strict raises an error for each missing field, to show that a lookup does not let a
    // metamethod's error out.
    Run(R"(
        M = {f = function() return 1 end, n = 5, t = {g = function() return 2 end}}
        Strict = setmetatable({}, {__index = function(_, k) error("no field " .. k) end})
    )");
    EXPECT_TRUE(state.GetFunction("M.f"));
    EXPECT_TRUE(state.GetFunction("M.t.g"));
    EXPECT_EQ(state.GetFunction("M.t.g").Call()[0].Number(), 2);
    // Covers absent names, values of the wrong type (a number, a table), paths that go through a
    // number or a function, and empty path segments. All of them give an empty handle and none
    // throws.
    for (const char* missing :
         {"M.nope", "M.n", "M.t", "Nope.f", "M.n.f", "M.f.x", "", "M..f", "Strict.anything"}) {
        SCOPED_TRACE(missing);
        EXPECT_FALSE(state.GetFunction(missing));
    }
    EXPECT_TRUE(state.GetTable("M.t"));
    // The kind must match: M.f exists, but as a function it gives no table handle.
    EXPECT_FALSE(state.GetTable("M.f"));

    engine::LogCapture log;
    int called = 0;
    state.Registry().BeginModule("");
    state.Registry().StaticClass("Spy").Static("Hit", [&] { ++called; });
    state.Registry().EndModule();
    // Calling a function that does not exist is not an exception: the result is empty and a line
    // is logged, which is why the capture is set up first.
    EXPECT_FALSE(state.CallFunction("Game.AfterSceneLoad").has_value());
    EXPECT_TRUE(log.Contains("Lua function Game.AfterSceneLoad not exists"));
    Run("Game = {AfterSceneLoad = function(a, b) Spy.Hit() return a + b, 'done' end}");
    const Value args[] = {1, 2};
    // Both script results come back in order: 1 + 2 = 3, then 'done'. The Spy counter proves that
    // the body ran once.
    auto r = state.CallFunction("Game.AfterSceneLoad", args);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(called, 1);
    ASSERT_EQ(r->size(), 2u);
    EXPECT_EQ((*r)[0].Number(), 3);
}

TEST_F(BindingTest, HandlesGoEmptyWhenTheStateIsDisposed) {
    Run("function F(x) return x end; T = {1, 2}");
    FunctionRef f = state.GetFunction("F");
    FunctionRef copy = f;
    TableRef t = state.GetTable("T");
    // Declared outside the block that registers Keep, so these host callbacks, which hold script
    // functions, outlive the VM.
    std::function<int(int)> callback;
    std::function<void()> action;
    {
        ClassRegistry& r = state.Registry();
        r.BeginModule("");
        r.StaticClass("Keep")
            .Static("Callback", [&](std::function<int(int)> cb) { callback = std::move(cb); })
            .Static("Action", [&](std::function<void()> cb) { action = std::move(cb); })
            // A host function that scripts keep, holding a script function: it is finalised
            // while the VM closes.
            .Static("Wrap", [](std::function<int(int)> f) {
                return std::function<int(int)>([f](int x) { return f(x); });
            });
        r.EndModule();
    }
    Run("Keep.Callback(function(x) return x * 2 end); Keep.Action(function() end)");
    // The global keeps the host function alive until the state closes, so its captured script
    // function is let go during the close itself. The assert first proves that the round trip
    // works: 1 + 1 = 2.
    Run("wrapped = Keep.Wrap(function(x) return x + 1 end); assert(wrapped(1) == 2)");
    ASSERT_TRUE(f);
    EXPECT_EQ(callback(4), 8);
    FunctionRef released = f;
    released.Release();
    EXPECT_FALSE(released);
    EXPECT_TRUE(f);  // releasing one copy leaves the others

    // From here on f, its copy and t must notice the closed VM by themselves, as nobody released
    // them.
    state.Dispose();
    EXPECT_FALSE(state.IsOpen());
    EXPECT_FALSE(f);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(t);
    EXPECT_THROW(f.Call(1), ScriptError);
    // Table reads on an empty handle answer nil and zero, whereas calling an empty function handle
    // throws.
    EXPECT_TRUE(t.Get(1).IsNil());
    EXPECT_EQ(t.Length(), 0);
    EXPECT_THROW(callback(1), ScriptError);  // a result cannot be made up
    EXPECT_NO_THROW(action());               // an action of an empty handle is skipped
    // A lookup on a closed state gives an empty handle, but running a chunk on it is a logic
    // error.
    EXPECT_FALSE(state.GetFunction("F"));
    EXPECT_THROW(state.DoString("return 1"), std::logic_error);
    state.Dispose();  // twice is harmless
}

TEST_F(BindingTest, AHandleBelongsToItsOwnState) {
    Run("function F() return 1 end");
    FunctionRef f = state.GetFunction("F");
    ScriptState other;
    // g returns its argument and lives in the other VM. Passing it f must be refused, because a
    // Lua function cannot move between independent VMs.
    FunctionRef g = [&] {
        auto r = other.DoString("return function(fn) return fn end");
        return *r[0].Get<FunctionRef>();
    }();
    EXPECT_THROW(g.Call(f), HostError);
}

TEST_F(BindingTest, PrintGoesToTheSink) {
    Run("print('a', 1, nil, true)");
    Run("print()");
    // Values are joined by tabs and nil is printed as a word. Each call gives one entry without a
    // line break, so an empty print() gives an empty string.
    EXPECT_THAT(printed, ElementsAre("a\t1\tnil\ttrue", ""));
}

TEST_F(BindingTest, TablesReadAndWriteRaw) {
    // Both metamethods raise an error, so a handle that used ordinary access would fail on the
    // first new key or on the absent one.
    Run("T = setmetatable({}, {__index = function() error('no') end, __newindex = function() error('no') "
        "end})");
    TableRef t = state.GetTable("T");
    t.Set("name", "x");
    t.Set(1, 3.5);
    EXPECT_EQ(t.Get("name").String(), "x");
    EXPECT_EQ(t.Get(1).Number(), 3.5);
    EXPECT_TRUE(t.Get("absent").IsNil());
    EXPECT_EQ(Eval("rawget(T, 'name')").String(), "x");
}

TEST_F(BindingTest, HandleAccessorsLeaveTheStackAsTheyFoundIt) {
    // Called from the host, outside any script call, nothing grows the stack: a value left behind
    // by each of many reads runs past its end (a heap overwrite on PUC Lua).
    Run("T = {} for i = 1, 100 do T[i] = 'x' .. i end T.name = 'n' function f(a, b) return a end");
    TableRef t = state.GetTable("T");
    FunctionRef f = state.GetFunction("f");
    lua_State* L = state.L();
    // The height before any accessor runs; each entry below has to return to it, whether it reads,
    // writes, looks up or calls.
    const int top = lua_gettop(L);
    const std::pair<const char*, std::function<void()>> accessors[] = {
        {"Get(index)", [&] { t.Get(7); }},
        {"Get(key)", [&] { t.Get("name"); }},
        {"Set(index)", [&] { t.Set(101, 1.0); }},
        {"Set(key)", [&] { t.Set("other", "y"); }},
        {"Length", [&] { t.Length(); }},
        {"GetTable", [&] { state.GetTable("T"); }},
        {"GetFunction", [&] { state.GetFunction("f"); }},
        {"Call", [&] { f.Call(1, 2); }},
        {"Invoke", [&] { f.Invoke(1, "two"); }},
    };
    for (const auto& [name, accessor] : accessors) {
        // Leaks add up over the three calls, so an accessor that left one value behind would end
        // at top + 3. The name in the failure message tells which one it was.
        for (int i = 0; i < 3; ++i) accessor();
        EXPECT_EQ(lua_gettop(L), top) << name;
    }
}

}  // namespace
}  // namespace hollin::binding::testing
