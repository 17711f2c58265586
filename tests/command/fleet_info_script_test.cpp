// The fleet information window as a player meets it in the regular game: a click on the mark of the
// player's carrier fleet at sea opens it; its three pages; a member picked and its 状況; 編成▼ with
// the other force near it picked in the selection window, a squadron dragged into it and an air unit
// onto another (the merge dialog); and 艦隊移動, after which the map's route
// pick takes the other force as the target. On the aircraft page, 航空隊's selection and a row
// button's option armament list, where a load is picked.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command/damage_status_dialog.h"
#include "command/fleet_info_window.h"
#include "command/merge_replenish_dialog.h"
#include "command/organisation_steps.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_movement.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "game/save_file.h"
#include "game/startup_chain.h"
#include "platform/win/window.h"
#include "shell/data_files.h"
#include "shell/random.h"
#include "strategy/command_bar.h"
#include "strategy/unit_settings.h"
#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/golden_pictures.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

using qorv::test::ArgbPicture;
using qorv::test::kGameClientLeft;
using qorv::test::kGameClientTop;

constexpr std::uint32_t kQuietSeed = 2;
constexpr int kViewWidth = 640;
constexpr int kViewHeight = 400;
constexpr std::uint32_t kRed = 0xFFC81414;
constexpr std::uint32_t kYellow = 0xFFFFCC33;
constexpr BYTE kAircraftCarrierKind = 0x82;
constexpr std::uint32_t kWindowGrey = 0xFF808080;
constexpr std::uint32_t kGridBlue = 0xFF0000FF;
constexpr std::uint32_t kNameWhite = 0xFFFFFFFF;
// The option armament list's client: five 16-pixel rows inside an 8-pixel frame.
constexpr int kArmamentListWidth = 176;
constexpr int kArmamentListHeight = 96;

std::string line(const char* text, POINT at) {
    return std::string(text) + " " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n";
}

bool cellOnView(DWORD cell, const WORD view[2], POINT& out) {
    return qorv::test::cellOnGameView(cell, view, SIZE{kViewWidth, kViewHeight}, out);
}

struct Forces {
    POINT carrierFleet{};    // the player's carrier fleet at sea, on the view
    POINT otherFleet{};      // another of the player's fleets brought beside it
    int squadronLeader = -1; // the formation place (of a row of places 16 pixels apart) of the
                             // last squadron's flagship, which does not lead the fleet
};

// Whether one of the country's fleet's ships is an aircraft carrier with aircraft aboard.
bool holdsAircraftCarrier(WORD country, WORD fleet) {
    std::array<WORD, kFleetTroopCapacity> keys{};
    const int n = getTDlistOfFleet(country, fleet, keys, 0);
    for (int i = 0; i < n; ++i) {
        const WORD troop = static_cast<WORD>(keys[static_cast<std::size_t>(i)] & 0xFFF);
        if (getUDtype(getTDnoUnit(country, troop)) == kAircraftCarrierKind &&
            compTDcarriedNum(country, troop) > 0)
            return true;
    }
    return false;
}

// The two fleets of a run: the one whose window opens (its mark at carrierFleet on the view) and
// the one brought beside it; kFleetsPerCountry when the save has none that fits.
struct FleetPair {
    WORD own = kFleetsPerCountry;
    WORD other = kFleetsPerCountry;
};
using FleetChooser = std::function<FleetPair(const WORD view[2])>;

bool deployedFleet(WORD f) {
    return checkFDexistence(0, f) == 1 && checkFDnondeploy(0, f) == 0;
}

// The player's fleet at sea in view that carries aircraft, and the first other deployed fleet
// that is not a command fleet.
FleetPair carrierFleetAndAnother(const WORD view[2]) {
    FleetPair pair;
    for (WORD f = 0; f < kFleetsPerCountry; ++f) {
        if (!deployedFleet(f)) continue;
        DWORD at = 0;
        getFDposition(0, f, &at);
        POINT unused{};
        if (pair.own == kFleetsPerCountry && checkFDstay(0, f) == 0 && holdsAircraftCarrier(0, f) &&
            cellOnView(at, view, unused))
            pair.own = f;
        else if (pair.other == kFleetsPerCountry && checkFDcommand(0, f) == 0)
            pair.other = f;
    }
    return pair;
}

