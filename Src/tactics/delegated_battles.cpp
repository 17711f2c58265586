/*
 * Resolves battles that are not fought on the tactical map. showBattleNotice copies the battle's
 * country mask into gBattleNoticeCountries and then takes one of two paths. With the notice on, it
 * runs dialog 170, whose first paint posts kMsgResolveBattle so resolveBattleAuto runs under the
 * visible notice. Otherwise it resolves the battle directly. Either way it then writes the war
 * record. runAutoCombat holds a CombatTroopsScope for its whole run, so every target scan walks
 * the per-country troop lists built at its start. It fires the base's armed buildings, then walks
 * a speed-ordered troop list for up to ten rounds, each attacker taking a target from a random
 * third of its scored candidates.
 */
#include "tactics/delegated_battles.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Class/buttonless_notice.h"
#include "Class/palette_dialog.h"
#include "Class/window_handles.h"
#include "Class/window_object.h"
#include "data/base_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_membership.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/sys/system_info.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"
#include "strategy/event_messages.h"
#include "strategy/map_geometry.h"
#include "strategy/map_marks.h"
#include "strategy/strategic_result_log.h"
#include "strategy/unit_moves.h"
#include "tactics/attack_resolution.h"
#include "tactics/battle_aftermath.h"
#include "tactics/tactical_result_log.h"
#include "tactics/target_fire.h"

// Set to 1 by resolveBattleAuto for the length of the combat and its aftermath, and cleared again
// after; the game-stage reset also clears it.
BYTE gAutoBattleMode = 0;
// Entry c is bit c of the battle's country mask; only the first ten countries can get a flag on
// the notice.
std::array<DWORD, 10> gBattleNoticeCountries{};

