// The battle phases' scan of the attack orders, on the small battle of the set-up tests: the tiny
// scenario's countries 0 and 1 at war, base 0 the player's, base 1 America's, base 2 Britain's
// (at peace with both) and base 4 nobody's.
#include "game/battle_finder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/terrain_attributes.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "data/weather_grid.h"
#include "game/scenario_loading.h"
#include "game/startup_chain.h"
#include "platform/win/message_queue.h"
#include "shell/data_files.h"
#include "strategy/main_mode.h"
#include "support/battle_setup_fixture.h"
#include "support/data_fixture.h"
#include "support/test_env.h"
#include "tactics/battle_setup.h"

namespace {

using qorv::test::BattleSetupTest;
namespace unit = qorv::test::combat_unit;

// The two phase steps the scan tells apart. In the cases below, day attacks (actions 4, 5, 6)
// start battles only at step 4, and night attacks (7, 8, 9) only at step 5.
constexpr BYTE kDayStep = 4;
constexpr BYTE kNightStep = 5;
constexpr WORD kAmericanBase = 1;
constexpr WORD kBritishBase = 2;
constexpr WORD kEmptyBase = 4;
// Weather code that keeps a division from attacking a base but lets ships and aircraft attack it;
// the rain code 2 keeps no one back.
constexpr BYTE kStorm = 5;

// What the scan asked of the other subsystems, in order.
std::vector<std::string> gCalls;
// The set-up's answer; -1 runs the real set-up.
int gSetupAnswer = 2;
// Returned by the choice seam. 1 sends the player to the tactical map, with an occurred report and
// a mode message. 0 leaves the battle to automatic resolution and its reports.
int gChoiceAnswer = 0;
// A call of this name sets game result 9.
std::string gEndsGame;
// Returned by the capture seam. A capture with a nonzero first field makes the scan ask
// judgeCountryFall: with {1, 1, 0} the tests expect the call "fall 1 0".
BaseCapture gCapture{0, 0, 0};
// Returned by the fall seam. 1 makes the scan go on to the end-of-game judgement, while 0 lets it
// carry on with the next attacker.
int gFallAnswer = 0;

// Every seam goes through here, so gCalls keeps the order of the scan's requests. The result is
// set after the name is appended, so the call that ends the game stays the last entry.
void record(const std::string& call) {
    gCalls.push_back(call);
    if (call == gEndsGame) setGameResult(9);
}

// The call is recorded before the real set-up runs, so the log shows it either way. An answer of 2
// settles the battle at once (notice, then events), while 0 leads to the choice.
int recordSetup(WORD kind, WORD target) {
    record("setup " + std::to_string(kind) + " " + std::to_string(target));
    return gSetupAnswer < 0 ? setupTacticalBattle(kind, target) : gSetupAnswer;
}

// Seam table that replaces each outside call of the scan with a recorder. It is constexpr with
// captureless lambdas, which convert to the table's function pointers. SetUp installs it.
constexpr BattleFinderCalls kRecorder = {
    .setupTacticalBattle = recordSetup,
    .showBattleNotice =
        [] {
            // Also marks the units as having fought, so an attacker already in this battle is not
            // set up again later in the same scan.
            record("notice");
            // As the automatic resolution does: every unit of the battle has fought in the phase.
            for (WORD i = 0; i < getTTTtroopCount(); ++i) {
                WORD c = 0, t = 0;
                getTTTtroop(i, &c, &t);
                // 11 marks a night fight and 10 a day fight. The first case table shows that 10
                // blocks any later attack, while 11 blocks only a night one.
                setTDwWork(c, t, checkNightBattle() != 0 ? 11 : 10);
            }
        },
    .showBattleChoice =
        [](DWORD checkOnly, WORD lead) {
            // Logged as "choice <checkOnly> <lead>". The delegated cases expect "choice 0 0".
            record("choice " + std::to_string(checkOnly) + " " + std::to_string(lead));
            return gChoiceAnswer;
        },
    .showBattleOccurredReport =
        [](HWND, WORD base, const WORD* point) {
            // Logs the base and the battle point. A fleet at sea at (400, 100) gives "occurred 0
            // 400,100".
            record("occurred " + std::to_string(base) + " " + std::to_string(point[0]) + "," +
                   std::to_string(point[1]));
        },
    .reportAdmiralFate = [] { record("fate"); },
    .showBattleResultReport = [](HWND, WORD side) { record("result report " + std::to_string(side)); },
    .runEventsByTrigger =
        [](EventTrigger trigger) { record("events " + std::to_string(static_cast<int>(trigger))); },
    .getBattleBaseCapture = [] { return gCapture; },
    .judgeCountryFall =
        [](BYTE a, BYTE b) {
            // Logs the two countries handed over from the capture, then answers with gFallAnswer.
            record("fall " + std::to_string(a) + " " + std::to_string(b));
            return gFallAnswer;
        },
    .judgeGameEnd = [] { record("judge"); },
};

// How many messages of the kind wait in the queue; they are taken out.
int takePosted(UINT message) {
    // The filter's minimum and maximum are both the message, so only that kind is removed. Looping
    // until the queue has none both counts the messages and drains them, which lets SetUp start
    // each test from a count of zero.
    int count = 0;
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, message, message, PM_REMOVE))
        ++count;
    return count;
}

