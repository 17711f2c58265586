/*
 * Plays sound for the SDL backend through SDL_mixer, opening the audio device on the first play
 * call and never retrying after that first attempt fails. State holds whether the device is open,
 * the one loaded effect, the one loaded music track and the last error text. Each play call halts
 * and frees the previous item of its kind before keeping the new one. close undoes what ensureOpen
 * set up and does nothing when the device is not open, so the destructor's call after an explicit
 * one is harmless.
 */
#include "platform/backend/sdl/sdl_audio.h"

#include "platform/backend/sdl/sdl_library.h"
#include "platform/sys/desktop_opener.h"

namespace platform::sdl {

namespace {
// The only channel ensureOpen allocates, so each new effect cuts off the old one.
constexpr int kEffectChannel = 0;
} // namespace

struct SdlAudio::State {
    bool tried = false;
    bool open = false;
    Mix_Chunk* wave = nullptr;
    Mix_Music* music = nullptr;
    std::string error;
};

SdlAudio::SdlAudio() : state_(std::make_unique<State>()) {}

SdlAudio::~SdlAudio() {
    close();
}

void SdlAudio::close() {
    auto& s = *state_;
    if (!s.open) return;
    s.open = false;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (s.wave) Mix_FreeChunk(s.wave);
    if (s.music) Mix_FreeMusic(s.music);
    s.wave = nullptr;
    s.music = nullptr;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::ensureOpen() {
    auto& s = *state_;
    // A failed open is final: later calls return false at once, keeping the first error.
    if (s.tried) return s.open;
    s.tried = true;
    if (!loadSdlMixer(s.error)) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        s.error = SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
        s.error = Mix_GetError();
        // The audio subsystem started above is stopped again when the device cannot open.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(1);
    s.open = true;
    return true;
}

void SdlAudio::playWave(std::span<const std::uint8_t> wav) {
    if (!ensureOpen()) return;
    auto& s = *state_;
    // The final 1 makes SDL_mixer close the memory stream once it has read it.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (chunk == nullptr) {
        s.error = Mix_GetError();
        return;
    }
    // The old sound stops before its samples are freed.
    Mix_HaltChannel(kEffectChannel);
    if (s.wave) Mix_FreeChunk(s.wave);
    s.wave = chunk;
    if (Mix_PlayChannel(kEffectChannel, chunk, 0) < 0) s.error = Mix_GetError();
}

void SdlAudio::stopWave() {
    if (state_->open) Mix_HaltChannel(kEffectChannel);
}

void SdlAudio::playMusic(const MediaEvent& event) {
    if (!ensureOpen()) return;
    auto& s = *state_;
    Mix_HaltMusic();
    if (s.music) Mix_FreeMusic(s.music);
    s.music = nullptr;
    // An empty name leaves the old track stopped and nothing loaded.
    if (event.name.empty()) return; // a silent track
    s.music = Mix_LoadMUS(event.name.c_str());
    if (s.music == nullptr) {
        s.error = Mix_GetError();
        return;
    }
    if (Mix_PlayMusic(s.music, 0) != 0) {
        s.error = Mix_GetError();
        return;
    }
    // Milliseconds become seconds, e.g. 1500 becomes 1.5; the position is set after playback has
    // started.
    if (event.fromMs > 0) Mix_SetMusicPosition(event.fromMs / 1000.0);
}

void SdlAudio::stopMusic() {
    if (state_->open) Mix_HaltMusic();
}

// SDL's own URL call reports success as soon as it has started the opener, whatever the opener
// then finds; the opener's exit status tells whether anything shows the page.
bool SdlAudio::openHelp(const MediaEvent& event) {
    switch (openWithDesktop(event.name)) {
    case DesktopOpen::Shown:
        return true;
    case DesktopOpen::NoOpener:
        state_->error = "no xdg-open on the PATH";
        return false;
    case DesktopOpen::Failed:
        state_->error = "xdg-open found nothing that shows the page";
        return false;
    }
    return false;
}

bool SdlAudio::deviceOpen() const {
    return state_->open;
}
bool SdlAudio::wavePlaying() const {
    // Without an open device this is false and the mixer is never asked.
    return state_->open && Mix_Playing(kEffectChannel) != 0;
}
bool SdlAudio::musicPlaying() const {
    return state_->open && Mix_PlayingMusic() != 0;
}
const std::string& SdlAudio::lastError() const {
    return state_->error;
}

} // namespace platform::sdl
