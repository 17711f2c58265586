// The prepared games and deployment scripts of the built data tree: every new-game command of the
// opening screen starts its scenario from its prepared game without a complaint, and a save of it
// loads back to the same bytes; the battle test save is a fleet against a garrisoned base; every script, run
// over its scenario as the content build runs it, reads to its END_MARK without a complaint and lays out the
// fleets it names, with every carried unit fitting its ship; every prepared game and exercise save loads and
// saves back the same.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Class/window_handles.h"
#include "battleui/map_point_units.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_movement.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "flow/deploy_scripts.h"
#include "flow/event_table.h"
#include "flow/national_power_setup.h"
#include "flow/scenario_authoring.h"
#include "game/save_file.h"
#include "game/scenario_loading.h"
#include "game/startup_chain.h"
#include "nations/operation_plans.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/sys/cp932.h"
#include "platform/win/desktop.h"
#include "platform/win/input.h"
#include "platform/win_fixture.h"
#include "shell/data_files.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shipyard/deployment_rules.h"
#include "strategy/daily_movement.h"
#include "strategy/main_menu.h"
#include "strategy/main_mode.h"
#include "strategy/map_geometry.h"
#include "strategy/opening_screen.h"
#include "strategy/strategic_map_view.h"
#include "support/env_guard.h"
#include "support/fresh_state.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

std::string joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const auto& t : texts)
        all += "[" + t + "] ";
    return all;
}

int fleetCount(WORD country) {
    int n = 0;
    for (WORD fleet = 0; fleet < 16; ++fleet)
        n += checkFDexistence(country, fleet) ? 1 : 0;
    return n;
}

// Every unit carried by a ship of the major powers may board it (its boarding mask meets the ship's
// carrier mask), and no ship holds more than its room: an air unit takes a place for each aircraft,
// any other unit the room its type takes.
void expectCarriedUnitsFitTheirShips() {
    for (WORD country = 0; country < kMajorPowerCount; ++country) {
        std::vector<int> aboard(getMaxTroop(country), 0);
        for (WORD troop = 0; troop < getMaxTroop(country); ++troop) {
            if (!checkTDexistence(country, troop) || !checkTDfCarry(country, troop)) continue;
            const WORD type = getTDnoUnit(country, troop);
            const WORD carrier = getTDnoCarrier(country, troop);
            ASSERT_GT(carrier, 0);
            ASSERT_LE(carrier, aboard.size());
            const WORD ship = getTDnoUnit(country, static_cast<WORD>(carrier - 1));
            EXPECT_NE(getUDfhCarrier(type) & getUDfCarrier(ship), 0)
                << "type " << type << " on type " << ship;
            aboard[carrier - 1] += (getUDtype(type) & 0x40) ? getTDnum(country, troop) : getUDrCarrier(type);
        }
        for (WORD troop = 0; troop < aboard.size(); ++troop) {
            if (aboard[troop] == 0) continue;
            const char* name = reinterpret_cast<const char*>(pgetTDsName(country, troop));
            EXPECT_LE(aboard[troop], getUDrCarrier(getTDnoUnit(country, troop)))
                << cp932ToUtf8(std::string(name, strnlen(name, 20)));
        }
    }
}

// Every aircraft of the major powers that no ship carries is stationed at a base (troop type 4, its
// base in the squadron field) that can serve it: a seaplane needs a port, any other an airfield. A
// squadron of aircraft alone would stand outside every base and never act as a base air unit.
// Returns the stationed air units by country.
std::vector<int> expectAirUnitsStationedAtBasesThatServeThem() {
    std::vector<int> stationed(kMajorPowerCount, 0);
    for (WORD country = 0; country < kMajorPowerCount; ++country) {
        for (WORD troop = 0; troop < getMaxTroop(country); ++troop) {
            if (!checkTDexistence(country, troop) || checkTDfCarry(country, troop)) continue;
            const WORD type = getTDnoUnit(country, troop);
            if (!isAircraftKind(getUDtype(type))) continue;
            const char* name = reinterpret_cast<const char*>(pgetTDsName(country, troop));
            SCOPED_TRACE(cp932ToUtf8(std::string(name, strnlen(name, 20))));
            EXPECT_EQ(getTDtype(country, troop), kAtBaseType);
            const WORD base = getTDnoCorps(country, troop);
            EXPECT_LT(base, getSDnumBase());
            if (base >= getSDnumBase()) continue;
            EXPECT_EQ(getUDairKind(type) == 1 ? checkEnablePort(base) : checkEnableAirport(base), 1);
            ++stationed[country];
        }
    }
    return stationed;
}

