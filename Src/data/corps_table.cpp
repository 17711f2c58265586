/*
 * Keeps one buffer, gCorps, that holds a block of 96 squadron records of 68 bytes for each major
 * power, and gives the game its field accessors, creation and deletion, display names and computed
 * speeds. Most accessors find their record through corpsAt, which checks that the table exists and
 * that both numbers are in range; after a failed check, readers give 0 and writers change nothing.
 * Plain, bounded and bit fields are generated from macro lists of offsets, while packed words,
 * target arrays, counters and observer bits are written out by hand. Creation takes the lowest
 * squadron whose exists bit is clear. Deletion and the computed speed and scouting values walk the
 * member troops that troopsOfSquadron collects.
 */
#include "data/corps_table.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "data/data_module.h"
#include "data/fleet_table.h"
#include "data/force_records.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_membership.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/number_text.h"
#include "shell/state_resets.h"

namespace {

// Records for country c lie one after another, so squadron s of country c starts at byte (c * 96 +
// s) * 68 of the buffer.
ModuleTable gCorps;
// Registers freeCorpsData with the Values reset stage, so the buffer is released when that stage
// runs.
const StateReset kStateReset(ResetStage::Values, [] { freeCorpsData(); });

// The index word that range reports give for a squadron number when the caller passes none of its
// own.
constexpr std::string_view kCorpsKind = "戦隊番号";

// Field offsets inside a 68-byte record.
namespace field {
constexpr std::uint32_t kStatus = 0;
constexpr std::uint32_t kKind = 1;
constexpr std::uint32_t kFleet = 2;
constexpr std::uint32_t kTacMoveFlag = 3;
constexpr std::uint32_t kFlagship = 4;
// The flagship number is a 16-bit word in bytes 4-5, so the sequence number starts at byte 6.
constexpr std::uint32_t kSeqNo = 6;
constexpr std::uint32_t kTacDirection = 7;
constexpr std::uint32_t kTacOrder = 8;
constexpr std::uint32_t kSpeedWord = 9;
constexpr std::uint32_t kMaxSpeed = 11;
// Four tactical targets of 4 bytes each fill bytes 13-28, so the move counter follows at 29.
constexpr std::uint32_t kTacTargets = 13;
constexpr std::uint32_t kTacMoveCount = 29;
constexpr std::uint32_t kFlags = 30;
constexpr std::uint32_t kLongMove = 31;
// Five strategic points of 4 bytes each fill bytes 33-52, so the strategic heading follows at 53.
constexpr std::uint32_t kStrTargets = 33;
constexpr std::uint32_t kStrDirection = 53;
constexpr std::uint32_t kPosition = 54;
constexpr std::uint32_t kWork = 58;
constexpr std::uint32_t kScout = 59;
constexpr std::uint32_t kMove = 61;
constexpr std::uint32_t kSpeedType = 62;
constexpr std::uint32_t kRelation = 63;
constexpr std::uint32_t kCompThink = 65;
// The observer bits take the last two bytes, 66-67, of the 68-byte record.
constexpr std::uint32_t kScoutedBy = 66;
} // namespace field

// Bit 7 of the flags byte at offset 30.
constexpr BYTE kIndependent = 0x80;
// The top four bits of the speed word hold state, and the low 12 bits hold the speed, so a speed
// is at most 0x0FFF.
constexpr WORD kSpeedStateMask = 0xF000;

// The record after the country and squadron checks, or null after a report.
BYTE* corpsAt(WORD country, WORD corps, std::string_view accessor,
              std::string_view countryKind = kCountryKind, std::string_view corpsKind = kCorpsKind) {
    // Before the table exists (start-up has not reached it) every reader quietly gives 0.
    if (!gCorps.allocated() || !checkRange(country, kMajorPowerCount, countryKind, accessor) ||
        !checkRange(corps, kSquadronsPerPower, corpsKind, accessor))
        return nullptr;
    // For country 2 and squadron 3 this is (2 * 96 + 3) * 68 = 13260.
    return gCorps.data() + (country * kSquadronsPerPower + corps) * kCorpsRecordSize;
}

// The record the generated accessors work on.
BYTE* recordAt(WORD country, WORD corps, std::string_view accessor) {
    // Passes the default country and squadron index words on to corpsAt.
    return corpsAt(country, corps, accessor);
}

// Does no checks of its own, so every caller must first range-check the country and make sure the
// table is allocated.
BYTE* blockOf(WORD country) {
    return gCorps.data() + country * kCorpsBlockSize;
}

} // namespace