// Set-up and scan tests on the tiny scenario. The outside calls are recorded and answered from the
// globals above.
class BattleFinderTest : public BattleSetupTest {
  protected:
    void SetUp() override {
        // The base fixture must run first. The map file written next replaces its maps with five
        // copies of the small battle map.
        BattleSetupTest::SetUp();
        // Map n for each base's map number; map 0 for the battles at sea.
        qorv::test::writeTacMapFile(scratch(""),
                                    std::vector<qorv::test::TacMapSpec>(5, qorv::test::smallBattleMap()));
        // The answers are namespace-level globals, shared by every test in this file. Each is
        // reset so that one test's values cannot steer the next.
        gCalls.clear();
        gSetupAnswer = 2;
        gChoiceAnswer = 0;
        gEndsGame.clear();
        gCapture = {0, 0, 0};
        gFallAnswer = 0;
        setBattleFinderCallsForTest(&kRecorder);
        // The scan resumes from a saved country and troop, so it is rewound to the first troop of
        // country 0.
        setUDbattleScanPos(0, 0);
        // Drops any day timer left by earlier code, so later counts see only this test's posts.
        takePosted(kMsgDayTimer);
    }

    // An attacker of the unit type with the strategic action against the target, that has not
    // fought yet.
    static void attacker(WORD country, WORD troop, WORD type, BYTE action, WORD target) {
        // The attacker's class, strategic action and target are all set on the same troop number.
        // The cases reuse troop 5 and remove it between runs.
        makeTroop(country, troop, type);
        setTDtype(country, troop, 0);
        // Work 0 clears a 10 or 11 left by an earlier case, so the troop counts as not yet having
        // fought.
        setTDwWork(country, troop, 0);
        setTDstrAction(country, troop, action);
        setTDstrActionTarget(country, troop, target);
    }
    // A fleet of the country at sea at (400, 100); its key.
    static WORD fleetAtSea(WORD country) {
        // The position packs x in the low word and y in the high word: 400 | 100 << 16.
        const WORD fleet = fleetOf(country, {unit::kShip}, 400 | 100u << 16);
        // Key layout: the country in the top four bits and the fleet in the low twelve. For
        // example, country 1 with fleet 3 gives 0x1003.
        return static_cast<WORD>(country << 12 | fleet);
    }
    static WORD flagshipOf(WORD key) {
        // Decodes the key above, then goes from the fleet's flagship corps to that corps' flagship
        // troop.
        const WORD country = key >> 12;
        return getCpDnoFlagship(country, getFDnoFlagship(country, key & 0xFFF));
    }
    static void weatherAt(WORD base, BYTE weather) {
        WORD at[2] = {};
        getBDposition(base, at);
        // Weather cells are ten map units wide. A base at (123, 47) falls in cell (12, 4).
        setWeatherCell(at[0] / 10, at[1] / 10, weather);
    }
    static std::string setupOf(WORD kind, WORD target) {
        return "setup " + std::to_string(kind) + " " + std::to_string(target);
    }
};