int troopCount(WORD country) {
    int n = 0;
    for (WORD troop = 0; troop < getMaxTroop(country); ++troop)
        n += checkTDexistence(country, troop) ? 1 : 0;
    return n;
}

// The ships already on the player's slips when a phase starts: five lines in phase 4, three in
// phases 1, 5, 7 and 8.
WORD slipsOfPhase(BYTE phase) {
    if (phase == 4) return 5;
    return phase == 1 || phase == 5 || phase == 7 || phase == 8 ? 3 : 0;
}

// The story's windows stay closed: the fixture drives the main window by messages with no player
// to close a message or answer a question, and a new game's first entry to the map may have its
// story speak (the realm grown large by June 1942, say). Questions take their yes; no design
// request is taken.
constexpr EventScriptCalls kQuietStory = {
    .showEventMessage = [](int) {},
    .showEventPortrait = [](int, int) {},
    .showEventTitled = [](int, int) {},
    .askQuestion = [](int) { return 1; },
    .openEventPicture = [](int) {},
    .closeEventPicture = [] {},
    .updateOperationPlan = updateOperationPlan,
    .startDesignRequestEvent = [](HWND) { return 1; },
    .enterDesignMode = [] {},
};

// The real main window over the build's data tree, with the game's tables allocated.
class PreparedGamesTest : public qorv::test::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        dir_ = qorv::test::makeScratchDir("prepared_games");
        makeIniPath(nullptr);
        gIniPath = utf8ToCp932((dir_ / "qorv.ini").string());
        readInstallPaths();
        gMainMode = 0;
        setSaveClock(qorv::test::fixedSaveClock);
        ASSERT_EQ(initModules(), 1);
        ASSERT_EQ(registerWindowClasses(nullptr), 1);
        ASSERT_EQ(createMainWindow(nullptr, SW_SHOW), 1);
        ASSERT_EQ(registerGlobalClasses(nullptr), 1);
        main_ = getWindowHandle(0);
        setEventScriptCallsForTest(&kQuietStory);
    }
    void TearDown() override {
        setEventScriptCallsForTest(nullptr);
        platform::setKeyDown(VK_SHIFT, false);
        if (IsWindow(main_)) DestroyWindow(main_);
        platform::pumpReadyMessages();
        exitModules();
        gMainMode = 0;
        setSaveClock(nullptr);
        WindowTest::TearDown();
    }
    static void pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    std::string path(const std::string& name) const { return utf8ToCp932((dir_ / name).string()); }

    fs::path dir_;
    HWND main_ = nullptr;
};

struct NewGameCommand {
    UINT command;
    BYTE scenario;
};
// The opening screen's menu: the two war preparations, the regular game, the named scenarios and
// the extra game.
constexpr NewGameCommand kNewGameCommands[] = {{40030, 0}, {40023, 1}, {40029, 3}, {40032, 4},
                                               {40033, 5}, {40034, 6}, {40035, 7}, {30000, 8}};

TEST_F(PreparedGamesTest, EveryNewGameCommandStartsItsScenarioAndItsSaveLoadsBackTheSame) {
    for (const NewGameCommand& c : kNewGameCommands) {
        SCOPED_TRACE("scenario " + std::to_string(c.scenario));
        // Each from the opening screen, where no mode-change question is asked.
        SendMessageA(main_, kMsgSetMode, 0, 0);
        pump();
        qorv::test::freshHeadless();
        // The extra game asks for the powers' figures first: 開始 takes them as they stand.
        if (c.command == kCmdExtraGame) {
            auto& backend = platform::headless::backend();
            backend.scheduleAt(backend.now() + 100, [] {
                if (HWND setup = nationalPowerSetupWindow())
                    PostMessageA(setup, WM_COMMAND, kSetupStartButton, 0);
            });
        }
        SendMessageA(main_, WM_COMMAND, c.command, 0);
        pump();
        ASSERT_TRUE(qorv::test::shownBoxTexts().empty()) << joined(qorv::test::shownBoxTexts());
        EXPECT_EQ(gMainMode, 1);
        EXPECT_EQ(getUDphase(), c.scenario);
        // The prepared game brought forces for both sides.
        EXPECT_GT(fleetCount(0), 0);
        EXPECT_GT(fleetCount(1), 0);
        EXPECT_GT(troopCount(0), 50);
        EXPECT_GT(troopCount(1), 30);
        // The prepared game's ships on the slips are the ones the new game keeps.
        for (WORD line = 0; line < 20; ++line)
            EXPECT_EQ(getPLno(0, 0, line) != 0, line < slipsOfPhase(c.scenario)) << "line " << line;
        // The first month's orders are paid from the month's industrial points, which a new game
        // holds as a month's first step gives them.
        for (WORD country = 0; country < kMajorPowerCount; ++country) {
            if (checkCDenter(country) != 1) continue;
            EXPECT_GT(getCDprofPoint(country), 0) << "country " << country;
            EXPECT_EQ(getCDprofPoint(country), getCDfPoint(country)) << "country " << country;
        }

        const std::string first = path("first.ktq");
        const std::string second = path("second.ktq");
        ASSERT_EQ(saveAllData(first.c_str()), 1);
        ASSERT_EQ(loadAllData(first.c_str()), 1);
        ASSERT_EQ(saveAllData(second.c_str()), 1);
        const std::string a = qorv::test::readFileBytes(dir_ / "first.ktq");
        EXPECT_GT(a.size(), kUserHeaderSize);
        EXPECT_EQ(a, qorv::test::readFileBytes(dir_ / "second.ktq"));
        EXPECT_TRUE(qorv::test::shownBoxTexts().empty()) << joined(qorv::test::shownBoxTexts());
    }
}