// ---- module ----

int allocCorpsData() {
    // Asks for all the per-power blocks at once, and gives 1 only when the allocation succeeds.
    return gCorps.allocate(kMajorPowerCount * kCorpsBlockSize) ? 1 : 0;
}

int freeCorpsData() {
    return gCorps.release() ? 1 : 0;
}

int loadCorpsData(HANDLE file) {
    return loadPowerBlocks(gCorps, file, kCorpsBlockSize);
}

int saveCorpsData(HANDLE file) {
    return savePowerBlocks(gCorps, file, kCorpsBlockSize);
}

std::uint32_t sizeCorpsData() {
    return sizePowerBlocks(gCorps, kCorpsBlockSize);
}

void snapCorpsData(WORD country, int mode, int restore) {
    // Works on the whole 6,528-byte block of one country, not on single records.
    snapPowerBlock(gCorps, country, mode, restore, kCorpsBlockSize);
}

void allclrCorpsData(WORD country) {
    // The country is checked before the table's existence, so a bad number is reported even before
    // allocation.
    if (!checkRange(country, kMajorPowerCount, kCountryKind, "allclrCorpsData") || !gCorps.allocated())
        return;
    // Zeroing clears every exists bit, so getCpDnullNo will hand out all 96 squadron numbers of
    // this country again.
    std::fill_n(blockOf(country), kCorpsBlockSize, BYTE{0});
}

// ---- plain fields ----

// Fields read and written whole: accessor pair, type, offset.
#define QORV_CORPS_PLAIN_FIELDS(X)                                                                           \
    X(getCpDfMove, setCpDfMove, BYTE, field::kTacMoveFlag)                                                   \
    X(getCpDnoFlagship, setCpDnoFlagship, WORD, field::kFlagship)                                            \
    X(pgetCpDseqNo, setCpDseqNo, BYTE, field::kSeqNo)                                                        \
    X(getCpDmaxSpeed, setCpDmaxSpeed, WORD, field::kMaxSpeed)                                                \
    X(getCpDwWork, setCpDwWork, BYTE, field::kWork)                                                          \
    X(getCpDstrDirection, setCpDstrDirection, BYTE, field::kStrDirection)                                    \
    X(getCpDtypeSpeed, setCpDtypeSpeed, BYTE, field::kSpeedType)                                             \
    X(getCpDlongMove, setCpDlongMove, WORD, field::kLongMove)

// The WORD entries are 16-bit fields at offsets 4, 11 and 31; the others are single bytes.
QORV_CORPS_PLAIN_FIELDS(QORV_FORCE_PLAIN_PAIR)

// Byte fields with a value bound: accessor pair, offset, bound (exclusive), index word.
#define QORV_CORPS_BOUNDED_FIELDS(X)                                                                         \
    X(getCpDkind, setCpDkind, field::kKind, 7, "戦隊種類")                                                   \
    X(getCpDnoFleet, setCpDnoFleet, field::kFleet, 97, "艦隊番号")                                           \
    X(getCpDfDirection, setCpDfDirection, field::kTacDirection, 8, "向き")                                   \
    X(getCpDfOperation, setCpDfOperation, field::kTacOrder, 21, "命令")                                      \
    X(getCpDmove, setCpDmove, field::kMove, 7, "移動方法番号")

QORV_CORPS_BOUNDED_FIELDS(QORV_FORCE_BOUNDED_PAIR)

