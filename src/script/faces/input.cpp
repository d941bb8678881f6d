/*
 * Gives scripts the engine's input: touch phases, key names, and the mouse, touch, key and axis
 * queries. Registration only fills the registry it is handed, reading nothing from the engine but
 * the list of key codes. Each later script call or property read runs a small lambda that asks
 * engine::Input afresh, so no input state is kept here between calls.
 */
#include "script/faces/faces.h"

#include <string>
#include <utility>

#include "binding/binding.h"
#include "binding/enumeration.h"
#include "engine/input/input.h"
#include "script/faces/engine_convert.h"

namespace hollin::script {

namespace {

using binding::ClassRegistry;
using binding::Enumeration;

/// The key names that Input reads, as KeyCode constants (KeyCode.PageUp is "page up").
void RegisterKeyCodes(ClassRegistry& r) {
    auto keys = r.StaticClass("KeyCode");
    // The constant holds the key's string, not a number, so it can go straight into GetKey,
    // GetKeyDown or GetKeyUp: GetKey(KeyCode.PageUp) asks the engine for "page up".
    for (const engine::KeyCode& k : engine::Input::KeyCodes()) keys.Constant(k.code, binding::Value(k.key));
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
    // The properties are evaluated anew at each read. A script that needs the same mousePosition
    // or touchCount through a whole calculation has to keep it in a variable.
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
