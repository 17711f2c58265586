// SDL2 and SDL_mixer are opened by name when the SDL backend first needs them rather than linked to
// the program: a headless run then never maps them nor the dozens of libraries they pull in (sound
// servers, X11, Wayland, codecs), whose symbol binding cost the start of every run most of its
// instructions. The pointers below carry SDL's own names in this namespace, so the backend's
// calls reach them instead of the library's declarations.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <string>

namespace platform::sdl {

// What the window, input and cursor code calls (SDL2 itself).
#define QORV_SDL_FUNCTIONS(X)                                                                                \
    X(SDL_CreateColorCursor)                                                                                 \
    X(SDL_CreateRGBSurfaceWithFormatFrom)                                                                    \
    X(SDL_CreateRenderer)                                                                                    \
    X(SDL_CreateSystemCursor)                                                                                \
    X(SDL_CreateTexture)                                                                                     \
    X(SDL_CreateWindow)                                                                                      \
    X(SDL_Delay)                                                                                             \
    X(SDL_DestroyRenderer)                                                                                   \
    X(SDL_DestroyTexture)                                                                                    \
    X(SDL_DestroyWindow)                                                                                     \
    X(SDL_FreeCursor)                                                                                        \
    X(SDL_FreeSurface)                                                                                       \
    X(SDL_GetDesktopDisplayMode)                                                                             \
    X(SDL_GetDisplayUsableBounds)                                                                            \
    X(SDL_GetError)                                                                                          \
    X(SDL_GetRendererOutputSize)                                                                             \
    X(SDL_GetTicks64)                                                                                        \
    X(SDL_GetWindowSize)                                                                                     \
    X(SDL_Init)                                                                                              \
    X(SDL_InitSubSystem)                                                                                     \
    X(SDL_PollEvent)                                                                                         \
    X(SDL_Quit)                                                                                              \
    X(SDL_QuitSubSystem)                                                                                     \
    X(SDL_RWFromConstMem)                                                                                    \
    X(SDL_RenderClear)                                                                                       \
    X(SDL_RenderCopy)                                                                                        \
    X(SDL_RenderPresent)                                                                                     \
    X(SDL_SetCursor)                                                                                         \
    X(SDL_SetHint)                                                                                           \
    X(SDL_SetRenderDrawColor)                                                                                \
    X(SDL_SetTextureScaleMode)                                                                               \
    X(SDL_SetWindowFullscreen)                                                                               \
    X(SDL_SetWindowIcon)                                                                                     \
    X(SDL_ShowSimpleMessageBox)                                                                              \
    X(SDL_StartTextInput)                                                                                    \
    X(SDL_UpdateTexture)                                                                                     \
    X(SDL_WaitEventTimeout)

// What the sound code calls (SDL_mixer).
#define QORV_SDL_MIXER_FUNCTIONS(X)                                                                          \
    X(Mix_AllocateChannels)                                                                                  \
    X(Mix_CloseAudio)                                                                                        \
    X(Mix_FreeChunk)                                                                                         \
    X(Mix_FreeMusic)                                                                                         \
    X(Mix_HaltChannel)                                                                                       \
    X(Mix_HaltMusic)                                                                                         \
    X(Mix_Init)                                                                                              \
    X(Mix_LoadMUS)                                                                                           \
    X(Mix_LoadWAV_RW)                                                                                        \
    X(Mix_OpenAudio)                                                                                         \
    X(Mix_PlayChannel)                                                                                       \
    X(Mix_PlayMusic)                                                                                         \
    X(Mix_Playing)                                                                                           \
    X(Mix_PlayingMusic)                                                                                      \
    X(Mix_Quit)                                                                                              \
    X(Mix_SetMusicPosition)

#define QORV_SDL_DECLARE(name) extern decltype(&::name) name;
QORV_SDL_FUNCTIONS(QORV_SDL_DECLARE)
QORV_SDL_MIXER_FUNCTIONS(QORV_SDL_DECLARE)
#undef QORV_SDL_DECLARE

// Opens SDL2 and binds every function above, once; false (with why in error) when the library or
// one of its functions is missing, and then the pointers stay null.
bool loadSdl(std::string& error);
// The same for SDL_mixer (which needs SDL2 loaded first).
bool loadSdlMixer(std::string& error);

} // namespace platform::sdl
