// The SDL backend's sound: wave effects on one mixer channel (a new one cuts the old), music
// files through SDL_mixer's music stream, and help pages in the desktop's browser. The audio
// device opens on the first sound, so a program that never plays one never touches it.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/backend/backend.h"

namespace platform::sdl {

class SdlAudio {
  public:
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Stops everything and closes the device; SDL_Quit must come after it.
    void close();

    void playWave(std::span<const std::uint8_t> wav);
    void stopWave();
    void playMusic(const MediaEvent& event);
    void stopMusic();
    // False when the desktop has nothing to show the page with (xdg-open failed or is missing).
    bool openHelp(const MediaEvent& event);

    // What the mixer is doing, and why the device or a file failed (for tests and logs).
    bool deviceOpen() const;
    bool wavePlaying() const;
    bool musicPlaying() const;
    const std::string& lastError() const;

    struct State;

  private:
    bool ensureOpen();
    std::unique_ptr<State> state_;
};

} // namespace platform::sdl
