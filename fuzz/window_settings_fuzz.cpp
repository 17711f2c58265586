// The settings file of arbitrary contents as the game reads it at start and when it opens its
// windows: the main window's place, the kept window positions and sizes, and every setting of the
// options. Nothing crashes; the main window's caption stays on the desktop whatever position the
// file keeps; each setting reads as one of its choices; and a number that is not one is replaced
// by the default, so the next read gives the same answer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/window_placement.h"

namespace {

std::string scratchIni() {
    return "/tmp/qorv-window-settings-fuzz-" + std::to_string(::getpid()) + ".ini";
}

void removeScratchIni() {
    ::unlink(scratchIni().c_str());
}

bool setUp() {
    gIniPath = scratchIni();
    std::atexit(removeScratchIni);
    return true;
}

// The main window over a few desktops, the file's kept position taken as the game takes it.
void mainWindowPlaces() {
    struct Screen {
        int width, height;
    };
    constexpr int kWidth = 646, kHeight = 445;
    for (const Screen screen : {Screen{640, 480}, Screen{1024, 768}, Screen{3840, 2160}}) {
        const POINT at = mainWindowPosition(kWidth, kHeight, screen.width, screen.height);
        const bool grabbable = at.x + kWidth >= kCaptionGrip && at.x <= screen.width - kCaptionGrip &&
                               at.y >= 0 && at.y <= std::max(0, screen.height - kCaptionGrip);
        if (!grabbable) std::abort();
    }
}

void keptNumbers() {
    static const char* const kKeys[] = {"MAINPOSX", "MAINPOSY",  "HQPOSX",    "HQPOSY",
                                        "LISTPOSX", "MAINSTRCW", "MAINSTRCH", "StrListConstiDetailX"};
    for (const char* key : kKeys) {
        const int first = readIniInt("WINDOW", key, -7);
        if (readIniInt("WINDOW", key, -7) != first) std::abort();
    }
}

void options() {
    const auto within = [](int value, int count) {
        if (value < 0 || value > count) std::abort();
    };
    within(getGameSpeed(), 2);
    within(getRealFightMode(), 3);
    within(getReportMode(), 2);
    within(getStrMessSpeed(), 2);
    within(getTacMessSpeed(), 2);
    within(getStrategyTurn(), 3);
    for (int on : {getStrMessPause(), getTacMessPause(), getMusicMode(), getSEMode(), getSupportMode(),
                   getScoutMode(), getEnemyFightMode(), getDisplayFightMode()})
        within(on, 1);
    const int weather = getWeatherMode();
    if (getWeatherMode() != weather) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = setUp();
    (void)ready;
    std::ofstream(gIniPath, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    mainWindowPlaces();
    keptNumbers();
    options();
    return 0;
}