// The chosen fleet with its orders taken back so that the window's move starts a fresh route;
// the other fleet brought two cells east of it, both on open sea in view; the first order stop of
// the day, so that the move is a route; then the run's own changes. Saved back into the slot.
bool prepareSave(const fs::path& save, Forces& forces, const FleetChooser& choose = carrierFleetAndAnother,
                 const std::function<void(const FleetPair&)>& adjust = {}) {
    if (initModules() != 1 || loadAllData(save.string().c_str()) != 1) return false;
    WORD view[2] = {};
    getUDviewPos(view);
    const FleetPair pair = choose(view);
    const WORD carrierFleet = pair.own, other = pair.other;
    std::array<WORD, kFleetTroopCapacity> keys{};
    if (carrierFleet == kFleetsPerCountry || other == kFleetsPerCountry) {
        exitModules();
        return false;
    }
    // Its ships on a row of the formation, 16 pixels apart in the picture, one cell each.
    const int n = getTDlistOfFleet(0, carrierFleet, keys, 0);
    for (int i = 0; i < n; ++i) {
        const WORD troop = static_cast<WORD>(keys[static_cast<std::size_t>(i)] & 0xFFF);
        setTDstrAction(0, troop, 0);
        setTDstrActionTarget(0, troop, 0);
        setTDformationPos(0, troop, static_cast<BYTE>(8 * i), 8);
        if (checkTDcorpsFlagship(0, troop) == 1 && checkTDfleetFlagship(0, troop) == 0)
            forces.squadronLeader = i;
    }
    // Both fleets on open sea in view, clear of the bases' marks, so that a click names one unit:
    // near the chosen fleet when it is in view, else near the view's middle.
    DWORD at = 0;
    getFDposition(0, carrierFleet, &at);
    if (POINT unused{}; !cellOnView(at, view, unused))
        at = static_cast<DWORD>((view[0] / 8 + kViewWidth / 16) | (view[1] / 8 + kViewHeight / 16) << 16);
    const auto clearOfBases = [](int x, int y) {
        for (WORD b = 0; b < getSDnumBase(); ++b) {
            WORD p[2] = {};
            getBDposition(b, p);
            if (std::abs(p[0] - x) <= 4 && std::abs(p[1] - y) <= 4) return false;
        }
        return checkMoveMapBit(static_cast<DWORD>(x | y << 16)) == 1;
    };
    DWORD fleetAt = 0, beside = 0;
    for (int d = 0; d <= 12 && fleetAt == 0; ++d)
        for (int dy = -d; dy <= d && fleetAt == 0; ++dy)
            for (int dx = -d; dx <= d && fleetAt == 0; ++dx) {
                const int x = static_cast<int>(at & 0xFFFF) + dx, y = static_cast<int>(at >> 16) + dy;
                POINT unused{};
                if (!clearOfBases(x, y) || !clearOfBases(x + 2, y) ||
                    !cellOnView(static_cast<DWORD>(x | y << 16), view, unused) ||
                    !cellOnView(static_cast<DWORD>((x + 2) | y << 16), view, unused))
                    continue;
                fleetAt = static_cast<DWORD>(x | y << 16);
                beside = fleetAt + 2;
            }
    if (fleetAt == 0) {
        exitModules();
        return false;
    }
    setFDposition(0, carrierFleet, &fleetAt);
    for (WORD corps : squadronsOfFleet(0, carrierFleet))
        setCpDposition(0, corps, &fleetAt);
    cellOnView(fleetAt, view, forces.carrierFleet);
    bresetFDstatus(0, other, 0x80);
    setFDposition(0, other, &beside);
    for (WORD corps : squadronsOfFleet(0, other))
        setCpDposition(0, corps, &beside);
    setUDdayStep(0);
    if (adjust) adjust(pair);
    const bool placed = cellOnView(beside, view, forces.otherFleet);
    const bool saved = placed && saveAllData(save.string().c_str()) == 1;
    exitModules();
    return saved;
}

POINT clientOffset(int width, int height) {
    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, 0);
    return {-outer.left, -outer.top};
}

struct InfoPlaces {
    POINT client{}; // the information window's client origin on the desktop
    POINT offset{}; // its client origin inside its outer rectangle
    RECT outer{};   // its outer size
    POINT centre{}; // the middle of its outer rectangle
    POINT select{}; // the selection window's client origin (centred on it)
};

// The window stands beside the mark it was opened from: right of it in the view's left half, and
// higher the lower the mark stands. The selection window stands centred on it.
InfoPlaces infoPlaces(const Forces& forces) {
    InfoPlaces p;
    const int cellX = (forces.carrierFleet.x - kGameClientLeft - 4) / 8;
    const int cellY = (forces.carrierFleet.y - kGameClientTop - 28 - 4) / 8;
    const int quarter = std::clamp(cellY * 4 / (kViewHeight / 8), 0, 3);
    p.offset = clientOffset(kFleetInfoWidth, kFleetInfoHeight);
    p.client = {kGameClientLeft + cellX * 8 + (cellX < kViewWidth / 16 ? kInfoPlaceLeft : kInfoPlaceRight) +
                    p.offset.x,
                kGameClientTop + cellY * 8 + kInfoYOffsets[quarter] + p.offset.y};
    const POINT selectOffset = clientOffset(176, 160);
    p.outer = RECT{0, 0, kFleetInfoWidth, kFleetInfoHeight};
    AdjustWindowRectEx(&p.outer, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, 0);
    RECT selectOuter{0, 0, 176, 160};
    AdjustWindowRectEx(&selectOuter, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, 0);
    p.centre = {p.client.x - p.offset.x + (p.outer.right - p.outer.left) / 2,
                p.client.y - p.offset.y + (p.outer.bottom - p.outer.top) / 2};
    p.select = {p.centre.x - (selectOuter.right - selectOuter.left) / 2 + selectOffset.x,
                p.centre.y - (selectOuter.bottom - selectOuter.top) / 2 + selectOffset.y};
    return p;
}

std::uint32_t at(const ArgbPicture& p, int x, int y) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return 0;
    return p.argb[static_cast<std::size_t>(y * p.width + x)];
}