TEST_F(BattleFinderTest, OnlyTheAttacksOfThePhaseOnValidTargetsStartBattles) {
    struct Case {
        const char* what;
        BYTE step;
        WORD country;
        WORD type;
        BYTE action;
        WORD target;
        void (*also)(WORD country);
        bool battle;
    };
    // Captureless lambdas, so they convert to the Case's plain function pointer.
    const auto nothing = [](WORD) {};
    const auto storm = [](WORD) { weatherAt(kAmericanBase, kStorm); };
    // Country 1 attacking base 0 counts as at war, because base 0 is the player's (country 0).
    // Target 200 lies past the scenario's bases.
    const Case cases[] = {
        {"a day attack by day", kDayStep, 1, unit::kShip, 4, 0, nothing, true},
        {"a night attack by day", kDayStep, 1, unit::kShip, 7, 0, nothing, false},
        {"a night attack by night", kNightStep, 1, unit::kShip, 7, 0, nothing, true},
        {"a day attack by night", kNightStep, 1, unit::kShip, 4, 0, nothing, false},
        {"a base of a country at peace", kDayStep, 0, unit::kShip, 4, kBritishBase, nothing, false},
        {"a base of a country at war", kDayStep, 0, unit::kShip, 4, kAmericanBase, nothing, true},
        {"a base of no country", kDayStep, 0, unit::kShip, 4, kEmptyBase, nothing, true},
        {"one's own base", kDayStep, 0, unit::kShip, 4, 0, nothing, false},
        {"a base the scenario lacks", kDayStep, 0, unit::kShip, 4, 200, nothing, false},
        {"a division on a base in a storm", kDayStep, 0, unit::kDivision, 4, kAmericanBase, storm, false},
        {"a ship on a base in a storm", kDayStep, 0, unit::kShip, 4, kAmericanBase, storm, true},
        {"aircraft on a base in a storm", kDayStep, 0, unit::kBomber, 4, kAmericanBase, storm, true},
        {"a division on a base in the rain", kDayStep, 0, unit::kDivision, 4, kAmericanBase,
         [](WORD) { weatherAt(kAmericanBase, 2); }, true},
        {"a troop that fought by day", kDayStep, 0, unit::kShip, 4, kAmericanBase,
         [](WORD c) { setTDwWork(c, 5, 10); }, false},
        {"a troop that fought by night, by day", kDayStep, 0, unit::kShip, 4, kAmericanBase,
         [](WORD c) { setTDwWork(c, 5, 11); }, false},
        {"a troop that fought by night", kNightStep, 0, unit::kShip, 7, kAmericanBase,
         [](WORD c) { setTDwWork(c, 5, 11); }, false},
        {"a troop not yet deployed", kDayStep, 0, unit::kShip, 4, kAmericanBase,
         [](WORD c) { setTDtype(c, 5, 3); }, false},
        {"a troop that does not exist", kDayStep, 0, unit::kShip, 4, kAmericanBase,
         [](WORD c) { bresetTDstatus(c, 5, 0x01); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so that a storm or rain from an earlier case does not carry over.
        clearWeatherGrid();
        setUDdayStep(c.step);
        attacker(c.country, 5, c.type, c.action, c.target);
        c.also(c.country);
        gCalls.clear();
        setUDbattleScanPos(0, 0);
        // The scan returns 1 in every case, battle or not. Only its first request tells whether a
        // battle was set up.
        EXPECT_EQ(findStrBattles(), 1);
        EXPECT_EQ(gCalls.empty() ? std::string() : gCalls.front(),
                  c.battle ? setupOf(c.action, c.target) : std::string());
        // Even when no battle starts, the scan posts exactly one day timer when it finishes.
        EXPECT_EQ(takePosted(kMsgDayTimer), 1) << "the day goes on";
        // Clearing status bit 0x01 removes troop 5, as the "does not exist" case shows, so the
        // next case starts with only its own attacker.
        bresetTDstatus(c.country, 5, 0x01);
    }
}

TEST_F(BattleFinderTest, AnAttackOnAFleetOrSquadronNeedsItAtSeaWithItsFlagshipNotYetInABattleOfThePhase) {
    struct Case {
        const char* what;
        BYTE step;
        bool squadron;
        bool inPort;
        BYTE flagshipWork;
        bool battle;
    };
    const Case cases[] = {
        {"a fleet at sea", kDayStep, false, false, 0, true},
        {"a fleet in port", kDayStep, false, true, 0, false},
        {"a fleet whose flagship fought by day", kDayStep, false, false, 10, false},
        {"a fleet whose flagship fought by night, by day", kDayStep, false, false, 11, true},
        {"a fleet whose flagship fought by night, by night", kNightStep, false, false, 11, false},
        {"a squadron at sea", kNightStep, true, false, 0, true},
        {"a squadron in port", kNightStep, true, true, 0, false},
        {"a squadron whose flagship fought by night", kNightStep, true, false, 11, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setUDdayStep(c.step);
        // A fresh fleet for each case; it is removed again at the end of the loop.
        const WORD fleetKey = fleetAtSea(1);
        const WORD fleet = fleetKey & 0xFFF;
        const WORD corps = getFDnoFlagship(1, fleet);
        // A squadron key holds the flagship corps number in the low twelve bits, where a fleet key
        // holds the fleet number.
        const WORD key = c.squadron ? static_cast<WORD>(1 << 12 | corps) : fleetKey;
        if (c.inPort) {
            if (c.squadron)
                bsetCpDstatus(1, corps, kCorpsInPort);
            else
                bsetFDstatus(1, fleet, kFleetInPort);
        }
        // Sets the work of the target's flagship troop, not the attacker's, so the table tests
        // whether the target was already in a battle this phase.
        setTDwWork(1, flagshipOf(fleetKey), c.flagshipWork);
        // Day fleet 5, day squadron 6; night adds 3. For example, a squadron at night gives 6 + 3
        // = 9.
        const BYTE action = static_cast<BYTE>((c.squadron ? 6 : 5) + (c.step == kNightStep ? 3 : 0));
        attacker(0, 5, unit::kBomber, action, key);
        gCalls.clear();
        setUDbattleScanPos(0, 0);
        findStrBattles();
        EXPECT_EQ(gCalls.empty() ? std::string() : gCalls.front(),
                  c.battle ? setupOf(action, key) : std::string());
        if (c.battle) {
            // The battle is fought at sea where the target is, on map 0.
            EXPECT_EQ(getUDselBase(), 0);
            // Neither base-battle flag is raised at sea. The base attacks further down leave the
            // selected base as the base number plus 1 instead.
            EXPECT_EQ(checkUDfGlobal(ProgressFlag::BaseBattle), 0);
            EXPECT_EQ(checkUDfGlobal(ProgressFlag::BaseBattleStart), 0);
        }
        // Also drops the fleet's troops, so the next case's fleetAtSea builds the fleet anew. The
        // day timer the scan posted is drained too.
        killFleetDataDown(1, fleet);
        takePosted(kMsgDayTimer);
    }
}

// Three attackers in countries 0, 1 and 3 are scanned in country order. Each battle settles at
// once with setup answer 2, followed by the notice and the after-battle events (trigger 2).
TEST_F(BattleFinderTest, TheScanGoesOnAfterEachBattleSettledAtOnceAndLetsTheDayGoOnOnceAtTheEnd) {
    setUDdayStep(kDayStep);
    attacker(0, 7, unit::kShip, 4, kAmericanBase);
    attacker(1, 2, unit::kShip, 4, 0);
    attacker(3, 1, unit::kShip, 4, kEmptyBase);
    gCalls.clear();
    EXPECT_EQ(findStrBattles(), 1);
    const std::vector<std::string> expected = {
        setupOf(4, kAmericanBase), "notice", "events 2", setupOf(4, 0), "notice", "events 2",
        setupOf(4, kEmptyBase),    "notice", "events 2",
    };
    EXPECT_EQ(gCalls, expected);
    EXPECT_EQ(takePosted(kMsgDayTimer), 1);
}

TEST_F(BattleFinderTest, TheScanStartsAtTheSavedPosition) {
    setUDdayStep(kDayStep);
    attacker(0, 7, unit::kShip, 4, kAmericanBase);
    attacker(1, 2, unit::kShip, 4, 0);
    attacker(1, 9, unit::kShip, 4, kEmptyBase);
    // Starting at country 1, troop 3 skips all of country 0 and troop 2 of country 1, so only
    // troop 9's attack is found.
    setUDbattleScanPos(1, 3);
    findStrBattles();
    EXPECT_EQ(gCalls, (std::vector<std::string>{setupOf(4, kEmptyBase), "notice", "events 2"}));
}

TEST_F(BattleFinderTest, AGameResultStopsTheScanWithoutLettingTheDayGoOn) {
    struct Case {
        const char* what;
        void (*prepare)();
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"the end-of-game judgement first",
         [] {
             // With this flag, the end-of-game judgement runs before any battle, so a result set
             // there stops the scan with no set-up at all.
             setUDfGlobal(ProgressFlag::JudgeBeforeBattles);
             gEndsGame = "judge";
         },
         {"judge"}},
        {"the after-battle events",
         [] { gEndsGame = "events 2"; },
         {setupOf(4, kAmericanBase), "notice", "events 2"}},
        {"a country that fell with its base",
         [] {
             gCapture = {1, 1, 0};
             gFallAnswer = 1;
             gEndsGame = "judge";
         },
         {setupOf(4, kAmericanBase), "notice", "events 2", "fall 1 0", "judge"}},
        {"the admirals' fate of a delegated battle",
         [] {
             // Setup answer 0 makes the battle one the player may join. With the choice answering
             // 0, it goes through the delegated path: notice, admirals' fate, both result reports,
             // then events.
             gSetupAnswer = 0;
             gEndsGame = "fate";
         },
         {setupOf(4, kAmericanBase), "choice 0 0", "notice", "fate"}},
        {"the events after a delegated battle",
         [] {
             gSetupAnswer = 0;
             gEndsGame = "events 2";
         },
         {setupOf(4, kAmericanBase), "choice 0 0", "notice", "fate", "result report 1", "result report 0",
          "events 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The prepare lambdas change shared globals, and the game result persists between cases,
        // so both are reset on every pass.
        setGameResult(0);
        resetUDfGlobal(ProgressFlag::JudgeBeforeBattles);
        gEndsGame.clear();
        gSetupAnswer = 2;
        gCapture = {0, 0, 0};
        gFallAnswer = 0;
        setUDdayStep(kDayStep);
        attacker(0, 7, unit::kShip, 4, kAmericanBase);
        attacker(1, 2, unit::kShip, 4, 0);
        c.prepare();
        gCalls.clear();
        setUDbattleScanPos(0, 0);
        EXPECT_EQ(findStrBattles(), 1);
        EXPECT_EQ(gCalls, c.calls);
        // Once a result is set, no day timer is posted; the second attacker (country 1, troop 2)
        // is never reached.
        EXPECT_EQ(takePosted(kMsgDayTimer), 0);
    }
    // The game result is global state, so it is cleared for the tests that follow.
    setGameResult(0);
}

TEST_F(BattleFinderTest, ABaseTakenWithoutAFallLetsTheScanGoOn) {
    setUDdayStep(kDayStep);
    attacker(0, 7, unit::kShip, 4, kAmericanBase);
    // A capture without a fall: the scan asks about the fall, is answered 0, skips the judgement
    // and posts the day timer.
    gCapture = {1, 1, 0};
    findStrBattles();
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{setupOf(4, kAmericanBase), "notice", "events 2", "fall 1 0"}));
    EXPECT_EQ(takePosted(kMsgDayTimer), 1);
}

// The real set-up: the player's aircraft on America's base settle nothing at once; the choice is
// asked with the set-up's result and the attacker's country, and with no choice to fight the battle
// is left to automatic resolution and its reports, and the scan goes on.
TEST_F(BattleFinderTest, ABattleWithThePlayerIsSetUpOnTheBasesMapAndOfferedAsAChoice) {
    setUDdayStep(kDayStep);
    // A negative answer runs the real set-up, so the map, tactical troop table and flags below are
    // its own.
    gSetupAnswer = -1;
    // A fuel tank at America's base: its endurance is kept for the battle's outcome.
    std::vector<qorv::test::BaseSpec> bases = qorv::test::kTinyBases;
    // The fourth field, 321, is the value the battle word is expected to hold after the set-up.
    bases[kAmericanBase].buildings.push_back({2, BuildingKind::FuelTank, 8, 321, 8, 8});
    qorv::test::writeBytes(scratch("tank.bdt"), qorv::test::makeBaseTable(bases));
    // The base table is reloaded from the file just written, so the added tank is present for this
    // test only.
    ASSERT_EQ(qorv::test::loadWith(scratch("tank.bdt"), loadBaseData), 1);
    // Arguments as in the night test: country, troop, unit class, base, then strategic action (4,
    // a day attack).
    station(0, 7, unit::kBomber, 0, 4);
    setTDstrActionTarget(0, 7, kAmericanBase);
    setTDfuel(0, 7, 60000);
    findStrBattles();
    const std::vector<std::string> expected = {
        setupOf(4, kAmericanBase), "choice 0 0",      "notice",   "fate",
        "result report 1",         "result report 0", "events 2",
    };
    EXPECT_EQ(gCalls, expected);
    // The selected base is stored as the base number plus 1, leaving 0 for a battle at sea.
    EXPECT_EQ(getUDselBase(), kAmericanBase + 1);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::BaseBattle), 1);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::BaseBattleStart), 1)
        << "the automatic resolution's clock clears it";
    EXPECT_EQ(getUDbattleWord(), 321);
    EXPECT_EQ(checkMCmapLoaded(), 1);
    // One bit per country present in the tactical troop table; only country 0's attacker is in it.
    EXPECT_EQ(getUDbattleCountries(), 0x01);
    // The attacking kinds form a bit set, with 4 for aircraft; the scenario test expects 4 | 1 for
    // aircraft and ships.
    EXPECT_EQ(gAttackerKinds, 4);
    ASSERT_EQ(getTTTtroopCount(), 1);
    WORD country = 9, troop = 9;
    getTTTtroop(0, &country, &troop);
    EXPECT_EQ(country, 0);
    EXPECT_EQ(troop, 7);
    EXPECT_EQ(takePosted(kMsgDayTimer), 1);
}

