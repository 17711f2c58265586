// The game's dialogs under test: a private ini file and data folder, the window registry, the fonts
// and a picture for the BGM test; and a scripted player whose steps run one after another at spaced
// virtual times inside the dialogs' own loops, clicking and pressing keys where a person would.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/media_fixture.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/cd_music.h"
#include "shell/data_files.h"
#include "shell/drawing.h"
#include "shell/settings.h"
#include "shell/window_registry.h"

namespace qorv::test {

class DialogPlayer {
  public:
    explicit DialogPlayer(platform::headless::HeadlessBackend& backend)
        : backend_(backend), at_(backend.now()) {}

    // Runs the action gap milliseconds after the previous step. Input the action injects is taken
    // by the loop that runs when the action returns. The default gap is longer than the double-click
    // time, so that two clicks on one place in two steps are two single clicks.
    DialogPlayer& then(std::function<void()> action, std::uint64_t gap = 600) {
        at_ += gap;
        backend_.scheduleAt(at_, std::move(action));
        return *this;
    }

    // A press and release at (x, y) of the window's client area; button 0 left, 1 right.
    void click(HWND window, int x, int y, int button = 0) {
        POINT p{x, y};
        ClientToScreen(window, &p);
        using K = platform::InputEvent::Kind;
        backend_.injectAt(backend_.now(), {K::MouseMove, p.x, p.y, 0, 0, {}});
        backend_.injectAt(backend_.now(), {K::MouseDown, p.x, p.y, button, 0, {}});
        backend_.injectAt(backend_.now(), {K::MouseUp, p.x, p.y, button, 0, {}});
    }
    void key(int vk) {
        using K = platform::InputEvent::Kind;
        backend_.injectAt(backend_.now(), {K::KeyDown, 0, 0, 0, vk, {}});
        backend_.injectAt(backend_.now(), {K::KeyUp, 0, 0, 0, vk, {}});
    }

  private:
    platform::headless::HeadlessBackend& backend_;
    std::uint64_t at_;
};

class GameDialogTest : public MediaTest {
  protected:
    void SetUp() override {
        MediaTest::SetUp();
        gIniPath = utf8ToCp932((dataDir() / "qorv.ini").string());
        resetCDMusicState();
        ASSERT_EQ(allocWindowRegistry(), 1);
        gFont16 = createFixedFont(16);
        gFont12 = createFixedFont(12);
        writeMusicPicture();
        ASSERT_EQ(writeDataManifest(dataDir()), "");
        readInstallPaths(); // the data folder of this test
    }
    void TearDown() override {
        resetCDMusicState();
        DeleteObject(gFont16);
        DeleteObject(gFont12);
        gFont16 = gFont12 = nullptr;
        freeWindowRegistry();
        MediaTest::TearDown();
    }

    // The game tracks the music played, in order (CD track - 2).
    static std::vector<int> playedGameTracks() {
        std::vector<int> out;
        for (const auto& e : events(Kind::Music))
            out.push_back(e.track - 2);
        return out;
    }

  private:
    // A plain stand-in for the BGM test picture: a dark field with the twelve track squares and the
    // two buttons in lighter colours, 232 × 104 and 8 bits.
    void writeMusicPicture() {
        std::vector<RGBQUAD> colours(256);
        for (int i = 0; i < 256; ++i)
            colours[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i / 2), static_cast<BYTE>(i / 4), 0};
        const int w = 232, h = 104, stride = 232;
        std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride) * h, 40);
        auto box = [&](int x, int y, int bw, int bh, std::uint8_t c) {
            for (int yy = y + 1; yy < y + bh - 1; ++yy)
                for (int xx = x + 1; xx < x + bw - 1; ++xx)
                    bits[static_cast<std::size_t>(h - 1 - yy) * stride + xx] = c; // bottom-up rows
        };
        for (int i = 0; i < 12; ++i)
            box(16 + 16 * (i % 5), 40 + 16 * (i / 5), 16, 16, static_cast<std::uint8_t>(120 + 10 * i));
        box(144, 56, 32, 16, 220);
        box(184, 56, 32, 16, 250);
        auto dib = makePackedDIB(w, h, 8, colours, bits);
        auto bytes = dibFileBytes(*dib);
        writeFileBytes(dataDir() / "game" / "MUSIC.KTQ", std::string(bytes.begin(), bytes.end()));
    }
};

} // namespace qorv::test