// The window's client origin in a shot: the first row holding its red title band's top, a run of
// red from the flag's right to the client's right edge; (-1, -1) when it is not there.
POINT windowClient(const ArgbPicture& p) {
    for (int y = 0; y < p.height; ++y) {
        int run = 0;
        for (int x = 0; x < p.width; ++x) {
            run = at(p, x, y) == kRed ? run + 1 : 0;
            if (run >= kFleetInfoWidth - 24 && at(p, x + 1, y) != kRed) return {x - (kFleetInfoWidth - 1), y};
        }
    }
    return {-1, -1};
}

int countOf(const ArgbPicture& p, int x, int y, int w, int h, std::uint32_t argb) {
    const auto area = qorv::test::pictureArea(p, x, y, w, h);
    return static_cast<int>(std::count(area.begin(), area.end(), argb));
}

struct ScriptRun {
    qorv::test::GameScriptRun result;
    fs::path shots;
};

ScriptRun runScript(const std::string& name, const std::string& steps) {
    ScriptRun run;
    run.shots = qorv::test::testOutputDir() / name;
    const std::string ini = "[WINDOW]\r\nMAINSTRCW=" + std::to_string(kViewWidth) +
                            "\r\nMAINSTRCH=" + std::to_string(kViewHeight) + "\r\n";
    const std::string script = qorv::test::kLoadSlotOneLines + "wait 1500\n" + steps + "quit\n";
    run.result = qorv::test::runGameScript(script, run.shots, [&] {
        qorv::test::writeFileBytes(run.shots / "qorv.ini", ini);
        fixStartSeed(kQuietSeed);
    });
    closeCommandBar();
    return run;
}