TEST_F(BattleFinderTest, ABattleWithoutThePlayerIsSettledAtOnceAndClearsTheBattleStartFlag) {
    setUDdayStep(kNightStep);
    gSetupAnswer = -1;
    // A country-1 bomber at America's base, given night action 7 against the empty base. None of
    // the player's units are involved, so no choice is asked.
    station(1, 4, unit::kBomber, kAmericanBase, 7);
    setTDstrActionTarget(1, 4, kEmptyBase);
    setTDfuel(1, 4, 60000);
    findStrBattles();
    EXPECT_EQ(gCalls, (std::vector<std::string>{setupOf(7, kEmptyBase), "notice", "events 2"}));
    EXPECT_EQ(getUDselBase(), kEmptyBase + 1);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::BaseBattle), 1);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::BaseBattleStart), 0);
    EXPECT_EQ(checkMCmapLoaded(), 1);
    EXPECT_EQ(getUDbattleCountries(), 0x02);
    GameDate now{};
    getUDdate(&now);
    // The set-up moves the clock to 22 o'clock for a night battle.
    EXPECT_EQ(now.hour, 22) << "a night battle";
    EXPECT_EQ(takePosted(kMsgDayTimer), 1);
}

// Fighting on the map: the report, then the tactical mode; the scan stops and the return from the
// battle resumes it after the attacker.
TEST_F(BattleFinderTest, ABattleThePlayerFightsSwitchesToTheTacticalModeAndTheReturnScansOn) {
    setUDdayStep(kDayStep);
    // Answer 0 with choice 1: the player chooses to fight, so the scan reports the battle and
    // leaves for the tactical mode.
    gSetupAnswer = 0;
    gChoiceAnswer = 1;
    const WORD key = fleetAtSea(1);
    attacker(0, 7, unit::kBomber, 5, key);
    attacker(0, 9, unit::kBomber, 5, key);
    findStrBattles();
    EXPECT_EQ(gCalls, (std::vector<std::string>{setupOf(5, key), "choice 0 0", "occurred 0 400,100"}));
    // Leaving for the tactical mode posts no day timer. The day resumes only when the scan is
    // called again.
    EXPECT_EQ(takePosted(kMsgDayTimer), 0);
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, kMsgSetMode, kMsgSetMode, PM_REMOVE));
    // The mode message asks for mode 2 with no parameter.
    EXPECT_EQ(msg.wParam, 2u);
    EXPECT_EQ(msg.lParam, 0);
    WORD country = 9, troop = 0;
    getUDbattleScanPos(&country, &troop);
    EXPECT_EQ(country, 0);
    // The saved position is the troop after the attacker (7 + 1). The rerun therefore starts with
    // troop 9 and never sets up troop 7's battle again.
    EXPECT_EQ(troop, 8);

    gCalls.clear();
    gChoiceAnswer = 0;
    findStrBattles();
    EXPECT_EQ(gCalls.front(), setupOf(5, key)) << "the second attacker's battle";
    // Only one set-up for this key in the rerun: troop 9's.
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), setupOf(5, key)), 1);
    EXPECT_EQ(takePosted(kMsgDayTimer), 1);
}

} // namespace

