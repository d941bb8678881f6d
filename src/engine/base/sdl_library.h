#pragma once
// SDL, loaded when the window or live sound first needs it (engine/base/shared_library.h): a
// headless run does not load it, nor the display, sound-server and input libraries it depends on.

#include <SDL.h>

#include "engine/base/shared_library.h"

namespace hollin::engine {

// clang-format off: one function a line
#define HOLLIN_SDL_FUNCTIONS(X)   \
    X(SDL_CloseAudioDevice)       \
    X(SDL_CreateRenderer)         \
    X(SDL_CreateTexture)          \
    X(SDL_CreateWindow)           \
    X(SDL_DestroyRenderer)        \
    X(SDL_DestroyTexture)         \
    X(SDL_DestroyWindow)          \
    X(SDL_DisableScreenSaver)     \
    X(SDL_EnableScreenSaver)      \
    X(SDL_GL_LoadLibrary)         \
    X(SDL_GetCurrentAudioDriver)  \
    X(SDL_GetError)               \
    X(SDL_GetMouseState)          \
    X(SDL_GetQueuedAudioSize)     \
    X(SDL_GetRendererInfo)        \
    X(SDL_GetRendererOutputSize)  \
    X(SDL_GetWindowSize)          \
    X(SDL_InitSubSystem)          \
    X(SDL_OpenAudioDevice)        \
    X(SDL_PauseAudioDevice)       \
    X(SDL_PollEvent)              \
    X(SDL_QueueAudio)             \
    X(SDL_QuitSubSystem)          \
    X(SDL_RenderClear)            \
    X(SDL_RenderCopy)             \
    X(SDL_RenderGeometry)         \
    X(SDL_RenderPresent)          \
    X(SDL_RenderReadPixels)       \
    X(SDL_RenderSetClipRect)      \
    X(SDL_SetHint)                \
    X(SDL_SetRenderDrawBlendMode) \
    X(SDL_SetRenderDrawColor)     \
    X(SDL_SetRenderTarget)        \
    X(SDL_SetTextureBlendMode)    \
    X(SDL_SetTextureScaleMode)    \
    X(SDL_StartTextInput)         \
    X(SDL_StopTextInput)          \
    X(SDL_UpdateTexture)
// clang-format on

struct SdlLibrary {
    HOLLIN_SDL_FUNCTIONS(HOLLIN_LIBRARY_POINTER)
};

/// The loaded library. Throws std::runtime_error when it cannot be loaded.
const SdlLibrary& Sdl();

}  // namespace hollin::engine
