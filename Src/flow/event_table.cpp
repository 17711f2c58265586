#include "flow/event_table.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/data_module.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/text_table.h"
#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "flow/event_acts.h"
#include "nations/diplomatic_acts.h"
#include "nations/operation_plans.h"
#include "nations/plan_selection.h"
#include "platform/sys/cp932.h"
#include "shell/cd_music.h"
#include "shell/cursor_keyboard.h"
#include "shell/data_errors.h"
#include "shell/data_files.h"
#include "shell/drawing.h"
#include "shell/notices.h"
#include "shell/sound_effects.h"
#include "shell/state_resets.h"
#include "shipyard/design_requests.h"
#include "strategy/event_messages.h"
#include "strategy/main_menu.h"
#include "strategy/main_mode.h"
#include "strategy/stay_troops.h"
#include "strategy/strategic_map_view.h"
#include "tactics/battle_aftermath.h"

namespace {

struct EventTable {
    std::array<BYTE, kEventTableSize> body{};
    WORD count = 0;
    WORD size = 0;
    bool inUse = false;
};

EventTable gEvents;

constexpr std::uint32_t kEntrySize = 3;

void emptyTable() {
    gEvents.body.fill(0);
    gEvents.count = 0;
    gEvents.size = 0;
}

// What is wrong with a damaged event file, in the words every reader of the game's files uses.
constexpr const char* kWrongLength = "データファイルの長さが不正です";
constexpr const char* kDamaged = "データファイルが壊れています";

int refuse(const char* name, const char* why) {
    emptyTable();
    reportDataFileError(name ? name : "", sj(why));
    return 0;
}

} // namespace

int allocEventTable() {
    emptyTable();
    gEvents.inUse = true;
    return 1;
}

int freeEventTable() {
    const bool was = gEvents.inUse;
    emptyTable();
    gEvents.inUse = false;
    return was ? 1 : 0;
}

int loadEventTable(const char* name) {
    HANDLE file = nullptr;
    if (name == nullptr || openDataFile(&file, name, 0) == 0) {
        // Named as every reader of the game's files names one it cannot open.
        emptyTable();
        reportUnopenedDataFile(name ? name : "");
        return 0;
    }
    std::array<BYTE, 4> head{};
    std::vector<BYTE> body;
    const bool headRead = readDataFile(file, head.data(), static_cast<DWORD>(head.size())) == head.size();
    const WORD count = loadLe16(head.data());
    const WORD size = loadLe16(head.data() + 2);
    // The counts address the fixed block and the entry table inside it: check both before
    // reading a byte of the body.
    const bool fits =
        headRead && size <= kEventTableSize && static_cast<std::uint32_t>(count) * kEntrySize <= size;
    bool bodyRead = false;
    if (fits) {
        body.resize(size);
        bodyRead = readDataFile(file, body.data(), size) == size;
    }
    (void)closeDataFile(file); // opened for reading: its close cannot fail
    // Cut short before its counts or its body ends: the wrong length. Counts that address more than
    // the block or the body holds: damaged.
    if (!headRead) return refuse(name, kWrongLength);
    if (!fits) return refuse(name, kDamaged);
    if (!bodyRead) return refuse(name, kWrongLength);

    const std::uint32_t scripts = size - static_cast<std::uint32_t>(count) * kEntrySize;
    for (WORD n = 0; n < count; ++n) {
        const BYTE* e = body.data() + n * kEntrySize;
        if (e[0] >= kEventTriggerTypes || loadLe16(e + 1) >= scripts) return refuse(name, kDamaged);
    }
    emptyTable();
    std::copy(body.begin(), body.end(), gEvents.body.begin());
    gEvents.count = count;
    gEvents.size = size;
    return 1;
}

WORD getEventCount() {
    return gEvents.count;
}

WORD getEventBodySize() {
    return gEvents.size;
}

BYTE getEventTrigger(WORD n) {
    return n < gEvents.count ? gEvents.body[n * kEntrySize] : 0;
}

WORD getEventScriptStart(WORD n) {
    return n < gEvents.count ? loadLe16(gEvents.body.data() + n * kEntrySize + 1) : 0;
}

std::span<const BYTE> viewEventScripts() {
    const std::size_t base = static_cast<std::size_t>(gEvents.count) * kEntrySize;
    return std::span<const BYTE>(gEvents.body.data() + base, gEvents.size - base);
}