// The regular game's prepared game (正規ｹﾞｰﾑ) at war with America: a fleet and an air unit of the
// player's attack an American base with a port, and the battle phase sets the battle up on the
// base's own map.
class BattleFinderScenarioTest : public ::testing::Test {
  protected:
    // Needs the built data tree. Without it the test is reported as missing data.
    void SetUp() override {
        const char* built = std::getenv("QORV_SRCPATH");
        if (built == nullptr || !std::filesystem::exists(std::filesystem::path(built) / "game/scen002.ktq"))
            QORV_MISSING("the build's data tree is not made");
        readInstallPaths();
        ASSERT_EQ(initModules(), 1);
        modules_ = true;
        ASSERT_TRUE(loadScenarioNo(1));
        // Value 3 both ways, the diplomacy value the script test uses to put America at war with a
        // country.
        setCDdiplo(0, kUs, 3);
        setCDdiplo(kUs, 0, 3);
        // Only the attacks this test gives.
        for (WORD c = 0; c < getSDnumCountry(); ++c)
            for (WORD t = 0; t < getMaxTroop(c); ++t)
                if (checkTDexistence(c, t) == 1) setTDstrAction(c, t, 0);
        // Resets the file's shared recorder globals, because the earlier fixture's tests may have
        // left them changed.
        gCalls.clear();
        // -1 runs the real set-up against the scenario's own maps and troops.
        gSetupAnswer = -1;
        gChoiceAnswer = 0;
        gEndsGame.clear();
        gCapture = {0, 0, 0};
        setBattleFinderCallsForTest(&kRecorder);
        setUDdayStep(kDayStep);
        setUDbattleScanPos(0, 0);
        takePosted(kMsgDayTimer);
    }
    void TearDown() override {
        // Modules are shut down only when initModules succeeded and set modules_.
        if (modules_) exitModules();
    }