// The player's fleets a script leaves: the fleets before 第９艦隊 in order, 第９艦隊 as fleet 8 and
// ヴェルトラ艦隊 as fleet 9, with the numbers between them free again; in phase 4 there is no
// ヴェルトラ艦隊 and 第９艦隊 frees them itself; in phase 7 the script's fleets 0 and 1 are still
// there, since the new game, not the script, destroys them.
struct ScriptCase {
    int script;
    int phase; // -1: the test scenario
    std::vector<WORD> playerFleets;
};
const std::vector<WORD> kCampaignFleets = {0, 1, 2, 3, 4, 8, 9};
const ScriptCase kScripts[] = {
    {0, 0, kCampaignFleets},
    {1, 1, kCampaignFleets},
    {2, 2, kCampaignFleets},
    {3, 3, kCampaignFleets},
    {4, 4, {0, 1, 2, 3, 4, 8}},
    {5, 5, kCampaignFleets},
    {6, 6, kCampaignFleets},
    {7, 7, kCampaignFleets},
    {8, 8, kCampaignFleets},
    {9, -1, {0}},
    {10, -1, {0}},
    {11, -1, {0}},
    {12, -1, {}},
    {13, -1, {0}},
};

TEST_F(PreparedGamesTest, EveryScriptReadsToItsEndOverItsScenarioWithoutAComplaint) {
    qorv::test::EnvGuard developer("QORV_DEVELOPER", "1");
    for (const ScriptCase& c : kScripts) {
        SCOPED_TRACE(cp932ToUtf8(deployScriptFileName(c.script)));
        platform::setKeyDown(VK_SHIFT, true);
        const int started = c.phase >= 0 ? loadScenarioNo(c.phase) : loadTaimanScenario();
        platform::setKeyDown(VK_SHIFT, false);
        ASSERT_EQ(started, 1);
        // The developer's scenario build step by step, so that a complaint names its step. The
        // ships on the player's slips: their types exist and fill the phase's first lines.
        const BYTE phase = getUDphase();
        resetForScenarioBuild();
        qorv::test::freshHeadless();
        enterPhaseProductionPresets(phase);
        EXPECT_TRUE(qorv::test::shownBoxTexts().empty()) << joined(qorv::test::shownBoxTexts());
        const WORD slips = slipsOfPhase(phase);
        for (WORD line = 0; line < 20; ++line) {
            EXPECT_EQ(getPLno(0, 0, line) != 0, line < slips) << "line " << line;
            EXPECT_EQ(getPLday(0, 0, line) != 0, line < slips) << "line " << line;
        }
        qorv::test::freshHeadless();
        EXPECT_EQ(runDeployScript(c.script), 1);
        EXPECT_TRUE(qorv::test::shownBoxTexts().empty()) << joined(qorv::test::shownBoxTexts());
        placePhaseFleets(phase);
        // The fleets sent out to their opening points are at sea with their squadrons, not in port
        // at a "base" numbered by the point's x.
        std::vector<WORD> outAtSea;
        if (c.phase == 1 || c.phase == 5 || c.phase == 8) outAtSea = {0, 1, 8, 9};
        if (c.phase == 4) outAtSea = {0, 1, 8};
        for (WORD fleet : outAtSea) {
            SCOPED_TRACE("fleet " + std::to_string(fleet));
            DWORD point = 0;
            getFDposition(0, fleet, &point);
            EXPECT_GE(point & 0xFFFF, 400u);
            EXPECT_EQ(checkFDstay(0, fleet), 0);
            int members = 0;
            for (WORD corps = 0; corps < kSquadronsPerPower; ++corps) {
                if (!checkCpDexistence(0, corps) || getCpDnoFleet(0, corps) != fleet) continue;
                ++members;
                DWORD corpsPoint = 0;
                getCpDposition(0, corps, &corpsPoint);
                EXPECT_EQ(corpsPoint, point);
                EXPECT_EQ(getCpDstatus(0, corps) & 0x10, 0);
            }
            EXPECT_GT(members, 0);
            // No move to make: the first day's movement leaves the fleet where it lies.
            for (WORD slot = 0; slot < kStrTargetCount; ++slot) {
                DWORD target = 0;
                getFDstrTarget(0, fleet, slot, &target);
                EXPECT_EQ(target, kNoStrTarget) << "slot " << slot;
            }
            moveStrUnitsDaily(0, fleet, 1);
            DWORD after = 0;
            getFDposition(0, fleet, &after);
            EXPECT_EQ(after, point);
        }
        std::vector<WORD> fleets;
        for (WORD fleet = 0; fleet < 16; ++fleet)
            if (checkFDexistence(0, fleet)) fleets.push_back(fleet);
        EXPECT_EQ(fleets, c.playerFleets);
        EXPECT_GT(troopCount(0), 0);
        EXPECT_GT(troopCount(1), 0);
        expectCarriedUnitsFitTheirShips();
        const std::vector<int> stationedAir = expectAirUnitsStationedAtBasesThatServeThem();
        // Every major power of a campaign starts with base air units.
        for (WORD country = 0; country < kMajorPowerCount && c.phase >= 0; ++country)
            EXPECT_GT(stationedAir[country], 0) << "country " << country;
    }
}

