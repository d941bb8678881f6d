#pragma once
// The engine's script faces, one registration function per engine area, each registering into the
// module that the registration pass has open (lua_binder.h calls them in the order below; the engine
// layer itself knows nothing of scripts):
//   Engine (RegisterEngineFaces, in this order):
//     scene     Object, Component, SceneObject, Transform (Translate, Rotate), Space, RectTransform,
//               AsyncOperation, LayerMask
//     app       SleepTimeout, Screen, RuntimePlatform, NetworkReachability, Application (Quit(code), log,
//               low-memory and advertising-identifier listeners), LogType, SystemInfo, Time, Log,
//               SettingsStore, QualitySettings, RenderSettings (data holders)
//     web       WebRequest (Get, Post, Send with a callback), WebForm; Engine.Networking: DownloadHandler,
//               UploadHandler
//     bundles   Asset, TextAsset, DocumentAsset, Texture2D, Resources, Bundle, BundleRequest
//     audio     AudioClip (Create from a PCM reader), AudioSource (PlayClipAtPoint for one-shots)
//     input     TouchPhase, KeyCode (the names Input reads: KeyCode.Escape is "escape"), Input
//     spatial   CameraClearFlags, Camera (main, allCameras, render listeners), Collider, Physics.Raycast,
//               CollisionFlags, LightType, LightShadows, Light, Shader, Material, Sprite, the renderers
//               (sorting is real; the rest is kept), WrapMode, PlayMode, QueueMode, Animator;
//               Engine.ParticleSystemModules: MainModule, EmissionModule (`system.main`, `system.emission`)
//     ui        ScreenCapture, Canvas, CanvasGroup, RenderMode, TextAnchor; Engine.Events: UIEvent (a
//               widget's click or value-changed event with AddListener, RemoveListener,
//               RemoveAllListeners, GetListenerCount); Engine.UI: the graphics, selectables, layout
//               groups and fitters with their enumerations, and Engine.UI.Extensions (ui_extensions);
//               Engine.EventSystems: EventSystem
//     scene_management  Engine.SceneManagement: SceneManager, Scene
//   Preload: RegisterLazySpatialFaces enters the thirteen classes built on their first `require`
//     ("Engine.BoxCollider", ...) or when an object of theirs first reaches a script: MeshRenderer,
//     ParticleSystem, BoxCollider, MeshCollider, SphereCollider, CapsuleCollider, CharacterController,
//     Animation, AnimationClip, AnimationState, BlendWeights, RenderTexture, Rigidbody.
//   Tween (tween), Skeleton (skeleton), Binding (debugger): the packages' faces and the binding layer's
//     own Debugger class.
// A script function given to a widget event, a listener or a callback is called with the event's
// arguments; a script error in it is reported (ScriptErrors) and the others still run.
// A component class's plain fields come from its field list (the engine's *_fields.h, made into
// properties by binding/field_properties.h); only computed properties and operations are written here.
// Main thread only; this header does not include Lua.

namespace hollin::binding {
class ClassRegistry;
}