    // America's country number; findBattle tests for the same country with the literal 1.
    static constexpr WORD kUs = 1;
    bool modules_ = false;
};

// An American base with headquarters, airfield and port and American troops stationed there, and
// one of the player's fleets at sea and air units at a base; false when the game has none.
bool findBattle(WORD& base, WORD& fleet, WORD& air) {
    // 0xFFFF marks "not found" for all three outputs.
    base = fleet = air = 0xFFFF;
    // The outer loop ends at the first base that qualifies. The break inside only leaves the troop
    // loop once a stationed American troop is seen.
    for (WORD b = 0; b < getSDnumBase() && base == 0xFFFF; ++b) {
        if (getBDnoCountry(b) != 1 || searchBdDkind(b, BuildingKind::Headquarters) == kNoBuilding ||
            searchBdDkind(b, BuildingKind::Airfield) == kNoBuilding ||
            searchBdDkind(b, BuildingKind::Port) == kNoBuilding)
            continue;
        for (WORD t = 0; t < getMaxTroop(1); ++t)
            if (checkTDexistence(1, t) == 1 && getTDtype(1, t) == 4 && getTDnoCorps(1, t) == b) {
                base = b;
                break;
            }
    }
    // The first of country 0's sixteen fleet slots that exists and is deployed.
    for (WORD f = 0; f < 16 && fleet == 0xFFFF; ++f)
        if (checkFDexistence(0, f) == 1 && checkFDnondeploy(0, f) == 0) fleet = f;
    for (WORD t = 0; t < getMaxTroop(0) && air == 0xFFFF; ++t)
        if (checkTDexistence(0, t) == 1 && getTDtype(0, t) == 4 && (getUDtype(getTDnoUnit(0, t)) & 0x40) != 0)
            air = t;
    return base != 0xFFFF && fleet != 0xFFFF && air != 0xFFFF;
}