// Every prepared game, exercise save and battle save of the tree.
constexpr const char* kPreparedGames[] = {
    "scen001.ktq",   "scen002.ktq",       "scen003.ktq",  "scen004.ktq",         "scen005.ktq",
    "scen006.ktq",   "scen007.ktq",       "scen008.ktq",  "scen009.ktq",         "taiman.ktq",
    "ENSYUU1.KTQ",   "ENSYUU2.KTQ",       "ENSYUU3.KTQ",  "ENSYUU4.KTQ",         "ENSYUU5.KTQ",
    "tacbattle.ktq", "autobattle.ktq",    "uibattle.ktq", "endgame.ktq",         "lostcapital.ktq",
    "newtypes.ktq",  "designrequest.ktq", "shipyard.ktq", "diplomacyevents.ktq", "logistics.ktq"};

// Every prepared game read over a running game, saved, read and saved again: the two saves are the
// same bytes.
TEST_F(PreparedGamesTest, EveryPreparedGameLoadsAndSavesBackTheSame) {
    {
        qorv::test::EnvGuard developer("QORV_DEVELOPER", "1");
        platform::setKeyDown(VK_SHIFT, true);
        ASSERT_EQ(loadTaimanScenario(), 1);
        platform::setKeyDown(VK_SHIFT, false);
    }
    const std::string game = std::string(getSrcPath()) + "game/";
    for (const char* name : kPreparedGames) {
        SCOPED_TRACE(name);
        qorv::test::freshHeadless();
        ASSERT_EQ(loadAllData((game + name).c_str()), 1);
        EXPECT_EQ(loadedScenarioFilesComplete(), 1);
        const bool forces = std::string(name) != "taiman.ktq";
        EXPECT_EQ(troopCount(0) > 0, forces);
        EXPECT_EQ(troopCount(1) > 0, forces);
        const std::string first = path("first.ktq");
        const std::string second = path("second.ktq");
        ASSERT_EQ(saveAllData(first.c_str()), 1);
        ASSERT_EQ(loadAllData(first.c_str()), 1);
        ASSERT_EQ(saveAllData(second.c_str()), 1);
        EXPECT_EQ(qorv::test::readFileBytes(dir_ / "first.ktq"),
                  qorv::test::readFileBytes(dir_ / "second.ktq"));
        EXPECT_TRUE(qorv::test::shownBoxTexts().empty()) << joined(qorv::test::shownBoxTexts());
    }
}

// A player who copies a prepared game into a save slot loads it as his own save from a running
// game: each passes every check a save from outside the tree is held to (its header, the data files
// its scenario record names, their kinds and sizes, the tables' rules) and loads.
TEST_F(PreparedGamesTest, EveryPreparedGameLoadsAsAPlayersSaveFromARunningGame) {
    const std::string game = std::string(getSrcPath()) + "game/";
    ASSERT_EQ(loadAllData((game + "scen002.ktq").c_str()), 1);
    for (const char* name : kPreparedGames) {
        SCOPED_TRACE(name);
        qorv::test::freshHeadless();
        fs::copy_file(fs::path(cp932ToUtf8(game + name)), dir_ / "USER01.KTQ",
                      fs::copy_options::overwrite_existing);
        EXPECT_EQ(loadGameFile(path("USER01.KTQ").c_str(), SaveOrigin::Player), LoadResult::Loaded)
            << joined(platform::headless::backend().debugLog());
        EXPECT_EQ(loadedScenarioFilesComplete(), 1);
        EXPECT_TRUE(qorv::test::shownBoxTexts().empty()) << joined(qorv::test::shownBoxTexts());
    }
}