TEST(FleetInfoScript, TheCarrierFleetsPagesItsMemberTheSecondPanelAndItsRoute) {
    const char* data = std::getenv("QORV_SRCPATH");
    if (data == nullptr || !fs::exists(fs::path(data) / "game/uibattle.ktq"))
        QORV_MISSING("the build's data tree is not made");
    const fs::path dir = qorv::test::makeScratchDir("fleet_info_script");
    ASSERT_EQ(qorv::test::putInSlotOne(fs::path(data) / "game/uibattle.ktq", dir / "dst"), "");
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    readInstallPaths();
    Forces forces;
    ASSERT_TRUE(prepareSave(dir / "dst/USER01.KTQ", forces)) << "no carrier fleet of the player in view";
    ASSERT_GE(forces.squadronLeader, 0) << "no squadron in the carrier fleet but the leading one";

    const std::string open = line("click", forces.carrierFleet) + "wait 500\n";
    const InfoPlaces places = infoPlaces(forces);
    const POINT c = places.client, infoOffset = places.offset, infoCentre = places.centre,
                select = places.select;
    const RECT infoOuter = places.outer;
    auto in = [&](int x, int y) { return POINT{c.x + x, c.y + y}; };

    // The damage dialog stands centred on it too; its close box is in its caption's right end.
    const POINT damageOffset = clientOffset(kDamageClientWidth, kDamageClientHeight);
    RECT damageOuter{0, 0, kDamageClientWidth, kDamageClientHeight};
    AdjustWindowRectEx(&damageOuter, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, 0);
    const POINT damageClose{infoCentre.x - (damageOuter.right - damageOuter.left) / 2 + damageOffset.x +
                                kDamageClientWidth - 10,
                            infoCentre.y - (damageOuter.bottom - damageOuter.top) / 2 + damageOffset.y - 10};

    // 航空隊 opens the air corps selection over the window's upper left quarter, as wide as it is;
    // its close box gives the pick up.
    const int infoOuterWidth = infoOuter.right - infoOuter.left;
    const POINT corpsOuter{c.x - infoOffset.x + infoOuterWidth / 4,
                           c.y - infoOffset.y + (infoOuter.bottom - infoOuter.top) / 4};
    const POINT corpsClose{corpsOuter.x + infoOuterWidth - 14, corpsOuter.y + 12};

    // A row button's option armament list stands centred on the window; its first entry is the
    // load the aircraft can change to.
    const POINT armamentOffset = clientOffset(kArmamentListWidth, kArmamentListHeight);
    RECT armamentOuter{0, 0, kArmamentListWidth, kArmamentListHeight};
    AdjustWindowRectEx(&armamentOuter, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, 0);
    const POINT firstLoad{
        infoCentre.x - (armamentOuter.right - armamentOuter.left) / 2 + armamentOffset.x + 48,
        infoCentre.y - (armamentOuter.bottom - armamentOuter.top) / 2 + armamentOffset.y + 16};

    // Organisation: a squadron's flagship dragged from the upper formation onto the lower one's
    // empty water; on the aircraft page the carrier's first air unit onto its third (of its type), which
    // opens the merge dialog at the window's quarter point (取消 gives it up).
    auto drag = [&](POINT from, POINT to) {
        const POINT a = in(from.x, from.y), b = in(to.x, to.y);
        return "drag " + std::to_string(a.x) + " " + std::to_string(a.y) + " " + std::to_string(b.x) + " " +
               std::to_string(b.y) + "\n";
    };
    RECT organisedOuter{0, 0, kFleetInfoWidth, kFleetInfoOrganiseHeight};
    AdjustWindowRectEx(&organisedOuter, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, 0);
    const int organisedOuterHeight = organisedOuter.bottom - organisedOuter.top;
    const POINT mergeOffset = clientOffset(mergeDialogWidth(kMergeAircraft), kMergeDialogHeight);
    const POINT mergeCancel{c.x - infoOffset.x + (infoOuter.right - infoOuter.left) / 4 + mergeOffset.x +
                                mergeDialogWidth(kMergeAircraft) - 64 + 26,
                            c.y - infoOffset.y + (organisedOuterHeight) / 4 + mergeOffset.y + 94 + 9};

    const std::string steps =
        open + "shot ships.png\n" + line("click", in(137 + 60, 48 + 8)) + "wait 200\nshot member.png\n" +
        line("click", in(394 + 16, 16 + 9)) + "wait 500\nshot status.png\n" + line("click", damageClose) +
        "wait 300\n" + line("click", in(32 + 24, 30 + 9)) + "wait 300\nshot aircraft.png\n" +
        line("click", in(400 + 24, 180 + 9)) + "wait 500\nshot aircorps.png\n" + line("click", corpsClose) +
        "wait 300\n" + "shot aircorpsgone.png\n" + line("click", in(568 + 8, 49 + 8)) +
        "wait 500\nshot armament.png\n" + line("click", firstLoad) + "wait 300\nshot armamentgone.png\n" +
        line("click", in(80 + 16, 30 + 9)) + "wait 300\nshot divisions.png\n" +
        line("click", in(16, 30 + 9)) + "wait 300\n" + line("click", in(536 + 24, 180 + 10)) +
        "wait 500\nshot select.png\n" + line("click", POINT{select.x + 40, select.y + 8 + 8}) +
        "wait 500\nshot organised.png\n" +
        drag({16 * forces.squadronLeader + 6, 48 + 16 + 6}, {120, 252 + 120}) + "wait 500\nshot moved.png\n" +
        line("click", in(32 + 24, 30 + 9)) + "wait 300\nshot airorganised.png\n" +
        drag({16 + 6, 48 + 8}, {16 + 24 + 6, 48 + 8}) + "wait 500\nshot merge.png\n" +
        line("click", mergeCancel) + "wait 300\nshot mergegone.png\n" +
        line("click", in(536 + 24, 180 + 10)) + "wait 300\nshot shrunk.png\n" +
        line("click", in(32, 180 + 9)) + "wait 500\nshot pick.png\n" + line("click", forces.otherFleet) +
        "wait 500\nshot route.png\n";
    const ScriptRun run = runScript("fleet_info_script", steps);
    ASSERT_TRUE(run.result.scheduled) << run.result.log;
    EXPECT_EQ(run.result.exitCode, 0) << run.result.log;

    auto shot = [&](const char* name) { return qorv::test::readPngFile(run.shots / name); };
    const ArgbPicture ships = shot("ships.png"), member = shot("member.png"), status = shot("status.png"),
                      aircraft = shot("aircraft.png"), aircorps = shot("aircorps.png"),
                      aircorpsGone = shot("aircorpsgone.png"), armament = shot("armament.png"),
                      armamentGone = shot("armamentgone.png"), divisions = shot("divisions.png"),
                      selectShot = shot("select.png"), organised = shot("organised.png"),
                      shrunk = shot("shrunk.png"), pick = shot("pick.png"), route = shot("route.png"),
                      moved = shot("moved.png"), airOrganised = shot("airorganised.png"),
                      merge = shot("merge.png"), mergeGone = shot("mergegone.png");
    // The window stands where it was placed.
    EXPECT_EQ(windowClient(ships).x, c.x);
    EXPECT_EQ(windowClient(ships).y, c.y);
    const auto picture = [&](const ArgbPicture& p) {
        return qorv::test::pictureArea(p, c.x, c.y + 48, 128, 128);
    };
    // The pages' pictures differ.
    EXPECT_NE(picture(ships), picture(aircraft));
    EXPECT_NE(picture(aircraft), picture(divisions));
    EXPECT_NE(picture(ships), picture(divisions));
    // Each page's list header ends with its last label over that label's column of the rows (搭載
    // over the load, 装備 over the equipment, 行動 over the action), and nothing of it runs on
    // along the band.
    struct HeaderEnd {
        const ArgbPicture* shot;
        int lastLabel;
    };
    for (const HeaderEnd& h :
         {HeaderEnd{&ships, 360}, HeaderEnd{&aircraft, 330}, HeaderEnd{&divisions, 258}}) {
        SCOPED_TRACE(h.lastLabel);
        const int x = c.x + 137 + h.lastLabel, y = c.y + 36;
        EXPECT_GT(countOf(*h.shot, x, y, 24, 16, kYellow), 20);
        EXPECT_EQ(countOf(*h.shot, x + 24, y, 446 - 24 - h.lastLabel, 16, kYellow), 0);
    }
    // The picked member's row is yellow past its texts; before the pick it was not.
    EXPECT_GT(countOf(member, c.x + 137 + 400, c.y + 48, 40, 14, kYellow), 400);
    EXPECT_EQ(countOf(ships, c.x + 137 + 400, c.y + 48, 40, 14, kYellow), 0);
    // 状況 shows the damage dialog over the window; the selection window shows its list.
    EXPECT_NE(qorv::test::pictureArea(member, infoCentre.x - 100, infoCentre.y - 60, 200, 120),
              qorv::test::pictureArea(status, infoCentre.x - 100, infoCentre.y - 60, 200, 120));
    EXPECT_NE(qorv::test::pictureArea(divisions, select.x, select.y, 176, 160),
              qorv::test::pictureArea(selectShot, select.x, select.y, 176, 160));
    // 航空隊 shows the air corps selection reaching past the window's right; its close box takes it
    // away. A row button shows the option armament list over the window; the pick takes it away.
    const auto corpsArea = [&](const ArgbPicture& p) {
        return qorv::test::pictureArea(p, corpsOuter.x + infoOuterWidth - 120, corpsOuter.y + 40, 100, 100);
    };
    EXPECT_NE(corpsArea(aircraft), corpsArea(aircorps));
    EXPECT_EQ(corpsArea(aircraft), corpsArea(aircorpsGone));
    const auto armamentArea = [&](const ArgbPicture& p) {
        return qorv::test::pictureArea(p, infoCentre.x - 60, infoCentre.y - 40, 120, 80);
    };
    EXPECT_NE(armamentArea(aircorpsGone), armamentArea(armament));
    EXPECT_NE(armamentArea(armament), armamentArea(armamentGone));
    // Once the load is picked the member list is drawn again under where the list stood: the
    // button's row selected, no blank place left in it.
    EXPECT_GT(countOf(armamentGone, c.x + 137 + 380, c.y + 48, 40, 14, kYellow), 400);
    EXPECT_EQ(countOf(armamentGone, c.x + 137, c.y + 48, 430, 128, kWindowGrey), 0);
    // Organisation mode: the second panel's title band below the first, and its formation picture
    // with the grid's blue lines at the client's lower part (584 × 384); gone again when left.
    EXPECT_GT(countOf(organised, c.x + 500, c.y + 204, 80, 16, kRed), 1000);
    EXPECT_LT(countOf(shrunk, c.x + 500, c.y + 204, 80, 16, kRed), 1000);
    EXPECT_GE(countOf(organised, c.x, c.y + 252 + 16, 128, 1, kGridBlue), 100);
    EXPECT_GE(countOf(organised, c.x + 16, c.y + 252, 1, 128, kGridBlue), 100);
    EXPECT_LT(countOf(shrunk, c.x, c.y + 252 + 16, 128, 1, kGridBlue), 100);
    // The squadron's flagship left the upper formation, and its squadron joined the lower one.
    const auto lowerPicture = [&](const ArgbPicture& p) {
        return qorv::test::pictureArea(p, c.x, c.y + 252, 128, 128);
    };
    EXPECT_NE(picture(organised), picture(moved));
    EXPECT_NE(lowerPicture(organised), lowerPicture(moved));
    // An air unit dropped on another of its type opens the merge dialog; 取消 takes it away.
    const auto mergeArea = [&](const ArgbPicture& p) {
        return qorv::test::pictureArea(p, mergeCancel.x - 200, mergeCancel.y - 60, 200, 60);
    };
    EXPECT_NE(mergeArea(airOrganised), mergeArea(merge));
    EXPECT_EQ(mergeArea(airOrganised), mergeArea(mergeGone));
    // 艦隊移動 closed the window and started the pick; the route to the other fleet is drawn.
    EXPECT_EQ(windowClient(pick).x, -1);
    // The map changed where the route runs, between the two fleets' marks, and nowhere else.
    const RECT between{std::min(forces.carrierFleet.x, forces.otherFleet.x) - 16,
                       std::min(forces.carrierFleet.y, forces.otherFleet.y) - 16,
                       std::max(forces.carrierFleet.x, forces.otherFleet.x) + 16,
                       std::max(forces.carrierFleet.y, forces.otherFleet.y) + 16};
    int near = 0, away = 0;
    for (int y = kGameClientTop + 28; y < kGameClientTop + 28 + kViewHeight; ++y)
        for (int x = kGameClientLeft; x < kGameClientLeft + kViewWidth; ++x) {
            if (at(pick, x, y) == at(route, x, y)) continue;
            const bool inside =
                x >= between.left && x < between.right && y >= between.top && y < between.bottom;
            ++(inside ? near : away);
        }
    EXPECT_GT(near, 0);
    EXPECT_EQ(away, 0);
}