const char* brokenCorpsBound(WORD country, WORD number) {
    // The list is tried in its own order, so when several fields are out of range the one listed
    // first is named; nullptr means all five are within their bounds.
    QORV_CORPS_BOUNDED_FIELDS(QORV_FORCE_BOUND_BROKEN)
    return nullptr;
}

// ---- status ----

// Bit fields: get, set bits, clear bits.
#define QORV_CORPS_BIT_FIELDS(X)                                                                             \
    X(getCpDstatus, bsetCpDstatus, bresetCpDstatus, field::kStatus)                                          \
    X(getCpDcompThink, bsetCpDcompThink, bresetCpDcompThink, field::kCompThink)

// Each entry gives a getter for the whole byte plus setters that turn the given bits on or off.
QORV_CORPS_BIT_FIELDS(QORV_FORCE_BIT_FIELD)

#define QORV_CORPS_STATUS_TESTS(X)                                                                           \
    X(checkCpDexistence, 0x01)                                                                               \
    X(checkCpDstay, 0x10)                                                                                    \
    X(checkCpDnondeploy, 0x02)                                                                               \
    X(checkCpDcommand, 0x64)
QORV_CORPS_STATUS_TESTS(QORV_FORCE_STATUS_TEST)

BYTE checkCpDenter(WORD country, WORD corps) {
    const BYTE* r = corpsAt(country, corps, "checkCpDenter");
    // A missing squadron, or one whose exists bit is clear, gives 0 without asking about any
    // troop.
    if (r == nullptr || (r[field::kStatus] & kForceExists) == 0) return 0;
    // The flagship's troop number is read from bytes 4-5, and its second status bit 0x04 decides
    // the answer.
    return (getTDstatus2(country, loadLe16(r + field::kFlagship)) & 0x04) == 0 ? 1 : 0;
}

// ---- speed word ----

WORD getCpDspeed(WORD country, WORD corps) {
    const BYTE* r = corpsAt(country, corps, "getCpDspeed");
    // Gives the whole word, so the caller receives the state bits along with the speed.
    return r != nullptr ? loadLe16(r + field::kSpeedWord) : 0;
}

// The speed and the state bits share one word; each setter keeps its own part in its half, so a
// speed above 12 bits cannot turn on a state bit and the reverse.
void setCpDspeed(WORD country, WORD corps, WORD value) {
    BYTE* r = corpsAt(country, corps, "setCpDspeed");
    if (r == nullptr) return;
    const WORD old = loadLe16(r + field::kSpeedWord);
    // With old 0x8123 and value 0x1456 the stored word becomes 0x8000 | 0x0456 = 0x8456; the
    // 0x1000 in value is dropped.
    storeLe16(r + field::kSpeedWord, static_cast<WORD>((old & kSpeedStateMask) | (value & ~kSpeedStateMask)));
}

void setCpDspeedType(WORD country, WORD corps, WORD bits) {
    BYTE* r = corpsAt(country, corps, "setCpDspeedType");
    if (r == nullptr) return;
    const WORD old = loadLe16(r + field::kSpeedWord);
    // With old 0x8123 and bits 0x4FFF the stored word becomes 0x0123 | 0x4000 = 0x4123; the low
    // bits of the argument are ignored.
    storeLe16(r + field::kSpeedWord, static_cast<WORD>((old & ~kSpeedStateMask) | (bits & kSpeedStateMask)));
}

// ---- targets and points ----

namespace {

BYTE* pointAt(WORD country, WORD corps, std::uint32_t offset, WORD index, WORD count,
              std::string_view accessor) {
    BYTE* r = corpsAt(country, corps, accessor);
    // The count is 4 for tactical targets and kStrTargetCount (5) for strategic points, and both
    // share this index check.
    if (r == nullptr || !checkRange(index, count, "目標の添え字", accessor)) return nullptr;
    // Entries are 4 bytes each, so tactical target 2 starts at 13 + 2 * 4 = byte 21 of the record.
    return r + offset + index * 4u;
}

} // namespace