bool isEventCondition(int opcode) {
    switch (opcode) {
    case 3:
    case 4:
    case 12:
    case 13:
    case 14:
    case 15:
    case 19:
    case 20:
    case 24:
    case 25:
    case 26:
    case 27:
    case 29:
    case 30:
    case 31:
    case 39:
    case 41:
    case 42:
    case 45:
    case 47:
    case 48:
    case 49:
        return true;
    default:
        return false;
    }
}

void changeCDpresident(WORD country, WORD person) {
    if (!checkRange(person, kCommanderCount, "提督番号", "changeCDpresident")) return;
    setCDnoPresident(country, static_cast<BYTE>(person));
    if (country >= 1 && country <= 4) setIntelPowerPresident(country, static_cast<BYTE>(person));
}

namespace {

constexpr BYTE kAlliance = 0;
constexpr BYTE kNeutral = 1;
constexpr BYTE kWar = 3;

} // namespace

void changeDiplomacy(WORD a, WORD b, BYTE relation) {
    setCDdiplo(a, b, relation);
    setCDdiplo(b, a, relation);
    if ((a == 0 && b == 1) || (a == 1 && b == 0)) setCDmPoint(1, std::max<WORD>(getCDmPoint(1), 50));
    if (a == 0 && b < kMajorPowerCount) {
        if (b == 1) makeCompOperationPlan(1);
        setUDfGlobal(offensiveRequestFlag(b));
    }
    if (relation == kAlliance || relation == kNeutral) cancelCDplanAgainst(a, b);
    if (relation != kAlliance) return;
    const WORD countries = getSDnumCountry();
    for (WORD c = 0; c < countries; ++c) {
        if (c == a || c == b) continue;
        leaveAllyAtWarWithPartner(a, b, c);
        leaveAllyAtWarWithPartner(b, a, c);
    }
}

namespace {
// The acts done by scripts, and per trigger type the scripts that did at least one.
DWORD gActsDone = 0;
std::array<DWORD, kEventTriggerTypes> gScriptsActed{};
const StateReset kStateReset(ResetStage::Values, [] {
    freeEventTable();
    gActsDone = 0;
    gScriptsActed = {};
});
} // namespace

// ---- the interpreter ----