// The lower panel's pages pressed while the upper one shows another, and before that the pointer
// over another power's carrier fleet that the player has sighted: every press shows its page and
// the run goes on to its end, and the pointer raises no error box.
TEST(FleetInfoScript, TheLowerPanelsOwnPagesAndASightedForeignCarrierUnderThePointer) {
    const char* data = std::getenv("QORV_SRCPATH");
    if (data == nullptr || !fs::exists(fs::path(data) / "game/uibattle.ktq"))
        QORV_MISSING("the build's data tree is not made");
    const fs::path dir = qorv::test::makeScratchDir("fleet_info_pages");
    ASSERT_EQ(qorv::test::putInSlotOne(fs::path(data) / "game/uibattle.ktq", dir / "dst"), "");
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    readInstallPaths();
    Forces forces;
    POINT foreign{-1, -1};
    // Another power's carrier fleet, sighted, on open sea in view south of the window's fleet.
    const auto adjust = [&](const FleetPair& pair) {
        WORD view[2] = {};
        getUDviewPos(view);
        DWORD own = 0;
        getFDposition(0, pair.own, &own);
        for (WORD c = 1; c < kMajorPowerCount && foreign.x < 0; ++c)
            for (WORD f = 0; f < kFleetsPerCountry && foreign.x < 0; ++f) {
                if (checkFDexistence(c, f) != 1 || !holdsAircraftCarrier(c, f)) continue;
                for (int dy = 4; dy <= 12 && foreign.x < 0; ++dy) {
                    const DWORD at = own + static_cast<DWORD>(dy << 16);
                    POINT p{};
                    if (checkMoveMapBit(at) != 1 || checkMoveMapBit(at + 1) != 1 || !cellOnView(at, view, p))
                        continue;
                    bresetFDstatus(c, f, 0x80);
                    bresetFDstatus(c, f, 0x08);
                    setFDposition(c, f, &at);
                    for (WORD corps : squadronsOfFleet(c, f))
                        setCpDposition(c, corps, &at);
                    bsetFDstatusScout(c, f, 0);
                    foreign = p;
                }
            }
    };
    ASSERT_TRUE(prepareSave(dir / "dst/USER01.KTQ", forces, carrierFleetAndAnother, adjust))
        << "no carrier fleet of the player in view";
    ASSERT_GE(foreign.x, 0) << "no other power's carrier fleet to bring into view";
    const InfoPlaces places = infoPlaces(forces);
    const POINT c = places.client;
    auto in = [&](int x, int y) { return POINT{c.x + x, c.y + y}; };
    // The upper page buttons stand at y 30, the lower ones at 234: 艦船, 航空機, 師団.
    const auto page = [&](int panel, int p) {
        static constexpr int kCentre[3] = {16, 32 + 24, 80 + 16};
        return line("click", in(kCentre[p], (panel == 0 ? 30 : 234) + 9)) + "wait 300\n";
    };
    const std::string steps = line("move", foreign) + "wait 300\nshot foreign.png\n" +
                              line("click", forces.carrierFleet) + "wait 500\n" +
                              line("click", in(536 + 24, 180 + 10)) + "wait 500\n" +
                              line("click", POINT{places.select.x + 40, places.select.y + 8 + 8}) +
                              "wait 500\nshot organised.png\n" + page(1, 1) + "shot lowerair.png\n" +
                              page(1, 2) + "shot lowerdivisions.png\n" + page(0, 1) + "shot upperair.png\n" +
                              page(1, 0) + "shot lowerships.png\n";
    const ScriptRun run = runScript("fleet_info_pages", steps);
    ASSERT_TRUE(run.result.scheduled) << run.result.log;
    EXPECT_EQ(run.result.exitCode, 0) << run.result.log;
    EXPECT_FALSE(run.result.messageBoxes) << run.result.log;

    auto shot = [&](const char* name) { return qorv::test::readPngFile(run.shots / name); };
    const ArgbPicture organised = shot("organised.png"), lowerAir = shot("lowerair.png"),
                      lowerDivisions = shot("lowerdivisions.png"), upperAir = shot("upperair.png"),
                      lowerShips = shot("lowerships.png");
    // A panel's list header band tells its page.
    const auto header = [&](const ArgbPicture& p, int panel) {
        return qorv::test::pictureArea(p, c.x + 137, c.y + 36 + 204 * panel, 446, 16);
    };
    // The upper panel's header is the ship page's, then the aircraft page's; the lower one follows
    // its own buttons: ships, aircraft, divisions, and ships again under the aircraft.
    EXPECT_EQ(header(lowerAir, 0), header(organised, 0));
    EXPECT_EQ(header(lowerDivisions, 0), header(organised, 0));
    EXPECT_NE(header(lowerAir, 1), header(organised, 1));
    EXPECT_NE(header(lowerDivisions, 1), header(lowerAir, 1));
    EXPECT_NE(header(lowerDivisions, 1), header(organised, 1));
    EXPECT_NE(header(upperAir, 0), header(organised, 0));
    EXPECT_EQ(header(upperAir, 1), header(lowerDivisions, 1));
    EXPECT_EQ(header(lowerShips, 1), header(organised, 1));
    EXPECT_EQ(header(lowerShips, 0), header(upperAir, 0));
}

