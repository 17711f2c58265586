// A clean desktop and a clean sound world for media tests: no devices, no sound in play, an empty
// media log, and a private data folder (srcpath) with game/ and music/ in it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/media/mci.h"
#include "platform/media/wave_sound.h"
#include "platform/win_fixture.h"
#include "support/env_guard.h"

namespace qorv::test {

// A PCM WAVE image: 8-bit mono at 8,000 Hz, a quiet square wave lasting ms milliseconds.
inline std::string testWaveBytes(std::uint32_t ms) {
    const std::uint32_t n = 8 * ms;
    std::string data(n, '\0');
    for (std::uint32_t i = 0; i < n; ++i)
        data[i] = static_cast<char>((i / 20) % 2 ? 150 : 106);
    std::string out = "RIFF";
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<char>(v));
        out.push_back(static_cast<char>(v >> 8));
    };
    u32(36 + n);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    out += "data";
    u32(n);
    return out + data;
}

class MediaTest : public WindowTest {
  protected:
    MediaTest()
        : data_(makeScratchDir(std::string("media_") +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          srcpath_("QORV_SRCPATH", data_.string().c_str()) {
        std::filesystem::create_directories(data_ / "game");
        std::filesystem::create_directories(data_ / "music");
    }
    void SetUp() override {
        WindowTest::SetUp();
        platform::resetMci();
        platform::resetWaveSound();
    }
    void TearDown() override {
        platform::resetMci();
        platform::resetWaveSound();
        WindowTest::TearDown();
    }

    using Kind = platform::MediaEvent::Kind;

    // The media log's events of one kind, in order.
    static std::vector<platform::MediaEvent> events(Kind kind) {
        std::vector<platform::MediaEvent> out;
        for (const auto& e : headless().mediaLog())
            if (e.event.kind == kind) out.push_back(e.event);
        return out;
    }
    static std::vector<Kind> kinds() {
        std::vector<Kind> out;
        for (const auto& e : headless().mediaLog())
            out.push_back(e.event.kind);
        return out;
    }

    const std::filesystem::path& dataDir() const { return data_; }

  private:
    std::filesystem::path data_;
    EnvGuard srcpath_;
};

} // namespace qorv::test