// The base the player's troops attack by day; the scenario's base count when none does.
WORD playersDayAttackTarget() {
    for (WORD t = 0; t < getMaxTroop(0); ++t)
        if (checkTDexistence(0, t) == 1 && getTDstrAction(0, t) == 4) return getTDstrActionTarget(0, t);
    return getSDnumBase();
}

// A game opens where the player's forces are: every prepared game and exercise save keeps its map
// view centred on the player's capital, the battle test save on its battle's base and the
// delegated-battle save on the base its first battle is fought at, for the view a main window from
// the opening screen has.
TEST_F(PreparedGamesTest, EveryGameOpensItsViewOnThePlayersForces) {
    const std::string game = std::string(getSrcPath()) + "game/";
    WORD view[2] = {};
    defaultStrViewSize(kOpeningClientWidth, kOpeningClientHeight, view);
    setMapViewPixelSize(view);
    const int width = view[0] / 8, height = view[1] / 8;
    for (const char* name :
         {"scen001.ktq", "scen002.ktq", "scen003.ktq", "scen004.ktq", "scen005.ktq", "scen006.ktq",
          "scen007.ktq", "scen008.ktq", "scen009.ktq", "taiman.ktq", "ENSYUU1.KTQ", "ENSYUU2.KTQ",
          "ENSYUU3.KTQ", "ENSYUU4.KTQ", "ENSYUU5.KTQ", "tacbattle.ktq", "autobattle.ktq", "uibattle.ktq"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(loadAllData((game + name).c_str()), 1);
        WORD base = getCDnoBase(0);
        if (std::string(name) == "tacbattle.ktq") base = static_cast<WORD>(getUDselBase() - 1);
        if (std::string(name) == "autobattle.ktq") {
            for (WORD b = 0; b < getSDnumBase(); ++b)
                if (std::memcmp(pgetBDnamebase(b), "WHH", 3) == 0) base = b;
        }
        if (std::string(name) == "uibattle.ktq") base = playersDayAttackTarget();
        ASSERT_LT(base, getSDnumBase());
        WORD cell[2] = {};
        getBDposition(base, cell);
        WORD at[2] = {};
        getUDviewPos(at);
        EXPECT_EQ(isCellInStrView(POINT{cell[0], cell[1]}), 1);
        EXPECT_EQ((at[0] / 8 + width / 2) % 800, cell[0]);
        EXPECT_LE(std::abs(at[1] / 8 + height / 2 - cell[1]), 1);
    }
}

// The battle test save: a day battle at a base of a power at war with the player, whose
// headquarters and battery stand fortified to the full and whose garrison division is in the
// battle; the player's side is the ships of one fleet and what they carry, and no troop that
// stands at a base (whose number a ship would hold as its squadron's) came along.
// The shipyard save: the player has the month's industrial points, and the carriers at the home
// base take the carrier fighters of the stock.
TEST_F(PreparedGamesTest, TheShipyardSaveHasTheMonthsIndustryAndCarriersAtTheHomeBase) {
    const std::string save = std::string(getSrcPath()) + "game/shipyard.ktq";
    if (!fs::exists(save)) QORV_MISSING("the build's data tree has no shipyard save");
    ASSERT_EQ(loadAllData(save.c_str()), 1);
    EXPECT_GT(getCDprofPoint(0), 0);
    EXPECT_EQ(getCDprofPoint(0), getCDfPoint(0));
    std::size_t carriers = 0;
    for (const BYTE kind : stockAircraftKinds(0))
        for (const WORD type : stockAircraftTypes(0, kind))
            carriers = std::max(carriers, airDestinations(0, type).size() - 1);
    EXPECT_GT(carriers, 0u);
}

TEST_F(PreparedGamesTest, TheBattleTestSaveIsAFleetAgainstAGarrisonedBase) {
    const std::string save = std::string(getSrcPath()) + "game/tacbattle.ktq";
    if (!fs::exists(save)) QORV_MISSING("the build's data tree has no battle test save");
    ASSERT_EQ(loadAllData(save.c_str()), 1);
    ASSERT_NE(getUDselBase(), 0);
    const WORD base = static_cast<WORD>(getUDselBase() - 1);
    const BYTE owner = getBDnoCountry(base);
    ASSERT_LT(owner, kNoOwner);
    EXPECT_NE(owner, 0);
    EXPECT_EQ(getCDdiplo(0, owner), 3);
    for (const BuildingKind kind : {BuildingKind::Headquarters, BuildingKind::Battery}) {
        const WORD b = searchBdDkind(base, kind);
        ASSERT_LT(b, kBuildingsPerBase) << int(kind);
        EXPECT_EQ(getBdDmaxEndu(base, b), kMaxBuildingEndurance) << int(kind);
        EXPECT_EQ(getBdDendurance(base, b), kMaxBuildingEndurance) << int(kind);
    }
    int garrison = 0;
    std::vector<WORD> fleets;
    for (WORD i = 0; i < getTTTtroopCount(); ++i) {
        WORD c = 0;
        WORD t = 0;
        getTTTtroop(i, &c, &t);
        if (c == owner && checkTDenter(c, t) != 0 && getUDtype(getTDnoUnit(c, t)) == 1) ++garrison;
        if (c != 0) continue;
        EXPECT_NE(getTDtype(c, t), kAtBaseType) << "troop " << t;
        const BYTE corps = getTDnoCorps(c, t);
        if (corps < kSquadronsPerPower) fleets.push_back(getCpDnoFleet(c, corps));
    }
    EXPECT_GT(garrison, 0) << "the garrison's divisions";
    ASSERT_FALSE(fleets.empty());
    for (const WORD fleet : fleets)
        EXPECT_EQ(fleet, fleets.front());
}

// The exercise saves: each holds its battle set up, the game in the tactical mode, so that loading
// one starts the fight: at the base attacked, or at sea for 特殊戦術, whose American fleet has put
// out of Guam's port. The fleet lying at one base is in the battle whole, and so is a side at the
// other; ships in port hold their fire only in the two base exercises.
TEST_F(PreparedGamesTest, EveryExerciseSaveHoldsItsBattleSetUp) {
    struct Exercise {
        const char* save;
        const char* from;   // the code of the base the attacking fleet lies at
        const char* target; // the code of the base attacked, or the one the attacked fleet left
        bool portHoldsFire;
        bool atSea;
    };
    const Exercise kExercises[] = {{"ENSYUU1.KTQ", "SPN", "GUM", false, false},
                                   {"ENSYUU2.KTQ", "SPN", "GUM", false, false},
                                   {"ENSYUU3.KTQ", "SPN", "GUM", true, false},
                                   {"ENSYUU4.KTQ", "GUM", "SPN", true, false},
                                   {"ENSYUU5.KTQ", "SPN", "GUM", false, true}};
    const std::string game = std::string(getSrcPath()) + "game/";
    const auto baseByCode = [](const char* code) {
        for (WORD b = 0; b < getSDnumBase(); ++b)
            if (std::memcmp(pgetBDnamebase(b), code, 3) == 0) return b;
        return getSDnumBase();
    };
    for (const Exercise& exercise : kExercises) {
        SCOPED_TRACE(exercise.save);
        if (!fs::exists(game + exercise.save)) {
            QORV_MISSING("the build's data tree has no exercise saves");
        }
        qorv::test::freshHeadless();
        ASSERT_EQ(loadAllData((game + exercise.save).c_str()), 1)
            << joined(platform::headless::backend().debugLog());
        EXPECT_EQ(getUDmode(), 1);
        const WORD from = baseByCode(exercise.from);
        const WORD target = baseByCode(exercise.target);
        ASSERT_LT(from, getSDnumBase());
        ASSERT_LT(target, getSDnumBase());
        EXPECT_EQ(getUDselBase(), exercise.atSea ? 0 : target + 1);
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::BaseBattle) != 0, exercise.portHoldsFire);
        const BYTE attacker = getBDnoCountry(from);
        const BYTE defender = getBDnoCountry(target);
        ASSERT_NE(attacker, defender);
        std::vector<int> inBattle(kMaxCountries, 0);
        std::vector<WORD> fleets;
        for (WORD i = 0; i < getTTTtroopCount(); ++i) {
            WORD c = 0;
            WORD t = 0;
            getTTTtroop(i, &c, &t);
            ASSERT_LT(c, kMaxCountries);
            ++inBattle[c];
            const BYTE corps = getTDnoCorps(c, t);
            if (exercise.atSea && c != attacker && corps < kSquadronsPerPower) {
                EXPECT_EQ(checkFDstay(c, getCpDnoFleet(c, corps)), 0) << "troop " << t << " out of port";
            }
            if (c == attacker && checkTDfCarry(c, t) == 0) {
                ASSERT_LT(corps, kSquadronsPerPower) << "troop " << t;
                fleets.push_back(getCpDnoFleet(c, corps));
            }
        }
        EXPECT_GT(inBattle[attacker], 0);
        EXPECT_GT(inBattle[defender], 0);
        EXPECT_EQ(inBattle[attacker] + inBattle[defender], getTTTtroopCount()) << "only the two sides";
        ASSERT_FALSE(fleets.empty());
        for (const WORD fleet : fleets)
            EXPECT_EQ(fleet, fleets.front());
        for (WORD t = 0; t < getMaxTroop(attacker); ++t) {
            if (checkTDexistence(attacker, t) == 1 && getTDtype(attacker, t) != kAtBaseType &&
                getTDnoCorps(attacker, t) < kSquadronsPerPower &&
                getCpDnoFleet(attacker, getTDnoCorps(attacker, t)) == fleets.front()) {
                EXPECT_NE(checkTDenter(attacker, t), 0) << "troop " << t << " of the fleet";
            }
        }
    }
}

