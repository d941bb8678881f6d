#pragma once
// The script faces of the UI layer, registered into the module "Hollin" at their places:
//   LuaBehaviour  (after ByteBuffer) the view component: SetSelf; AddClick (button, function
//                 [, no_sound | clip [, no_sound]]); AddPress (button, function, begin_time, interval);
//                 AddPointDown/AddBeginDrag/AddPointMove/AddPointUp/AddPointEnter/AddPointExit (object,
//                 function); AddButtonClick, AddToggleListen, InputAddValueListen, InputAddFinishListen,
//                 SliderAddValueListen, ScorollAddValueListen, DropDownAddListen (widget, function);
//                 DropDownAddOption (dropdown, texts); ClearToggleListen (toggle); the property data;
//                 the static property interactable.
//   PanelManager  (after LuaManager) Parent, Parent3D; CreatePanel (name, function or nil, is_single,
//                 parent or nil: all four given); SetTop; SetPanelActive; ClosePanel; CreateEffect and
//                 CreateParticle (parent, template [, in_pool]); CreateFish; CollectEffect;
//                 CollectAllChildren; ClearAllEffect; GetCacheCount; BackgroundMusicVolume.
// Host failures (an absent widget where one is required, a panel that does not exist) reach the
// calling script as script errors. Main thread only; this header does not include Lua.

namespace hollin::binding {
class ClassRegistry;
}

namespace hollin::views {

void RegisterLuaBehaviourBindings(binding::ClassRegistry& registry);
void RegisterPanelManagerBindings(binding::ClassRegistry& registry);

}  // namespace hollin::views
