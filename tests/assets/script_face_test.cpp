// The resource manager as scripts see it: reached through LuaHelper, its overloads routed by argument
// count and types, asset types named by engine classes, the current-scene property.

#include "assets/assets_bindings.h"
#include "assets_fixture.h"
#include "binding/script_error.h"
#include "script/runtime/binding_catalog.h"
#include "script/runtime/lua_manager.h"

namespace hollin::assets::testing {
namespace {

class ScriptFaceTest : public AssetsTest {
  protected:
    void SetUp() override {
        AssetsTest::SetUp();
        // The entry goes into the catalog before the Lua manager is added, so it is there when
        // Start() runs below.
        script::BindingCatalog::Set("ResourceManager", RegisterResourceManagerBindings);
        WritePackaged(
            {{"prefabs/loading.unity3d",
              {{"Prefabs/loading/LoadingPanel.prefab", TemplateDoc("LoadingPanel")}}},
             {"prefabs/common.unity3d",
              {{"Prefabs/common/a.prefab", TemplateDoc("a")}, {"Prefabs/common/b.prefab", TemplateDoc("b")}}},
             {"prefabs/textureprefab/icon.unity3d",
              {{"Prefabs/textureprefab/icon/item_1.prefab", TemplateDoc("item_1")}}}});
        auto& facade = core::AppFacade::Instance();
        facade.AddManager<script::LuaManager>(core::ManagerName::Lua);
        lua_ = facade.GetManager<script::LuaManager>(core::ManagerName::Lua);
        rm_ = AddResourceManager();
        Initialize(*rm_);
        lua_->lua()->Start();
    }
    void TearDown() override {
        // The catalog is static, so the entry would outlast this test if it were not taken out
        // here.
        script::BindingCatalog::Remove("ResourceManager");
        AssetsTest::TearDown();
    }
    std::vector<binding::Value> Run(const std::string& code) { return lua_->lua()->DoString(code); }

    engine::Ref<script::LuaManager> lua_;
    engine::Ref<ResourceManager> rm_;
};

TEST_F(ScriptFaceTest, ScriptsLoadThroughEveryOverload) {
    // rm and got are globals because later chunks and GetTable read them. In a path such as
    // loading/LoadingPanel the last part names the asset and the rest its bundle, here
    // prefabs/loading.unity3d; the list form gives the bundle and the asset names apart.
    Run(R"(
rm = Hollin.LuaHelper.GetResManager()
got = {}
local function names(objs) local t = {} for i = 1, #objs do t[i] = objs[i].name end return table.concat(t, ",") end
rm:LoadPrefab("loading/LoadingPanel", function(objs) got.path = names(objs) end)
rm:LoadPrefab("common", {"b", "a"}, function(objs) got.list = names(objs) end)
rm:LoadPrefab("common", {"a"}, function(objs) got.host = names(objs) end, function(objs) got.script = names(objs) end)
rm:LoadTexture("icon/item_1", function(objs) got.tex = names(objs) end)
rm:LoadTexture("icon", {"item_1"}, function(objs) got.texlist = names(objs) end)
)");
    // The callbacks may still be due when the chunk returns, so frames run until no load is
    // pending; got is complete only then.
    ASSERT_TRUE(FramesUntil([&] { return rm_->PendingCount() == 0; }));
    const binding::TableRef got = lua_->lua()->GetTable("got");
    EXPECT_EQ(got.Get("path").String(), "LoadingPanel");
    // The objects come in the order asked for, b before a, though the bundle lists a first.
    EXPECT_EQ(got.Get("list").String(), "b,a");
    EXPECT_EQ(got.Get("host").String(), "a");
    EXPECT_EQ(got.Get("script").String(), "a");
    EXPECT_EQ(got.Get("tex").String(), "item_1");
    EXPECT_EQ(got.Get("texlist").String(), "item_1");

    // The type may be a class table or a name in a string. The write to cur_scene has to reach the
    // C++ member, so it is read back on both sides.
    const auto sync = Run(R"(
local a = rm:LoadAssetSync("prefabs/common/a", Engine.SceneObject)
local b = rm:LoadAssetSync("prefabs/common/b", "GameObject")
rm.cur_scene = "city/main"
return a.name, b.name, rm.cur_scene, rm:GetAssetCacheSize()
)");
    ASSERT_EQ(sync.size(), 4u);
    EXPECT_EQ(sync[0].String(), "a");
    EXPECT_EQ(sync[1].String(), "b");
    EXPECT_EQ(rm_->cur_scene, "city/main");
    EXPECT_EQ(sync[2].String(), "city/main");
    EXPECT_EQ(sync[3].Number(), rm_->GetAssetCacheSize());

    // A call that fits no declaration, and a type that is not one.
    EXPECT_THROW(Run("rm:LoadPrefab(1, 2, 3, 4, 5)"), binding::ScriptError);
    // EXPECT_THROW would check only the exception's type; the catch also checks that the message
    // names the class and method.
    try {
        Run("rm:LoadTexture()");
        FAIL();
    } catch (const binding::ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("invalid arguments to method: ResourceManager.LoadTexture"),
                  std::string::npos);
    }
    EXPECT_THROW(Run("rm:LoadAssetSync('prefabs/common/a', 'Sprocket')"), binding::ScriptError);
}

TEST_F(ScriptFaceTest, UnloadAcceptsAnOmittedThoroughFlag) {
    // loaded is a global, so the script still holds the object after its bundle is gone.
    Run(R"(
rm = Hollin.LuaHelper.GetResManager()
rm:LoadPrefab("common", {"a"}, function(objs) loaded = objs[1] end)
)");
    ASSERT_TRUE(FramesUntil([&] { return rm_->PendingCount() == 0; }));
    // One load gives a count of 1, so the single unload below is enough to drop the bundle.
    ASSERT_EQ(CountOf(*rm_, "prefabs/common.unity3d"), 1);
    Run("rm:UnloadAssetBundle('common')");
    EXPECT_EQ(rm_->GetLoadedAssetBundle("prefabs/common.unity3d"), nullptr);
    EXPECT_TRUE(Run("return loaded ~= nil and loaded.name == 'a'")[0].Truthy());  // not thorough
}

}  // namespace
}  // namespace hollin::assets::testing