const std::vector<BYTE> kAllSpecialWeapons = {kArmamentLure, kArmamentDecoyTorpedo, kArmamentSeabedTorpedo};

// The armament types of the troop's special weapon slots, as its launch menu lists them.
std::vector<BYTE> specialWeaponKinds(WORD country, WORD troop) {
    WORD slots[kSpecialWeaponSlots] = {};
    const int n = listSpecialWeaponSlots(country, troop, slots);
    std::vector<BYTE> kinds;
    for (int i = 0; i < n; ++i)
        kinds.push_back(getWDtype(static_cast<WORD>(getUDwpNo(getTDnoUnit(country, troop), slots[i]) - 1)));
    return kinds;
}

// The battle-interface save: the day's second wait for orders, no battle running, and a day attack
// of the player's on an enemy base with buildings, based aircraft and a fleet in port, by one fleet
// (a carrier with its air groups, a transport with a division aboard, an empty transport and a
// submarine carrying the three special weapons) and two air groups stationed at one base of the
// player's.
TEST_F(PreparedGamesTest, TheBattleInterfaceSaveIsAFleetAndTwoAirGroupsAgainstAnEnemyBase) {
    const std::string save = std::string(getSrcPath()) + "game/uibattle.ktq";
    if (!fs::exists(save)) QORV_MISSING("the build's data tree has no battle-interface save");
    ASSERT_EQ(loadAllData(save.c_str()), 1);
    EXPECT_EQ(getUDmode(), 0);
    EXPECT_EQ(getUDdayStep(), 3);
    const WORD base = playersDayAttackTarget();
    ASSERT_LT(base, getSDnumBase());
    const BYTE owner = getBDnoCountry(base);
    ASSERT_LT(owner, 5);
    EXPECT_NE(owner, 0);
    EXPECT_EQ(getCDdiplo(0, owner), 3);
    EXPECT_GT(getBDnoMap(base), 0);
    EXPECT_LT(searchBdDkind(base, BuildingKind::Headquarters), kNoBuilding) << "its headquarters";
    std::vector<WORD> keys(5790);
    EXPECT_GT(getTDlistAirKind0AtBase(owner, base, keys) + getTDlistAirKind1AtBase(owner, base, keys), 0);
    EXPECT_GT(getFDCpDlistAtPlace(owner, base, keys), 0) << "a fleet in port";

    // The troops that carry the attack: a ship of one fleet (which brings the whole fleet into the
    // battle) and the air groups.
    std::vector<WORD> fleets, airBases;
    for (WORD t = 0; t < getMaxTroop(0); ++t) {
        if (checkTDexistence(0, t) != 1 || getTDstrAction(0, t) == 0) continue;
        EXPECT_EQ(getTDstrAction(0, t), 4) << "troop " << t;
        EXPECT_EQ(getTDstrActionTarget(0, t), base) << "troop " << t;
        if (getTDtype(0, t) == 4) {
            EXPECT_NE(getUDtype(getTDnoUnit(0, t)) & 0x40, 0) << "an air group at a base";
            airBases.push_back(getTDnoCorps(0, t));
        } else {
            fleets.push_back(getCpDnoFleet(0, getTDnoCorps(0, t)));
        }
    }
    ASSERT_FALSE(fleets.empty());
    for (WORD fleet : fleets)
        EXPECT_EQ(fleet, fleets.front()) << "one fleet";
    const WORD fleet = fleets.front();
    EXPECT_EQ(checkFDstay(0, fleet), 0) << "at sea";
    // The fleet's ships and what they carry.
    int carriers = 0, carried = 0, loadedTransports = 0, emptyTransports = 0, specialSubmarines = 0;
    for (WORD t = 0; t < getMaxTroop(0); ++t) {
        if (checkTDexistence(0, t) != 1 || getTDtype(0, t) > 1) continue;
        const BYTE corps = getTDnoCorps(0, t);
        if (corps >= 96 || getCpDnoFleet(0, corps) != fleet) continue;
        const WORD type = getTDnoUnit(0, t);
        const BYTE kind = getUDtype(type);
        std::vector<WORD> aboard(2040);
        const int n = listTDcarried(0, t, aboard.data(), 0);
        if (kind == 0x82) {
            ++carriers;
            carried += n;
        }
        if (kind == 0x90) ++(n > 0 ? loadedTransports : emptyTransports);
        if ((kind & 0x20) != 0 && specialWeaponKinds(0, t) == kAllSpecialWeapons) ++specialSubmarines;
    }
    EXPECT_EQ(carriers, 1);
    EXPECT_GT(carried, 0) << "the carrier's air groups";
    EXPECT_EQ(loadedTransports, 1);
    EXPECT_EQ(emptyTransports, 1);
    EXPECT_EQ(specialSubmarines, 1);
    ASSERT_EQ(airBases.size(), 2u);
    EXPECT_EQ(airBases[0], airBases[1]);
    EXPECT_EQ(getBDnoCountry(airBases[0]), 0);
}