namespace {

// Caps the candidates gathered for one target choice and the troops one battery weighs.
constexpr std::size_t kMaxCandidates = 2040;
constexpr int kRounds = 10;
// Rounds 0 to 2 let every entry attack; from round 3 on only divisions do.
constexpr int kFirstDivisionOnlyRound = 3;
constexpr int kBatteryShots = 3;
// Added to an aircraft that is not carried, so it sorts ahead of every troop whose speed is below
// 65536.
constexpr DWORD kAirborneBonus = 65536;
constexpr std::size_t kSinkingNameBytes = 20;

constexpr UINT_PTR kNoticeTimer = 2;
constexpr UINT_PTR kOccupationTimer = 3;

// A possible target, with the weapon slot chosen against it and its score after the random spread.
struct Candidate {
    WORD country;
    WORD troop;
    WORD slot;
    DWORD value;
};

// A slot of the attack order: the unit key from makeUnitKey, the sort value (0 for a troop that no
// longer exists), and whether it is a division.
struct OrderEntry {
    WORD key;
    DWORD value;
    bool division;
};

// The battle's base, or kMaxBases at sea.
WORD battleBase() {
    return !isBaseBattle() ? kMaxBases : getBattleBase();
}

// At war, both below limit, the scenario's country count.
bool atWarWithin(WORD a, WORD b, WORD limit) {
    return a < limit && b < limit && a != b && getCDdiplo(a, b) == kRelationWar;
}

bool atWar(WORD a, WORD b) {
    return atWarWithin(a, b, troopCountryLimit(TroopCountryBound::Scenario));
}

// The base is open to the country's attack: unowned or its owner at war with it.
bool hostileBase(WORD base, WORD country) {
    const BYTE owner = getBDnoCountry(base);
    return owner >= kNoOwner || atWar(country, owner);
}

// Asked of every troop of the countries at each scan: a record in range is read straight, as
// checkTDexistence, checkTDenter and checkTDnonEnter read it; any other goes through them to be reported.
bool takesPart(WORD country, WORD troop) {
    if (const BYTE* record = troopRecordInRange(country, troop)) [[likely]] {
        const BYTE status2 = record[troop_field::kStatus2];
        // Bit 0 of the status must be set, and status2 must pass one of two masks. In the first,
        // bit 1 is set with bits 2 and 3 clear. In the second, bits 1 and 3 are both set. So 0x02
        // and 0x0B pass, while 0x06 fails both.
        return (record[troop_field::kStatus] & 0x01) != 0 &&
               ((status2 & 0x0E) == 0x02 || (status2 & 0x0A) == 0x0A);
    }
    // Out of range, the three accessors decide and report the index themselves.
    return checkTDexistence(country, troop) != 0 &&
           (checkTDenter(country, troop) != 0 || checkTDnonEnter(country, troop) != 0);
}

// The troop numbers of each country in the battle when the combat began: those taking part and
// those of the tactical troop table. The combat takes troops out of the battle (destroyed, withdrawn)
// and brings none in (only the set-up enters a troop), so the target scans that walk these find the
// same troops in the same order as a walk over every number, for a small part of the cost (a
// country holds hundreds of numbers, a battle a few dozen troops). Known only while runAutoCombat
// runs.
std::array<std::vector<WORD>, kTroopCountryCount> gCombatTroops;
bool gCombatTroopsKnown = false;
// A new game drops the mode, the notice flags and any lists left from the last combat.
const StateReset kStateReset(ResetStage::Game, [] {
    gAutoBattleMode = 0;
    gBattleNoticeCountries = {};
    gCombatTroops = {};
    gCombatTroopsKnown = false;
});

struct CombatTroopsScope {
    // Builds the lists before any scan and marks them known; the destructor unmarks them, so any
    // return from runAutoCombat ends their use.
    CombatTroopsScope() {
        // The numbers of the tactical troop table by country, rising, each once.
        std::array<std::vector<WORD>, kTroopCountryCount> listed;
        for (WORD i = 0; i < getTTTtroopCount(); ++i) {
            WORD c = 0;
            WORD t = 0;
            getTTTtroop(i, &c, &t);
            // Table entries whose country or troop number is out of range are dropped rather than
            // listed.
            if (c < kTroopCountryCount && t < getMaxTroop(c)) listed[c].push_back(t);
        }
        for (std::vector<WORD>& troops : listed) {
            std::sort(troops.begin(), troops.end());
            troops.erase(std::unique(troops.begin(), troops.end()), troops.end());
        }
        // The scans stop at the scenario's countries, as the accessors do.
        const WORD countries = troopCountryLimit(TroopCountryBound::Scenario);
        for (WORD c = 0; c < kTroopCountryCount; ++c) {
            std::vector<WORD>& troops = gCombatTroops[c];
            // Every country's list is cleared first, so countries past the scenario's count end
            // with an empty list and not with the previous battle's troops.
            troops.clear();
            if (c >= countries) continue;
            const WORD limit = getMaxTroop(c);
            // A troop that does not exist takes no part: with the country's block in the table the
            // existing ones come from the index, and only they and the listed ones are looked at.
            if (troopRecordInRange(c, 0) == nullptr) {
                // Listed numbers are kept whether or not takesPart holds for them; every other
                // number is kept only if takesPart holds.
                std::size_t next = 0;
                for (WORD t = 0; t < limit; ++t) {
                    const bool isListed = next < listed[c].size() && listed[c][next] == t;
                    if (isListed) ++next;
                    if (isListed || takesPart(c, t)) troops.push_back(t);
                }
                continue;
            }
            // Merges two rising sequences, the listed numbers and the existing troops, always
            // taking the smaller. With listed {3, 7} and existing 2, 3, 9, the visits are 2
            // (tested), 3 (listed, and existing moves on to 9), 7 (listed) and 9 (tested). The
            // loop ends when neither sequence yields a number below limit.
            std::size_t next = 0;
            WORD existing = nextExistingTroop(c, 0);
            for (;;) {
                const WORD nextListed = next < listed[c].size() ? listed[c][next] : limit;
                const WORD t = std::min(nextListed, existing);
                if (t >= limit) break;
                if (t == nextListed) {
                    troops.push_back(t);
                    ++next;
                } else if (takesPart(c, t)) {
                    troops.push_back(t);
                }
                if (t == existing) existing = nextExistingTroop(c, static_cast<WORD>(t + 1));
            }
        }
        gCombatTroopsKnown = true;
    }
    ~CombatTroopsScope() { gCombatTroopsKnown = false; }
    CombatTroopsScope(const CombatTroopsScope&) = delete;
    CombatTroopsScope& operator=(const CombatTroopsScope&) = delete;
};

// Visits the country's troop numbers a target scan looks at, in order, until visit returns false.
template <typename Visit> void forEachScanTroop(WORD country, Visit visit) {
    // Outside a CombatTroopsScope, or for a country past the table, the scan falls back to every
    // troop number.
    if (gCombatTroopsKnown && country < kTroopCountryCount) {
        for (const WORD t : gCombatTroops[country])
            if (!visit(t)) return;
        return;
    }
    const WORD troops = getMaxTroop(country);
    for (WORD t = 0; t < troops; ++t)
        if (!visit(t)) return;
}

BYTE unitKind(WORD country, WORD troop) {
    return getUDtype(getTDnoUnit(country, troop));
}

// Adds a random percentage of up to spread. With score 200, spread 30 and a roll of 15, the result
// is 200 + 200 * 15 / 100 = 230, using integer division.
DWORD spreadValue(DWORD score, int spread) {
    return score + score * static_cast<DWORD>(getRandomRange(0, spread)) / 100;
}

// Country 2 holds back at BSL from 1942 on.
bool country2HoldsBack() {
    const WORD base = battleBase();
    // At sea there is no base, so the check fails before the base is compared.
    if (base == kMaxBases || base != getEventBaseRef("BSL") || getBDnoCountry(base) != 2) return false;
    GameDate date{};
    getUDdate(&date);
    return date.year + kGameYearBase >= 1942;
}

bool gameResultSet() {
    return getGameResult() != 0;
}

// Each entered, unbroken, armed building takes up to kBatteryShots shots. A shot with no target is
// skipped, and the volley stops as soon as the game has a result.
void fireBatteries(WORD base) {
    for (WORD b = 0; b < kBuildingsPerBase; ++b) {
        if (checkBdDenter(base, b) == 0 || checkBdDbreak(base, b) != 0) continue;
        const BuildingKind kind = getBdDkind(base, b);
        if (!isArmedBuilding(kind)) continue;
        for (int shot = 0; shot < kBatteryShots; ++shot) {
            WORD tc = 0;
            WORD tt = 0;
            if (chooseBaseGunTarget(base, b, &tc, &tt) == 0) continue;
            getBaseGunRecordAuto(base, tc, tt);
            resolveAttack(kBuildingCountry, b, 0, tc, tt, 1);
            if (gameResultSet()) return;
        }
    }
}

// Sets the attack order, and also lands carried divisions. At a hostile base, a carried division
// is ordered onto the base and taken off its carrier. In mode 0, country 0's divisions stay
// aboard.
std::vector<OrderEntry> buildOrderList(int mode) {
    const WORD base = battleBase();
    const int night = checkNightBattle();
    std::vector<OrderEntry> list;
    const WORD count = getTTTtroopCount();
    for (WORD i = 0; i < count; ++i) {
        WORD c = 0;
        WORD t = 0;
        getTTTtroop(i, &c, &t);
        OrderEntry entry{makeUnitKey(c, t), 0, false};
        // A troop that no longer exists keeps value 0, so it sorts last.
        if (checkTDexistence(c, t) != 0) {
            const BYTE kind = unitKind(c, t);
            const bool carried = checkTDfCarry(c, t) != 0;
            entry.value = compTDmaxSpeed(c, t);
            if ((kind & kAircraftKindBit) != 0 && !carried) entry.value += kAirborneBonus;
            entry.division = kind == kDivisionKind;
            if (entry.division && carried && base != kMaxBases && hostileBase(base, c) &&
                (mode == 1 || c != 0)) {
                orderTDtoTarget(c, t, base, night);
                setTDnoCarrier(c, t, 0);
            }
        }
        list.push_back(entry);
    }
    // Largest first; each place takes the first largest of the rest.
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::size_t best = i;
        for (std::size_t j = i + 1; j < list.size(); ++j)
            if (list[j].value > list[best].value) best = j;
        std::swap(list[i], list[best]);
    }
    return list;
}

