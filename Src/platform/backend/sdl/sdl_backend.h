// The SDL2 backend: one resizable window shows the virtual desktop scaled to fit (nearest
// neighbour, whole steps where the window allows, letter-boxed); Alt+Enter toggles full screen;
// mouse positions come back in desktop pixels; SDL's text input feeds the program's characters.
#pragma once

#include <memory>

#include "platform/backend/backend.h"
#include "platform/backend/sdl/sdl_audio.h"

namespace platform::sdl {

// A box of the desktop's own (UTF-8 texts), for a start that cannot go on before any window of
// the game exists; nothing shows where there is no desktop to show it on.
void showStartProblem(const char* title, const char* text);

class SdlBackend final : public Backend {
  public:
    // Opens the window; check ok() before installing the backend.
    explicit SdlBackend(const char* title = "Qorv");
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool ok() const;
    const char* error() const;

    int showMessageBox(const MessageBoxRequest& request) override;
    [[noreturn]] void exitProcess(int code) override;
    std::uint64_t ticks() override;
    bool pollInput(InputEvent& out) override;
    void waitForInput(std::uint64_t until) override;
    void idlePoll() override;
    bool wantsFrames() const override { return true; }
    void present(const Surface& desktop, std::span<const RECT> changed) override;
    bool takeFullFrameRequest() override;
    void showCursor(HCURSOR cursor) override;

    void playWave(const MediaEvent&, std::span<const std::uint8_t> wav) override { audio_.playWave(wav); }
    void stopWave() override { audio_.stopWave(); }
    void playMusic(const MediaEvent& event) override { audio_.playMusic(event); }
    void stopMusic() override { audio_.stopMusic(); }
    bool openHelp(const MediaEvent& event) override { return audio_.openHelp(event); }
    SdlAudio& audio() { return audio_; }

    struct State;

  private:
    std::unique_ptr<State> state_;
    SdlAudio audio_;
};

} // namespace platform::sdl