// Whether the carrier takes an air unit more: fewer than eight aboard.
bool carrierHasRoom(WORD ship) {
    return (getUDtype(getTDnoUnit(0, ship)) & 0xFE) == kAircraftCarrierKind &&
           listTDcarried(0, ship, nullptr, 1) < 8;
}

// The ships of a squadron, by troop number.
std::vector<WORD> shipsOf(WORD corps) {
    return troopsOfSquadron(0, corps);
}

// For the drops into the other panel: the window's fleet at sea has a carrier squadron of two or
// more ships and aircraft aboard; the other fleet at sea (not a command fleet) has a carrier
// squadron with room first, led by a carrier with room for an air unit.
FleetPair carrierFleetsForDrops(const WORD[2]) {
    FleetPair pair;
    const auto firstSquadron = [](WORD f) {
        std::array<WORD, kFleetSquadronCapacity> squadrons{};
        return getCpDlistSubordFor(0, f, squadrons, 0) > 0 ? static_cast<WORD>(squadrons[0] & 0xFFF)
                                                           : kNoSquadron;
    };
    for (WORD f = 0; f < kFleetsPerCountry && pair.own == kFleetsPerCountry; ++f) {
        if (!deployedFleet(f) || checkFDstay(0, f) != 0) continue;
        for (WORD corps : squadronsOfFleet(0, f)) {
            const std::vector<WORD> ships = shipsOf(corps);
            if (getCpDkind(0, corps) == 1 && ships.size() >= 2 && compTDcarriedNum(0, ships[0]) > 0)
                pair.own = f;
        }
    }
    for (WORD f = 0; f < kFleetsPerCountry && pair.other == kFleetsPerCountry; ++f) {
        if (f == pair.own || !deployedFleet(f) || checkFDstay(0, f) != 0 || checkFDcommand(0, f) != 0)
            continue;
        const WORD corps = firstSquadron(f);
        if (corps != kNoSquadron && getCpDkind(0, corps) == 1 && shipsOf(corps).size() < 6 &&
            carrierHasRoom(getCpDnoFlagship(0, corps)))
            pair.other = f;
    }
    return pair;
}

