/*
 * Carries out story actions on the game tables: handing a base to another country, making a
 * reinforcement squadron for country 0 and making the mystery fleet of country 3. When the base
 * handed over is the one getEventBaseRef finds for "HWI", the player's troops, fleets and
 * squadrons there first move to receptionBase, and divisions overrunning it are destroyed; every
 * base handed over then gets its new owner. The mystery fleet is built squadron by squadron
 * through one ForceMaker, which refuses all further making after the first record the tables
 * refuse. A fleet left with no squadrons is deleted; any other is put to sea.
 */
#include "flow/event_acts.h"

#include <array>
#include <span>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_lifecycle.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "strategy/fleet_organisation.h"
#include "strategy/unit_moves.h"

namespace {

// ---- the base handed over ----

// The player's base that takes in the forces of a base handed over: the home base, or the capital
// when the home base is lost.
WORD receptionBase() {
    const WORD home = getCDnoBase(0);
    // The home base counts as lost when its owner is no longer country 0.
    return getBDnoCountry(home) == 0 ? home : getCDnoCapital(0);
}

void moveBasedTroops(WORD base, WORD to) {
    // The buffer is sized to the list capacity; each list fills n keys.
    std::vector<WORD> keys(kTroopListCapacity);
    // Ground troops and both air kinds at the base have their corps field set to the receiving
    // base.
    for (auto list : {getTDlistGroundAtBase, getTDlistAirKind0AtBase, getTDlistAirKind1AtBase}) {
        const int n = list(kOwnerAndAllies, base, keys);
        for (int i = 0; i < n; ++i)
            setTDnoCorps(unitKeyCountry(keys[i]), unitKeyIndex(keys[i]), to);
    }
}

void moveStayingUnits(WORD base, WORD to) {
    // Room for every country's fleets and squadrons at once.
    std::vector<WORD> keys(kMaxCountries * (kFleetListCapacity + kSquadronListCapacity));
    const int n = getFDCpDlistAtPlace(kOwnerAndAllies, base, keys);
    for (int i = 0; i < n; ++i) {
        const WORD country = unitKeyCountry(keys[i]);
        const WORD index = unitKeyIndex(keys[i]);
        // A key with the squadron mark is a lone squadron whose number is the low byte; any other
        // key is a fleet.
        if ((index & kSquadronKeyMark) != 0) {
            putCpDinPort(country, index & 0xFF, to);
            continue;
        }
        // A fleet's squadrons stand where the fleet stands.
        putFDinPort(country, index, to);
        for (WORD corps : listSquadronsOf(country, index, 0))
            putCpDinPort(country, corps, to);
    }
}

// Destroys every existing troop whose unit type is 1 and whose overrun record's low byte equals
// the base.
void destroyDivisionsOverrunning(WORD base) {
    const WORD countries = getSDnumCountry();
    for (WORD c = 0; c < countries; ++c) {
        for (WORD t = 0; t < getMaxTroop(c); ++t) {
            if (checkTDexistence(c, t) == 0 || getUDtype(getTDnoUnit(c, t)) != 1) continue;
            if (checkTDarmyOverrun(c, t) == 0) continue;
            WORD value = 0;
            if ((getTDarmyOverrun(c, t, &value) & 0xFF) == base) killTroopData(c, t, 0);
        }
    }
}

// ---- fleets made by the scripts ----

constexpr BYTE kStayingAtBase = 0x10;

// A type out of range or absent from the scenario gives kNoTypeRef, which stops a ForceMaker at
// its next make.
WORD existingType(WORD type) {
    return type < kUnitTypeCount && checkUDexistence(type) == 1 ? type : kNoTypeRef;
}

// A search result at or past kScenarioUnitTypes means no type was found.
WORD firstMadeBy(WORD found) {
    return found < kScenarioUnitTypes ? existingType(found) : kNoTypeRef;
}

// The mystery fleet's squadrons made ship by ship: the first record the tables refuse (or a type
// the scenario lacks) stops the making, and what was made until then stays, whole.
class ForceMaker {
  public:
    explicit ForceMaker(WORD country) : country_(country) {}