// Gathers the troops of every country at war with the attacker. At sea, divisions are left out. A
// submarine is seen only when a roll of getRandomRange(0, 19) comes up 0. Each candidate gets the
// weapon chooseDelegatedWeapon picks and a spread of up to 30%.
void addTroopCandidates(WORD country, WORD troop, bool atSea, std::vector<Candidate>& out) {
    const WORD countries = troopCountryLimit(TroopCountryBound::Scenario);
    for (WORD c = 0; c < countries; ++c) {
        if (!atWarWithin(country, c, countries)) continue;
        forEachScanTroop(c, [&](WORD t) {
            if (out.size() >= kMaxCandidates) return false;
            if (!takesPart(c, t)) return true;
            const BYTE kind = unitKind(c, t);
            if (atSea && kind == kDivisionKind) return true;
            if ((kind & kSubmarineKindBit) != 0 && getRandomRange(0, 19) != 0) return true;
            std::uint32_t score = 0;
            const int slot = chooseDelegatedWeapon(country, troop, c, t, &score);
            if (slot < 0) return true;
            out.push_back({c, t, static_cast<WORD>(slot), spreadValue(score, 30)});
            return true;
        });
    }
}

void addBuildingCandidates(WORD country, WORD troop, WORD base, bool special, std::vector<Candidate>& out) {
    // Gathers entered, unbroken buildings of the base. For the special type, the spread widens on
    // capitals (450), key factories (375) and factories (300), so those can score far above their
    // base value. The capital flag is set even when no weapon fits the building.
    for (WORD b = 0; b < kBuildingsPerBase && out.size() < kMaxCandidates; ++b) {
        if (checkBdDenter(base, b) == 0 || checkBdDbreak(base, b) != 0) continue;
        int spread = 30;
        if (special) {
            const BuildingKind kind = getBdDkind(base, b);
            if (kind == BuildingKind::Capital) {
                spread = 450;
                setUDfGlobal(ProgressFlag::CapitalTargeted);
            } else if (kind == BuildingKind::KeyFactory) {
                spread = 375;
            } else if (kind == BuildingKind::Factory) {
                spread = 300;
            }
        }
        std::uint32_t score = 0;
        const int slot = chooseDelegatedWeapon(country, troop, kBuildingCountry, b, &score);
        if (slot < 0) continue;
        out.push_back({kBuildingCountry, b, static_cast<WORD>(slot), spreadValue(score, spread)});
    }
}