namespace {

// The progress flag an instruction names, a number in its operands: the one place where a number
// from outside becomes a flag (the flags' accessors report one past the table).
ProgressFlag operandFlag(const BYTE* o) {
    return static_cast<ProgressFlag>(loadLe16(o));
}

int askQuestion(int msg) {
    YesNoDesc desc{-1, -1, 0, getTextEntry(msg), kDialogText, kDialogPanel};
    return confirmYesNo(mainWindow(), &desc);
}

void enterDesignMode() {
    enableStrategicMenu(1);
    postModeChange(3, 1102);
}

constexpr EventScriptCalls kRealCalls = {
    .showEventMessage = showEventMessage,
    .showEventPortrait = showEventPortrait,
    .showEventTitled = showEventTitled,
    .askQuestion = askQuestion,
    .openEventPicture = openEventPicture,
    .closeEventPicture = closeEventPicture,
    .updateOperationPlan = updateOperationPlan,
    .startDesignRequestEvent = startDesignRequestEvent,
    .enterDesignMode = enterDesignMode,
};
EventScriptCalls gCalls = kRealCalls;
const StateReset kScriptCallsReset(ResetStage::Values, [] { gCalls = kRealCalls; });

// The comparison codes of the conditions: current value, code, operand.
bool compareBy(long current, int op, long operand) {
    switch (op) {
    case 0:
        return current == operand;
    case 1:
        return current != operand;
    case 2:
        return current > operand;
    case 3:
        return current < operand;
    case 4:
        return current >= operand;
    case 5:
        return current <= operand;
    default:
        return false;
    }
}

// The annual date test: month and day against today's, the year left out.
bool annualDate(int op, BYTE month, BYTE day) {
    GameDate today{};
    getUDdate(&today);
    const int order = today.month != month ? (today.month > month ? 1 : -1)
                                           : (today.day != day ? (today.day > day ? 1 : -1) : 0);
    switch (op) {
    case 0:
        return order == 0;
    case 2:
        return order > 0;
    case 3:
        return order < 0;
    case 4:
        return order >= 0;
    case 5:
        return order <= 0;
    default:
        return false;
    }
}

bool bothInPlay(WORD a, WORD b) {
    return checkCDenter(a) == 1 && checkCDenter(b) == 1;
}

// None of the player's fleets, stand-alone squadrons or based troops stays at any of the bases.
bool noPlayerForcesAt(std::span<const BYTE> bases) {
    // A unit staying at a base holds the base number in the low word of its position.
    const auto listed = [&](DWORD position) {
        const WORD place = static_cast<WORD>(position & 0xFFFF);
        return place <= 0xFF && std::find(bases.begin(), bases.end(), place) != bases.end();
    };
    for (WORD f = 0; f < kFleetsPerCountry; ++f) {
        if (checkFDexistence(0, f) == 0 || checkFDstay(0, f) == 0) continue;
        DWORD position = 0;
        getFDposition(0, f, &position);
        if (listed(position)) return false;
    }
    for (WORD k = 0; k < kSquadronsPerPower; ++k) {
        if (checkCpDexistence(0, k) == 0 || checkCpDsubord(0, k) == 1 || checkCpDstay(0, k) == 0) continue;
        DWORD position = 0;
        getCpDposition(0, k, &position);
        if (listed(position)) return false;
    }
    for (WORD t = 0; t < getMaxTroop(0); ++t) {
        if (checkTDexistence(0, t) == 0 || getTDtype(0, t) != kAtBaseType) continue;
        if (std::find(bases.begin(), bases.end(), getTDnoCorps(0, t)) != bases.end()) return false;
    }
    return true;
}

WORD countOpenBasesOf(WORD country) {
    WORD n = 0;
    const WORD bases = std::min<WORD>(getSDnumBase(), kMaxBases);
    for (WORD b = 0; b < bases; ++b)
        if (checkBDenter(b) == 1 && getBDnoCountry(b) == country && checkBDscecret(b) == 0) ++n;
    return n;
}

bool fleetOfMainCommanderAt(WORD base) {
    const BYTE commander = getCommanderRef(0);
    if (commander == kNoCommanderRef) return false;
    const WORD country = getADnoCountry(commander);
    const WORD fleet = searchADnoFleet(commander);
    if (fleet >= kFleetsPerCountry || checkFDexistence(country, fleet) == 0 ||
        checkFDstay(country, fleet) == 0)
        return false;
    DWORD position = 0;
    getFDposition(country, fleet, &position);
    return (position & 0xFFFF) == base;
}

void addClamped(WORD& value, int delta, int lo, int hi) {
    value = static_cast<WORD>(std::clamp(static_cast<int>(value) + delta, lo, hi));
}

// The event counter rises; every second time the player's m-points fall by one and the event level
// rises by one, up to 99.
void countEvent() {
    incUDeventCounter();
    if (getUDeventCounter() % 2 != 0) return;
    WORD m = getCDmPoint(0);
    if (m > 0) setCDmPoint(0, static_cast<WORD>(m - 1));
    const BYTE level = getUDeventLevel();
    if (level < 99) setUDeventLevel(static_cast<BYTE>(level + 1));
}

// The operation-plan step: a plan renewed marks the technology threshold check for the script's
// end; a design request taken sends the game into the ship design mode.
void operationPlanStep() {
    if (gCalls.updateOperationPlan() == 1) setUDfGlobal(ProgressFlag::PlanRenewed);
    if (gCalls.startDesignRequestEvent(mainWindow()) == 0) gCalls.enterDesignMode();
}

// The script's end with the plan renewed: the player's s-points clear the technology flag of the
// highest threshold they reach.
void finishScript() {
    if (checkUDfGlobal(ProgressFlag::PlanRenewed) != 1) return;
    const WORD s = getCDsPoint(0);
    if (s >= 1800)
        resetUDfGlobal(ProgressFlag::RequestSet3Made);
    else if (s >= 1200)
        resetUDfGlobal(ProgressFlag::RequestSet2Made);
    else if (s >= 600)
        resetUDfGlobal(ProgressFlag::RequestSet1Made);
    resetUDfGlobal(ProgressFlag::PlanRenewed);
}

// Tests the condition of a conditional instruction whose operands start at o.
bool testCondition(BYTE op, const BYTE* o) {
    switch (op) {
    case 3:
        return checkGameDate(o[0], o[1], o[2], o[3]) == 1;
    case 4:
        return gCalls.askQuestion(loadLe16(o)) == 1;
    case 12:
        return checkUDfGlobal(operandFlag(o)) == 1;
    case 13:
        return getBDnoCountry(o[0]) == o[1];
    case 14:
        return noPlayerForcesAt(std::span<const BYTE>(o + 1, std::min<int>(o[0], kNoForcesBases)));
    case 15:
        return bothInPlay(o[0], o[1]) && (o[2] == 0 || o[2] == 1) &&
               compareBy(getCDdiplo(o[0], o[1]), o[2], o[3]);
    case 19:
        return bothInPlay(o[0], o[1]) && compareBy(getCDconf(o[0], o[1]), o[2], o[3]);
    case 20:
        return checkUDspecialDateAfter(o[0], o[1], o[2], o[3], o[4]) == 1;
    case 24:
        return getCDnoPresident(o[0]) == o[1];
    case 25:
        return (o[1] == 0 || o[1] == 1) && compareBy(getADstatus(o[0]), o[1], o[2]);
    case 26:
        return getEventCapturedBase() == o[0] && getEventCapturedCountry() == o[1];
    case 27:
        return getEventCapturedBase() == o[0];
    case 29:
        return checkCDenter(o[1]) == 1 && getEventCapturedBase() == o[0] &&
               getCDdiplo(o[1], getEventCapturedCountry()) == kWar;
    case 30: {
        const BYTE owner = getBDnoCountry(o[0]);
        return owner != kNoOwner && (owner == o[1] || getCDdiplo(o[1], owner) == kAlliance);
    }
    case 31:
        return annualDate(o[0], o[1], o[2]);
    case 39:
        return compareBy(getCDsPoint(o[0]), o[1], loadLe16(o + 2));
    case 41:
        return compareBy(getUDeventCounter(), o[0], o[1]);
    case 42:
        return fleetOfMainCommanderAt(o[0]);
    case 45: {
        const BYTE commander = getCommanderRef(1);
        return commander != kNoCommanderRef && checkADadmiral(commander) == 1;
    }
    case 47:
        return compareBy(countOpenBasesOf(o[0]), o[1], loadLe16(o + 2));
    case 48: {
        const int n = std::min<int>(o[1], kHeldBases);
        const auto held =
            std::count_if(o + 2, o + 2 + n, [](BYTE base) { return getBDnoCountry(base) == 0; });
        return held >= o[0];
    }
    case 49: {
        const long a = getCDsPoint(o[0]);
        const long b = getCDsPoint(o[1]);
        return a >= b && compareBy(a - b, o[2], loadLe16(o + 3));
    }
    default:
        return false;
    }
}

// Carries out an act whose operands start at o.
void doAct(BYTE op, const BYTE* o) {
    switch (op) {
    case 1:
    case 46:
        gCalls.showEventMessage(loadLe16(o));
        break;
    case 2:
        setMouseCursor(5);
        flushInput();
        waitKey();
        setMouseCursor(0);
        break;
    case 7:
        gCalls.showEventPortrait(o[0], loadLe16(o + 1));
        break;
    case 8:
        gCalls.showEventTitled(loadLe16(o), loadLe16(o + 2));
        break;
    case 9:
        changeDiplomacy(o[0], o[1], o[2]);
        break;
    case 10:
        setUDfGlobal(operandFlag(o));
        break;
    case 11:
        resetUDfGlobal(operandFlag(o));
        break;
    case 16: {
        const int conf = std::clamp(getCDconf(o[0], o[1]) + static_cast<signed char>(o[2]), -99, 99);
        setCDconf(o[0], o[1], static_cast<signed char>(conf));
        break;
    }
    case 17: {
        WORD s = getCDsPoint(o[0]);
        addClamped(s, loadLe16(o + 1), 0, 3000);
        setCDsPoint(o[0], s);
        break;
    }
    case 21:
        changeCDpresident(o[0], o[1]);
        break;
    case 22:
        copyBdD(o[0], o[1]);
        break;
    case 28:
        setCDnoCapital(o[0], o[1]);
        setCDnoBase(o[0], o[1]);
        break;
    case 32:
        handOverEventBase(o[0], o[1]);
        break;
    case 33:
        makeReinforcementSquadron();
        break;
    case 34:
        makeMysteryFleet();
        break;
    case 35: {
        // Only the date: bytes 3 to 5 of a special date hold what its user keeps there (the
        // reinforcement's ship count in special date 3).
        GameDate today{};
        getUDdate(&today);
        GameDate date{};
        getUDspecialDate(o[0], &date);
        date.year = today.year;
        date.month = today.month;
        date.day = today.day;
        setUDspecialDate(o[0], &date);
        break;
    }
    case 36:
        gCalls.openEventPicture(o[0]);
        break;
    case 37:
        gCalls.closeEventPicture();
        break;
    case 38: {
        WORD m = getCDmPoint(o[0]);
        addClamped(m, static_cast<signed char>(o[1]), 0, 99);
        setCDmPoint(o[0], m);
        break;
    }
    case 40:
        countEvent();
        break;
    case 43:
        playCDTrack(static_cast<int>(getStrMapMusicTrack()), 0);
        break;
    case 44:
        playWaveSound(10);
        break;
    case 50:
        operationPlanStep();
        break;
    default:
        // 5, 6 and every opcode without operands that acts on nothing.
        break;
    }
}

// A script that ran out of the table is stopped once, with one report.
int stopRunaway() {
    reportRange("スクリプト位置", "runEventScript");
    return 0;
}

} // namespace

