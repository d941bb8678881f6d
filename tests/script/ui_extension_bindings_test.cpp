// Engine.UI.Extensions as scripts see it: the module's classes in their order under Engine.UI, the
// shapes added by type name as graphics, and setters that clamp what is drawn clamped and refuse
// what cannot be drawn at all.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/binding.h"
#include "engine/engine_types.h"
#include "engine/ui/ui_system.h"
#include "script/runtime/lua_binder.h"
#include "script_fixture.h"

namespace hollin::script::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class UiExtensionBindingsTest : public ScriptTest {
  protected:
    void SetUp() override {
        // The base goes first because its reset comes before anything is registered here. The
        // engine and UI types have to be known before AddComponent can find UICircle or Gradient
        // by name.
        ScriptTest::SetUp();
        engine::RegisterEngineTypes();
        engine::ui::RegisterUiTypes();
        RegisterScriptClasses(state_.Registry());
    }
    // Built with the fixture object, before SetUp, and destroyed after TearDown has reset the
    // process state.
    binding::ScriptState state_;
};

TEST_F(UiExtensionBindingsTest, TheModuleHoldsItsClassesInOrderAndTheShapesAreGraphics) {
    const auto& r = state_.Registry();
    std::vector<std::string> names;
    // rfind with position 0 keeps the names that begin with the module, and the dot at its end
    // keeps out a module whose name merely starts the same. The order of PlacedClasses is left as
    // it is.
    for (const binding::ClassInfo* c : r.PlacedClasses())
        if (c->qualified.rfind("Engine.UI.Extensions.", 0) == 0) names.push_back(c->qualified);
    EXPECT_THAT(names,
                ElementsAre("Engine.UI.Extensions.GradientDirection", "Engine.UI.Extensions.GradientMode",
                            "Engine.UI.Extensions.Gradient", "Engine.UI.Extensions.UIPrimitive",
                            "Engine.UI.Extensions.UICircle", "Engine.UI.Extensions.LineCap",
                            "Engine.UI.Extensions.LineJoin", "Engine.UI.Extensions.UILine"));
    const binding::ClassInfo* graphic = r.FindQualified("Engine.UI.Graphic");
    EXPECT_TRUE(r.FindQualified("Engine.UI.Extensions.UICircle")->IsA(graphic));
    EXPECT_TRUE(r.FindQualified("Engine.UI.Extensions.UILine")
                    ->IsA(r.FindQualified("Engine.UI.Extensions.UIPrimitive")));
    EXPECT_TRUE(r.FindQualified("Engine.UI.Extensions.Gradient")->IsA(r.FindQualified("Engine.Component")));
}

TEST_F(UiExtensionBindingsTest, ScriptsAddTheComponentsByNameAndTheirSettersBoundWhatIsDrawn) {
    // err returns the message of a refused assignment, or "no error". Finite numbers outside their
    // range are clamped and read back, while 0 / 0 and math.huge are refused. many holds 65537
    // points, one above the limit.
    const auto out = state_.DoString(R"(
        local X = Engine.UI.Extensions
        local o = Engine.SceneObject.New("Shapes")
        local circle = o:AddComponent("UICircle")
        local g = o:AddComponent("Gradient")
        local line = Engine.SceneObject.New("Path"):AddComponent("UILine")
        local function err(f) local ok, e = pcall(f); return ok and "no error" or tostring(e) end

        circle.fillPercent, circle.segments, circle.thickness = 150, 1, -3
        circle.color = {r = 1, g = 0, b = 0, a = 0.5}
        line.points = {{x = 0, y = 0}, {x = 10, y = 5}}
        line.lineThickness = 1e9
        g.direction, g.mode = X.GradientDirection.DiagonalUp, X.GradientMode.Global
        g.vertex2 = {r = 0, g = 1, b = 0, a = 1}
        line.lineCap, line.lineJoin, line.miterLimit = X.LineCap.Round, X.LineJoin.Miter, 1000

        local many = {}
        for i = 1, 65537 do many[i] = {x = i, y = 0} end
        return circle.fillPercent, circle.segments, circle.thickness, circle.color.a,
            #line.points, line.points[2].x, line.lineThickness,
            g.direction, g.mode, g.vertex2.g, o:GetComponent("Gradient") == g,
            err(function() g.direction = 9 end),
            err(function() circle.fillPercent = 0 / 0 end),
            err(function() line.lineThickness = math.huge end),
            err(function() line.points = many end),
            err(function() line.points = {1, 2} end),
            line.lineCap, line.lineJoin, line.miterLimit, err(function() line.lineJoin = 7 end)
    )");
    // The values come in the order of the script's return list, so inserting one there moves the
    // indexes of those after it. ASSERT keeps the checks from reading past the end of a shorter
    // list.
    ASSERT_EQ(out.size(), 20u);
    EXPECT_EQ(out[0].Number(), 100) << "fillPercent within 0..100";
    EXPECT_EQ(out[1].Number(), 3) << "at least three segments";
    EXPECT_EQ(out[2].Number(), 0) << "no negative thickness";
    EXPECT_EQ(out[3].Number(), 0.5) << "a graphic's colour";
    EXPECT_EQ(out[4].Number(), 2);
    EXPECT_EQ(out[5].Number(), 10);
    EXPECT_EQ(out[6].Number(), 16384) << "the widest line";
    // The enum members come back as plain numbers: 3 for DiagonalUp here and 1 for Global on the
    // next line; further down Round is 2 and Miter is 1.
    EXPECT_EQ(out[7].Number(), 3);
    EXPECT_EQ(out[8].Number(), 1);
    EXPECT_EQ(out[9].Number(), 1);
    // The script compares with ==, so the component looked up again must equal the one
    // AddComponent returned.
    EXPECT_TRUE(out[10].Truthy());
    EXPECT_THAT(out[11].String(), HasSubstr("Gradient.direction: 9 is not one of its values"));
    EXPECT_THAT(out[12].String(), HasSubstr("UICircle.fillPercent:"));
    EXPECT_THAT(out[13].String(), HasSubstr("UILine.lineThickness:"));
    EXPECT_THAT(out[14].String(), HasSubstr("UILine.points: at most 65536 points, not 65537"));
    // Only the refusal is checked here, not its wording.
    EXPECT_NE(out[15].String(), "no error") << "points are Vector2 values";
    EXPECT_EQ(out[16].Number(), 2);
    EXPECT_EQ(out[17].Number(), 1);
    EXPECT_EQ(out[18].Number(), 100) << "the miter limit within 1..100";
    EXPECT_THAT(out[19].String(), HasSubstr("UILine.lineJoin: 7 is not one of its values"));
}

}  // namespace
}  // namespace hollin::script::testing
