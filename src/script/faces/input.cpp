#include "script/faces/faces.h"

#include <cctype>
#include <string>
#include <utility>

#include "binding/binding.h"
#include "binding/enumeration.h"
#include "engine/input/input.h"
#include "script/faces/engine_convert.h"

namespace hollin::binding {

/// A touch crosses to scripts as a table {fingerId, position, deltaPosition, phase}.
template <>
struct Conv<engine::Touch> {
    static TypeShape Shape() { return TypeShape::Named("{fingerId: integer, position: Vector2, deltaPosition: Vector2, phase: integer}"); }
    static int Push(lua_State* L, const engine::Touch& t) {
        lua_createtable(L, 0, 4);
        lua_pushnumber(L, t.fingerId);
        lua_setfield(L, -2, "fingerId");
        detail::PushVector2(L, t.position);
        lua_setfield(L, -2, "position");
        detail::PushVector2(L, t.deltaPosition);
        lua_setfield(L, -2, "deltaPosition");
        lua_pushnumber(L, static_cast<lua_Number>(t.phase));
        lua_setfield(L, -2, "phase");
        return 1;
    }
};

}  // namespace hollin::binding

namespace hollin::script {

namespace {

using binding::ClassRegistry;
using binding::Enumeration;

/// Key names as KeyCode constants: the letters and digits, and the named keys.
void RegisterKeyCodes(ClassRegistry& r) {
    auto keys = r.StaticClass("KeyCode");
    for (char c = 'a'; c <= 'z'; ++c)
        keys.Constant(std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c)))),
                      binding::Value(std::string(1, c)));
    for (char c = '0'; c <= '9'; ++c)
        keys.Constant(std::string("Alpha") + c, binding::Value(std::string(1, c)));
    for (int f = 1; f <= 12; ++f)
        keys.Constant("F" + std::to_string(f), binding::Value("f" + std::to_string(f)));
    const std::pair<const char*, const char*> named[] = {{"Space", "space"},
                                                         {"Return", "return"},
                                                         {"KeypadEnter", "enter"},
                                                         {"Backspace", "backspace"},
                                                         {"Delete", "delete"},
                                                         {"Tab", "tab"},
                                                         {"Escape", "escape"},
                                                         {"UpArrow", "up"},
                                                         {"DownArrow", "down"},
                                                         {"LeftArrow", "left"},
                                                         {"RightArrow", "right"},
                                                         {"Home", "home"},
                                                         {"End", "end"},
                                                         {"PageUp", "page up"},
                                                         {"PageDown", "page down"},
                                                         {"Insert", "insert"},
                                                         {"LeftShift", "left shift"},
                                                         {"RightShift", "right shift"},
                                                         {"LeftControl", "left ctrl"},
                                                         {"RightControl", "right ctrl"},
                                                         {"LeftAlt", "left alt"},
                                                         {"RightAlt", "right alt"}};
    for (const auto& [name, key] : named) keys.Constant(name, binding::Value(key));
}

}  // namespace

void RegisterInputFaces(ClassRegistry& r) {
    using engine::Input;
    Enumeration<engine::TouchPhase>(r, "TouchPhase",
                                    {{"Began", engine::TouchPhase::Began},
                                     {"Moved", engine::TouchPhase::Moved},
                                     {"Stationary", engine::TouchPhase::Stationary},
                                     {"Ended", engine::TouchPhase::Ended},
                                     {"Canceled", engine::TouchPhase::Canceled}});
    RegisterKeyCodes(r);
    r.StaticClass("Input")
        .StaticProperty("mousePosition", [] { return Input::mousePosition(); })
        .StaticProperty("mouseScrollDelta", [] { return Input::mouseScrollDelta(); })
        .Static("GetMouseButton", [](int button) { return Input::GetMouseButton(button); })
        .Static("GetMouseButtonDown", [](int button) { return Input::GetMouseButtonDown(button); })
        .Static("GetMouseButtonUp", [](int button) { return Input::GetMouseButtonUp(button); })
        .StaticProperty("touchCount", [] { return Input::touchCount(); })
        .Static("GetTouch", [](int index) { return Input::GetTouch(index); })
        .Static("GetKey", [](const std::string& key) { return Input::GetKey(key); })
        .Static("GetKeyDown", [](const std::string& key) { return Input::GetKeyDown(key); })
        .Static("GetKeyUp", [](const std::string& key) { return Input::GetKeyUp(key); })
        .StaticProperty("anyKey", [] { return Input::anyKey(); })
        .StaticProperty("inputString", [] { return Input::inputString(); })
        .Static("GetAxis", [](const std::string& axis) { return Input::GetAxis(axis); })
        .Static("GetAxisRaw", [](const std::string& axis) { return Input::GetAxisRaw(axis); });
}

}  // namespace hollin::script