void getCpDtarget(WORD country, WORD corps, WORD index, DWORD* entry) {
    const BYTE* p = pointAt(country, corps, field::kTacTargets, index, 4, "getCpDtarget");
    // On a range error or a null entry, *entry is not written, so the caller keeps whatever value
    // it held.
    if (p != nullptr && entry != nullptr) *entry = loadLe32(p);
}
void setCpDtarget(WORD country, WORD corps, WORD index, const DWORD* entry) {
    BYTE* p = pointAt(country, corps, field::kTacTargets, index, 4, "setCpDtarget");
    if (p != nullptr && entry != nullptr) storeLe32(p, *entry);
}

void cutCpDtarget(WORD country, WORD corps) {
    BYTE* r = corpsAt(country, corps, "cutCpDtarget");
    if (r == nullptr) return;
    BYTE* targets = r + field::kTacTargets;
    // Bytes 4-15 of the target area, which hold entries 1-3, are moved to bytes 0-11, which hold
    // entries 0-2.
    std::copy(targets + 4, targets + 16, targets);
    // Both halves of the last entry, bytes 12-15, get the empty marker.
    storeLe16(targets + 12, kNoTacTarget);
    storeLe16(targets + 14, kNoTacTarget);
}

void getCpDstrTarget(WORD country, WORD corps, WORD index, DWORD* point) {
    const BYTE* p = pointAt(country, corps, field::kStrTargets, index, kStrTargetCount, "getCpDstrTarget");
    if (p != nullptr && point != nullptr) *point = loadLe32(p);
}
void setCpDstrTarget(WORD country, WORD corps, WORD index, const DWORD* point) {
    BYTE* p = pointAt(country, corps, field::kStrTargets, index, kStrTargetCount, "setCpDstrTarget");
    if (p != nullptr && point != nullptr) storeLe32(p, *point);
}

void getCpDposition(WORD country, WORD corps, DWORD* point) {
    const BYTE* r = corpsAt(country, corps, "getCpDposition");
    if (r != nullptr && point != nullptr) *point = loadLe32(r + field::kPosition);
}
void setCpDposition(WORD country, WORD corps, const DWORD* point) {
    BYTE* r = corpsAt(country, corps, "setCpDposition");
    if (r != nullptr && point != nullptr) storeLe32(r + field::kPosition, *point);
}

WORD getCpDrela(WORD country, WORD corps) {
    const BYTE* r = corpsAt(country, corps, "getCpDrela");
    return r != nullptr ? loadLe16(r + field::kRelation) : 0;
}
void setCpDrela(WORD country, WORD corps, const WORD* value) {
    BYTE* r = corpsAt(country, corps, "setCpDrela");
    if (r != nullptr && value != nullptr) storeLe16(r + field::kRelation, *value);
}

// ---- counters and flags ----

void clrCpDfTroop(WORD country, WORD corps) {
    // Resets the number of member troops still counted in the current tactical move.
    if (BYTE* r = corpsAt(country, corps, "clrCpDfTroop")) r[field::kTacMoveCount] = 0;
}
void setCpDfTroop(WORD country, WORD corps, WORD troop) {
    BYTE* r = corpsAt(country, corps, "setCpDfTroop");
    // The troop is only range-checked and not recorded, so each call adds one whatever troop it
    // names.
    if (r == nullptr || !checkRange(troop, getMaxTroop(country), "部隊番号", "setCpDfTroop")) return;
    ++r[field::kTacMoveCount];
}
// A count already at 0 stays there: wrapping to 255 would leave the move waiting for troops that
// never come.
void resetCpDfTroop(WORD country, WORD corps, WORD troop) {
    BYTE* r = corpsAt(country, corps, "resetCpDfTroop");
    if (r == nullptr || !checkRange(troop, getMaxTroop(country), "部隊番号", "resetCpDfTroop")) return;
    if (r[field::kTacMoveCount] != 0) --r[field::kTacMoveCount];
}
BYTE checkCpDfTroop(WORD country, WORD corps) {
    const BYTE* r = corpsAt(country, corps, "checkCpDfTroop");
    // A missing record gives 0 and not 1, so a bad number never looks like a finished move.
    return r != nullptr && r[field::kTacMoveCount] == 0 ? 1 : 0;
}

