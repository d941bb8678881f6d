/*
 * Registers small C++ classes with a ScriptState's ClassRegistry and drives them from Lua chunks,
 * checking which overload, value or error text comes back. A chunk runs through Run, Eval, ErrorOf
 * or a FunctionRef, and Lua globals such as w, held or result carry values from one chunk to the
 * next. Outside lazy builders, classes are declared between BeginModule and EndModule, which
 * decide the table they land in. Later tests cover base classes, component members, native
 * getters, exceptions thrown in host code, stack balance and classes built on demand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "binding_fixture.h"
#include "engine/scene/scene_object.h"

namespace hollin::binding::testing {
namespace {

using ::testing::AllOf;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class Widget : public engine::Object {
  public:
    explicit Widget(std::string name = "widget") { SetName(std::move(name)); }
};

// Puts Widget in the global table for each test. The base constructor runs first, so the state is
// already started.
class RegistryTest : public BindingTest {
  protected:
    RegistryTest() {
        ClassRegistry& r = state.Registry();
        r.BeginModule("");
        // Op's declarations are tried from the top, so their order decides where several fit: 1.5
        // fits both int and double and goes to int, while 2^40 does not fit an int and falls
        // through to double. With double first, Op(1) would end there.
        r.Class<Widget>("Widget")
            .Constructor(Make<Widget>(), Make<Widget, std::string>())
            .Method(
                "Op", [](Widget&, int) { return std::string("int"); },
                [](Widget&, double) { return std::string("double"); },
                [](Widget&, std::string) { return std::string("string"); },
                [](Widget&, int, std::string) { return std::string("int,string"); },
                [](Widget&, engine::Ref<Widget>) { return std::string("object"); },
                [](Widget&, engine::Vector3) { return std::string("vector3"); },
                [](Widget&, bool, std::optional<int>) { return std::string("bool,optional"); })
            .Method("Twice", [](Widget&, int n) { return std::to_string(2 * n); })
            .Property(
                "name", [](const Widget& w) { return w.Name(); },
                [](Widget& w, std::string n) { w.SetName(std::move(n)); })
            .Property("id", [](const Widget& w) { return w.InstanceId(); })
            .Static("Count", [](VarArgs rest) { return static_cast<int>(rest.values.size()); });
        r.EndModule();
    }
};

TEST_F(RegistryTest, OverloadsRouteByCountAndTypesInDeclarationOrder) {
    Run("w = Widget.New('w')");
    struct Case {
        const char* call;
        const char* chosen;  // or the error text that ends the message
        bool error;
    };
    // nil passes over the int, double and string forms and reaches the object form, since a Ref
    // may be empty. A table needs x, y and z to pass as a Vector3, and a call that leaves out the
    // optional still fits. With a point instead of a colon, the 1 in w.Op(1) lands in the object's
    // place.
    const Case cases[] = {
        {"w:Op(1)", "int", false},
        {"w:Op(1.5)", "int", false},      // truncation fits an int: the first declaration wins
        {"w:Op(2^40)", "double", false},  // too large for an int
        {"w:Op(0/0)", "double", false},   // NaN is no integer
        {"w:Op('1')", "string", false},   // strings are not numbers here
        {"w:Op(2, 'b')", "int,string", false},
        {"w:Op(w)", "object", false},
        {"w:Op(nil)", "object", false},
        {"w:Op(Vector3.New(1, 2, 3))", "vector3", false},
        {"w:Op({x = 1, y = 2, z = 3})", "vector3", false},
        {"w:Op(true)", "bool,optional", false},
        {"w:Op(true, 3)", "bool,optional", false},
        {"w:Op({x = 1, y = 2})", "invalid arguments to method: Widget.Op", true},
        {"w:Op(true, 'x')", "invalid arguments to method: Widget.Op", true},
        {"w:Op(1, 2, 3)", "invalid arguments to method: Widget.Op", true},
        {"w:Op()", "invalid arguments to method: Widget.Op", true},
        {"w.Op(1)", "invalid arguments to method: Widget.Op", true},  // no object: point instead of colon
        {"Widget.Op(5, 1)", "invalid arguments to method: Widget.Op", true},
        // A method with one declaration is routed and refused alike.
        {"w:Twice(4)", "8", false},
        {"w:Twice('4')", "invalid arguments to method: Widget.Twice", true},
        {"w:Twice(4, 5)", "invalid arguments to method: Widget.Twice", true},
        {"w.Twice(4)", "invalid arguments to method: Widget.Twice", true},
        {"Widget.Twice({}, 4)", "invalid arguments to method: Widget.Twice", true},
        {"Widget.Twice(Vector3.New(1, 2, 3), 4)", "invalid arguments to method: Widget.Twice", true},
        {"Widget.New(1)", "invalid arguments to ctor method: Widget.New", true},
        {"Widget.New('a', 'b')", "invalid arguments to ctor method: Widget.New", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // The assignment makes the call a whole Lua statement and keeps its value in a global for
        // Eval below; an empty error text means that it succeeded.
        const std::string error = ErrorOf(std::string("result = ") + c.call);
        if (c.error) {
            EXPECT_THAT(error, EndsWith(c.chosen));
            EXPECT_THAT(error, StartsWith("test:1:"));  // the script position comes first
        } else {
            EXPECT_EQ(error, "");
            EXPECT_EQ(Eval("result").String(), c.chosen);
        }
    }
}

TEST_F(RegistryTest, ConstructorsAndVariadicStatics) {
    EXPECT_EQ(Eval("Widget.New().name").String(), "widget");
    EXPECT_EQ(Eval("Widget.New('named').name").String(), "named");
    EXPECT_EQ(Eval("Widget.Count()").Number(), 0);
    // The nil in the middle counts too: the size is the number of arguments passed, not the length
    // of a table.
    EXPECT_EQ(Eval("Widget.Count(1, nil, 'x', {})").Number(), 4);
}

TEST_F(RegistryTest, PropertiesReadWriteAndRefuseWhatTheyShould) {
    Run("w = Widget.New('a'); w.name = 'b'");
    EXPECT_EQ(Eval("w.name").String(), "b");
    EXPECT_GT(Eval("w.id").Number(), 0);
    // An unknown name reads as nil, as in a plain table, but writing to it is an error, so a
    // misspelt assignment does not pass unseen.
    EXPECT_TRUE(Eval("w.nothing == nil").Truthy());
    EXPECT_THAT(ErrorOf("w.id = 3"), HasSubstr("property 'id' of Widget is read-only"));
    EXPECT_THAT(ErrorOf("w.nothing = 3"), HasSubstr("Widget has no property 'nothing'"));
    EXPECT_THAT(ErrorOf("w.name = 3"), HasSubstr("invalid value for property: Widget.name"));
    // Property errors name the script line, not the binding's accessor.
    EXPECT_THAT(ErrorOf("\n\nw.id = 3"), StartsWith("test:3:"));
}

TEST_F(RegistryTest, HostObjectsKeepIdentityAndCompareByIt) {
    auto widget = engine::MakeRef<Widget>("same");
    auto other = engine::MakeRef<Widget>("other");
    // == may go through a metamethod, but rawequal cannot, so it proves that both pushes gave the
    // very same userdata.
    FunctionRef same = Function("return function(a, b) return a == b, rawequal(a, b) end");
    auto r = same.Call(widget, widget);
    EXPECT_TRUE(r[0].Truthy());
    EXPECT_TRUE(r[1].Truthy());  // one userdata per object: usable as a table key
    r = same.Call(widget, other);
    EXPECT_FALSE(r[0].Truthy());
    EXPECT_EQ(Eval("tostring(Widget.New('shown'))").String(), "Widget: shown");
}

TEST_F(RegistryTest, DestroyedObjectsReadAsNullAndRefuseUse) {
    auto thing = engine::MakeRef<Thing>("t");
    ClassRegistry& r = state.Registry();
    r.BeginModule("");
    r.Class<Thing>("Thing").Method("Value", [](const Thing& t) { return t.value; });
    r.EndModule();
    FunctionRef keep = Function("return function(t) held = t end");
    keep.Invoke(thing);
    EXPECT_FALSE(Eval("IsNull(held)").Truthy());
    // Kill only marks the object: thing and held still refer to it, so it is not deleted and the
    // wrappers can see the mark.
    thing->Kill();
    EXPECT_TRUE(Eval("IsNull(held)").Truthy());
    EXPECT_TRUE(Eval("IsNull(nil)").Truthy());
    EXPECT_FALSE(Eval("IsNull({})").Truthy());
    // A destroyed object still finds its registered method, and the call refuses; a name that is
    // not a member is refused already when it is indexed, with another message.
    EXPECT_THAT(ErrorOf("held:Value()"), HasSubstr("Thing.Value: the object has been destroyed"));
    EXPECT_THAT(ErrorOf("local x = held.anything"), HasSubstr("attempt to index a destroyed Thing object"));
    EXPECT_EQ(Eval("tostring(held)").String(), "Thing (destroyed)");
    // A destroyed object handed to scripts arrives as nil.
    FunctionRef type_of = Function("return function(v) return type(v) end");
    EXPECT_EQ(type_of.Call(thing)[0].String(), "nil");
}

TEST_F(RegistryTest, ScriptsKeepObjectsAliveAndReleaseThem) {
    // The counter is static and shared with other tests, so only the difference from here on
    // counts.
    const int before = Thing::destructions;
    {
        // thing ends with this block, which leaves the script's global held as the object's last
        // owner.
        auto thing = engine::MakeRef<Thing>("kept");
        ClassRegistry& r = state.Registry();
        r.BeginModule("");
        r.Class<Thing>("Thing");
        r.EndModule();
        FunctionRef keep = Function("return function(t) held = t end");
        keep.Invoke(thing);
    }
    state.Collect();
    EXPECT_EQ(Thing::destructions, before);  // the script's reference keeps it
    Run("held = nil");
    // Lua runs a userdata's finalizer in one collection and frees its memory in a later one; the
    // second pass leaves nothing half done.
    state.Collect();
    state.Collect();
    EXPECT_EQ(Thing::destructions, before + 1);
}

// --- base classes ----------------------------------------------------------------------------

class Animal : public engine::Object {
  public:
    virtual std::string Sound() const { return "..."; }
    int legs = 4;
};
class Dog : public Animal {
  public:
    std::string Sound() const override { return "woof"; }
};

TEST_F(BindingTest, MembersAreFoundOnBaseClassesRegisteredBeforeOrAfter) {
    ClassRegistry& r = state.Registry();
    r.BeginModule("Zoo");
    // The derived class first: its base is linked once the base exists.
    r.Class<Dog>("Dog")
        .Base<Animal>()
        .Method("Fetch", [](Dog&) { return std::string("stick"); })
        .Method("Describe", [](Dog&) { return std::string("a dog"); });
    // Dog registers neither Sound nor legs, so scripts reach them on a dog only through this
    // class. Describe is on both, which makes the two compete.
    r.Class<Animal>("Animal")
        .Method("Sound", &Animal::Sound)
        .Method("Describe", [](Animal&) { return std::string("an animal"); })
        .Property(
            "legs", [](const Animal& a) { return a.legs; }, [](Animal& a, int n) { a.legs = n; })
        .Static("Kingdom", [] { return std::string("animalia"); });
    r.EndModule();
    auto dog = engine::MakeRef<Dog>();
    // d.legs = 3 goes through the inherited setter, Zoo.Dog.Kingdom finds a base's static on the
    // derived table, and Zoo.Animal.Sound(d) passes the object by hand: the bound member function
    // is virtual, so Dog's version still answers.
    FunctionRef probe = Function(R"(
        return function(d)
          d.legs = 3
          return d:Sound(), d:Fetch(), d:Describe(), d.legs, Zoo.Dog.Kingdom(), Zoo.Animal.Sound(d)
        end)");
    auto r2 = probe.Call(dog);
    ASSERT_EQ(r2.size(), 6u);
    EXPECT_EQ(r2[0].String(), "woof");  // the base's method, dispatched virtually
    EXPECT_EQ(r2[1].String(), "stick");
    EXPECT_EQ(r2[2].String(), "a dog");  // the derived class's own member wins
    EXPECT_EQ(r2[3].Number(), 3);
    EXPECT_EQ(r2[4].String(), "animalia");
    EXPECT_EQ(r2[5].String(), "woof");
    EXPECT_EQ(dog->legs, 3);
    // An object pushed as its base type still gets its most derived registered class.
    FunctionRef fetch = Function("return function(a) return a:Fetch() end");
    EXPECT_EQ(fetch.Call(engine::Ref<Animal>(dog))[0].String(), "stick");
    // An Animal is no Dog.
    auto animal = engine::MakeRef<Animal>();
    // Fetch is taken from Dog's table, since a:Fetch() would fail for want of the member; this way
    // the check of the object's type is what refuses.
    FunctionRef as_dog = Function("return function(a) return Zoo.Dog.Fetch(a) end");
    EXPECT_THROW(as_dog.Call(animal), ScriptError);
}

class Lamp : public engine::Component {};
class Switch : public Lamp {};

TEST_F(BindingTest, ComponentMembersReachEveryComponentClassRegisteredBeforeOrAfter) {
    ClassRegistry& r = state.Registry();
    r.BeginModule("Early");
    r.Class<Lamp>("Lamp");  // no declared base: the members come all the same
    r.Class<Widget>("Widget");
    r.EndModule();
    int added = 0;
    // The function runs for Lamp, which is already registered, and is kept for Switch, which comes
    // later, so the counter it captures by reference has to live until the last class is
    // registered.
    r.AddComponentMembers([&added](ClassBuilder<engine::Component>& b) {
        ++added;
        // Taking the Component base lets one definition serve both classes; a component without a
        // scene object answers "none" instead of reading through null.
        b.Method("Owner", [](const engine::Component& c) {
            return c.gameObject() ? c.gameObject()->Name() : std::string("none");
        });
    });
    r.BeginModule("Late");
    r.Class<Switch>("Switch").Method("Flip", [](Switch&) { return true; });
    r.Class<Switch>("Switch");  // reopened: the members are not added twice
    r.EndModule();
    EXPECT_EQ(added, 2) << "once for Lamp, once for Switch";
    engine::Ref<engine::SceneObject> o = engine::SceneObject::Create("desk");
    FunctionRef owner = Function("return function(c) return c:Owner() end");
    EXPECT_EQ(owner.Call(o->AddComponent<Lamp>())[0].String(), "desk");
    EXPECT_EQ(owner.Call(o->AddComponent<Switch>())[0].String(), "desk");
    EXPECT_TRUE(Eval("Early.Widget.Owner == nil").Truthy()) << "not a component";
    // BindingTest clears no scene objects, so the desk is destroyed here and cannot be found by a
    // later test.
    engine::DestroyImmediate(engine::Ref<engine::Object>(o));
}

TEST_F(BindingTest, StaticPropertiesAndClassTableWrites) {
    static int setting = 1;
    ClassRegistry& r = state.Registry();
    r.BeginModule("Hollin");
    r.StaticClass("Settings")
        .StaticProperty(
            "level", [] { return setting; }, [](int v) { setting = v; })
        .StaticProperty("version", [] { return std::string("1.0"); })
        .Constant("Max", 9);
    r.EndModule();
    // The write must reach the setter, not just put a field in the class table, so the C++
    // variable is checked before the script reads it back.
    Run("Hollin.Settings.level = 5");
    EXPECT_EQ(setting, 5);
    EXPECT_EQ(Eval("Hollin.Settings.level").Number(), 5);
    EXPECT_EQ(Eval("Hollin.Settings.Max").Number(), 9);
    EXPECT_THAT(ErrorOf("Hollin.Settings.version = '2'"),
                HasSubstr("property 'version' of Settings is read-only"));
    EXPECT_THAT(ErrorOf("\nHollin.Settings.level = 'high'"),
                AllOf(StartsWith("test:2:"), HasSubstr("invalid value for property: Settings.level")));
    // Scripts may extend class tables with their own fields.
    Run("function Hollin.Settings.Helper() return 7 end");
    EXPECT_EQ(Eval("Hollin.Settings.Helper()").Number(), 7);
}

TEST_F(BindingTest, NoexceptGettersReadAsTheirClosuresWouldInCompiledLoops) {
    // Native getters (LuaJIT) must give what the closure gives: the value at each read, of the
    // same Lua type, inside a loop hot enough to be compiled.
    static float delta = 0.25f;
    static bool paused = false;
    static int level = 3;
    ClassRegistry& r = state.Registry();
    r.BeginModule("");
    // noexcept on a getter is what opens the native route; level also has an ordinary setter,
    // which must go on working beside it.
    r.StaticClass("Clock")
        .StaticProperty("delta", []() noexcept { return delta; })
        .StaticProperty("paused", []() noexcept { return paused; })
        .StaticProperty(
            "level", []() noexcept { return level; }, [](int v) { level = v; });
    r.EndModule();
    // Each round adds a key made of the three type names to kinds, so a single key at the end
    // shows that no read ever changed type.
    FunctionRef sum = Function(R"(
        return function(n)
          local s, flips, kinds = 0, 0, {}
          for i = 1, n do
            s = s + Clock.delta + Clock.level
            if Clock.paused then flips = flips + 1 end
            kinds[type(Clock.delta) .. type(Clock.paused) .. type(Clock.level)] = true
          end
          local k = next(kinds)
          return s, flips, k, next(kinds, k) == nil
        end)");
    auto first = sum.Call(1000);
    // One round adds 0.25 + 3 = 3.25. 0.25 and 0.5 have exact binary forms, so 1000 rounds give
    // exactly 3250 and the sum may be compared for equality.
    EXPECT_EQ(first[0].Number(), 1000 * 3.25);
    EXPECT_EQ(first[1].Number(), 0);
    EXPECT_EQ(first[2].String(), "numberbooleannumber");
    EXPECT_TRUE(first[3].Truthy());
    // Changed by the host between reads: seen at once, nothing is cached.
    delta = 0.5f;
    paused = true;
    Run("Clock.level = 4");
    auto second = sum.Call(1000);
    EXPECT_EQ(second[0].Number(), 1000 * 4.5);
    EXPECT_EQ(second[1].Number(), 1000);
}

TEST(RecordedMembers, KeepTheirOverloadSetsWhenANativeGetterTakesTheClosuresPlace) {
    // The record points into the overload sets the closures hold; a native getter lets go of its
    // closure, which must not take the record's set with it.
    ClassRegistry::RecordMembers(true);
    // The switch is static, so it has to go back even when an ASSERT returns early. off is
    // declared before state and so is destroyed after it.
    struct Off {
        ~Off() { ClassRegistry::RecordMembers(false); }
    } off;
    // The state is made by hand after the switch is on; a fixture's state would already exist by
    // then.
    ScriptState state;
    ClassRegistry& r = state.Registry();
    r.BeginModule("");
    r.StaticClass("Clock").StaticProperty("deltaTimeOfTheFrame", []() noexcept { return 0.25f; });
    r.EndModule();
    // A full collection frees the replaced closure now, so the reads below cannot succeed merely
    // because it has not been freed yet.
    lua_gc(state.L(), LUA_GCCOLLECT, 0);
    const ClassInfo* clock = r.FindQualified("Clock");
    ASSERT_NE(clock, nullptr);
    ASSERT_EQ(clock->members.size(), 1u);
    const MemberInfo& delta = clock->members.front();
    ASSERT_NE(delta.method, nullptr);
    EXPECT_EQ(delta.method->name, "Clock.deltaTimeOfTheFrame");
    ASSERT_EQ(delta.method->overloads.size(), 1u);
    EXPECT_EQ(delta.method->overloads.front()->Shape().result.name, "number");
}

TEST_F(BindingTest, ModulesNestAndMisuseIsRefused) {
    ClassRegistry& r = state.Registry();
    r.BeginModule("Engine");
    r.BeginModule("UI");
    EXPECT_EQ(r.CurrentModule(), "Engine.UI");
    r.StaticClass("Button").Static("Kind", [] { return 1; });
    r.EndModule();
    r.EndModule();
    EXPECT_EQ(Eval("Engine.UI.Button.Kind()").Number(), 1);
    EXPECT_THROW(r.EndModule(), std::logic_error);
    Run("NotATable = 5");
    // The name holds a number, so there is no table to put classes in, and BeginModule throws
    // instead of replacing the script's value.
    EXPECT_THROW(r.BeginModule("NotATable"), std::logic_error);
}

// --- C++ exceptions inside wrappers ----------------------------------------------------------

TEST_F(BindingTest, HostExceptionsBecomeScriptErrorsWithTheirMessage) {
    ClassRegistry& r = state.Registry();
    r.BeginModule("");
    r.StaticClass("Host").Static("Fail", [](std::string what) -> int { throw std::runtime_error(what); });
    r.EndModule();
    // The message gets the position of the script line that called, as luaL_error would give.
    EXPECT_EQ(Eval("select(2, pcall(function() return Host.Fail('disk full') + 1 end))").String(),
              "test:1: disk full");
    EXPECT_EQ(Eval("select(2, pcall(Host.Fail, 'disk full'))").String(), "disk full");  // called from C
    // Unprotected, through a script function handle: the message and the script's traceback.
    FunctionRef outer = Function(R"(
        local function inner() return Host.Fail('host failed') end
        return function() return inner() + 1 end)");
    try {
        outer.Call();
        FAIL() << "no error";
    } catch (const ScriptError& e) {
        EXPECT_THAT(e.message(), HasSubstr("host failed"));
        EXPECT_THAT(e.traceback(), StartsWith("stack traceback:"));
        EXPECT_THAT(e.traceback(), HasSubstr("inner"));
    }
}

TEST_F(BindingTest, WrappersLeaveTheStackBalancedOnSuccessAndFailure) {
    ClassRegistry& r = state.Registry();
    r.BeginModule("");
    r.StaticClass("Host")
        .Static("Three",
                [] {
                    return Results{{1, 2, 3}};
                })
        .Static("Fail", []() -> int { throw std::runtime_error("no"); });
    r.EndModule();
    lua_State* L = state.L();
    const int top = lua_gettop(L);
    // Each round has one success, one host exception and one refused argument count, so a slot
    // left behind by one of them has 200 rounds to pile up.
    Run(R"(
        for i = 1, 200 do
          local a, b, c = Host.Three()
          assert(a == 1 and b == 2 and c == 3)
          assert(not pcall(Host.Fail))
          assert(not pcall(Host.Three, 'extra'))
        end)");
    // A wrapper called straight from C with a bad argument count leaves only the error.
    lua_getglobal(L, "Host");
    lua_getfield(L, -1, "Three");
    lua_pushinteger(L, 1);
    EXPECT_NE(lua_pcall(L, 1, LUA_MULTRET, 0), 0);
    // pcall took the function and its argument and pushed the error, which leaves two slots above
    // top: the Host table and the message.
    EXPECT_EQ(lua_gettop(L), top + 2);
    lua_settop(L, top);
    EXPECT_EQ(lua_gettop(L), top);
}

// --- lazy classes ----------------------------------------------------------------------------

class Lazy : public engine::Object {};

TEST_F(BindingTest, LazyClassesAreBuiltOnFirstRequire) {
    int builds = 0;
    // The builder gives only the short name Rare; the registry places it in Engine, as the
    // preloaded name says.
    state.Registry().Preload("Engine.Rare", [&](ClassRegistry& r) {
        ++builds;
        r.StaticClass("Rare").Static("Answer", [] { return 42; });
    });
    // Engine itself may not exist yet, and indexing nil would be an error, so that is asked first.
    // Looking does not start the builder.
    EXPECT_TRUE(Eval("Engine == nil or Engine.Rare == nil").Truthy());
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(Eval("require('Engine.Rare').Answer()").Number(), 42);
    EXPECT_TRUE(Eval("require('Engine.Rare') == Engine.Rare").Truthy());
    EXPECT_EQ(builds, 1);
}

TEST_F(BindingTest, LazyClassesAreBuiltWhenAnObjectOfTheirTypeArrives) {
    // The type argument ties the C++ class to the name, so pushing an object is enough to start
    // the builder and the chunk need not require anything.
    state.Registry().Preload<Lazy>("Engine.Lazy", [](ClassRegistry& r) {
        r.Class<Lazy>("Lazy").Method("Hello", [](Lazy&) { return std::string("hi"); });
    });
    FunctionRef hello = Function("return function(o) return o:Hello() end");
    EXPECT_EQ(hello.Call(engine::MakeRef<Lazy>())[0].String(), "hi");
    EXPECT_TRUE(Eval("require('Engine.Lazy') == Engine.Lazy").Truthy());
}

TEST_F(BindingTest, AFailingLazyBuilderIsAScriptError) {
    state.Registry().Preload("Engine.Broken",
                             [](ClassRegistry&) { throw std::runtime_error("cannot build"); });
    EXPECT_THAT(ErrorOf("require('Engine.Broken')"), HasSubstr("cannot build"));
    // This builder runs to its end but registers Other where the name promises Misnamed; require
    // has to fail, or the script would go on without the class it asked for.
    state.Registry().Preload("Engine.Misnamed", [](ClassRegistry& r) { r.StaticClass("Other"); });
    EXPECT_THAT(ErrorOf("require('Engine.Misnamed')"), HasSubstr("registered no class of that name"));
}

}  // namespace
}  // namespace hollin::binding::testing
