#pragma once
// The rest of the engine classes' script faces, registered into the module "Engine" that the registration
// pass has open (engine_bindings.h has the first ones; the UI toolkit, input and key codes have their own):
//   Screen.sleepTimeout, SleepTimeout, Space (Transform:Translate, Transform:Rotate), CollisionFlags
//   QualitySettings, RenderSettings                  settings kept for scripts (data holders)
//   CameraClearFlags, Camera.main and the camera's clear flags, background, depth and culling mask
//   LightType, LightShadows, Light                   a light's settings (a data holder)
//   Shader, Material, Sprite                         drawing data (data holders)
//   Renderer, SpriteRenderer, ParticleSystemRenderer, SkinnedMeshRenderer, LineRenderer, TrailRenderer,
//   TextMesh                                         sorting is real; the rest is kept (data holders)
//   WrapMode, PlayMode, QueueMode, Animator           animation enumerations; an animator's parameters
//   WebForm, WebRequest.Post, request.downloadHandler and request.uploadHandler (Engine.Networking:
//   DownloadHandler, UploadHandler)                  forms and POST requests, real
//   Engine.ParticleSystemModules: MainModule, EmissionModule   a particle system's settings groups, as
//                                                    `system.main` and `system.emission` give them
// and, through package.preload (RegisterLazyEngineBindings, the registration pass's last slot), the thirteen
// classes built on their first `require` ("Engine.BoxCollider", ...) or when an object of theirs first
// reaches a script: MeshRenderer, ParticleSystem, BoxCollider, MeshCollider, SphereCollider,
// CapsuleCollider, CharacterController, Animation, AnimationClip, AnimationState, BlendWeights,
// RenderTexture, Rigidbody. Main thread only; this header does not include Lua.

namespace hollin::binding {
class ClassRegistry;
}

namespace hollin::script {

void RegisterMoreEngineBindings(binding::ClassRegistry& registry);
void RegisterLazyEngineBindings(binding::ClassRegistry& registry);

}  // namespace hollin::script