// Where the drops of the second run start and end, as indexes into each fleet's row of places.
struct DropPlaces {
    int movingShip = -1;    // the window's fleet: a carrier that does not lead its squadron
    int takingCarrier = -1; // the other fleet: the leader of its first squadron
    int airRow = -1;        // the window's fleet's aircraft page, once the carrier left: the first
                            // row with an air unit
    int takingRow = -1;     // the other fleet's aircraft page, once the carrier came: the row of
                            // the carrier that takes the air unit
    int takingUnits = 0;    // the air units aboard it before
};

TEST(FleetInfoScript, AShipJoinsTheOtherPanelsSquadronAndAnAirUnitBoardsItsCarrier) {
    const char* data = std::getenv("QORV_SRCPATH");
    if (data == nullptr || !fs::exists(fs::path(data) / "game/uibattle.ktq"))
        QORV_MISSING("the build's data tree is not made");
    const fs::path dir = qorv::test::makeScratchDir("fleet_info_drops");
    ASSERT_EQ(qorv::test::putInSlotOne(fs::path(data) / "game/uibattle.ktq", dir / "dst"), "");
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    readInstallPaths();
    Forces forces;
    DropPlaces drops;
    // The other fleet's ships on a row of places too; the window's fleet's air units worn down to
    // one aircraft each, so that one fits aboard the other carrier without a merge.
    const auto adjust = [&](const FleetPair& pair) {
        std::array<WORD, kFleetTroopCapacity> keys{};
        int n = getTDlistOfFleet(0, pair.other, keys, 0);
        for (int i = 0; i < n; ++i) {
            const WORD troop = static_cast<WORD>(keys[static_cast<std::size_t>(i)] & 0xFFF);
            setTDformationPos(0, troop, static_cast<BYTE>(8 * i), 8);
            if (checkTDfleetFlagship(0, troop) == 1) drops.takingCarrier = i;
        }
        const WORD taking = static_cast<WORD>(keys[static_cast<std::size_t>(drops.takingCarrier)] & 0xFFF);
        drops.takingUnits = listTDcarried(0, taking, nullptr, 1);
        n = getTDlistOfFleet(0, pair.own, keys, 0);
        for (int i = 0; i < n; ++i) {
            const WORD troop = static_cast<WORD>(keys[static_cast<std::size_t>(i)] & 0xFFF);
            if (drops.movingShip < 0 && getCpDkind(0, getTDnoCorps(0, troop)) == 1 &&
                checkTDcorpsFlagship(0, troop) == 0)
                drops.movingShip = i;
            std::array<WORD, 16> carried{};
            const WORD aboard = listTDcarried(0, troop, carried.data(), 1);
            for (WORD k = 0; k < aboard && k < carried.size(); ++k)
                setTDnum(0, static_cast<WORD>(carried[k] & 0xFFF), 1);
        }
        const WORD moving = static_cast<WORD>(keys[static_cast<std::size_t>(drops.movingShip)] & 0xFFF);
        // The aircraft page lists the carriers by troop number.
        std::array<WORD, kFleetTroopCapacity> others{};
        const int m = getTDlistOtherCarrier(0, pair.other, 1, others);
        drops.takingRow = moving < taking ? 1 : 0;
        for (int i = 0; i < m; ++i)
            if ((others[static_cast<std::size_t>(i)] & 0xFFF) < taking) ++drops.takingRow;
        n = getTDlistOtherCarrier(0, pair.own, 1, keys);
        int row = 0;
        for (int i = 0; i < n && drops.airRow < 0; ++i) {
            const WORD carrier = static_cast<WORD>(keys[static_cast<std::size_t>(i)] & 0xFFF);
            if (carrier == moving) continue;
            if (listTDcarried(0, carrier, nullptr, 1) > 0) drops.airRow = row;
            ++row;
        }
    };
    ASSERT_TRUE(prepareSave(dir / "dst/USER01.KTQ", forces, carrierFleetsForDrops, adjust))
        << "no two fleets of the player's at sea with carriers that fit";
    ASSERT_GE(drops.movingShip, 0);
    ASSERT_GE(drops.takingCarrier, 0);
    ASSERT_GE(drops.airRow, 0);
    ASSERT_LT(drops.airRow, 8) << "the row is out of the picture's view";
    ASSERT_LT(drops.takingRow, 8) << "the row is out of the picture's view";
    ASSERT_LT(drops.takingUnits, 8);

    const InfoPlaces places = infoPlaces(forces);
    const POINT c = places.client;
    auto in = [&](int x, int y) { return POINT{c.x + x, c.y + y}; };
    auto drag = [&](POINT from, POINT to) {
        const POINT a = in(from.x, from.y), b = in(to.x, to.y);
        return "drag " + std::to_string(a.x) + " " + std::to_string(a.y) + " " + std::to_string(b.x) + " " +
               std::to_string(b.y) + "\n";
    };
    // 編成▼, the other fleet picked in the selection window; the carrier dragged from the upper
    // formation onto the lower one's open water (its first squadron is the one shown); then on the
    // upper aircraft page the first air unit onto the lower formation's leading carrier; then the
    // lower panel's own aircraft page, where the carrier's row is picked.
    const std::string steps =
        line("click", forces.carrierFleet) + "wait 500\n" + line("click", in(536 + 24, 180 + 10)) +
        "wait 500\n" + line("click", POINT{places.select.x + 40, places.select.y + 8 + 8}) +
        "wait 500\nshot organised.png\n" + drag({16 * drops.movingShip + 6, 48 + 16 + 6}, {100, 252 + 100}) +
        "wait 500\nshot shipmoved.png\n" + line("click", in(32 + 24, 30 + 9)) +
        "wait 300\nshot aircraft.png\n" +
        drag({16 + 6, 48 + 16 * drops.airRow + 8}, {16 * drops.takingCarrier + 6, 252 + 16 + 6}) +
        "wait 500\nshot boarded.png\n" + line("click", in(32 + 24, 234 + 9)) + "wait 300\n" +
        line("click", in(6, 252 + 16 * drops.takingRow + 8)) + "wait 300\nshot taken.png\n";
    const ScriptRun run = runScript("fleet_info_drops", steps);
    ASSERT_TRUE(run.result.scheduled) << run.result.log;
    EXPECT_EQ(run.result.exitCode, 0) << run.result.log;

    auto shot = [&](const char* name) { return qorv::test::readPngFile(run.shots / name); };
    const ArgbPicture organised = shot("organised.png"), moved = shot("shipmoved.png"),
                      aircraft = shot("aircraft.png"), boarded = shot("boarded.png");
    const auto upper = [&](const ArgbPicture& p) {
        return qorv::test::pictureArea(p, c.x, c.y + 48, 128, 128);
    };
    const auto lower = [&](const ArgbPicture& p) {
        return qorv::test::pictureArea(p, c.x, c.y + 252, 128, 128);
    };
    // The carrier left the upper formation and stands in the lower one, where it was dropped.
    EXPECT_NE(upper(organised), upper(moved));
    EXPECT_NE(lower(organised), lower(moved));
    EXPECT_NE(qorv::test::pictureArea(organised, c.x + 96, c.y + 252 + 96, 16, 16),
              qorv::test::pictureArea(moved, c.x + 96, c.y + 252 + 96, 16, 16));
    // The air unit left its carrier's row for the other fleet's carrier: the upper aircraft picture
    // changed and its member list lost a line, the lower panel still shows its formation, and no
    // notice or question came up.
    EXPECT_NE(upper(aircraft), upper(boarded));
    EXPECT_EQ(lower(moved), lower(boarded));
    const auto members = [&](const ArgbPicture& p) {
        return qorv::test::pictureArea(p, c.x + 137, c.y + 48, 430, 128);
    };
    EXPECT_NE(members(aircraft), members(boarded));
    // Its row picked there lists one air unit more than the carrier held: a name on the line
    // after the old last one, none on the line after that.
    const ArgbPicture taken = shot("taken.png");
    const auto named = [&](int line) {
        return countOf(taken, c.x + 137 + 24, c.y + 252 + 16 * line, 120, 14, kNameWhite) > 20;
    };
    EXPECT_TRUE(named(drops.takingUnits));
    if (drops.takingUnits + 1 < 8) {
        EXPECT_FALSE(named(drops.takingUnits + 1));
    }
    EXPECT_EQ(run.result.log.find("trace notice: 搭載"), std::string::npos) << run.result.log;
    EXPECT_EQ(run.result.log.find("trace notice: 戦隊"), std::string::npos) << run.result.log;
    EXPECT_EQ(run.result.log.find("trace question: 艦"), std::string::npos) << run.result.log;
}

} // namespace
