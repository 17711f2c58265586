// The base and fleet pages as a player meets them: a new regular game, リスト from the window
// menu, the base page and the fleet page of the player's country, a fleet's 状況 (the composition
// list), its combo turned to another squadron, and a member's 状況 (the damage status window).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command/base_list_page.h"
#include "data/base_table.h"
#include "data/movement_map.h"
#include "data/unit_lists.h"
#include "game/save_file.h"
#include "game/startup_chain.h"
#include "platform/win/window.h"
#include "shell/data_files.h"
#include "shell/random.h"
#include "strategy/command_bar.h"
#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/golden_pictures.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

// The list window's and the composition list's outer corners on the desktop.
constexpr POINT kListAt{780, 120};
constexpr POINT kCompositionAt{40, 640};
// Under this seed the loaded game's computer powers put no notice over the list.
constexpr std::uint32_t kQuietSeed = 2;
// The base list's heavy damage colour (and its header's) as a shot holds it.
constexpr std::uint32_t kHeavyDamageArgb = 0xFFC81414;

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

// The script lines that open or close リスト from the window menu of the main window (its caption
// is clicked first, as an opened window holds the focus).
constexpr const char* kListMenuLines = "click 500 116\nwait 100\nkey Alt+W\nwait 100\nkey Down\nkey Down\n"
                                       "key Down\nkey Return\nwait 300\n";

// The script lines that open リスト and turn the list's combo (its client at `list`) to the base
// page of the player's country.
std::string basePageLines(POINT list) {
    const POINT combo{list.x + 40, list.y + 10};
    return kListMenuLines + line("click", combo.x, combo.y) + "wait 100\nkey Down\nkey Return\nwait 300\n";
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

    std::string script =
        qorv::test::kNewRegularGameLines + "wait 500\n" + basePageLines(list) + "shot bases.png\n";
    script += line("click", combo.x, combo.y) + "wait 100\nkey Down\nkey Return\nwait 300\nshot fleets.png\n";
    // The first fleet, then 状況.
    script += line("click", list.x + 40, top + 18 + 8) + "wait 100\n" +
              line("click", list.x + 392 + 18, top + 9) + "wait 300\nshot composition1.png\n";
    // The combo's second squadron.
    script += line("click", composition.x + 100, composition.y + 10) +
              "wait 100\nkey Down\nkey Return\nwait 300\nshot composition2.png\n";
    // The first member, then 状況.
    script += line("click", composition.x + 40, composition.y + 42 + 8) + "wait 100\n" +
              line("click", composition.x + 264 + 18, composition.y + 3 + 9) + "wait 300\nshot damage.png\n";
    // リスト again closes the list, and with it the composition list and the damage window, before
    // the game ends.
    script += std::string(kListMenuLines) + "shot closed.png\nquit\n";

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
    const auto closed = qorv::test::readPngFile(shots / "closed.png");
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
    // Closed, the list and the composition list leave the desktop.
    EXPECT_NE(area(damage, list.x, list.y, 200, 60), area(closed, list.x, list.y, 200, 60));
    EXPECT_NE(area(damage, composition.x, composition.y, 300, 60),
              area(closed, composition.x, composition.y, 300, 60));
}

// The rows of a base list the save shows: the one whose building stands below half its endurance
// (damaged by the test) and one whose buildings are whole.
struct DamagedSave {
    int damagedRow = -1;
    int wholeRow = -1;
};

// Loads the save, halves (less one) the endurance of the first building of the first listed base of
// the player's country that has one, and saves it back; the rows are those of the list's first page.
bool damageABuilding(const fs::path& save, DamagedSave& out) {
    if (initModules() != 1 || loadAllData(save.string().c_str()) != 1) return false;
    listBDreachable(0, 1);
    std::vector<BYTE> bases(kBaseSummaryCount);
    const int count = std::min(getBDlistEnterable(0, bases), kBaseListRows);
    for (int row = 0; row < count && out.damagedRow < 0; ++row)
        for (WORD b = 0; b < kBuildingsPerBase && out.damagedRow < 0; ++b) {
            const WORD base = bases[static_cast<std::size_t>(row)];
            if (checkBdDenter(base, b) != 1 || getBdDmaxEndu(base, b) < 2) continue;
            setBdDendurance(base, b, static_cast<WORD>((getBdDmaxEndu(base, b) - 1) / 2));
            out.damagedRow = row;
        }
    for (int row = 0; row < count && out.wholeRow < 0; ++row)
        if (getBaseDamage(bases[static_cast<std::size_t>(row)]) == 0) out.wholeRow = row;
    const bool saved = out.damagedRow >= 0 && out.wholeRow >= 0 && saveAllData(save.string().c_str()) == 1;
    exitModules();
    return saved;
}

TEST(FleetListScript, ABaseWithABuildingBelowHalfItsEnduranceHasItsRowInTheDamageColour) {
    const char* data = std::getenv("QORV_SRCPATH");
    if (data == nullptr || !fs::exists(fs::path(data) / "game/autobattle.ktq"))
        QORV_MISSING("the build's data tree is not made");
    const fs::path dir = qorv::test::makeScratchDir("fleet_list_damaged_base");
    ASSERT_EQ(qorv::test::putInSlotOne(fs::path(data) / "game/autobattle.ktq", dir / "dst"), "");
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    readInstallPaths();
    DamagedSave rows;
    ASSERT_TRUE(damageABuilding(dir / "dst/USER01.KTQ", rows)) << "no base of the player to damage";

    const POINT list = clientOf(kListAt);
    const std::string script =
        qorv::test::kLoadSlotOneLines + "wait 1500\n" + basePageLines(list) + "shot bases.png\nquit\n";
    const fs::path shots = qorv::test::testOutputDir() / "fleet_list_damaged_base";
    const std::string ini = "[WINDOW]\r\nLISTPOSX=" + std::to_string(kListAt.x) +
                            "\r\nLISTPOSY=" + std::to_string(kListAt.y) + "\r\n";
    const qorv::test::GameScriptRun run = qorv::test::runGameScript(script, shots, [&] {
        qorv::test::writeFileBytes(shots / "qorv.ini", ini);
        fixStartSeed(kQuietSeed);
    });
    closeCommandBar();
    ASSERT_TRUE(run.scheduled) << run.log;
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_FALSE(run.messageBoxes) << run.log;

    // The base's abbreviation and name are written in the heavy damage colour; the whole base's
    // are not.
    const auto bases = qorv::test::readPngFile(shots / "bases.png");
    // The page stands under the country bar, whose height follows the countries in play: its top
    // is the first line of the header's red (the heavy damage colour too).
    int top = list.y;
    while (top < list.y + 80 &&
           bases.argb[static_cast<std::size_t>(top * bases.width + list.x + 1)] != kHeavyDamageArgb)
        ++top;
    ASSERT_LT(top, list.y + 80) << "no base page under the bar";
    const auto damagePixels = [&](int row) {
        const auto pixels = qorv::test::pictureArea(bases, list.x, top + 36 + 18 * row, 160, 17);
        return std::count(pixels.begin(), pixels.end(), kHeavyDamageArgb);
    };
    EXPECT_GT(damagePixels(rows.damagedRow), 20) << "row " << rows.damagedRow;
    EXPECT_EQ(damagePixels(rows.wholeRow), 0) << "row " << rows.wholeRow;
}

} // namespace