BYTE checkCpDindepend(WORD country, WORD corps) {
    const BYTE* r = corpsAt(country, corps, "checkCpDindepend");
    return r != nullptr && (r[field::kFlags] & kIndependent) != 0 ? 1 : 0;
}
void setCpDindepend(WORD country, WORD corps) {
    if (BYTE* r = corpsAt(country, corps, "setCpDindepend")) r[field::kFlags] |= kIndependent;
}
void resetCpDindepend(WORD country, WORD corps) {
    if (BYTE* r = corpsAt(country, corps, "resetCpDindepend"))
        r[field::kFlags] &= static_cast<BYTE>(~kIndependent);
}

void setCpDstrScout(WORD country, WORD corps, WORD value) {
    if (BYTE* r = corpsAt(country, corps, "setCpDstrScout")) storeLe16(r + field::kScout, value);
}

WORD getCpDstrScout(WORD country, WORD corps) {
    const BYTE* r = corpsAt(country, corps, "getCpDstrScout");
    // The stored strength is adjusted by scoutOfMove for the move method in byte 61 before it is
    // returned.
    return r != nullptr ? scoutOfMove(loadLe16(r + field::kScout), r[field::kMove]) : 0;
}

void bsetCpDstatusScout(WORD country, WORD corps, WORD observer) {
    if (BYTE* r = corpsAt(country, corps, "bsetCpDstatusScout"))
        setObserverBit(r + field::kScoutedBy, observer, true);
}
void bresetCpDstatusScout(WORD country, WORD corps, WORD observer) {
    if (BYTE* r = corpsAt(country, corps, "bresetCpDstatusScout"))
        setObserverBit(r + field::kScoutedBy, observer, false);
}
BYTE checkCpDstatusScout(WORD country, WORD corps, WORD observer) {
    const BYTE* r = corpsAt(country, corps, "checkCpDstatusScout");
    if (r == nullptr || !checkRange(observer, kMajorPowerCount, kCountryKind, "checkCpDstatusScout"))
        return 0;
    // The observer gets an explicit range check here before its bit is read from the 16-bit word
    // at offset 66.
    return observerBitSet(r + field::kScoutedBy, observer) ? 1 : 0;
}
void initCpDstatusScout(WORD country, WORD corps) {
    // Clears the bits of every observer at once.
    if (BYTE* r = corpsAt(country, corps, "initCpDstatusScout")) storeLe16(r + field::kScoutedBy, 0);
}

// ---- creation and deletion ----

WORD getCpDnullNo(WORD country) {
    if (!checkRange(country, kMajorPowerCount, kCountryKind, "getCpDnullNo") || !gCorps.allocated())
        return kNoSquadron;
    const BYTE* block = blockOf(country);
    // Scans from 0 and returns at the first clear exists bit; with squadrons 0 and 1 in use and 2
    // free, the answer is 2.
    for (WORD s = 0; s < kSquadronsPerPower; ++s)
        if ((block[s * kCorpsRecordSize + field::kStatus] & kForceExists) == 0) return s;
    return kNoSquadron;
}

WORD newCorpsData(WORD country, WORD fleet) {
    if (!checkRange(country, kMajorPowerCount, kCountryKind, "newCorpsData") ||
        !checkRange(fleet, 97, "艦隊番号", "newCorpsData"))
        return kNoSquadron;
    // getCpDnullNo also gives kNoSquadron when the table is not allocated, which keeps blockOf
    // from being reached without a buffer.
    const WORD corps = getCpDnullNo(country);
    if (corps == kNoSquadron) return kNoSquadron;
    BYTE* r = blockOf(country) + corps * kCorpsRecordSize;
    // Every other field starts at zero, including the kind, the sequence number, the counters and
    // both target arrays.
    std::fill_n(r, kCorpsRecordSize, BYTE{0});
    r[field::kStatus] = kForceExists;
    r[field::kFleet] = static_cast<BYTE>(fleet);
    // A zero here would name troop 0, so the missing flagship is marked explicitly.
    storeLe16(r + field::kFlagship, kNoTroopNumber);
    return corps;
}