void closeAfter(WindowObject& dialog, UINT_PTR timer) {
    // The timer is killed before the close, so it cannot fire again for a window that is going
    // away.
    KillTimer(dialog.own, timer);
    closeWindow(dialog, 1);
}

void frameAndBox(int width, int height) {
    // Tiles the whole client, which is 8 wider and higher than the box, then draws the bevel at 7
    // and the panel inset from 8. For example, frameAndBox(184, 80) fills the 192 by 88 client.
    fillRectTiled(0, 0, width + 8, height + 8, 0);
    drawBevelFrame(7, 7, width, height, kPanelDark, kPanelLight);
    fillBox(8, 8, width - 8, height - 8, kDialogPanel);
}

// A record's name field of `bytes` bytes up to its end, cut on a character boundary. A lead byte
// whose second half the field has no room for goes too: joined to the text after it, it would
// swallow that text's first byte.
std::string cutName(const BYTE* name, std::size_t bytes) {
    // A null field gives an empty name.
    if (name == nullptr) return {};
    const std::string_view text(reinterpret_cast<const char*>(name), bytes);
    const std::string_view field = text.substr(0, text.find('\0'));
    std::size_t whole = 0;
    // Walks whole characters. In a 5-byte field whose fifth byte is a lead byte, the walk stops at
    // 4, and that byte is dropped.
    while (whole < field.size()) {
        const std::size_t width = isCp932LeadByte(static_cast<unsigned char>(field[whole])) ? 2 : 1;
        if (whole + width > field.size()) break;
        whole += width;
    }
    return std::string(field.substr(0, whole));
}