// The battle-interface save's submarine, picked from the launch menu as the player picks it: the
// menu names the three weapons with the rounds aboard, and the decoy and the seabed torpedo each
// become the waiting launch when their row is clicked. The menu as shown is kept in the test
// output folder.
TEST_F(PreparedGamesTest, TheBattleInterfaceSubmarinesLaunchMenuOffersItsSpecialWeapons) {
    const std::string save = std::string(getSrcPath()) + "game/uibattle.ktq";
    if (!fs::exists(save)) QORV_MISSING("the build's data tree has no battle-interface save");
    ASSERT_EQ(loadAllData(save.c_str()), 1);
    WORD submarine = getMaxTroop(0);
    for (WORD t = 0; t < getMaxTroop(0) && submarine == getMaxTroop(0); ++t)
        if (checkTDexistence(0, t) == 1 && (getUDtype(getTDnoUnit(0, t)) & 0x20) != 0 &&
            !specialWeaponKinds(0, t).empty())
            submarine = t;
    ASSERT_LT(submarine, getMaxTroop(0)) << "a submarine with special weapons";
    ASSERT_EQ(specialWeaponKinds(0, submarine), kAllSpecialWeapons);
    WORD slots[kSpecialWeaponSlots] = {};
    ASSERT_EQ(listSpecialWeaponSlots(0, submarine, slots), 3);
    std::vector<std::string> names;
    for (WORD row = 0; row < 3; ++row) {
        char name[kArmamentNameBufferSize] = {};
        getWDsName(static_cast<WORD>(getUDwpNo(getTDnoUnit(0, submarine), slots[row]) - 1), name);
        names.push_back(cp932ToUtf8(name));
        EXPECT_GT(compgetTDrestGun(0, submarine, slots[row]), 0) << names.back() << " has rounds aboard";
    }
    EXPECT_EQ(names, (std::vector<std::string>{"誘導魚雷", "囮魚雷", "海底魚雷"}));

    auto& headless = platform::headless::backend();
    for (const WORD row : {WORD{1}, WORD{2}}) {
        SCOPED_TRACE(names[row]);
        setSpecialLaunchUnit(kNoLaunchCountry, 0, 0);
        headless.scheduleAt(headless.now() + 30, [row, &headless] {
            HWND menu = GetActiveWindow();
            if (row == 1) {
                EXPECT_TRUE(platform::captureWindowPng(menu, qorv::test::testOutputDir() /
                                                                 "special_weapon_menu.png"));
            }
            // The rows: 16 high from (8, 8), 160 wide.
            POINT p{88, 8 + 16 * row + 8};
            ClientToScreen(menu, &p);
            using K = platform::InputEvent::Kind;
            headless.injectAt(headless.now(), {K::MouseMove, p.x, p.y, 0, 0, {}});
            headless.injectAt(headless.now(), {K::MouseDown, p.x, p.y, 0, 0, {}});
            headless.injectAt(headless.now(), {K::MouseUp, p.x, p.y, 0, 0, {}});
        });
        EXPECT_EQ(selectSpecialWeapon(main_, 100, 100, 0, submarine), 1);
        WORD country = 9, troop = 9, slot = 9;
        ASSERT_EQ(getSpecialLaunchUnit(&country, &troop, &slot), 1);
        EXPECT_EQ(country, 0);
        EXPECT_EQ(troop, submarine);
        EXPECT_EQ(slot, slots[row]);
    }
    setSpecialLaunchUnit(kNoLaunchCountry, 0, 0);
}

} // namespace