    bool stopped() const { return stopped_; }
    WORD squadron() const { return corps_; }

    // A new squadron of the kind, outside any fleet.
    bool startSquadron(WORD kind) {
        // Once stopped, no further squadron is started.
        if (stopped_) return false;
        corps_ = newCorpsData(country_, kCorpsOutsideFleet);
        if (corps_ == kNoSquadron) return stop();
        setCpDkind(country_, corps_, kind);
        setCpDseqNo(country_, corps_, static_cast<BYTE>(searchCpDseqNo(country_, corps_)));
        ships_ = 0;
        return true;
    }

    // The squadron's next ship (strength 1), or kNoTroopNumber when none could be made.
    WORD ship(WORD type, BYTE experience) {
        // Made outside any squadron, then joined at the next slot.
        const WORD troop = make(type, kNoSquadron);
        if (troop == kNoTroopNumber) return troop;
        setTDnum(country_, troop, 1);
        setTDexp(country_, troop, experience);
        // No squadron the story makes has more than six ships.
        (void)joinTDtoCorps(nullptr, country_, corps_, troop, ships_++);
        return troop;
    }

    // A unit carried by the ship, or kNoTroopNumber.
    WORD carried(WORD carrier, WORD type) {
        // Made aboard, then loaded onto the carrier.
        const WORD troop = make(type, kAboardCorps);
        if (troop != kNoTroopNumber) loadTDonCarrier(country_, troop, carrier);
        return troop;
    }

    // The squadron is done: one without ships is deleted again. True when it has ships.
    bool endSquadron() {
        // Returns true for a squadron with ships even if making stopped partway; an empty one is
        // deleted and corps_ is cleared.
        if (corps_ == kNoSquadron) return false;
        if (ships_ > 0) return true;
        killCorpsData(country_, corps_);
        corps_ = kNoSquadron;
        return false;
    }

  private:
    bool stop() {
        stopped_ = true;
        return false;
    }
    WORD make(WORD type, WORD place) {
        // A missing type stops the maker like a refused record.
        if (stopped_ || type == kNoTypeRef) {
            stop();
            return kNoTroopNumber;
        }
        const WORD troop = newTroopData(country_, place, type);
        if (troop == kNoTroopNumber) stop();
        return troop;
    }