std::string baseName(WORD base) {
    return cutName(pgetBDnameBase(base), kBaseNameBytes);
}

// Dialog 170: the battle, its base and the countries taking part; the battle is resolved under it.
class BattleNoticeDialog : public ButtonlessNotice<PaletteDialog> {
  public:
    // The battle is resolved only on the message that the first paint posts, so the notice is on
    // screen while the combat runs.
    LONG onUserMessage(WindowMessage& msg) override {
        if (msg.message != kMsgResolveBattle) return 0;
        const WORD base = battleBase();
        const BYTE before = base != kMaxBases ? getBDnoCountry(base) : kNoOwner;
        resolveBattleAuto();
        // When the base changed owner, the occupation notice runs as a child of this notice, and
        // this one closes without waiting.
        if (base != kMaxBases && getBDnoCountry(base) != before) {
            // The notice shows the base's flag: its new owner's under the occupation notice.
            InvalidateRect(own, nullptr, TRUE);
            showOccupationNotice(own);
            closeWindow(*this, 1);
            return 1;
        }
        // The wait comes from the message-speed setting; clicks count only from here on.
        SetTimer(own, kNoticeTimer, static_cast<UINT>(getMessageWait(getStrMessSpeed())), nullptr);
        accepting_ = true;
        return 1;
    }
    LONG onTimer(WindowMessage& msg) override {
        if (msg.wParam == kNoticeTimer) closeAfter(*this, kNoticeTimer);
        return 1;
    }
    LONG onLButtonDown(WindowMessage&) override { return click(); }
    LONG onRButtonDown(WindowMessage&) override { return click(); }

  protected:
    void acknowledge() override { click(); }
    LONG initDialog(WindowMessage&) override {
        // The client is 88 high with the base line and 72 high at sea.
        centerClientInMainWindow(own, 192, battleBase() != kMaxBases ? 88 : 72);
        return 1;
    }
    void destroyDialog() override { KillTimer(own, kNoticeTimer); }
    void paint() override {
        const WORD base = battleBase();
        const bool atBase = base != kMaxBases;
        frameAndBox(184, atBase ? 80 : 64);
        int y = 12;
        if (atBase) {
            drowFlag(16, 14, getBDnoCountry(base));
            drawText(40, 12, baseName(base).c_str(), kDialogText);
            y = 28;
        }
        fillBox(16, y, 160, 16, kDialogTitle);
        drawText(48, y, sj("戦闘発生！！"), kDialogText);
        drawText(16, y + 16, sj("参加国"), kDialogText);
        int x = 16;
        // Flags run left to right, 16 apart, one for each country in the mask.
        for (WORD c = 0; c < gBattleNoticeCountries.size(); ++c) {
            if (gBattleNoticeCountries[c] == 0) continue;
            drowFlag(x, y + 34, c);
            x += 16;
        }
        // The flag keeps repaints from posting the message again and resolving the battle twice.
        if (!posted_) {
            posted_ = true;
            PostMessageA(own, kMsgResolveBattle, 0, 0);
        }
    }

  private:
    LONG click() {
        // A click before the battle is resolved is ignored.
        if (accepting_) closeAfter(*this, kNoticeTimer);
        return 1;
    }

    bool posted_ = false;
    bool accepting_ = false;
};

