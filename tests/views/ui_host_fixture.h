#pragma once
// The UI toolkit of a clean engine (see engine/ui/ui_fixture.h) with the application core around it:
// the framework root object, a script runtime manager whose state records what script functions
// receive, and, on request, a panel manager and a resource manager reading loose templates from a
// project folder (editor mode).

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/resource_manager.h"
#include "binding/script_error.h"
#include "binding/script_state.h"
#include "core/app_const.h"
#include "core/app_facade.h"
#include "core/facade.h"
#include "core/manager_name.h"
#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/ui/ui_fixture.h"
#include "script/runtime/binding_catalog.h"
#include "script/runtime/lua_manager.h"
#include "script/util/script_errors.h"
#include "views/panel_manager.h"
#include "views/rich_page_bindings.h"
#include "views/view_bindings.h"
#include "views/view_types.h"

namespace hollin::views::testing {

namespace fs = std::filesystem;

class UiHostTest : public engine::ui::testing::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::Log::SetEnabled(false);
        RegisterViewTypes();
        std::string tmpl = (fs::temp_directory_path() / "hollin-ui-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        project_ = tmpl;
        engine::Application::SetDataPath(project_.string());
        engine::Application::SetPersistentDataPath((project_ / "persistent").string());
        engine::DontDestroyOnLoad(*engine::SceneObject::Create(core::Facade::kRootObjectName));
        script::ScriptErrors::SetHandler(
            [this](const binding::ScriptError& e) { reported.push_back(e.what()); });
        script::BindingCatalog::Set("LuaBehaviour", RegisterLuaBehaviourBindings);
        script::BindingCatalog::Set("PanelManager", RegisterPanelManagerBindings);
        script::BindingCatalog::Set("VantorRichText", RegisterVantorRichTextBindings);
        script::BindingCatalog::Set("PageView", RegisterPageViewBindings);
        auto& facade = core::AppFacade::Instance();
        facade.AddManager<script::LuaManager>(core::ManagerName::Lua);
        lua_ = facade.GetManager<script::LuaManager>(core::ManagerName::Lua);
        lua().Start();
        lua().DoString(kRecorder, "=recorder");
    }

    void TearDown() override {
        script::ScriptErrors::SetHandler({});
        UiTest::TearDown();
        std::error_code ec;
        fs::remove_all(project_, ec);
    }

    binding::ScriptState& lua() { return *lua_->lua(); }

    /// A script function that records each call as "tag(arg, ...)" in the script table `calls`: host
    /// objects by their scene object's name, vectors as (x,y), other values as tostring gives them.
    binding::FunctionRef Recorder(const std::string& tag) {
        const auto made = lua().DoString("return record('" + tag + "')");
        const binding::FunctionRef* fn = made.empty() ? nullptr : made[0].Get<binding::FunctionRef>();
        return fn ? *fn : binding::FunctionRef();
    }
    /// The calls recorded since the last time, and forgets them.
    std::vector<std::string> TakeCalls() {
        std::vector<std::string> out;
        const binding::TableRef calls = lua().GetTable("calls");
        for (int i = 1; i <= calls.Length(); ++i) out.push_back(calls.Get(i).String());
        lua().DoString("calls = {}");
        return out;
    }

    /// A resource manager that reads templates from the project folder, and a panel manager.
    engine::Ref<PanelManager> AddPanelManager() {
        core::AppConst::EidtorNotUseBundle = true;
        auto& facade = core::AppFacade::Instance();
        facade.AddManager<assets::ResourceManager>(core::ManagerName::Resource);
        facade.AddManager<PanelManager>(core::ManagerName::Panel);
        return facade.GetManager<PanelManager>(core::ManagerName::Panel);
    }
    /// Writes a template document below the project's template folder ("login/LoginPanel").
    void WriteTemplate(const std::string& path, const std::string& json) {
        const fs::path file = project_ / "Prefabs" / (path + ".prefab");
        fs::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }
    /// A root canvas tagged as the UI root.
    static engine::Ref<engine::SceneObject> MakeUiRoot(const std::string& tag = "GuiCanvas") {
        auto root = MakeCanvas(tag);
        root->SetTag(tag);
        return root;
    }

    static void SettledFrame() { engine::FrameLoop::RunSettledFrame(1.0f / 60); }
    static void SettledFrames(int n) {
        for (int i = 0; i < n; ++i) SettledFrame();
    }

    std::vector<std::string> reported;
    fs::path project_;

  private:
    static constexpr const char* kRecorder = R"lua(
calls = {}
local function describe(v)
  if type(v) == "userdata" then
    -- Components by their object's name; an object of a class scripts do not know has only a name.
    local ok, name = pcall(function() return v.gameObject and v.gameObject.name or v.name end)
    if not ok then return "?" end
    return (name == nil or name == "") and "object" or tostring(name)
  elseif type(v) == "table" and v.x ~= nil and v.y ~= nil then
    return string.format("(%g,%g)", v.x, v.y)
  elseif type(v) == "table" then
    return "table"
  end
  return tostring(v)
end
function record(tag)
  return function(...)
    local parts = {}
    for i = 1, select('#', ...) do parts[#parts + 1] = describe((select(i, ...))) end
    table.insert(calls, tag .. "(" .. table.concat(parts, ",") .. ")")
  end
end
SoundManager = {PlayButtonSound = record("button sound"), PlayToggleSound = record("toggle sound")}
UIView = {OnDestroy = record("view destroyed")}
)lua";

    engine::Ref<script::LuaManager> lua_;
};

}  // namespace hollin::views::testing