namespace hollin::script {

void RegisterSceneFaces(binding::ClassRegistry& registry);
void RegisterAppFaces(binding::ClassRegistry& registry);
void RegisterWebFaces(binding::ClassRegistry& registry);
void RegisterBundleFaces(binding::ClassRegistry& registry);
void RegisterAudioFaces(binding::ClassRegistry& registry);
void RegisterInputFaces(binding::ClassRegistry& registry);
void RegisterSpatialFaces(binding::ClassRegistry& registry);
void RegisterLazySpatialFaces(binding::ClassRegistry& registry);
void RegisterUiFaces(binding::ClassRegistry& registry);
/// The gradient effect and the shapes, as the sub-module Extensions of the open module ("Engine.UI"):
///   GradientDirection  Vertical, Horizontal, DiagonalDown, DiagonalUp
///   GradientMode       Local, Global
///   Gradient           vertex1, vertex2, direction, mode, overwriteAllColor
///   UIPrimitive        the base of the shapes (a Graphic): sprite
///   UICircle           fillPercent, fill, thickness, segments
///   UILine             points (a list of Vector2), lineThickness, relativeSize, lineList
/// They are added to objects by type name like any component (`obj:AddComponent("UICircle")`).
/// Setters refuse numbers that are not finite and enumeration values outside their enumeration, and
/// store other numbers clamped to what is drawn (fillPercent 0..100, thickness and lineThickness from
/// 0, segments 3..360); a list of more than 65,536 points is refused.
void RegisterUiExtensionFaces(binding::ClassRegistry& registry);
/// Scene switching, as the sub-module "SceneManagement" of the open module ("Engine"):
///   SceneManager   LoadScene, LoadSceneAsync, GetActiveScene, GetActiveSceneName, GetSceneByName,
///                  AddSceneLoaded(function(scene)) -> id, RemoveSceneLoaded(id)
///   Scene          a named scene: name, isLoaded, rootCount, IsValid, GetRootGameObjects
void RegisterSceneManagementFaces(binding::ClassRegistry& registry);
/// The tween package, into the open module ("Tween"):
///   Tweens       the driver: To, Move, LocalMove, Rotate, LocalRotate, Scale, AnchorPos, Fade, Color,
///                Sequence, Kill, Complete, Pause, Play, Restart, Rewind (by target or id), KillAll,
///                PlayingCount, ActiveCount and the global timeScale;
///   Tween        settings (chainable), callbacks (script functions, or Util.GenTweenCallback's), the
///                controls and the state of every tween;
///   Tweener      From, and one class per value type (FloatTweener, Vector2Tweener, Vector3Tweener,
///                ColorTweener, RotationTweener);
///   Sequence     Append, Prepend, Join, Insert, the intervals and the callbacks;
///   TweenParams  a set of settings for Tween:SetAs;
///   Ease, LoopType, RotateMode  the enumerations.
/// Every component class, in any module, also gets the twelve component-level controls TweenTogglePause,
/// TweenSmoothRewind, TweenRewind, TweenRestart, TweenPlayForward, TweenPlayBackwards, TweenPlay,
/// TweenPause, TweenGoto, TweenFlip, TweenKill and TweenComplete, each returning how many tweens of the
/// component's scene object it changed.
void RegisterTweenFaces(binding::ClassRegistry& registry);
/// The skeletal-animation package, into the open module ("Skeleton"):
///   SkeletonData       the data of a skeleton (a ".skeleton" asset): size, and the names of its
///                      animations, bones, slots and skins;
///   AnimationState     SetAnimation, AddAnimation, ClearTrack, ClearTracks, GetCurrent, timeScale, and
///                      the callbacks OnStart, OnInterrupt, OnEnd, OnComplete (function(entry)) and
///                      OnEvent (function(entry, event));
///   TrackEntry         an animation on a track: its times, loop and speed, and the same callbacks;
///   Event              an event as it fires: name, intValue, floatValue, stringValue, time;
///   SkeletonRenderer, SkeletonAnimation, SkeletonGraphic   the components, with their settings, their
///                      AnimationState and the update callbacks OnUpdateLocal and OnUpdateComplete
///                      (function(component)).
void RegisterSkeletonFaces(binding::ClassRegistry& registry);
/// The binding layer's own class, into the open module ("Binding"):
///   Debugger.Log(...), Debugger.LogWarning(...), Debugger.LogError(...)  the arguments, as `print` joins
///       them, to the engine log at that level; Log writes nothing while Debugger.useLog is false;
///   Debugger.useLog                 whether Log writes (true at first);
///   Debugger.RegisteredClasses()    the full names of the registered classes, in registration order;
///   Debugger.PreloadNames()         the names entered in package.preload, in order.
void RegisterDebuggerFaces(binding::ClassRegistry& registry);

}  // namespace hollin::script