// Dialog 171: the base and the flag of the country that took it.
class OccupationNoticeDialog : public ButtonlessNotice<PaletteDialog> {
  public:
    LONG onTimer(WindowMessage& msg) override {
        if (msg.wParam == kOccupationTimer) closeAfter(*this, kOccupationTimer);
        return 1;
    }
    LONG onLButtonDown(WindowMessage&) override {
        closeAfter(*this, kOccupationTimer);
        return 1;
    }
    LONG onRButtonDown(WindowMessage&) override {
        closeAfter(*this, kOccupationTimer);
        return 1;
    }

  protected:
    void acknowledge() override { closeAfter(*this, kOccupationTimer); }
    // The timer starts at once here, since this notice has nothing to wait for.
    LONG initDialog(WindowMessage&) override {
        centerClientInMainWindow(own, 144, 56);
        SetTimer(own, kOccupationTimer, static_cast<UINT>(getMessageWait(getStrMessSpeed())), nullptr);
        return 1;
    }
    void destroyDialog() override { KillTimer(own, kOccupationTimer); }
    void paint() override {
        const WORD base = battleBase();
        frameAndBox(136, 48);
        // The base is always a real one here, because showOccupationNotice returns at sea.
        drawText(8, 12, baseName(base).c_str(), kDialogText);
        drowFlag(8, 30, getBDnoCountry(base));
        drawText(24, 28, sj("により占領！！"), kDialogText);
    }
};

// Borderless popup templates whose sizes match the clients centred in initDialog.
DialogTemplate noticeTemplate(int id, int width, int height) {
    DialogTemplate t;
    t.id = id;
    t.style = WS_POPUP | WS_BORDER | DS_MODALFRAME;
    t.width = width;
    t.height = height;
    return t;
}

const DialogTemplateRegistration gBattleNoticeTemplate{noticeTemplate(kBattleNoticeTemplate, 192, 88)};
const DialogTemplateRegistration gOccupationTemplate{noticeTemplate(kOccupationNoticeTemplate, 144, 56)};

// Writes the notice kind and, at a base, its name to the debugger output.
void traceBattle(const char* what, WORD base) {
    std::string line = what;
    if (base != kMaxBases) line += ": " + baseName(base);
    OutputDebugStringA(line.c_str());
}

// A log row's side that is a troop: not the ambush's or a base gun's row, whose "attacker" is a
// marker or a building.
bool namesTroop(WORD key) {
    // A key counts as a troop only when its country is below the scenario's country count and its
    // index is below that country's troop count.
    const WORD country = unitKeyCountry(key);
    return country < getSDnumCountry() && unitKeyIndex(key) < getMaxTroop(country);
}

std::string sunkName(WORD key) {
    return cutName(pgetTDsName(unitKeyCountry(key), unitKeyIndex(key)), kSinkingNameBytes);
}

} // namespace

void showBattleNotice() {
    const WORD base = battleBase();
    // The owner is taken before resolution so the war record can show whether the base changed
    // hands.
    const BYTE before = base != kMaxBases ? getBDnoCountry(base) : kNoOwner;
    const WORD countries = getUDbattleCountries();
    for (WORD c = 0; c < gBattleNoticeCountries.size(); ++c)
        gBattleNoticeCountries[c] = (countries >> c) & 1u;
    if (getEnemyFightMode() == 1) {
        traceBattle("battle notice", base);
        BattleNoticeDialog dialog;
        // runDialog returning -1 means the dialog could not be made, which ends the game.
        if (runDialog(dialog, mainWindow(), kBattleNoticeTemplate) == -1) abortGameOnError();
    } else {
        resolveBattleAuto();
    }
    GameDate today{};
    getUDdate(&today);
    // The war record takes the date as three bytes: year, month and day.
    const BYTE date[3] = {today.year, today.month, today.day};
    // A sea battle is recorded at its position; a base battle is recorded with its owner before
    // and after.
    if (base == kMaxBases)
        addStrResultPoint(countries, getUDbattlePos(), date);
    else
        addStrResultBase(base, before, getBDnoCountry(base), countries, date);
}