void killCorpsData(WORD country, WORD corps) {
    if (BYTE* r = corpsAt(country, corps, "killCorpsData")) std::fill_n(r, kCorpsRecordSize, BYTE{0});
}

void killCorpsDataDown(WORD country, WORD corps) {
    BYTE* r = corpsAt(country, corps, "killCorpsDataDown");
    if (r == nullptr) return;
    // The battle mode is read once, and the same answer is used for every member troop.
    const bool inBattle = getUDmode() == 1;
    // The member list is built in full before any troop is killed, so the deletions cannot upset
    // the walk.
    for (WORD troop : troopsOfSquadron(country, corps)) {
        if (inBattle)
            addUDlossCount(country, getUDtype(getTDnoUnit(country, troop)), getTDnum(country, troop));
        killTroopData(country, troop, 0);
    }
    std::fill_n(r, kCorpsRecordSize, BYTE{0});
}

BYTE checkCpDsubord(WORD country, WORD corps) {
    const BYTE* r = corpsAt(country, corps, "checkCpDsubord");
    // Gives 1 when the fleet byte holds anything other than 96; a missing record gives 0.
    return r != nullptr && r[field::kFleet] != kCorpsOutsideFleet ? 1 : 0;
}

BYTE checkCpDsubordFor(WORD country, WORD corps, WORD fleet) {
    const BYTE* r = corpsAt(country, corps, "checkCpDsubordFor");
    // Only fleet numbers 0-15 are accepted here.
    if (r == nullptr || !checkRange(fleet, 16, "艦隊番号", "checkCpDsubordFor")) return 0;
    return r[field::kFleet] != kCorpsOutsideFleet && r[field::kFleet] == fleet ? 1 : 0;
}

std::vector<WORD> troopsOfSquadron(WORD country, WORD corps) {
    std::vector<WORD> troops;
    // A country at or past the scenario's troop limit gives an empty list without asking about any
    // troop number.
    if (country >= troopCountryLimit(TroopCountryBound::Scenario)) return troops;
    const WORD count = getMaxTroop(country);
    // Each step resumes the candidate search one past the last troop, and the loop stops once a
    // candidate reaches the troop count.
    for (WORD t = nextSquadronCandidate(country, corps, 0); t < count;
         t = nextSquadronCandidate(country, corps, t + 1))
        if (checkTDsubordFor(country, t, corps) == 1) troops.push_back(t);
    return troops;
}

// ---- names and sequence numbers ----

void getCpDsName(WORD country, WORD corps, char* out) {
    if (out == nullptr) return;
    // Emptied first, so each early return leaves a terminated empty string.
    out[0] = '\0';
    // This function and searchCpDseqNo pass their own full messages as the country and squadron
    // index words.
    const BYTE* r = corpsAt(country, corps, "getCpDsName", "国番号が範囲外です", "戦隊番号が範囲外です");
    if (r == nullptr) return;
    // Row k is the format of kind k; kind 0 (not yet given) and kinds past the table have no name.
    static constexpr std::array<const char*, 9> kFormats = {
        nullptr,        "第%d航空戦隊", "第%d戦隊",   "第%d戦隊", "第%d水雷戦隊",
        "第%d潜水戦隊", "第%d輸送船団", "第%d航空隊", "第%d師団",
    };
    const BYTE kind = r[field::kKind];
    // Kind 0, and any kind of 9 or more, returns with out left empty.
    if (kind >= kFormats.size() || kFormats[kind] == nullptr) return;
    char name[kCorpsNameSize] = {};
    // Kind 2 with sequence number 3 formats "第3戦隊", which convertStrFullWidth then writes into out
    // as "第３戦隊".
    std::snprintf(name, sizeof name, sj(kFormats[kind]), r[field::kSeqNo]);
    convertStrFullWidth(std::span<char>(out, kCorpsNameSize), name);
}