    WORD country_;
    WORD corps_ = kNoSquadron;
    WORD ships_ = 0;
    bool stopped_ = false;
};

// ---- the mystery fleet ----

constexpr WORD kMysteryCountry = 3;
constexpr BYTE kMysteryExperience = 125;
constexpr WORD kCarriedGroups = 20;
constexpr BYTE kGroupAircraft = 20;
constexpr WORD kDivisionStrength = 500;
constexpr WORD kTransportsPerSquadron = 6;

// x goes in the low 16 bits, y in the high.
DWORD mapPoint(WORD x, WORD y) {
    return static_cast<DWORD>(x) | static_cast<DWORD>(y) << 16;
}

struct Place {
    BYTE x, y;
};

void placeInFleet(WORD troop, Place p) {
    const WORD place = formationPlace(p.x, p.y);
    setTDrelaFleet(kMysteryCountry, troop, &place);
}

// The carrier's twenty air groups, five of each type.
void loadCarrierAircraft(ForceMaker& maker, WORD carrier) {
    const std::array<WORD, 4> types = {
        existingType(getEventUnitTypeRef("ホルス１６ｆ")), existingType(getEventUnitTypeRef("ホルス１６ｃ")),
        existingType(getEventUnitTypeRef("Ｆｌ３１２")), existingType(getEventUnitTypeRef("Ｆｌ７２０"))};
    for (WORD i = 0; i < kCarriedGroups; ++i) {
        // Five groups of each type in order: i 0 to 4 take types[0], 5 to 9 types[1], and so on.
        const WORD type = types[i / (kCarriedGroups / types.size())];
        const WORD group = maker.carried(carrier, type);
        // The first group refused ends the loading, and the maker is stopped.
        if (group == kNoTroopNumber) return;
        setTDnum(kMysteryCountry, group, kGroupAircraft);
        // A group's endurance is 20 times its type's endurance.
        setTDendurance(kMysteryCountry, group, 0, static_cast<WORD>(kGroupAircraft * getUDendurance(type)));
        setTDexp(kMysteryCountry, group, kMysteryExperience);
    }
}

// One squadron of the fleet: its ships of the types in order, at the places given.
struct ShipSpec {
    WORD type;
    Place place;
};

// False when the squadron could not start or ended with no ships; otherwise true only while the
// maker is not stopped. Ships made before a refusal still join the fleet.
bool addSquadron(ForceMaker& maker, WORD fleet, WORD slot, WORD kind, std::span<const ShipSpec> ships,
                 std::vector<WORD>* made = nullptr) {
    if (!maker.startSquadron(kind)) return false;
    std::vector<std::pair<WORD, Place>> placed;
    for (const ShipSpec& s : ships) {
        const WORD troop = maker.ship(s.type, kMysteryExperience);
        if (troop == kNoTroopNumber) break;
        placed.emplace_back(troop, s.place);
        if (made != nullptr) made->push_back(troop);
    }
    if (!maker.endSquadron()) return false;
    const WORD corps = maker.squadron();
    (void)joinCpDtoFleet(nullptr, kMysteryCountry, fleet, corps, slot); // the fleet's slots are 0 to 4
    // Formation places are set after the squadron joins the fleet.
    for (const auto& [troop, place] : placed)
        placeInFleet(troop, place);
    bresetCpDstatus(kMysteryCountry, corps, kStayingAtBase);
    return !maker.stopped();
}

// Clears the in-port and not-deployed bits and puts the fleet and each squadron at (420, 176), the
// fleet's first strategic target.
void putFleetAtSea(WORD fleet) {
    const DWORD at = mapPoint(420, 176);
    bresetFDstatus(kMysteryCountry, fleet, kFleetInPort | kFleetNotDeployed);
    setFDposition(kMysteryCountry, fleet, &at);
    const std::array<DWORD, 4> targets = {at, mapPoint(377, 0x80B8), mapPoint(378, 181), 0xF0C0F0C0};
    for (WORD i = 0; i < targets.size(); ++i)
        setFDstrTarget(kMysteryCountry, fleet, i, &targets[i]);
    for (WORD corps : listSquadronsOf(kMysteryCountry, fleet, 0)) {
        bresetCpDstatus(kMysteryCountry, corps, kStayingAtBase | kCorpsNotDeployed);
        setCpDposition(kMysteryCountry, corps, &at);
    }
    // Top speed is worked out again once every squadron is placed.
    compFDmaxSpeed(kMysteryCountry, fleet);
}

} // namespace

void handOverEventBase(WORD base, WORD country) {
    if (base == getEventBaseRef("HWI")) {
        const WORD to = receptionBase();
        moveBasedTroops(base, to);
        moveStayingUnits(base, to);
        destroyDivisionsOverrunning(base);
    }
    // Every base gets its new owner, the country cut to a byte.
    setBDnoCountry(base, static_cast<BYTE>(country));
}

void makeReinforcementSquadron() {
    // Made for country 0 as kind 2, outside any fleet.
    const WORD corps = newCorpsData(0, kCorpsOutsideFleet);
    if (corps == kNoSquadron) return;
    setCpDkind(0, corps, 2);
    setCpDseqNo(0, corps, static_cast<BYTE>(searchCpDseqNo(0, corps)));
    // Byte 4 of special date 3 holds the number of ships the story gives.
    GameDate date{};
    getUDspecialDate(3, &date);
    // Never more ships than kFleetSlots.
    const WORD count = std::min<WORD>(date.minute, kFleetSlots);
    const WORD type = existingType(getEventUnitTypeRef("鹵獲戦艦"));
    WORD made = 0;
    // A type missing from the scenario makes no ships, so the squadron is deleted again.
    for (WORD slot = 0; slot < count && type != kNoTypeRef; ++slot) {
        const WORD troop = newTroopData(0, kNoSquadron, type);
        if (troop == kNoTroopNumber) {
            // A refusal at the first ship ends the making; a later one only skips that slot.
            if (made == 0) break;
            continue; // a later ship that cannot be made leaves its slot empty
        }
        setTDnum(0, troop, 1);
        (void)joinTDtoCorps(nullptr, 0, corps, troop, slot); // slot stays below the six of count
        ++made;
    }
    if (made == 0) {
        killCorpsData(0, corps);
        return;
    }
    returnCpDtoBase(0, corps);
}