void showOccupationNotice(HWND window) {
    const WORD base = battleBase();
    if (base == kMaxBases) return;
    traceBattle("occupation notice", base);
    OccupationNoticeDialog dialog;
    if (runDialog(dialog, window, kOccupationNoticeTemplate) == -1) abortGameOnError();
}

void resolveBattleAuto() {
    gAutoBattleMode = 1;
    // checkPlanTarget runs before the combat, and applyBattleResult(0) after it, both while mode 1
    // is set.
    setUDmode(1);
    checkPlanTarget();
    runAutoCombat(1);
    applyBattleResult(0);
    gAutoBattleMode = 0;
    setUDmode(0);
}

void runAutoCombat(int mode) {
    // The scope lives until runAutoCombat returns, so the lists stay valid through every round and
    // end on every return.
    const CombatTroopsScope scope;
    // The hold-back check is made once, before any attack.
    const bool holdBack = country2HoldsBack();
    const WORD base = battleBase();
    if (base != kMaxBases) {
        fireBatteries(base);
        // Battery fire can end the game before any troop attacks.
        if (gameResultSet()) return;
    }
    const std::vector<OrderEntry> order = buildOrderList(mode);
    for (int round = 0; round < kRounds; ++round) {
        for (const OrderEntry& entry : order) {
            // The order is sorted largest first, so from the first zero onward every entry is
            // zero.
            if (entry.value == 0) break;
            const WORD c = unitKeyCountry(entry.key);
            const WORD t = unitKeyIndex(entry.key);
            // A troop destroyed or withdrawn in an earlier attack no longer takes part and is
            // passed over.
            if (!takesPart(c, t) || (holdBack && c == 2)) continue;
            if (round >= kFirstDivisionOnlyRound && !entry.division) continue;
            WORD tc = 0;
            WORD tt = 0;
            int slot = kNoWeapon;
            {
                // Nothing the troop's shots are made of changes until its attack.
                const DelegatedShotMemo shots;
                // The target's slot is used only to test for failure; the weapon is then chosen
                // afresh against that target.
                if (chooseAutoCombatTarget(c, t, &tc, &tt) < 0) continue;
                std::uint32_t score = 0;
                slot = chooseDelegatedWeapon(c, t, tc, tt, &score);
            }
            // This block ends before resolveAttack, so the memo does not outlive the attack's
            // changes.
            if (slot < 0) continue;
            resolveAttack(c, t, static_cast<WORD>(slot), tc, tt, 1);
            if (gameResultSet()) return;
        }
    }
}

// The special type sees only buildings, with the widened spreads. Other troops see enemy troops,
// and at a hostile base its buildings as well. Candidates are in scan order: countries rising,
// their troops, then the buildings.
int chooseAutoCombatTarget(WORD country, WORD troop, WORD* targetCountry, WORD* targetTroop) {
    const WORD base = battleBase();
    const WORD special = getB30TypeRef();
    const bool specialType = special != kNoTypeRef && getTDnoUnit(country, troop) == special;
    std::vector<Candidate> candidates;
    candidates.reserve(kMaxCandidates);
    if (!specialType) addTroopCandidates(country, troop, base == kMaxBases, candidates);
    if (base != kMaxBases && hostileBase(base, country))
        addBuildingCandidates(country, troop, base, specialType, candidates);

    std::size_t first = 0;
    std::size_t last = candidates.size();
    // With more than ten candidates, one position range is drawn by roll. With n = 25, rolls 0 to
    // 2 take [0, 7), rolls 3 to 5 take [7, 15), and rolls 6 to 9 take [15, 25). The ranges are
    // positions in scan order, not ranks by score.
    if (candidates.size() > 10) {
        const std::size_t n = candidates.size();
        const int part = getRandomRange(0, 9);
        if (part <= 2) {
            last = n * 3 / 10;
        } else if (part <= 5) {
            first = n * 3 / 10;
            last = n * 6 / 10;
        } else {
            first = n * 6 / 10;
        }
    }
    // No candidates, or an empty range, gives -1.
    if (first >= last) return -1;
    // A roll of 0 looks for the smallest nonzero score; any other roll looks for the largest. Ties
    // keep the earlier candidate. In smallest mode, a range of all-zero scores gives -1.
    const bool smallest = getRandomRange(0, 2) == 0;
    const Candidate* chosen = nullptr;
    for (std::size_t i = first; i < last; ++i) {
        const Candidate& c = candidates[i];
        if (smallest) {
            if (c.value != 0 && (chosen == nullptr || c.value < chosen->value)) chosen = &c;
        } else if (chosen == nullptr || c.value > chosen->value) {
            chosen = &c;
        }
    }
    if (chosen == nullptr) return -1;
    *targetCountry = chosen->country;
    *targetTroop = chosen->troop;
    return chosen->slot;
}