WORD searchCpDseqNo(WORD country, WORD corps) {
    const BYTE* r = corpsAt(country, corps, "searchCpDseqNo", "国番号が範囲外です", "戦隊番号が範囲外です");
    if (r == nullptr) return 0;
    // Maps kind 3 onto 2, so the two kinds draw their sequence numbers from one shared pool.
    auto group = [](BYTE kind) { return kind == 3 ? BYTE{2} : kind; };
    const BYTE mine = group(r[field::kKind]);
    std::array<bool, kSquadronsPerPower> taken{};
    const BYTE* block = blockOf(country);
    for (WORD s = 0; s < kSquadronsPerPower; ++s) {
        const BYTE* other = block + s * kCorpsRecordSize;
        // The squadron itself is skipped, so its current number does not count as taken.
        if (s == corps || (other[field::kStatus] & kForceExists) == 0 || group(other[field::kKind]) != mine)
            continue;
        // Numbers run from 1; a 0 or a number past the table (from a damaged save) marks nothing.
        const BYTE seq = other[field::kSeqNo];
        // taken[k] stands for number k + 1, so a sequence number of 4 marks taken[3].
        if (seq >= 1 && seq <= kSquadronsPerPower) taken[seq - 1] = true;
    }
    const auto free = std::ranges::find(taken, false);
    // If the other squadrons hold 1, 2 and 4, the first false entry is at index 2 and the answer
    // is 3; when all 96 are taken, find reaches the end and the answer is 97.
    return static_cast<WORD>(1 + (free - taken.begin()));
}

// ---- computed speeds and scouting ----

void compCpDmaxSpeed(WORD country, WORD corps) {
    if (corpsAt(country, corps, "compCpDmaxSpeed") == nullptr) return;
    // Starts at the highest WORD, so a squadron with no troops stores 0xFFFF.
    WORD slowest = 0xFFFF;
    for (WORD troop : troopsOfSquadron(country, corps))
        slowest = std::min(slowest, compTDmaxSpeed(country, troop));
    setCpDmaxSpeed(country, corps, slowest);
}

void compCpDstrScout(WORD country, WORD corps) {
    if (corpsAt(country, corps, "compCpDstrScout") == nullptr) return;
    // Starts at 0, so a squadron with no troops stores a strength of 0.
    WORD best = 0;
    for (WORD troop : troopsOfSquadron(country, corps))
        best = std::max<WORD>(best, getTDmaxScoutSkil(country, troop));
    setCpDstrScout(country, corps, best);
}

WORD compCpDtypeSpeed(WORD country, WORD corps) {
    // Range reports from this function carry the name getCpDspeed.
    const BYTE* r = corpsAt(country, corps, "getCpDspeed");
    // Passes the stored maximum speed at offset 11 and the speed type byte at 62 to speedOfType.
    return r != nullptr ? speedOfType(loadLe16(r + field::kMaxSpeed), r[field::kSpeedType]) : 0;
}

WORD getCpDcruiseSpeed(WORD country, WORD corps) {
    const BYTE* r = corpsAt(country, corps, "getCpDcruiseSpeed");
    // The speed type is applied first through compCpDtypeSpeed, and the move method in byte 61
    // then sets the speed per day.
    return r != nullptr ? cruiseSpeedOf(compCpDtypeSpeed(country, corps), r[field::kMove]) : 0;
}

WORD compTacCpDspeed(WORD country, WORD corps) {
    const BYTE* r = corpsAt(country, corps, "compTacCpDspeed");
    if (r == nullptr) return 0;
    // Passes the stored maximum speed and the whole speed word to speedOfStateBits, which reads
    // the state bits from it.
    return static_cast<WORD>(
        speedOfStateBits(loadLe16(r + field::kMaxSpeed), loadLe16(r + field::kSpeedWord)));
}
