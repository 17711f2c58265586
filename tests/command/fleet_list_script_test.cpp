// The base and fleet pages as a player meets them: a new regular game, リスト from the window
// menu, the base page and the fleet page of the player's country, a fleet's 状況 (the composition
// list), its combo turned to another squadron, and a member's 状況 (the damage status window).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win/window.h"
#include "strategy/command_bar.h"
#include "support/game_script.h"
#include "support/golden_pictures.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

// The list window's and the composition list's outer corners on the desktop.
constexpr POINT kListAt{780, 120};
constexpr POINT kCompositionAt{40, 640};

std::string line(const char* text, int x, int y) {
    return std::string(text) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

POINT clientOf(POINT outerCorner) {
    RECT outer{0, 0, 100, 100};
    AdjustWindowRectEx(&outer, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, 0);
    return POINT{outerCorner.x - outer.left, outerCorner.y - outer.top};
}

bool uniform(const std::vector<std::uint32_t>& pixels) {
    for (std::uint32_t p : pixels)
        if (p != pixels.front()) return false;
    return true;
}

// The damage window's client origin in a shot: found by the grey of its hull box left of the plan,
// below the port side's figures ((24, 154) to (55, 175) of the client); (-1, -1) when it is not
// there.
POINT damageOrigin(const qorv::test::ArgbPicture& p) {
    constexpr std::uint32_t kGrey = 0xFF555555;
    const auto grey = [&](int x, int y) {
        return p.argb[static_cast<std::size_t>(y * p.width + x)] == kGrey;
    };
    for (int y = 0; y + 22 <= p.height; ++y)
        for (int x = 0; x + 32 <= p.width; ++x) {
            bool block = true;
            for (int dy = 0; dy < 22 && block; ++dy)
                for (int dx = 0; dx < 32 && block; ++dx)
                    block = grey(x + dx, y + dy);
            if (block) return POINT{x - 24, y - 154};
        }
    return POINT{-1, -1};
}

TEST(FleetListScript, TheFleetsCompositionItsComboAndAMembersDamageWindow) {
    const char* data = std::getenv("QORV_SRCPATH");
    if (data == nullptr || !fs::exists(fs::path(data) / "game/SSTATUS2.KTQ"))
        QORV_MISSING("the build's data tree is not made");
    const POINT list = clientOf(kListAt);
    const POINT composition = clientOf(kCompositionAt);
    const POINT combo{list.x + 40, list.y + 10};
    // The page stands under the bar (28 pixels with the regular game's four countries).
    const int top = list.y + 28;

    std::string script = "wait 500\nkey Alt+G\nwait 100\nkey Down\nkey Return\nwait 2000\n"
                         "click 500 116\nwait 100\nkey Alt+W\nwait 100\nkey Down\nkey Down\nkey Down\n"
                         "key Return\nwait 300\n";
    script += line("click", combo.x, combo.y) + "wait 100\nkey Down\nkey Return\nwait 300\nshot bases.png\n";
    script += line("click", combo.x, combo.y) + "wait 100\nkey Down\nkey Return\nwait 300\nshot fleets.png\n";
    // The first fleet, then 状況.
    script += line("click", list.x + 40, top + 18 + 8) + "wait 100\n" +
              line("click", list.x + 392 + 18, top + 9) + "wait 300\nshot composition1.png\n";
    // The combo's second squadron.
    script += line("click", composition.x + 100, composition.y + 10) +
              "wait 100\nkey Down\nkey Return\nwait 300\nshot composition2.png\n";
    // The first member, then 状況.
    script += line("click", composition.x + 40, composition.y + 42 + 8) + "wait 100\n" +
              line("click", composition.x + 264 + 18, composition.y + 3 + 9) +
              "wait 300\nshot damage.png\nquit\n";

    const fs::path shots = qorv::test::testOutputDir() / "fleet_list_script";
    const std::string ini = "[WINDOW]\r\nLISTPOSX=" + std::to_string(kListAt.x) +
                            "\r\nLISTPOSY=" + std::to_string(kListAt.y) +
                            "\r\nStrListConstiDetailX=" + std::to_string(kCompositionAt.x) +
                            "\r\nStrListConstiDetailY=" + std::to_string(kCompositionAt.y) + "\r\n";
    const qorv::test::GameScriptRun run = qorv::test::runGameScript(
        script, shots, [&] { qorv::test::writeFileBytes(shots / "qorv.ini", ini); });
    closeCommandBar();
    ASSERT_TRUE(run.scheduled) << run.log;
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_FALSE(run.messageBoxes) << run.log;

    const auto bases = qorv::test::readPngFile(shots / "bases.png");
    const auto fleets = qorv::test::readPngFile(shots / "fleets.png");
    const auto first = qorv::test::readPngFile(shots / "composition1.png");
    const auto second = qorv::test::readPngFile(shots / "composition2.png");
    const auto damage = qorv::test::readPngFile(shots / "damage.png");
    const auto area = [](const qorv::test::ArgbPicture& p, int x, int y, int w, int h) {
        return qorv::test::pictureArea(p, x, y, w, h);
    };
    // The player's bases and fleets fill the first rows with names.
    EXPECT_FALSE(uniform(area(bases, list.x, top + 36, 160, 18)));
    EXPECT_FALSE(uniform(area(fleets, list.x, top + 18, 300, 18)));
    // The composition list shows members, and other ones for the combo's second squadron.
    EXPECT_FALSE(uniform(area(first, composition.x, composition.y + 42, 300, 18)));
    EXPECT_NE(area(first, composition.x, composition.y + 42, 696, 108),
              area(second, composition.x, composition.y + 42, 696, 108));
    // The damage window's hull: each of the four sections of a ship fresh from port is painted
    // white through its part of the mask.
    const POINT at = damageOrigin(damage);
    ASSERT_GE(at.x, 0);
    struct Section {
        const char* name;
        int x, y, width, height;
    };
    const Section sections[] = {
        {"bow", 56, 80, 32, 24},
        {"port", 56, 104, 16, 48},
        {"starboard", 72, 104, 16, 48},
        {"stern", 56, 152, 32, 24},
    };
    for (const Section& s : sections) {
        int white = 0;
        for (std::uint32_t pixel : area(damage, at.x + s.x, at.y + s.y, s.width, s.height))
            white += pixel == 0xFFFFFFFF ? 1 : 0;
        EXPECT_GT(white, s.width * s.height / 12) << s.name;
    }
}

} // namespace