int chooseBaseGunTarget(WORD base, WORD building, WORD* targetCountry, WORD* targetTroop) {
    const BuildingKind kind = getBdDkind(base, building);
    // Only the two battery kinds fire; the anti-aircraft battery looks only at aircraft, and the
    // battery at everything else.
    if (kind != BuildingKind::Battery && kind != BuildingKind::AntiAircraftBattery) return 0;
    const bool againstAir = kind == BuildingKind::AntiAircraftBattery;
    const BYTE owner = getBDnoCountry(base);
    std::uint32_t best = 0;
    std::size_t seen = 0;
    int found = 0;
    for (WORD c = 0; c < troopCountryLimit(TroopCountryBound::Scenario) && seen < kMaxCandidates; ++c) {
        // An owned base fires only at countries at war with its owner; an unowned one fires at
        // every country.
        if (owner < kNoOwner && !atWar(owner, c)) continue;
        forEachScanTroop(c, [&](WORD t) {
            if (seen >= kMaxCandidates) return false;
            // Troops with bit 0x08 of the attack state set are passed over, and do not count
            // toward the cap.
            if (!takesPart(c, t) || (getTDsAttack(c, t) & 0x08) != 0) return true;
            if (((unitKind(c, t) & kAircraftKindBit) != 0) != againstAir) return true;
            ++seen;
            const std::uint32_t score = getBaseGunRecordAuto(base, c, t);
            // A strictly greater score is needed, so a score of 0 is never chosen and ties keep
            // the first troop found.
            if (score > best) {
                best = score;
                *targetCountry = c;
                *targetTroop = t;
                found = 1;
            }
            return true;
        });
    }
    return found;
}

void reportSinkings(HWND window) {
    // This runs only in a ship test battle, and only when the last tactical result holds a record
    // with a nonzero first byte.
    if (checkUDfGlobal(ProgressFlag::ShipTest) == 0) return;
    BYTE record[17] = {};
    if (getTacResultLast(record) == 0 || record[0] == 0) return;
    // The attacker and target keys are little-endian words at bytes 5-6 and 9-10.
    const WORD attacker = static_cast<WORD>(record[5] | (record[6] << 8));
    const WORD target = static_cast<WORD>(record[9] | (record[10] << 8));
    if (!namesTroop(target)) return;
    // An attacker that is not a troop, such as an ambush marker or a building, leaves the sentence
    // without a subject.
    const std::string by = namesTroop(attacker) ? sunkName(attacker) + sj("が") : std::string();
    const std::string text = by + sunkName(target) + sj("を撃沈しました");
    // The trace names the report a sinking in a scripted run's log, where the message gives only its
    // text.
    OutputDebugStringA(("sinking report: " + text).c_str());
    // The -1, -1 position and the zero arguments are passed through to showPortraitMessageAt as
    // given.
    showPortraitMessageAt(window, -1, -1, 0, text.c_str(), 0);
}
