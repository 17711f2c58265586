// The prepared games: "scen001.ktq" to "scen009.ktq", "taiman.ktq" and the exercises "ENSYUU1.KTQ"
// to "ENSYUU5.KTQ", made by running the game's own code headless over the data tree made so far: a
// new game from the scenario file's own tables (the developer key held), the deployment script of
// the scenario with the developer's scenario build around it, then the save pass. No save byte is
// written here. The random generator and the save header's clock are fixed, so two runs give the
// same files. Each game keeps its map view centred on the player's capital, and the battle saves
// on their battle's base, so that a game opens where the player's forces are.
//
// The battle test save "tacbattle.ktq" is the regular game with one of the player's fleets sent
// against an enemy base that holds out, by day: the battle set up as the day-battle phase sets it
// up, the game's main window run in the tactical mode to the battle's first wait for orders, and
// saved there.
//
// The delegated-battle save "autobattle.ktq" is the regular game at its first day's second wait for
// orders with day attacks between computer powers at war, which the day-battle phase settles
// without the map.
//
// The battle-interface save "uibattle.ktq" is the regular game at the same wait with a day attack
// of the player's on an enemy base, so that the day-battle phase offers the player the choice; the
// player's home base holds besides a free squadron, divisions and air groups to organise.
//
// The end-of-war save "endgame.ktq" stands on the day before the regular game's last day, and the
// lost-capital save "lostcapital.ktq" has the player's capital in enemy hands: the game's two ways
// to its end.
//
// The design-request save "designrequest.ktq" stands on the evening before the day whose event
// brings Germany's request for a ship design, with an operation of the player's under way (a plan
// renewed that day would put the request off).
//
// The shipyard save "shipyard.ktq" is the regular game's first day with the month's industrial
// points in hand.
//
// The logistics save "logistics.ktq" is the regular game's first day with work waiting at the
// player's home base: two of the surface ships in port damaged in their bow, a refit open to the
// player's ships (fire-control radar), the base's first buildings damaged and the surface ships'
// transport fuel at half, with stock in the base to load.
//
// The new-types save "newtypes.ktq" stands on the evening before a month's first day with the
// player's technology one month's gain short of the search radar, and one aircraft type and one
// ship type of the player's waiting for exactly that point: the next day brings the radar's news
// and the two types' notices.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "Class/window_handles.h"
#include "battleui/map_point_units.h"
#include "content_registry.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "data/weather_grid.h"
#include "flow/deploy_scripts.h"
#include "flow/scenario_authoring.h"
#include "game/monthly_step.h"
#include "game/save_file.h"
#include "game/scenario_loading.h"
#include "game/startup_chain.h"
#include "nations/daily_planning.h"
#include "nations/operation_plans.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/sys/cp932.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/data_files.h"
#include "shell/data_manifest.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "source_files.h"
#include "strategy/army_buildup.h"
#include "strategy/fleet_organisation.h"
#include "strategy/fleet_reorganisation.h"
#include "strategy/main_mode.h"
#include "strategy/map_geometry.h"
#include "strategy/map_orders.h"
#include "strategy/opening_screen.h"
#include "strategy/strategic_map_view.h"
#include "strategy/unit_moves.h"
#include "strategy/view_sel_map.h"
#include "tables/garrison_check.h"
#include "tactics/battle_panels.h"
#include "tactics/battle_setup.h"
#include "tactics/battle_start.h"

