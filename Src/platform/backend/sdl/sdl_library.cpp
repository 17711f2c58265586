#include "platform/backend/sdl/sdl_library.h"

#include <dlfcn.h>

namespace platform::sdl {

#define QORV_SDL_DEFINE(name) decltype(&::name) name = nullptr;
QORV_SDL_FUNCTIONS(QORV_SDL_DEFINE)
QORV_SDL_MIXER_FUNCTIONS(QORV_SDL_DEFINE)
#undef QORV_SDL_DEFINE

namespace {

// The libraries' run-time names (their sonames), as the distributions install them.
constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

// The outcome of the first attempt, kept for the whole process as the libraries are: they stay
// loaded until the program ends.
struct LoadState {
    bool tried = false;
    bool ok = false;
    std::string error;
};

LoadState gSdl;
LoadState gMixer;

// Binds the function of that name into target; false (and why) when the library lacks it.
template <typename Pointer> bool bind(void* library, const char* name, Pointer& target, std::string& error) {
    void* found = dlsym(library, name);
    if (found == nullptr) {
        error = std::string("missing function ") + name;
        return false;
    }
    target = reinterpret_cast<Pointer>(found);
    return true;
}

template <typename BindAll>
bool loadOnce(LoadState& state, const char* file, BindAll bindAll, std::string& error) {
    if (!state.tried) {
        state.tried = true;
        void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* why = dlerror();
            state.error = why != nullptr ? why : std::string("cannot open ") + file;
        } else
            state.ok = bindAll(library, state.error);
    }
    if (!state.ok) error = state.error;
    return state.ok;
}

} // namespace

bool loadSdl(std::string& error) {
    return loadOnce(
        gSdl, kSdlLibrary,
        [](void* library, std::string& why) {
#define QORV_SDL_BIND(name) &&bind(library, #name, name, why)
            const bool all = true QORV_SDL_FUNCTIONS(QORV_SDL_BIND);
#undef QORV_SDL_BIND
            if (!all) {
#define QORV_SDL_CLEAR(name) name = nullptr;
                QORV_SDL_FUNCTIONS(QORV_SDL_CLEAR)
#undef QORV_SDL_CLEAR
            }
            return all;
        },
        error);
}

bool loadSdlMixer(std::string& error) {
    if (!loadSdl(error)) return false;
    return loadOnce(
        gMixer, kMixerLibrary,
        [](void* library, std::string& why) {
#define QORV_SDL_BIND(name) &&bind(library, #name, name, why)
            const bool all = true QORV_SDL_MIXER_FUNCTIONS(QORV_SDL_BIND);
#undef QORV_SDL_BIND
            if (!all) {
#define QORV_SDL_CLEAR(name) name = nullptr;
                QORV_SDL_MIXER_FUNCTIONS(QORV_SDL_CLEAR)
#undef QORV_SDL_CLEAR
            }
            return all;
        },
        error);
}

} // namespace platform::sdl