TEST_F(BattleFinderScenarioTest, TheBattlePhaseSetsUpABattleAtARealBaseWithEveryUnitWhereItMayStand) {
    WORD base = 0, fleet = 0, air = 0;
    ASSERT_TRUE(findBattle(base, fleet, air));
    WORD at[2] = {};
    getBDposition(base, at);
    // Puts the fleet 20 map units east of the base, on the same row, and clears its in-port status
    // so it counts as at sea.
    const DWORD sea = static_cast<DWORD>(at[0] + 20) | static_cast<DWORD>(at[1]) << 16;
    bresetFDstatus(0, fleet, kFleetInPort);
    setFDposition(0, fleet, &sea);
    const WORD flagship = getCpDnoFlagship(0, getFDnoFlagship(0, fleet));
    // The fleet attacks through its flagship troop. Both it and the air unit get a day attack
    // (action 4) on the base.
    for (const WORD troop : {flagship, air}) {
        setTDstrAction(0, troop, 4);
        setTDstrActionTarget(0, troop, base);
    }
    setTDfuel(0, air, 60000);

    EXPECT_EQ(findStrBattles(), 1);
    const std::vector<std::string> expected = {
        "setup 4 " + std::to_string(base),
        "choice 0 0",
        "notice",
        "fate",
        "result report 1",
        "result report 0",
        "events 2",
    };
    EXPECT_EQ(gCalls, expected);
    EXPECT_EQ(takePosted(kMsgDayTimer), 1) << "after the last country";
    EXPECT_TRUE(qorv::test::reportedErrors().empty()) << qorv::test::reportedErrors().front();
    ASSERT_EQ(checkMCmapLoaded(), 1);
    EXPECT_EQ(getUDselBase(), base + 1);
    EXPECT_EQ(gAttackerKinds, 4 | 1) << "aircraft and ships";
    const WORD mask = getUDbattleCountries();
    // Only the low two bits are required: the player (bit 0) and America (bit 1). Other countries
    // may also be present.
    EXPECT_EQ(mask & 0x03, 0x03) << mask;

    // Every unit stands on a cell its kind may enter, or at the point its group fell back to: the
    // base's building it defends, or the ship entry cell its fleet came in by; a carried unit with
    // what carries it.
    std::vector<std::pair<WORD, WORD>> fallbacks;
    for (BuildingKind kind : {BuildingKind::Headquarters, BuildingKind::Airfield, BuildingKind::Port}) {
        BYTE cell[2] = {};
        getBdDposition(base, searchBdDkind(base, kind), cell);
        // Building cells are eight units wide, and their fallback point is the cell's centre. For
        // example, cell (10, 20) gives (84, 164).
        fallbacks.emplace_back(cell[0] * 8 + 4, cell[1] * 8 + 4);
    }
    for (WORD heading = 0; heading < 8; ++heading) {
        WORD cell = 0;
        // Each of the eight headings has an entry cell, with x in the low byte and y in the high
        // byte. Its fallback point is the cell's corner: 0x1403 gives (24, 160).
        getMCpos(0, heading, &cell);
        fallbacks.emplace_back((cell & 0xFF) * 8, (cell >> 8) * 8);
    }
    int fromAfar = 0;
    WORD inTable = 0;
    for (WORD i = 0; i < getTTTtroopCount(); ++i) {
        WORD c = 0, t = 0;
        getTTTtroop(i, &c, &t);
        // Collects one bit per country seen in the table, to compare with the set-up's country
        // mask at the end.
        inTable = static_cast<WORD>(inTable | 1u << c);
        WORD p[2] = {};
        getTDposition(c, t, p);
        SCOPED_TRACE(std::to_string(c) + "/" + std::to_string(t) + " at " + std::to_string(p[0]) + "," +
                     std::to_string(p[1]));
        // Every unit must lie within 8 to 504 on both axes.
        EXPECT_TRUE(p[0] >= 8 && p[0] <= 504 && p[1] >= 8 && p[1] <= 504);
        // Carried units stand with their carrier, so their cell is not checked.
        if (checkTDfCarry(c, t) != 0) continue;
        // The unit's pixel position is divided by 8 to get its cell. That cell's map code is then
        // checked against what the unit's type may enter.
        const bool enterable = checkMGmove(getMCcode(p[0] / 8, p[1] / 8), getUDtype(getTDnoUnit(c, t))) != 0;
        const bool fellBack =
            std::find(fallbacks.begin(), fallbacks.end(), std::make_pair(p[0], p[1])) != fallbacks.end();
        EXPECT_TRUE(enterable || fellBack);
        // Counts the player's units. Here they all came from elsewhere (the fleet's ships and the
        // air unit), since the base is American.
        if (c == 0) ++fromAfar;
    }
    EXPECT_GE(fromAfar, 2) << "the fleet's ships and the air unit";
    EXPECT_EQ(inTable, mask) << "the mask names the countries in the battle";
}