namespace {

namespace fs = std::filesystem;

struct PreparedGame {
    const char* scenario; // the scenario file the game is set up from
    int phase;            // the campaign phase (the scenario's row); -1 for the test scenario
    int script;           // deployment script 0-13; -1 for none
    const char* output;   // the file made in game/
};

// Each numbered scenario with the script of the same row of the script menu, the test scenario
// with no forces (the ship test clears them anyway) and the five exercises on the test scenario.
constexpr std::array<PreparedGame, 15> kPreparedGames = {{
    {"scen001.scn", 0, 0, "scen001.ktq"},
    {"scen002.scn", 1, 1, "scen002.ktq"},
    {"scen003.scn", 2, 2, "scen003.ktq"},
    {"scen004.scn", 3, 3, "scen004.ktq"},
    {"scen005.scn", 4, 4, "scen005.ktq"},
    {"scen006.scn", 5, 5, "scen006.ktq"},
    {"scen007.scn", 6, 6, "scen007.ktq"},
    {"scen008.scn", 7, 7, "scen008.ktq"},
    {"scen009.scn", 8, 8, "scen009.ktq"},
    {"taiman.scn", -1, -1, "taiman.ktq"},
    {"taiman.scn", -1, 9, "ENSYUU1.KTQ"},
    {"taiman.scn", -1, 10, "ENSYUU2.KTQ"},
    {"taiman.scn", -1, 11, "ENSYUU3.KTQ"},
    {"taiman.scn", -1, 12, "ENSYUU4.KTQ"},
    {"taiman.scn", -1, 13, "ENSYUU5.KTQ"},
}};

constexpr std::uint32_t kRandomSeed = 19411208;

void fixedClock(SYSTEMTIME* now) {
    *now = SYSTEMTIME{2026, 1, 4, 1, 0, 0, 0, 0};
}

std::uint64_t plentyOfRoom(const char*) {
    return std::uint64_t{1} << 40;
}

// The scenario record's file-name fields the set-up opens: offset, width.
struct NameField {
    std::size_t offset;
    std::size_t width;
};
constexpr std::array<NameField, 4> kOpenedFiles = {{{scenario_field::kUnitFile, 14},
                                                    {scenario_field::kArmFile, 14},
                                                    {scenario_field::kArmFile2, 14},
                                                    {scenario_field::kEventFile, 18}}};

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The game finds its files whatever their case; so does this check.
bool gameFileExists(const fs::path& gameDir, const std::string& utf8Name) {
    std::error_code ec;
    if (fs::exists(gameDir / utf8Name, ec)) return true;
    const std::string wanted = lower(utf8Name);
    for (const auto& entry : fs::directory_iterator(gameDir, ec))
        if (lower(entry.path().filename().string()) == wanted) return true;
    return false;
}

// A file the set-up would open but cannot find would end the run at the disk-error box; name it
// instead. The empty string when every file is there.
std::string missingFileOf(mkdata::ContentContext& ctx, const std::string& scenario) {
    std::ifstream in(ctx.gameDir() / scenario, std::ios::binary);
    std::string record(kScenarioRecordSize, '\0');
    if (!in.read(record.data(), static_cast<std::streamsize>(record.size()))) return scenario;
    for (const NameField& field : kOpenedFiles) {
        std::string name = record.substr(field.offset, field.width);
        name = name.substr(0, name.find('\0'));
        if (name.empty()) continue;
        const std::string utf8 = cp932ToUtf8(name);
        if (!gameFileExists(ctx.gameDir(), utf8)) return utf8;
    }
    return {};
}

// The game's own file layer and developer mode over the tree being made, with the save's clock and
// free-space probe fixed.
class HeadlessGame {
  public:
    explicit HeadlessGame(const fs::path& scratch) {
        ::setenv("QORV_DEVELOPER", "1", 1);
        gIniPath = utf8ToCp932((scratch / "mkdata.ini").string());
        readInstallPaths();
        setSaveClock(fixedClock);
        setSaveFreeBytes(plentyOfRoom);
    }
    ~HeadlessGame() {
        setSaveClock(nullptr);
        setSaveFreeBytes(nullptr);
        ::unsetenv("QORV_DEVELOPER");
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;
};

// What the game showed in message boxes since the log was cleared, one line each.
std::string shownBoxes() {
    std::string text;
    for (const auto& box : platform::headless::backend().messageBoxLog()) {
        std::string line = cp932ToUtf8(box.text);
        while (!line.empty() && line.back() == '\n')
            line.pop_back();
        text += "\n    [" + cp932ToUtf8(box.caption) + "] " + line;
    }
    return text;
}

// The view the game opens with stands centred on the base: the view of a main window that comes
// from the opening screen with no size kept in the ini file. A base past the scenario's leaves the
// view where it is.
void centreViewOn(WORD base) {
    if (base >= getSDnumBase()) return;
    WORD view[2] = {};
    defaultStrViewSize(kOpeningClientWidth, kOpeningClientHeight, view);
    setMapViewPixelSize(view);
    WORD cell[2] = {};
    getBDposition(base, cell);
    centerStrategicView(POINT{cell[0], cell[1]}, 0);
}

// The running game saved in the scratch folder, and its bytes written into the tree.
bool saveGame(mkdata::ContentContext& ctx, const fs::path& scratch, const char* output) {
    const fs::path saved = scratch / output;
    if (!saveAllData(utf8ToCp932(saved.string()).c_str()))
        return ctx.fail(std::string(output) + ": the save pass failed");
    mkdata::Bytes bytes;
    return ctx.readSource(saved, bytes) && ctx.writeGameFile(output, bytes);
}

// The exercise saves hold their battle set up; true, with nothing done, for any other game.
bool setUpExerciseBattle(mkdata::ContentContext& ctx, const PreparedGame& game);

// A campaign opens with the month's industrial points in hand, as a month's first step gives them
// (each major power's factory output), so that the first month's orders are not all refused.
void giveTheMonthsIndustry() {
    for (WORD c = 0; c < kMajorPowerCount && c < getSDnumCountry(); ++c)
        if (checkCDenter(c) == 1) setCDprofPoint(c, getCDfPoint(c));
}

// Every base a country holds once the script has placed the forces stands garrisoned, unless the
// script says why it starts empty: a base held with none falls to the first division that walks
// in. Each fault is reported; false when there was one.
bool checkGarrisons(mkdata::ContentContext& ctx, const PreparedGame& game) {
    const std::string file = cp932ToUtf8(deployScriptFileName(game.script));
    mkdata::Bytes script;
    if (!ctx.readSource(fs::path("scripts") / file, script)) return false;
    std::vector<tables::StartingBase> bases;
    std::vector<WORD> keys(kTroopListCapacity);
    for (WORD b = 0; b < getSDnumBase(); ++b) {
        const BYTE* name = pgetBDnameBase(b);
        tables::StartingBase base;
        base.name = cp932ToUtf8(std::string(reinterpret_cast<const char*>(name),
                                            std::find(name, name + kBaseNameBytes, 0) - name));
        const BYTE owner = getBDnoCountry(b);
        base.held = checkBDexistence(b) == 1 && owner < kNoOwner;
        if (base.held) base.divisions = getTDlistGroundAtBase(owner, b, keys);
        bases.push_back(std::move(base));
    }
    std::vector<tables::EmptyBaseReason> reasons;
    std::string error;
    if (!tables::readEmptyBaseReasons(mkdata::textOf(script), bases, reasons, error))
        return ctx.fail(file + ": " + error);
    bool ok = true;
    for (const std::string& fault : tables::garrisonFaults(bases, reasons))
        ok = ctx.fail(file + ": " + fault);
    return ok;
}

bool makeOne(mkdata::ContentContext& ctx, const PreparedGame& game, const fs::path& scratch) {
    // A scenario that has no file yet has no prepared game either; the new-game command reports
    // the missing file when it is chosen.
    if (!gameFileExists(ctx.gameDir(), game.scenario)) {
        std::fprintf(stderr, "mkdata: preparedgames: no %s, so no %s\n", game.scenario, game.output);
        return true;
    }
    const std::string missing = missingFileOf(ctx, game.scenario);
    if (!missing.empty())
        return ctx.fail(std::string(game.output) + ": " + missing + " is not in the data tree");

    // Every game starts from freshly allocated tables, so that none depends on the one before.
    if (!initModules()) return ctx.fail(std::string(game.output) + ": the game's tables cannot be allocated");
    platform::headless::backend().clearMessageBoxAnswers();
    platform::headless::backend().clearMessageBoxLog();
    setRandomSeed(kRandomSeed);

    bool ok = true;
    // The developer key is held for the new game only: it picks the scenario file's own tables.
    platform::setKeyDown(VK_SHIFT, true);
    const int started = game.phase >= 0 ? loadScenarioNo(game.phase) : initGameFromScenario(game.scenario);
    platform::setKeyDown(VK_SHIFT, false);
    if (!started) {
        ok = ctx.fail(std::string(game.output) + ": the game cannot be set up from " + game.scenario);
    } else if (game.script >= 0) {
        // The developer's scenario build. A ship type the slip presets name but the unit tables
        // lack, or a line the script cannot place, is reported by the game and fails the build below.
        if (buildScenarioForces(game.script) != 1)
            ok = ctx.fail(std::string(game.output) + ": the script did not read to its END_MARK");
    }
    // A line the game could not place, or any other complaint, is a fault of the sources.
    if (ok && !platform::headless::backend().messageBoxLog().empty())
        ok = ctx.fail(std::string(game.output) + ": the game reported:" + shownBoxes());
    if (ok && game.phase >= 0 && game.script >= 0) ok = checkGarrisons(ctx, game);
    if (ok && game.phase >= 0) giveTheMonthsIndustry();
    if (ok) ok = setUpExerciseBattle(ctx, game);
    // The player's forces are where the game opens: round the player's capital.
    if (ok) centreViewOn(getCDnoBase(0));
    if (ok) ok = saveGame(ctx, scratch, game.output);
    exitModules();
    return ok;
}

// The battle test save: the regular game, and in it the player's ヴェルトラ艦隊 (two cruisers and two
// submarines) against Alexandria, a British naval base at war with Japan. Coming in from its
// quarter, the cruisers' guns reach the airfield but not the headquarters or the battery, whose
// guns in turn do not reach the fleet; the garrison division stands at the headquarters. So the
// first turns fire, and then the battle goes on to its time limit: the base does not fall and the
// fleet is not sunk.
constexpr PreparedGame kBattleGame = {"scen002.scn", 1, 1, "tacbattle.ktq"};
constexpr WORD kBattleFleet = 9;
constexpr char kBattleBaseCode[] = "ALX";
constexpr WORD kDayBaseAttack = 4;
constexpr BYTE kDayBattleStep = 4;
constexpr BYTE kRelationWar = 3;
// The battle runs until its first wait for orders: a few turns of the phase rows at most.
constexpr int kBattleRunSlices = 200;

struct BattlePick {
    WORD fleet = 0;
    WORD base = 0;
    bool found = false;
};

// A base that holds out: a standing headquarters and battery and a garrison of ground troops, and
// no fleet of its own in port, so the battle is the player's fleet against the base alone.
bool holdsOut(WORD base) {
    const BYTE owner = getBDnoCountry(base);
    if (owner == 0 || owner >= kNoOwner || getCDdiplo(0, owner) != kRelationWar || getBDnoMap(base) == 0 ||
        searchBdDkind(base, BuildingKind::Headquarters) >= kBuildingsPerBase ||
        searchBdDkind(base, BuildingKind::Battery) >= kBuildingsPerBase)
        return false;
    std::vector<WORD> keys(kTroopListCapacity);
    return getTDlistGroundAtBase(kOwnerAndAllies, base, keys) > 0 &&
           getFDCpDlistAtPlace(kOwnerAndAllies, base, keys) == 0;
}

// The base whose three-letter code is the given one; kMaxBases when there is none.
WORD baseByCode(const char* code) {
    for (WORD base = 0; base < getSDnumBase(); ++base) {
        const BYTE* name = pgetBDnamebase(base);
        if (name != nullptr && std::equal(code, code + 3, name)) return base;
    }
    return kMaxBases;
}

BattlePick pickBattle() {
    BattlePick pick;
    pick.fleet = kBattleFleet;
    if (checkFDexistence(0, pick.fleet) != 1) return pick;
    pick.base = baseByCode(kBattleBaseCode);
    pick.found = pick.base < kMaxBases && holdsOut(pick.base);
    return pick;
}

// The garrison has fortified its headquarters and batteries as far as they go, so that they hold
// out should the fleet come closer under the computer's orders.
void fortifyBase(WORD base) {
    for (WORD b = 0; b < kBuildingsPerBase; ++b) {
        const BuildingKind kind = getBdDkind(base, b);
        if (checkBdDenter(base, b) != 1 ||
            (kind != BuildingKind::Headquarters && kind != BuildingKind::Battery))
            continue;
        setBdDmaxEndu(base, b, static_cast<WORD>(kMaxBuildingEndurance));
        setBdDendurance(base, b, static_cast<WORD>(kMaxBuildingEndurance));
    }
}

// The day-battle phase's set-up of an attack on the base: the fleet's ships take the attack order,
// the battle's state is written and the sides are gathered. 0 when the player is in the battle.
int setUpBattle(const BattlePick& pick) {
    for (WORD troop = 0; troop < getMaxTroop(0); ++troop) {
        // A troop at a base keeps the base's number where a ship keeps its squadron's: a garrison
        // whose base number is one of the fleet's squadrons is not part of the fleet.
        if (checkTDexistence(0, troop) != 1 || getTDtype(0, troop) == kAtBaseType) continue;
        const BYTE corps = getTDnoCorps(0, troop);
        if (corps >= 96 || checkCpDexistence(0, corps) != 1 || getCpDnoFleet(0, corps) != pick.fleet)
            continue;
        setTDstrAction(0, troop, kDayBaseAttack);
        setTDstrActionTarget(0, troop, pick.base);
    }
    fortifyBase(pick.base);
    setUDdayStep(kDayBattleStep);
    setUDselBase(static_cast<BYTE>(pick.base + 1));
    setUDfGlobal(ProgressFlag::BaseBattle);
    setUDfGlobal(ProgressFlag::BaseBattleStart);
    if (const WORD tank = searchBdDkind(pick.base, BuildingKind::FuelTank); tank != kNoBuilding)
        setUDbattleWord(getBdDendurance(pick.base, tank));
    WORD at[2] = {};
    getBDposition(pick.base, at);
    startTacticalBattle(getBDnoMap(pick.base), getWeatherAt(at), 0);
    placeBdD(pick.base);
    return setupTacticalBattle(kDayBaseAttack, pick.base);
}

// The game's main window in the tactical mode, run on the virtual clock until the order input opens.
bool runToFirstOrderWait() {
    if (registerWindowClasses(nullptr) != 1 || createMainWindow(nullptr, SW_SHOW) != 1 ||
        registerGlobalClasses(nullptr) != 1)
        return false;
    HWND main = getWindowHandle(0);
    gMainMode = 1;
    PostMessageA(main, kMsgSetMode, 2, 0);
    for (int i = 0; i < kBattleRunSlices && gTacInputOpen == 0; ++i)
        platform::runFor(100);
    return gTacInputOpen == 1 && getUDtacStep() == 4;
}

void closeGameWindow() {
    HWND main = getWindowHandle(0);
    if (main && IsWindow(main)) {
        gMainMode = 0;
        DestroyWindow(main);
    }
    platform::pumpReadyMessages();
    gMainMode = 0;
}

// A save made from the regular game: skipped (nothing made, no fault) without its scenario file;
// else the game set up in fresh tables with the developer key held and the deployment script run,
// `make` doing the rest (false when it reported a fault), saved, and the tables freed again.
template <typename Make>
bool makeFromRegularGame(mkdata::ContentContext& ctx, const fs::path& scratch, const PreparedGame& game,
                         Make make) {
    if (!gameFileExists(ctx.gameDir(), game.scenario)) {
        std::fprintf(stderr, "mkdata: preparedgames: no %s, so no %s\n", game.scenario, game.output);
        return true;
    }
    if (!initModules()) return ctx.fail(std::string(game.output) + ": the game's tables cannot be allocated");
    platform::headless::backend().clearMessageBoxAnswers();
    platform::headless::backend().clearMessageBoxLog();
    setRandomSeed(kRandomSeed);

    bool ok = true;
    platform::setKeyDown(VK_SHIFT, true);
    const int started = loadScenarioNo(game.phase);
    platform::setKeyDown(VK_SHIFT, false);
    if (!started || buildScenarioForces(game.script) != 1)
        ok = ctx.fail(std::string(game.output) + ": the regular game cannot be set up");
    if (ok) ok = make();
    if (ok && !platform::headless::backend().messageBoxLog().empty())
        ok = ctx.fail(std::string(game.output) + ": the game reported:" + shownBoxes());
    if (ok) ok = saveGame(ctx, scratch, game.output);
    closeGameWindow();
    exitModules();
    return ok;
}

bool makeBattleGame(mkdata::ContentContext& ctx, const fs::path& scratch) {
    const std::string output = kBattleGame.output;
    return makeFromRegularGame(ctx, scratch, kBattleGame, [&] {
        const BattlePick pick = pickBattle();
        if (!pick.found) return ctx.fail(output + ": no such fleet of the player or no base that holds out");
        if (setUpBattle(pick) != 0) return ctx.fail(output + ": the player's fleet is not in the battle");
        if (!runToFirstOrderWait())
            return ctx.fail(output + ": the battle did not come to its first wait for orders");
        centreViewOn(pick.base);
        return true;
    });
}

// The delegated-battle save "autobattle.ktq": the regular game on its first day at the second
// wait for orders, with two day attacks between computer powers at war for the day-battle phase.
// The British fleet at Scapa Flow attacks Wilhelmshaven with no troops to land, so the base stays
// German; the German fleet at Kiel with the divisions of Kiel and Hamburg attacks Liverpool, whose
// three buildings and one division give way to them. No other troop holds an attack for the battle
// phases.
constexpr PreparedGame kAutoBattleGame = {"scen002.scn", 1, 1, "autobattle.ktq"};

struct AutoAttack {
    const char* from;   // the code of the base the attackers lie at
    const char* target; // the code of the base attacked
    bool fleet;         // the fleet lying at `from` attacks
    bool division;      // a division stationed at `from` attacks
};
constexpr std::array<AutoAttack, 3> kAutoAttacks = {
    {{"SCF", "WHH", true, false}, {"KIL", "LVP", true, true}, {"HMB", "LVP", false, true}}};

void orderDayAttack(WORD country, WORD troop, WORD target) {
    setTDstrAction(country, troop, kDayBaseAttack);
    setTDstrActionTarget(country, troop, target);
}

// Every ship of the country's fleet lying at the base and one division stationed there, as the
// attack asks, take the day attack on the target; false when one of them is missing.
bool orderAutoAttack(WORD country, const AutoAttack& attack, WORD from, WORD target) {
    if (attack.fleet) {
        WORD fleet = kNoFleet;
        for (WORD f = 0; f < kFleetsPerCountry && fleet == kNoFleet; ++f) {
            DWORD at = 0;
            getFDposition(country, f, &at);
            if (checkFDexistence(country, f) == 1 && checkFDstay(country, f) == 1 && LOWORD(at) == from)
                fleet = f;
        }
        if (fleet == kNoFleet) return false;
        for (WORD troop = 0; troop < getMaxTroop(country); ++troop) {
            if (checkTDexistence(country, troop) != 1 || getTDtype(country, troop) > 1) continue;
            const BYTE corps = getTDnoCorps(country, troop);
            if (corps < kNoSquadron && checkCpDexistence(country, corps) == 1 &&
                getCpDnoFleet(country, corps) == fleet)
                orderDayAttack(country, troop, target);
        }
    }
    if (!attack.division) return true;
    for (WORD troop = 0; troop < getMaxTroop(country); ++troop)
        if (checkTDexistence(country, troop) == 1 && getTDtype(country, troop) == 4 &&
            getTDnoCorps(country, troop) == from && getUDtype(getTDnoUnit(country, troop)) == 1) {
            orderDayAttack(country, troop, target);
            return true;
        }
    return false;
}

// The attacks of the save, each between two computer powers at war over a base with a battle map;
// an empty string when they are given, else what is wrong.
// No troop of any country keeps an attack for the battle phases.
void clearBattleOrders() {
    const WORD countries = getSDnumCountry();
    for (WORD c = 0; c < countries; ++c)
        for (WORD troop = 0; troop < getMaxTroop(c); ++troop) {
            const BYTE action = checkTDexistence(c, troop) == 1 ? getTDstrAction(c, troop) : 0;
            if (action >= 4 && action <= 9) setTDstrAction(c, troop, 0);
        }
}

std::string orderAutoAttacks() {
    const WORD countries = getSDnumCountry();
    clearBattleOrders();
    for (const AutoAttack& attack : kAutoAttacks) {
        const WORD from = baseByCode(attack.from);
        const WORD target = baseByCode(attack.target);
        if (from == kMaxBases || target == kMaxBases)
            return std::string("no base ") + (from == kMaxBases ? attack.from : attack.target);
        const BYTE attacker = getBDnoCountry(from);
        const BYTE defender = getBDnoCountry(target);
        if (attacker == 0 || defender == 0 || attacker >= countries || defender >= countries ||
            getCDdiplo(attacker, defender) != 3 || getBDnoMap(target) == 0)
            return std::string(attack.from) + " and " + attack.target + " are not computer powers at war";
        if (!orderAutoAttack(attacker, attack, from, target))
            return std::string("the attackers are not all at ") + attack.from;
    }
    return {};
}

// The exercises: each save holds its battle as the day-battle phase sets up a day attack, with the
// game in the tactical mode, so that the exercise mode starts the battle as it loads the save. An
// exercise has no time limit: a battle at a base goes on until one side is gone and, while the base
// is the enemy's, its headquarters is broken. The fleet lying at one base attacks the other: the
// player's from Saipan on Guam, save in 基地防衛戦, where the American fleet comes from Guam with a
// division to land against the player's garrison at Saipan. In 砲雷撃戦 and 艦隊航空戦 the American
// fleet in Guam's port fights from the first turn; in the two base exercises, as in any battle at a
// base, ships in port hold their fire for the battle's first hour. 特殊戦術 is fought at sea, the
// American fleet put out of Guam's port: the player's submarines cannot break a headquarters, and
// at Guam the battle would never end once the player's surface ships were gone.
enum class ExerciseField : BYTE { FleetInPort, Base, Sea };
struct ExerciseBattle {
    const char* output; // the exercise save
    const char* from;   // the code of the base the attacking fleet lies at
    const char* target; // the code of the base attacked, or the base the attacked fleet put out from
    ExerciseField field;
};
constexpr std::array<ExerciseBattle, 5> kExerciseBattles = {
    {{"ENSYUU1.KTQ", "SPN", "GUM", ExerciseField::FleetInPort},
     {"ENSYUU2.KTQ", "SPN", "GUM", ExerciseField::FleetInPort},
     {"ENSYUU3.KTQ", "SPN", "GUM", ExerciseField::Base},
     {"ENSYUU4.KTQ", "GUM", "SPN", ExerciseField::Base},
     {"ENSYUU5.KTQ", "SPN", "GUM", ExerciseField::Sea}}};
constexpr BYTE kTacticalGameMode = 1;
constexpr BYTE kAtSea = 0;

// The country's fleet in port at the base, or kNoFleet.
WORD fleetInPortAt(WORD country, WORD base) {
    for (WORD f = 0; f < kFleetsPerCountry; ++f) {
        DWORD at = 0;
        getFDposition(country, f, &at);
        if (checkFDexistence(country, f) == 1 && checkFDstay(country, f) == 1 && LOWORD(at) == base) return f;
    }
    return kNoFleet;
}

// Every ship of the fleet takes the day attack on the fleet the key names.
void orderFleetAttack(WORD country, WORD fleet, WORD key) {
    for (WORD troop = 0; troop < getMaxTroop(country); ++troop) {
        if (checkTDexistence(country, troop) != 1 || getTDtype(country, troop) > 1) continue;
        const BYTE corps = getTDnoCorps(country, troop);
        if (corps < kNoSquadron && checkCpDexistence(country, corps) == 1 &&
            getCpDnoFleet(country, corps) == fleet) {
            setTDstrAction(country, troop, kActionDayFleetAttack);
            setTDstrActionTarget(country, troop, key);
        }
    }
}

// The battle at sea: the defender's fleet out of the target's port, lying at the base's map point,
// and the attacker's fleet ordered against it; an empty string when it is set up, else what is wrong.
std::string setUpSeaExercise(BYTE attacker, BYTE defender, WORD from, WORD target) {
    const WORD attacking = fleetInPortAt(attacker, from);
    const WORD attacked = fleetInPortAt(defender, target);
    if (attacking == kNoFleet || attacked == kNoFleet) return "the two fleets are not in their ports";
    stopFDmove(defender, attacked);
    const WORD key = makeUnitKey(defender, attacked);
    orderFleetAttack(attacker, attacking, key);
    setUDselBase(kAtSea);
    startTacticalBattle(0, 0, 0);
    if (setupTacticalBattle(kActionDayFleetAttack, key) != 0) return "the player is not in the battle";
    return {};
}

// The battle at the target base, the attacker's fleet ordered against it; an empty string when it
// is set up, else what is wrong.
std::string setUpBaseExercise(const ExerciseBattle& battle, BYTE attacker, WORD from, WORD target) {
    if (!orderAutoAttack(attacker, AutoAttack{battle.from, battle.target, true, false}, from, target))
        return std::string("no fleet lies at ") + battle.from;
    setUDselBase(static_cast<BYTE>(target + 1));
    if (battle.field == ExerciseField::Base) {
        setUDfGlobal(ProgressFlag::BaseBattle);
        setUDfGlobal(ProgressFlag::BaseBattleStart);
    }
    if (const WORD tank = searchBdDkind(target, BuildingKind::FuelTank); tank < kBuildingsPerBase)
        setUDbattleWord(getBdDendurance(target, tank));
    startTacticalBattle(getBDnoMap(target), 0, 0);
    placeBdD(target);
    if (setupTacticalBattle(kDayBaseAttack, target) != 0) return "the player is not in the battle";
    return {};
}

bool setUpExerciseBattle(mkdata::ContentContext& ctx, const PreparedGame& game) {
    const auto battle =
        std::find_if(kExerciseBattles.begin(), kExerciseBattles.end(),
                     [&](const ExerciseBattle& b) { return std::string(b.output) == game.output; });
    if (battle == kExerciseBattles.end()) return true;
    const std::string output = game.output;
    const WORD from = baseByCode(battle->from);
    const WORD target = baseByCode(battle->target);
    if (from == kMaxBases || target == kMaxBases)
        return ctx.fail(output + ": no base " + (from == kMaxBases ? battle->from : battle->target));
    const BYTE attacker = getBDnoCountry(from);
    const BYTE defender = getBDnoCountry(target);
    if (attacker >= kNoOwner || defender >= kNoOwner || getCDdiplo(attacker, defender) != kRelationWar ||
        getBDnoMap(target) == 0)
        return ctx.fail(output + ": " + battle->from + " and " + battle->target +
                        " are not bases of two powers at war with a battle map");
    clearBattleOrders();
    setUDdayStep(kDayBattleStep);
    // The exercise mode fights in clear weather.
    setUDweather(0);
    const std::string wrong = battle->field == ExerciseField::Sea
                                  ? setUpSeaExercise(attacker, defender, from, target)
                                  : setUpBaseExercise(*battle, attacker, from, target);
    if (!wrong.empty()) return ctx.fail(output + ": " + wrong);
    const WORD sides = getUDbattleCountries();
    if ((sides & (1u << attacker)) == 0 || (sides & (1u << defender)) == 0)
        return ctx.fail(output + ": one side has no troop in the battle");
    // The save keeps the battle's tables only while the game is in the tactical mode.
    setUDmode(kTacticalGameMode);
    return true;
}

bool makeAutoBattleGame(mkdata::ContentContext& ctx, const fs::path& scratch) {
    return makeFromRegularGame(ctx, scratch, kAutoBattleGame, [&] {
        if (const std::string wrong = orderAutoAttacks(); !wrong.empty())
            return ctx.fail(std::string(kAutoBattleGame.output) + ": " + wrong);
        setUDmode(0);
        setUDdayStep(3);
        // The day-battle phase meets the first attack first.
        centreViewOn(baseByCode(kAutoAttacks.front().target));
        return true;
    });
}

// The battle-interface save "uibattle.ktq": the regular game at its first day's second wait for
// orders, with a day attack of the player's on the nearest enemy base of a major power at war that
// has a battle map, an airfield and a port; based aircraft and a fleet in port are put there where
// the base has none (the owner's own, from its stock and its fleets). The attackers are a
// fleet made for it, lying two cells off the base on the side of the player's base nearest to it
// with an airfield (a carrier with its air groups; a transport with a division aboard, an empty
// transport; a submarine carrying all three special weapons: homing, decoy and seabed torpedoes),
// and two air groups stationed at that base.
// Both are ordered through the strategic map's order checks, so their reach and the weather are
// the game's own. The next day-battle phase offers the player the choice for them.
constexpr PreparedGame kUiBattleGame = {"scen002.scn", 1, 1, "uibattle.ktq"};
constexpr BYTE kCarrierKind = 0x82;
constexpr std::array<BYTE, 3> kSpecialTorpedoes = {kArmamentLure, kArmamentDecoyTorpedo,
                                                   kArmamentSeabedTorpedo};
constexpr WORD kAirSquadronKind = 1;
constexpr WORD kSubmarineSquadronKind = 5;
constexpr WORD kTransportSquadronKind = 6;
constexpr WORD kBasedAirGroupSize = 18;

struct UiBattle {
    WORD target = kMaxBases;
    WORD airBase = kMaxBases;
    DWORD miles = 0xFFFFFFFF;
};

DWORD pointOfBase(WORD base) {
    WORD at[2] = {};
    getBDposition(base, at);
    return MAKELONG(at[0], at[1]);
}

DWORD milesBetweenBases(WORD a, WORD b) {
    WORD pa[2] = {}, pb[2] = {};
    getBDposition(a, pa);
    getBDposition(b, pb);
    return mapMiles(static_cast<DWORD>(getMapDistance(POINT{pa[0], pa[1]}, POINT{pb[0], pb[1]}, nullptr)));
}

bool hasFleetInPort(WORD country, WORD base) {
    for (WORD f = 0; f < kFleetsPerCountry; ++f) {
        DWORD at = 0;
        getFDposition(country, f, &at);
        if (checkFDexistence(country, f) == 1 && checkFDstay(country, f) == 1 && LOWORD(at) == base)
            return true;
    }
    return false;
}

bool isUiBattleTarget(WORD base) {
    const BYTE owner = getBDnoCountry(base);
    return owner != 0 && owner < kMajorPowerCount && getCDdiplo(0, owner) == kRelationWar &&
           getBDnoMap(base) != 0 && searchBdDkind(base, BuildingKind::Airfield) < kBuildingsPerBase &&
           searchBdDkind(base, BuildingKind::Port) < kBuildingsPerBase;
}

// The target holds based aircraft and a fleet in port: its owner's first air type in stock
// stationed there, and its owner's first fleet in port elsewhere moved in, where it has none. Of
// its garrison one division stays, the first (the others have marched out), so that the battle the
// interface's tests follow keeps its course whatever garrison the scenario gives the base.
std::string garrisonUiTarget(WORD base) {
    const BYTE owner = getBDnoCountry(base);
    std::vector<WORD> keys(kTroopListCapacity);
    const int divisions = getTDlistGroundAtBase(owner, base, keys);
    if (divisions == 0) return "the target has no garrison";
    for (int i = 1; i < divisions; ++i)
        killTroopData(owner, unitKeyIndex(keys[static_cast<std::size_t>(i)]), 1);
    if (getTDlistAirKind0AtBase(owner, base, keys) + getTDlistAirKind1AtBase(owner, base, keys) == 0) {
        const std::vector<WORD> types = availableAirTypes(owner, [](WORD t) { return getUDairKind(t) == 0; });
        if (types.empty()) return "the target's owner has no air type in stock";
        const WORD air = newAirGroup(owner, base, types.front(), kBasedAirGroupSize);
        if (air == kNoTroopNumber) return "no free troop for the target's air group";
        stationTDatBase(owner, air, base);
    }
    if (hasFleetInPort(owner, base)) return {};
    for (WORD f = 0; f < kFleetsPerCountry; ++f)
        if (checkFDexistence(owner, f) == 1 && checkFDstay(owner, f) == 1) {
            putFDinPort(owner, f, base);
            return {};
        }
    return "the target's owner has no fleet in port";
}

UiBattle pickUiBattle() {
    UiBattle pick;
    for (WORD base = 0; base < getSDnumBase(); ++base) {
        if (!isUiBattleTarget(base)) continue;
        for (WORD own = 0; own < getSDnumBase(); ++own) {
            if (getBDnoCountry(own) != 0 || checkBDenter(own) != 1 ||
                searchBdDkind(own, BuildingKind::Airfield) >= kBuildingsPerBase)
                continue;
            const DWORD miles = milesBetweenBases(own, base);
            if (miles < pick.miles) pick = {base, own, miles};
        }
    }
    return pick;
}

// The player's first existing type that passes keep; kUnitTypeCount for none.
template <typename Keep> WORD playerType(Keep keep) {
    for (WORD type = 0; type < kScenarioUnitTypes; ++type)
        if (checkUDexistence(type) != 0 && getUDfCountry(type) == 0 && keep(type)) return type;
    return kUnitTypeCount;
}

bool armedWith(WORD type, BYTE armamentType) {
    for (WORD slot = 0; slot < 7; ++slot) {
        const WORD armament = getUDwpNo(type, slot);
        if (armament != 0 && getWDtype(static_cast<WORD>(armament - 1)) == armamentType) return true;
    }
    return false;
}

// A squadron of the kind with new ships of the types, in the order given.
WORD newSquadron(WORD kind, std::initializer_list<WORD> types, std::vector<WORD>& ships) {
    const WORD corps = newCorpsData(0, kCorpsOutsideFleet);
    if (corps == kNoSquadron) return kNoSquadron;
    setCpDkind(0, corps, kind);
    WORD slot = 0;
    for (WORD type : types) {
        const WORD troop = newTroopData(0, kNoSquadron, type);
        if (troop == kNoTroopNumber || joinTDtoCorps(nullptr, 0, corps, troop, slot++) != 1)
            return kNoSquadron;
        ships.push_back(troop);
    }
    compCpDmaxSpeed(0, corps);
    return corps;
}

std::string gUiOrderNotices;
void uiOrderNotice(HWND, const char* text) {
    gUiOrderNotices += cp932ToUtf8(text) + "; ";
}
int uiDayAttack(HWND, int, int) {
    return 0;
}

// The fleet and the air groups ordered to attack the base by day through the map's order checks;
// an empty string when both took the order, else what the checks said.
std::string orderUiAttacks(WORD fleet, const std::vector<WORD>& airGroups, const UiBattle& pick) {
    gUiOrderNotices.clear();
    MapOrderPrompts prompts{};
    prompts.notice = uiOrderNotice;
    prompts.dayOrNight = uiDayAttack;
    setMapOrderPrompts(&prompts);
    const DWORD target = pointOfBase(pick.target);
    checkAttackOrder(0, 0, 0, fleet, target, kSelBase | pick.target);
    for (WORD air : airGroups) {
        setAirStartPoint(pointOfBase(pick.airBase));
        checkAirAttackOrder(0, 0, 0, air, target, kSelBase | pick.target);
    }
    setMapOrderPrompts(nullptr);
    std::vector<WORD> ordered = airGroups;
    ordered.push_back(getCpDnoFlagship(0, getFDnoFlagship(0, fleet)));
    for (WORD troop : ordered)
        if (getTDstrAction(0, troop) != kDayBaseAttack || getTDstrActionTarget(0, troop) != pick.target)
            return "troop " + std::to_string(troop) + " took no attack order: " + gUiOrderNotices;
    return {};
}

std::string setUpUiBattle() {
    clearBattleOrders();
    const UiBattle pick = pickUiBattle();
    if (pick.target == kMaxBases) return "no enemy base with a battle map, an airfield and a port";
    if (std::string wrong = garrisonUiTarget(pick.target); !wrong.empty()) return wrong;
    const WORD carrierType =
        playerType([](WORD t) { return getUDtype(t) == kCarrierKind && getUDrCarrier(t) > 0; });
    const WORD transportType = playerType([](WORD t) { return getUDtype(t) == kTransportKind; });
    const WORD submarineType = playerType([](WORD t) {
        return isSubmarineKind(getUDtype(t)) &&
               std::ranges::all_of(kSpecialTorpedoes, [t](BYTE kind) { return armedWith(t, kind); });
    });
    if (carrierType == kUnitTypeCount || transportType == kUnitTypeCount || submarineType == kUnitTypeCount)
        return "the player has no carrier, transport or submarine with the special torpedoes";

    const WORD fleet = newFleetData(0);
    if (fleet == kNoFleet) return "no free fleet";
    setFDsName(0, fleet, sj("第二機動艦隊"));
    std::vector<WORD> carriers, transports, submarines;
    const std::array<WORD, 3> squadrons = {
        newSquadron(kAirSquadronKind, {carrierType}, carriers),
        newSquadron(kTransportSquadronKind, {transportType, transportType}, transports),
        newSquadron(kSubmarineSquadronKind, {submarineType}, submarines)};
    for (std::size_t i = 0; i < squadrons.size(); ++i) {
        if (squadrons[i] == kNoSquadron) return "no free squadron or troop";
        if (joinCpDtoFleet(nullptr, 0, fleet, squadrons[i], static_cast<WORD>(i)) != 1)
            return "the squadron did not join the fleet";
    }
    if (embarkCompAircraft(0, carriers.front()) != 1) return "no air group for the carrier";
    if (embarkNewDivision(0, transports.front()) != 1) return "no division for the transport";
    compFDmaxSpeed(0, fleet);
    refreshFDstrScout(0, fleet);

    // Out of port at the air base, then two cells off the target on the air base's side.
    putFDinPort(0, fleet, pick.airBase);
    stopFDmove(0, fleet);
    WORD from[2] = {}, to[2] = {};
    getBDposition(pick.airBase, from);
    getBDposition(pick.target, to);
    const int dx = static_cast<int>(from[0]) - to[0], dy = static_cast<int>(from[1]) - to[1];
    const int far = std::max({std::abs(dx), std::abs(dy), 1});
    const DWORD beside = MAKELONG(to[0] + 2 * dx / far, to[1] + 2 * dy / far);
    setFDposition(0, fleet, &beside);
    for (WORD corps : squadrons)
        setCpDposition(0, corps, &beside);

    const std::vector<WORD> airTypes = availableAirTypes(0, [](WORD t) { return getUDairKind(t) == 0; });
    if (airTypes.empty()) return "no land air type in the player's stock";
    std::vector<WORD> airGroups;
    for (int g = 0; g < 2; ++g) {
        const WORD air = newAirGroup(0, pick.airBase, airTypes.front(), kBasedAirGroupSize);
        if (air == kNoTroopNumber) return "no free troop for an air group";
        stationTDatBase(0, air, pick.airBase);
        airGroups.push_back(air);
    }
    if (std::string wrong = orderUiAttacks(fleet, airGroups, pick); !wrong.empty()) return wrong;
    setUDmode(0);
    setUDdayStep(3);
    centreViewOn(pick.target);
    return {};
}

// The player's home base of the battle-interface save holds more to organise, made after the
// battle's forces so that their troop and squadron numbers stay as they were: a free carrier
// squadron (an empty carrier and a warship without a flight deck) in port, two more divisions
// ashore (their men drawn from the reservists) and two air groups stationed there: one of a type
// the carrier takes, short of aircraft, and one of a type it does not take.
constexpr WORD kUiHomeDivisions = 2;
constexpr WORD kUiHomeShortGroupSize = 12;

std::string stockUiHomeBase() {
    const WORD base = getCDnoBase(0);
    if (base >= getSDnumBase()) return "the player has no home base";
    const WORD carrierType =
        playerType([](WORD t) { return getUDtype(t) == kCarrierKind && getUDrCarrier(t) > 0; });
    const WORD warshipType = playerType([](WORD t) {
        const BYTE kind = getUDtype(t);
        return isSurfaceKind(kind) && kind != kTransportKind && getUDrCarrier(t) == 0;
    });
    if (carrierType == kUnitTypeCount || warshipType == kUnitTypeCount)
        return "the player has no carrier or warship type for the home base's squadron";
    std::vector<WORD> ships;
    const WORD corps = newSquadron(kAirSquadronKind, {carrierType, warshipType}, ships);
    if (corps == kNoSquadron) return "no free squadron or troop for the home base";
    setCpDseqNo(0, corps, static_cast<BYTE>(searchCpDseqNo(0, corps)));
    putCpDinPort(0, corps, base);
    for (WORD d = 0; d < kUiHomeDivisions; ++d) {
        if (getCDreservist(0) < kDivisionMen) return "too few reservists for the home base's divisions";
        if (raiseDivision(0, base) == kNoTroopNumber) return "no free troop for a division at the home base";
        setCDreservist(0, getCDreservist(0) - kDivisionMen);
    }
    // One group the squadron's carrier takes aboard, short of aircraft; one it cannot take.
    const BYTE deck = getUDfCarrier(carrierType);
    const std::vector<WORD> boarding = availableAirTypes(
        0, [deck](WORD t) { return getUDairKind(t) == 0 && (getUDfhCarrier(t) & deck) != 0; });
    const std::vector<WORD> ashore = availableAirTypes(
        0, [deck](WORD t) { return getUDairKind(t) == 0 && (getUDfhCarrier(t) & deck) == 0; });
    if (boarding.empty() || ashore.empty())
        return "no carrier air type or land air type in the player's stock";
    const std::array<std::pair<WORD, WORD>, 2> groups = {
        {{boarding.front(), kUiHomeShortGroupSize}, {ashore.front(), kBasedAirGroupSize}}};
    for (const auto& [type, size] : groups) {
        const WORD air = newAirGroup(0, base, type, size);
        if (air == kNoTroopNumber) return "no free troop for an air group at the home base";
        stationTDatBase(0, air, base);
    }
    return {};
}

bool makeUiBattleGame(mkdata::ContentContext& ctx, const fs::path& scratch) {
    return makeFromRegularGame(ctx, scratch, kUiBattleGame, [&] {
        if (const std::string wrong = setUpUiBattle(); !wrong.empty())
            return ctx.fail(std::string(kUiBattleGame.output) + ": " + wrong);
        if (const std::string wrong = stockUiHomeBase(); !wrong.empty())
            return ctx.fail(std::string(kUiBattleGame.output) + ": " + wrong);
        return true;
    });
}

// The end-of-war save "endgame.ktq": the regular game on 30 December 1947, the day before the
// scenario's second date, at the second wait for orders: the next day ends the war by date.
constexpr PreparedGame kEndGame = {"scen002.scn", 1, 1, "endgame.ktq"};
constexpr GameDate kLastEvening{22, 12, 30, 18, 0, 0};

bool makeEndGame(mkdata::ContentContext& ctx, const fs::path& scratch) {
    return makeFromRegularGame(ctx, scratch, kEndGame, [&] {
        setUDdate(&kLastEvening);
        setUDmode(0);
        setUDdayStep(3);
        return true;
    });
}

// The lost-capital save "lostcapital.ktq": the regular game at its first day's second wait for
// orders with the player's capital in the hands of country 1: the next judgement of the war is
// the defeat that sends the campaign back to the next era.
constexpr PreparedGame kLostCapitalGame = {"scen002.scn", 1, 1, "lostcapital.ktq"};

bool makeLostCapitalGame(mkdata::ContentContext& ctx, const fs::path& scratch) {
    return makeFromRegularGame(ctx, scratch, kLostCapitalGame, [&] {
        const BYTE capital = getCDnoCapital(0);
        if (capital >= liveBases())
            return ctx.fail(std::string(kLostCapitalGame.output) + ": the player has no capital");
        setBDnoCountry(capital, 1);
        setUDmode(0);
        setUDdayStep(3);
        return true;
    });
}

// The design-request save "designrequest.ktq": the regular game on the evening of 14 August 1942
// at the second wait for orders; the next day's events ask the player for a ship design. The
// request comes only while the player's operation runs unsettled, so the player's plan is the
// occupation of Midway, America's, with a month and more to run.
constexpr PreparedGame kDesignRequestGame = {"scen002.scn", 1, 1, "designrequest.ktq"};
constexpr GameDate kRequestEve{17, 8, 14, 18, 0, 0};
constexpr const char* kRequestPlanTarget = "MDW";
constexpr BYTE kRequestPlanDays = 40;

bool makeDesignRequestGame(mkdata::ContentContext& ctx, const fs::path& scratch) {
    return makeFromRegularGame(ctx, scratch, kDesignRequestGame, [&] {
        const WORD target = baseByCode(kRequestPlanTarget);
        if (target >= getSDnumBase() || getBDnoCountry(target) == 0)
            return ctx.fail(std::string(kDesignRequestGame.output) + ": no base of another power to aim at");
        const BYTE plan[6] = {kPlanOccupation, static_cast<BYTE>(target), 0, 0, 0, 0};
        setCDplan(0, plan, 0);
        setCDelapsedDate(0, kRequestPlanDays);
        setUDdate(&kRequestEve);
        setUDmode(0);
        setUDdayStep(3);
        return true;
    });
}

// The new-types save "newtypes.ktq": the regular game on the evening of 31 December 1941 at the
// second wait for orders. The player's technology points stand one month's gain short of the
// search radar (the base radar already had, so that the radar's is the month's only news). Of the
// player's types that the radar's point makes buildable and the game has not yet let in, the last
// aircraft type and the last ship type to enter keep waiting and the others are let in already,
// so that the month brings those two.
constexpr PreparedGame kNewTypesGame = {"scen002.scn", 1, 1, "newtypes.ktq"};
constexpr GameDate kMonthsLastEvening{16, 12, 31, 18, 0, 0};
constexpr WORD kSearchRadarBit = 0x20;
constexpr WORD kBaseRadarBit = 0x40;
constexpr WORD kSearchRadarPoints = 400;

bool makeNewTypesGame(mkdata::ContentContext& ctx, const fs::path& scratch) {
    return makeFromRegularGame(ctx, scratch, kNewTypesGame, [&] {
        setUDdate(&kMonthsLastEvening);
        setUDmode(0);
        setUDdayStep(3);
        bsetCDstatus2(0, kBaseRadarBit);
        bresetCDstatus2(0, kSearchRadarBit);
        const BYTE gain = kTechGainTable[getUDphase()][static_cast<std::size_t>(getAllianceSituation())][0];
        setCDsPoint(0, static_cast<WORD>(kSearchRadarPoints - gain));
        // The player's types the radar's point lets in and the game has not let in yet: the last
        // aircraft type and the last ship type to enter stay waiting, the others are let in now.
        const auto waiting = [](WORD type) {
            return checkUDexistence(type) == 1 && checkUDfUseableUnit(type) == 0 &&
                   getUDfCountry(type) == 0 && checkUDevolution(type) == 1 &&
                   getUDnEnter(type) <= kSearchRadarPoints;
        };
        WORD aircraft = kUnitTypeCount;
        WORD ship = kUnitTypeCount;
        const auto later = [](WORD type, WORD kept) {
            return kept == kUnitTypeCount || getUDnEnter(type) > getUDnEnter(kept);
        };
        for (WORD type = 0; type < kUnitTypeCount; ++type) {
            if (!waiting(type)) continue;
            const BYTE kind = getUDtype(type);
            if (isAircraftKind(kind) && later(type, aircraft)) aircraft = type;
            if (isShipKind(kind) && later(type, ship)) ship = type;
        }
        for (WORD type = 0; type < kUnitTypeCount; ++type) {
            if (!waiting(type) || type == aircraft || type == ship) continue;
            setUDfUseableUnit(type);
            setUDfInfoUnit(type);
        }
        if (aircraft == kUnitTypeCount || ship == kUnitTypeCount)
            return ctx.fail(std::string(kNewTypesGame.output) +
                            ": no aircraft or ship type waits to be buildable");
        return true;
    });
}

// The shipyard save "shipyard.ktq": the regular game on its first day with the player's industrial
// points of the month in hand, as a new game gives them, so that ships, transports and aircraft can
// be ordered while the player's carriers still lie at the home base.
constexpr PreparedGame kShipyardGame = {"scen002.scn", 1, 1, "shipyard.ktq"};

bool makeShipyardGame(mkdata::ContentContext& ctx, const fs::path& scratch) {
    return makeFromRegularGame(ctx, scratch, kShipyardGame, [&] {
        giveTheMonthsIndustry();
        if (getCDprofPoint(0) == 0)
            return ctx.fail(std::string(kShipyardGame.output) + ": the player has no industrial output");
        return true;
    });
}

// The diplomacy-events save "diplomacyevents.ktq": the regular game on the evening of 13 December
// 1941 at the second wait for orders, with the player weak (morale 5, two hundred thousand men left
// to draft) and an operation of his running (the defence of his capital), so that the next days
// bring what the other powers do to a weak player rather than the staffs' proposals: on the 14th
// Britain, at war with him, demands his surrender, Germany, an ally trusting him at 95, may send
// aircraft, and the Soviet Union, made a poor ally, may ask for aid; on the 15th the Netherlands,
// made neutral and distrusting him at -95, declares war.
constexpr PreparedGame kDiplomacyEventsGame = {"scen002.scn", 1, 1, "diplomacyevents.ktq"};
constexpr GameDate kDiplomacyEventsEve{16, 12, 13, 18, 0, 0};
constexpr WORD kWeakPlayerMorale = 5;
constexpr DWORD kWeakPlayerReservists = 200000;
constexpr WORD kTrustingAlly = 3;
constexpr signed char kTrustingAllyConfidence = 95;
constexpr WORD kPoorAlly = 4;
constexpr DWORD kPoorAllyPoints = 5000;
constexpr signed char kPoorAllyConfidence = 60;
constexpr WORD kHostileNeutral = 5;
constexpr signed char kHostileNeutralConfidence = -95;
constexpr BYTE kArmyStaff = 1;
constexpr BYTE kDefenceDaysLeft = 200;

bool makeDiplomacyEventsGame(mkdata::ContentContext& ctx, const fs::path& scratch) {
    return makeFromRegularGame(ctx, scratch, kDiplomacyEventsGame, [&] {
        const std::string output = kDiplomacyEventsGame.output;
        if (getCDdiplo(2, 0) != kRelationWar || getCDdiplo(kTrustingAlly, 0) != kRelationAlliance)
            return ctx.fail(output + ": Britain is not at war with the player or Germany not his ally");
        setUDdate(&kDiplomacyEventsEve);
        setUDmode(0);
        setUDdayStep(3);
        setCDmPoint(0, kWeakPlayerMorale);
        setCDreservist(0, kWeakPlayerReservists);
        const BYTE plan[6] = {kPlanDefence, getCDnoCapital(0), 0, 0, 0, 0};
        setCDplan(0, plan, kArmyStaff);
        setCDelapsedDate(0, kDefenceDaysLeft);
        setCDconf(kTrustingAlly, 0, kTrustingAllyConfidence);
        setCDdiplo(kPoorAlly, 0, kRelationAlliance);
        setCDdiplo(0, kPoorAlly, kRelationAlliance);
        setCDconf(kPoorAlly, 0, kPoorAllyConfidence);
        setCDcPoint(kPoorAlly, kPoorAllyPoints);
        setCDdiplo(kHostileNeutral, 0, kRelationNeutral);
        setCDdiplo(0, kHostileNeutral, kRelationNeutral);
        setCDconf(kHostileNeutral, 0, kHostileNeutralConfidence);
        return true;
    });
}

constexpr PreparedGame kLogisticsGame = {"scen002.scn", 1, 1, "logistics.ktq"};
constexpr WORD kFireControlRadarBit = 0x04;
constexpr WORD kLogisticsStock = 20000;

bool makeLogisticsGame(mkdata::ContentContext& ctx, const fs::path& scratch) {
    return makeFromRegularGame(ctx, scratch, kLogisticsGame, [&] {
        const WORD base = getCDnoBase(0);
        std::vector<WORD> keys(kTroopListCapacity);
        const int n = std::min<int>(getTDlistAtPlace(0, base, keys), static_cast<int>(keys.size()));
        int damaged = 0;
        for (int i = 0; i < n; ++i) {
            const WORD troop = static_cast<WORD>(keys[static_cast<std::size_t>(i)] & 0xFFF);
            const WORD type = getTDnoUnit(0, troop);
            const BYTE kind = getUDtype(type);
            if (!isSurfaceKind(kind)) continue;
            if (const WORD tank = getUDtransFuel(type); tank > 0 && tank != 0xFFFF)
                setTDtransFuel(0, troop, static_cast<WORD>(tank / 2));
            if (kind != kTransportKind && damaged < 2) {
                setTDendurance(0, troop, 2, static_cast<WORD>(getUDendurance(type) / 2));
                ++damaged;
            }
        }
        if (damaged < 2)
            return ctx.fail(std::string(kLogisticsGame.output) +
                            ": fewer than two warships at the home base");
        bsetCDstatus2(0, kFireControlRadarBit);
        for (WORD b = 0; b < 2; ++b)
            if (checkBdDenter(base, b) == 1)
                setBdDendurance(base, b, static_cast<WORD>(getBdDmaxEndu(base, b) * 2 / 3));
        setBDcts(base, std::max(getBDcts(base), kLogisticsStock));
        centreViewOn(base);

        // A second free squadron in port, so that squadrons can be moved between and within fleets.
        const WORD transportType = playerType([](WORD t) { return getUDtype(t) == kTransportKind; });
        std::vector<WORD> ships;
        const WORD second = transportType == kUnitTypeCount
                                ? kNoSquadron
                                : newSquadron(kTransportSquadronKind, {transportType, transportType}, ships);
        if (second == kNoSquadron)
            return ctx.fail(std::string(kLogisticsGame.output) +
                            ": no second free squadron at the home base");
        setCpDseqNo(0, second, static_cast<BYTE>(searchCpDseqNo(0, second)));
        putCpDinPort(0, second, base);
        return true;
    });
}

// Takes the games this maker made in an earlier run out of the tree, before the manifest that the
// game holds the tree against is written: unlisted, a game written anew here (and the regular game's
// read again by the games made from it) is not held against the earlier one's line. The tree is
// then as a first build has it.
void removeEarlierGames(mkdata::ContentContext& ctx) {
    std::vector<const char*> outputs;
    for (const PreparedGame& game : kPreparedGames)
        outputs.push_back(game.output);
    for (const PreparedGame* game :
         {&kBattleGame, &kAutoBattleGame, &kUiBattleGame, &kEndGame, &kLostCapitalGame, &kDesignRequestGame,
          &kNewTypesGame, &kShipyardGame, &kDiplomacyEventsGame, &kLogisticsGame})
        outputs.push_back(game->output);
    std::error_code ec;
    for (const char* output : outputs)
        fs::remove(ctx.gameDir() / output, ec);
}

bool makePreparedGames(mkdata::ContentContext& ctx) {
    std::error_code ec;
    const fs::path scratch =
        fs::temp_directory_path(ec) / ("qorv-mkdata-games-" + std::to_string(static_cast<long>(::getpid())));
    fs::remove_all(scratch, ec);
    fs::create_directories(scratch / "dst", ec);
    if (ec) return ctx.fail("cannot make the scratch folder " + scratch.string());
    // The game reads its data from the tree being made and writes nothing but into the scratch
    // folder; the paths are set before anything reads them.
    const fs::path srcpath = fs::absolute(ctx.outputDir(), ec);
    ::setenv("QORV_SRCPATH", srcpath.c_str(), 1);
    ::setenv("QORV_DSTPATH", (scratch / "dst").c_str(), 1);

    // The game holds every file of the tree against its manifest, again whenever one changes: it is
    // written for the tree as the other makers left it, without the games made here, and the whole
    // tree is held against it before any prepared game is made.
    removeEarlierGames(ctx);
    bool ok = ctx.writeDataManifest();
    if (ok) {
        HeadlessGame session(scratch);
        ok = checkWholeDataTree() == 1 || ctx.fail("the data tree does not read whole:" + shownBoxes());
        if (ok) {
            for (const PreparedGame& game : kPreparedGames)
                ok = makeOne(ctx, game, scratch) && ok;
            ok = makeBattleGame(ctx, scratch) && ok;
            ok = makeAutoBattleGame(ctx, scratch) && ok;
            ok = makeUiBattleGame(ctx, scratch) && ok;
            ok = makeEndGame(ctx, scratch) && ok;
            ok = makeLostCapitalGame(ctx, scratch) && ok;
            ok = makeNewTypesGame(ctx, scratch) && ok;
            ok = makeDesignRequestGame(ctx, scratch) && ok;
            ok = makeShipyardGame(ctx, scratch) && ok;
            ok = makeDiplomacyEventsGame(ctx, scratch) && ok;
            ok = makeLogisticsGame(ctx, scratch) && ok;
        }
    }
    fs::remove_all(scratch, ec);
    return ok;
}

} // namespace

// The game reads its data from the whole tree, and holds every file of it against the manifest.
QORV_CONTENT_MAKER(preparedgames, makePreparedGames, mkdata::kEveryOtherMaker);