void makeMysteryFleet() {
    // When no fleet record can be made, nothing is made.
    const WORD fleet = newFleetData(kMysteryCountry);
    if (fleet == kNoFleet) return;
    setFDsName(kMysteryCountry, fleet, sj("謎の艦隊"));
    ForceMaker maker(kMysteryCountry);

    const WORD carrier = existingType(getEventUnitTypeRef("不明"));
    const WORD flagship = existingType(getEventUnitTypeRef("ジークフリート"));
    const WORD escort = existingType(getEventUnitTypeRef("ブリュンヒルデ"));
    const WORD destroyer = existingType(getEventUnitTypeRef("Ｚ44"));
    // Transports and divisions are the first types the searches find for country 3.
    const WORD transport = firstMadeBy(searchUDkind144(kMysteryCountry));
    const WORD division = firstMadeBy(searchUDkind1(kMysteryCountry));

    std::vector<WORD> carriers;
    const ShipSpec carrierGroup[] = {{carrier, {28, 16}}};
    const ShipSpec flagshipGroup[] = {{flagship, {28, 4}}};
    const ShipSpec escortGroup[] = {{escort, {20, 28}},   {escort, {36, 28}},    {destroyer, {8, 0}},
                                    {destroyer, {48, 0}}, {destroyer, {12, 44}}, {destroyer, {44, 44}}};
    // The carrier squadron fills slot 0; its carrier's aircraft are loaded even when the squadron
    // call returned false, as long as a carrier was made.
    bool going = addSquadron(maker, fleet, 0, 2, carrierGroup, &carriers);
    if (!carriers.empty()) loadCarrierAircraft(maker, carriers.front());
    // Each further squadron is made only while all before it succeeded and the maker has not
    // stopped.
    going = going && !maker.stopped() && addSquadron(maker, fleet, 1, 3, flagshipGroup);
    going = going && addSquadron(maker, fleet, 2, 4, escortGroup);
    // Two convoy squadrons of kind 6 in slots 3 and 4: transports 0 to 5 stand at x 8 to 48 on row
    // 48, transports 6 to 11 at the same x on row 56.
    for (WORD s = 0; going && s < 2; ++s) {
        std::array<ShipSpec, kTransportsPerSquadron> convoy{};
        for (WORD j = 0; j < kTransportsPerSquadron; ++j) {
            const WORD i = static_cast<WORD>(s * kTransportsPerSquadron + j);
            convoy[j] = {transport,
                         {static_cast<BYTE>((i % 6) * 8 + 8), static_cast<BYTE>((i / 6) * 8 + 48)}};
        }
        std::vector<WORD> ships;
        going = addSquadron(maker, fleet, static_cast<WORD>(3 + s), 6, convoy, &ships);
        // Each transport made carries one division; the first division refused stops the fleet's
        // making.
        for (WORD ship : ships) {
            const WORD troop = maker.carried(ship, division);
            if (troop == kNoTroopNumber) {
                going = false;
                break;
            }
            setTDendurance(kMysteryCountry, troop, 0, kDivisionStrength);
            setTDfCarry(kMysteryCountry, troop);
        }
    }
    if (listSquadronsOf(kMysteryCountry, fleet, 0).empty()) {
        killFleetData(kMysteryCountry, fleet);
        return;
    }
    putFleetAtSea(fleet);
}