int runEventScript(WORD offset) {
    const std::span<const BYTE> scripts = viewEventScripts();
    std::size_t pc = offset;
    for (;;) {
        if (pc >= scripts.size()) return stopRunaway();
        const BYTE op = scripts[pc++];
        if (op == 0) {
            finishScript();
            return 1;
        }
        if (op >= kEventOpcodeCount || op == 23) continue;
        const std::size_t length = kEventOperandBytes[op];
        if (pc + length > scripts.size()) return stopRunaway();
        const BYTE* o = scripts.data() + pc;
        pc += length;
        if (op == 18) {
            pc += o[0];
        } else if (isEventCondition(op)) {
            const bool holds = testCondition(op, o);
            pc += holds ? o[length - 2] : o[length - 1];
        } else {
            doAct(op, o);
            ++gActsDone;
        }
    }
}

void runTriggerScripts(EventTrigger trigger) {
    if (checkGameDate(5, 16, 11, 30) == 1) return;
    if (trigger == EventTrigger::AfterBattle && checkUDfGlobal(ProgressFlag::RaidEnded) == 0 &&
        checkUDfGlobal(ProgressFlag::CapitalTargeted) == 1) {
        // A hit on the capital's special works is what the story waits for.
        const WORD tokyo = getEventBaseRef("TKY");
        for (WORD b = 0; tokyo != kNoBaseRef && b < 8; ++b) {
            if (getBdDkind(tokyo, b) == BuildingKind::Capital &&
                getBdDendurance(tokyo, b) < getBdDmaxEndu(tokyo, b))
                setUDfGlobal(ProgressFlag::CapitalBombed);
        }
    }
    // The texts are read only for a trigger that has scripts: the day's start asks every day.
    bool any = false;
    for (WORD n = 0; n < getEventCount() && !any; ++n)
        any = getEventTrigger(n) == static_cast<BYTE>(trigger);
    if (!any) return;
    // A damaged text table is reported by its reader; the scripts then run with empty texts.
    (void)loadTextTable();
    for (WORD n = 0; n < getEventCount(); ++n) {
        if (getEventTrigger(n) != static_cast<BYTE>(trigger)) continue;
        const DWORD before = gActsDone;
        (void)runEventScript(getEventScriptStart(n)); // one run off the table is reported and stopped
        if (gActsDone != before && static_cast<BYTE>(trigger) < kEventTriggerTypes)
            ++gScriptsActed[static_cast<BYTE>(trigger)];
    }
    freeTextTable();
}

DWORD getEventScriptsActed(EventTrigger trigger) {
    const auto n = static_cast<BYTE>(trigger);
    return n < kEventTriggerTypes ? gScriptsActed[n] : 0;
}

void setEventScriptCallsForTest(const EventScriptCalls* calls) {
    gCalls = calls ? *calls : kRealCalls;
}

EventScriptCalls getEventScriptCalls() {
    return gCalls;
}
