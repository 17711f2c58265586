/*
 * Moves each major country's fleets and stand-alone squadrons one day along their target lists,
 * burns the fuel for the miles covered, settles arrivals at ports, and carries out the troops' own
 * move and board orders. A mover's day runs firstLeg, walk, compact and fuelStep in that order.
 * walk stops a mover part-way along a leg, and the miles covered so far are kept as its long move
 * for the next day. gDay collects the player's submarines and the positions of fortress-carrying
 * movers, but only while runDailyMovement has it open; the submarines near a fortress are
 * resupplied after all the moves. The welcome bits set when the player's fleets arrive last until
 * the next day's movement and are read by showPortWelcome.
 */
#include "strategy/daily_movement.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_lifecycle.h"
#include "data/troop_membership.h"
#include "data/troop_movement.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/input.h"
#include "shell/state_resets.h"
#include "strategy/base_networks.h"
#include "strategy/event_messages.h"
#include "strategy/map_geometry.h"
#include "strategy/unit_moves.h"
#include "strategy/unit_notices.h"
#include "strategy/unit_settings.h"

namespace {

// Marks an empty half of a target slot; isEmpty counts a slot as empty when either of its halves
// holds this mark.
constexpr WORD kEmpty = 0xF0C0;
constexpr WORD kRouteForward = 0xF0BE;
constexpr WORD kRouteBackward = 0xF0BD;
// Bit 15 of a coordinate: on x it marks the final point, on y a westward leg; unmarked clears it
// from both halves.
constexpr WORD kMark = 0x8000;
// Index of the last point of a route lane; routePoint clamps to it and firstLeg needs step below
// it so that step + 1 exists.
constexpr WORD kLastRoutePoint = kMovPoints - 1;
// A waypoint walk ends at the end of its fourth leg even if it has allowance left, and its target
// list is then cleared.
constexpr int kMaxLegsADay = 4;
// The least endurance that building 0 of a refused route destination must have before a fleet with
// enough cargo fuel waits off the port.
constexpr WORD kWaitingEndurance = 101;

constexpr BYTE kSubmarineKind = 33;
constexpr BYTE kFortressKind = 38;

constexpr int kEventOutOfFuelAir = 1;
constexpr int kEventOutOfFuel = 29;
constexpr int kEventOverCapacity = 30;

constexpr BYTE kWelcomeGermany = 1;
constexpr BYTE kWelcomeBritain = 2;
constexpr BYTE kWelcomeAmerica = 4;

constexpr BYTE kTrainingMethod = 5;
constexpr BYTE kExpGain = 2;
constexpr BYTE kExpCap = 150;
constexpr WORD kTrainingFuel = 200;

// The day's work lists and flags: the lists take entries only while the day's movement runs.
struct DayLists {
    // Gates the lists: useTDfuel and fuelStep add entries only while runDailyMovement holds this
    // true.
    bool open = false;
    // Positions of the movers that carried a fortress troop and did not arrive today; the
    // submarines near them are resupplied at the end of the day.
    std::vector<DWORD> supplyPoints;
    // The player's submarine troops whose fuel was taken today; a troop may appear more than once
    // if its fuel is taken more than once.
    std::vector<WORD> submarines;
    // Set by useTDfuel during one mover's fuel step and cleared at the start of each step, so it
    // only ever describes the current mover.
    bool fortress = false;
};
DayLists gDay;
// The welcome bits of the day: kWelcomeGermany, kWelcomeBritain and kWelcomeAmerica, ORed
// together.
BYTE gPortWelcome = 0;
// Clears the day lists and the welcome bits when the game's values are reset.
const StateReset kStateReset(ResetStage::Values, [] {
    gDay = {};
    gPortWelcome = 0;
});

WORD lo(DWORD v) {
    return static_cast<WORD>(v & 0xFFFF);
}
WORD hi(DWORD v) {
    return static_cast<WORD>(v >> 16);
}
// Packs x into the low half and y into the high half, the layout that lo and hi read back.
DWORD point(WORD x, WORD y) {
    return x | static_cast<DWORD>(y) << 16;
}
bool isEmpty(DWORD p) {
    return lo(p) == kEmpty || hi(p) == kEmpty;
}
DWORD unmarked(DWORD p) {
    return p & 0x7FFF7FFFu;
}

// A fleet or a squadron seen through one set of accessors.
class Mover {
  public:
    // Every accessor picks the FD (fleet) or CpD (squadron) call from fleet_, so the walking code
    // never branches on the kind of mover.
    Mover(WORD country, WORD index, bool fleet) : country_(country), index_(index), fleet_(fleet) {}
    WORD country() const { return country_; }
    WORD index() const { return index_; }
    bool fleet() const { return fleet_; }

    DWORD target(WORD slot) const {
        DWORD v = 0;
        if (fleet_)
            getFDstrTarget(country_, index_, slot, &v);
        else
            getCpDstrTarget(country_, index_, slot, &v);
        return v;
    }
    void setTarget(WORD slot, DWORD v) const {
        if (fleet_)
            setFDstrTarget(country_, index_, slot, &v);
        else
            setCpDstrTarget(country_, index_, slot, &v);
    }
    // The miles already covered on the current leg; walk treats them as an offset into the leg it
    // starts on.
    WORD longMove() const {
        return fleet_ ? getFDlongMove(country_, index_) : getCpDlongMove(country_, index_);
    }
    // Clamps to the WORD field, for example 70000 miles are stored as 65535.
    void setLongMove(DWORD miles) const {
        const auto v = static_cast<WORD>(std::min<DWORD>(miles, 0xFFFF));
        if (fleet_)
            setFDlongMove(country_, index_, v);
        else
            setCpDlongMove(country_, index_, v);
    }
    void setDirection(int code) const {
        if (fleet_)
            setFDstrDirection(country_, index_, static_cast<BYTE>(code));
        else
            setCpDstrDirection(country_, index_, static_cast<BYTE>(code));
    }
    DWORD position() const {
        DWORD v = 0;
        if (fleet_)
            getFDposition(country_, index_, &v);
        else
            getCpDposition(country_, index_, &v);
        return v;
    }
    void setPosition(DWORD v) const {
        if (fleet_)
            setFDposition(country_, index_, &v);
        else
            setCpDposition(country_, index_, &v);
    }
    // The day's reach measured from the leg's start: the miles already covered plus the smaller of
    // cruise speed and range. For example, a long move of 40, a cruise of 120 and a range of 90
    // give 130.
    DWORD allowance() const {
        const DWORD cruise =
            fleet_ ? getFDcruiseSpeed(country_, index_) : getCpDcruiseSpeed(country_, index_);
        const DWORD range = fleet_ ? compFDrange(country_, index_) : compCpDrange(country_, index_);
        return longMove() + std::min(cruise, range);
    }
    BYTE speedType() const {
        return fleet_ ? getFDtypeSpeed(country_, index_) : getCpDtypeSpeed(country_, index_);
    }
    bool lowFuelUse() const {
        return (fleet_ ? checkFDlowFuelUse(country_, index_) : checkCpDlowFuelUse(country_, index_)) == 1;
    }
    bool enterPort(WORD base) const {
        return (fleet_ ? enterFDport(country_, index_, base) : enterCpDport(country_, index_, base)) == 1;
    }
    // Passes the fleet flag as 1 or 0 to setNextLongMove, which turns the mover round at the end
    // of its route.
    void turnRound() const { setNextLongMove(country_, index_, fleet_ ? 1 : 0); }
    void retreat(WORD base) const { retreatToOwnPort(country_, index_, base, fleet_ ? 1 : 0); }
    // The fuel is charged at the mover's own speed type for every troop of the mover.
    void useFuel(WORD distance) const {
        if (fleet_)
            useFDfuel(country_, index_, distance, speedType());
        else
            useCpDfuel(country_, index_, distance, speedType());
    }

  private:
    WORD country_;
    WORD index_;
    bool fleet_;
};

// Where a mover's target list leads today: the waypoint or route form, with the leg in hand.
struct Walk {
    // True for the route form (slot 0 x holds kRouteForward or kRouteBackward), false for the
    // waypoint form.
    bool route = false;
    bool backward = false;
    // In the route form: the destination base from slot 0 y, the lane from slot 1, and the step
    // (the index of the lane point the leg starts at) from slot 2 x.
    WORD destination = 0;
    WORD routeBase = 0;
    WORD routeSlot = 0;
    WORD step = 0;
    // In the waypoint form, the slot the current leg starts at, which is also one more than the
    // number of legs finished. It counts legs in both forms and tells compact how many points were
    // passed.
    int counter = 1;
    // Set when the leg now walked ends at a final point; after the walk it decides whether arrive
    // is called.
    bool final = false;
    // start carries no marks; end keeps its marks so that walk can read the final and westward
    // bits.
    DWORD start = 0;
    DWORD end = 0;
};

DWORD routePoint(const Walk& w, WORD k) {
    DWORD v = 0;
    getMovValue(w.routeBase, w.routeSlot, std::min(k, kLastRoutePoint), &v);
    return v;
}

// The first leg from the target list; false when the list gives none (an empty start or end, or a
// route naming no lane of the table).
bool firstLeg(const Mover& m, Walk& w) {
    // Gives no walk when slot 0 is empty. In the route form it also gives none when the lane is
    // outside the table or the step is too high, and in either form when the leg's end point is
    // empty.
    const DWORD slot0 = m.target(0);
    if (isEmpty(slot0)) return false;
    w.route = lo(slot0) == kRouteForward || lo(slot0) == kRouteBackward;
    if (w.route) {
        w.backward = lo(slot0) == kRouteBackward;
        w.destination = hi(slot0);
        const DWORD lane = m.target(1);
        w.routeBase = lo(lane);
        w.routeSlot = hi(lane);
        w.step = lo(m.target(2));
        // The step must be below the last point so that step + 1 still names a point of the lane.
        if (w.routeBase >= kMovBases || w.routeSlot >= kMovSlots || w.step >= kLastRoutePoint) return false;
        w.start = routePoint(w, w.step);
        w.end = routePoint(w, static_cast<WORD>(w.step + 1));
    } else {
        w.start = slot0;
        w.end = m.target(1);
    }
    w.start = unmarked(w.start);
    return !isEmpty(w.end);
}

// Takes the next leg once the present one is reached; false when the walk ends at the point
// reached (the leg just finished was final, or there is no further point).
bool nextLeg(const Mover& m, Walk& w) {
    // Waypoint form: the point just reached, slot counter, becomes the start. For example, after
    // the leg from slot 0 to slot 1, counter 1 gives start = slot 1, end = slot 2, and counter
    // becomes 2.
    if (!w.route) {
        w.start = unmarked(m.target(static_cast<WORD>(w.counter)));
        if (w.final) return false;
        w.end = m.target(static_cast<WORD>(w.counter + 1));
        ++w.counter;
        return !isEmpty(w.end);
    }
    // Backward along a route: the step falls towards 0, and reaching step 0 is the final point, so
    // the walk ends with final set.
    if (w.backward) {
        if (w.step == 0) {
            w.final = true;
            return false;
        }
        --w.step;
        ++w.counter;
        w.final = false;
        w.start = unmarked(routePoint(w, w.step));
        w.end = routePoint(w, static_cast<WORD>(w.step + 1));
        return !isEmpty(w.end);
    }
    // Forward along a route: the step rises and the new start is the point just reached; a final
    // leg ends the walk there.
    ++w.step;
    w.start = unmarked(routePoint(w, w.step));
    if (w.final) return false;
    w.end = routePoint(w, static_cast<WORD>(w.step + 1));
    ++w.counter;
    return !isEmpty(w.end);
}

// The base a final point stands on; kMovBases for none.
WORD baseAt(DWORD p) {
    const WORD xy[2] = {static_cast<WORD>(lo(p) & 0x7FFF), static_cast<WORD>(hi(p) & 0x7FFF)};
    const WORD found = searchBDposition(xy);
    return found == 0 ? kMovBases : static_cast<WORD>(found - 1);
}

// The base refuses when it is past the live base count, has no owner, or belongs to another
// country that is not allied to the mover's country.
bool refusedBy(WORD country, WORD base) {
    if (base >= getSDnumBase()) return true;
    const BYTE owner = getBDnoCountry(base);
    if (owner == kNoOwner) return true;
    return owner != country && getCDdiplo(owner, country) != kRelationAlliance;
}

bool atWarWithGermany() {
    return getCDdiplo(0, 3) == kRelationWar;
}

// Called only for the player's fleets after a port has taken them in; each welcome also needs its
// base's owner, and the British and American ones need Germany at war with country 0.
void noteWelcome(WORD base) {
    const BYTE owner = getBDnoCountry(base);
    if ((base == getEventBaseRef("KIL") || base == getEventBaseRef("WHH")) && owner == 3)
        gPortWelcome |= kWelcomeGermany;
    if (base == getEventBaseRef("BSL") && owner == 2 && atWarWithGermany()) gPortWelcome |= kWelcomeBritain;
    if (base == getEventBaseRef("HKN") && owner == 2 && checkUDfGlobal(ProgressFlag::HongKongWelcome) == 1 &&
        atWarWithGermany())
        gPortWelcome |= kWelcomeBritain;
    if (base == getEventBaseRef("NYK") && owner == 1 && atWarWithGermany()) gPortWelcome |= kWelcomeAmerica;
}

// The base arrived at is the one under the final point for waypoints, the route base when going
// backward, and the destination when going forward. lastLeg, the length of the last leg walked,
// becomes the long move in the cases that leave the mover short of the port.
void arrive(const Mover& m, const Walk& w, DWORD lastLeg) {
    WORD base = kMovBases;
    if (!w.route)
        base = baseAt(w.end);
    else
        base = w.backward ? w.routeBase : w.destination;
    // On refusal, a waypoint mover only keeps its long move, a backward route mover also retreats
    // to an own port, and a forward route mover turns round, unless it is a fleet that may wait
    // off the port.
    if (refusedBy(m.country(), base)) {
        if (!w.route) {
            m.setLongMove(lastLeg);
        } else if (w.backward) {
            m.setLongMove(lastLeg);
            m.retreat(base);
        } else if (m.fleet() && base < getSDnumBase() && getBdDendurance(base, 0) >= kWaitingEndurance &&
                   checkFDcargoFuel(m.country(), m.index()) == 1) {
            // Enough fuel in the holds to wait off the port.
        } else {
            m.setLongMove(lastLeg);
            m.turnRound();
        }
        return;
    }
    // A port that will not take the mover in: a waypoint mover stays at the point reached, while a
    // route mover is treated as on a refusal.
    if (!m.enterPort(base)) {
        if (!w.route) return;
        m.setLongMove(lastLeg);
        if (w.backward)
            m.retreat(base);
        else
            m.turnRound();
        return;
    }
    if (m.fleet() && m.country() == 0) noteWelcome(base);
}

// Today's part of the walk; the distance moved, and whether the mover arrived.
struct DayMove {
    DWORD moved = 0;
    bool arrived = false;
};

// Walks leg after leg, taking each leg's length out of the allowance. offset is the part of the
// first leg already covered on earlier days and is counted out of the day's miles only once.
DayMove walk(const Mover& m, Walk& w) {
    DayMove day;
    DWORD allowance = m.allowance();
    DWORD offset = m.longMove();
    DWORD lastLeg = 0;
    int code = 0;
    for (;;) {
        DWORD end = w.end;
        // Both the x mark of the end point and, for a forward route, the last usable step make
        // this the final leg.
        if ((lo(end) & kMark) != 0) w.final = true;
        // The ninth point of a route ends it as a final point would.
        if (w.route && !w.backward && w.step + 1 >= kLastRoutePoint) w.final = true;
        // The seam is crossed by moving one end a map's width away, so that x runs the right way.
        // east tells which way x moves once a backward leg's ends are swapped back into walking
        // order.
        const bool west = (hi(end) & kMark) != 0;
        end = unmarked(end);
        POINT s{lo(w.start), hi(w.start)};
        POINT e{lo(end), hi(end)};
        bool east = false;
        if (west) {
            if (s.x < e.x) s.x += kStrMapWidth;
            east = w.backward;
        } else {
            if (s.x > e.x) e.x += kStrMapWidth;
            east = !w.backward;
        }
        // Measured from the end back to the start on a backward route. code receives the direction
        // that setDirection stores.
        const DWORD length = mapMiles(
            static_cast<DWORD>(w.backward ? getMapDistance(e, s, &code) : getMapDistance(s, e, &code)));
        // The allowance runs out inside the leg, so the mover is placed in proportion along it.
        // For example, with an allowance of 30, a length of 100 and x going from 10 to 50, x = 10
        // + 40 * 30 / 100 = 22.
        if (length > allowance) {
            m.setLongMove(allowance);
            if (w.backward) std::swap(s, e);
            const auto along = [&](LONG a, LONG b) {
                return static_cast<WORD>(static_cast<DWORD>(b - a) * allowance / length);
            };
            LONG x = east ? s.x + along(s.x, e.x) : s.x - along(e.x, s.x);
            LONG y = e.y < s.y ? s.y - along(e.y, s.y) : s.y + along(s.y, e.y);
            // Wraps the point back onto the map after the seam shift.
            if (x >= kStrMapWidth) x -= kStrMapWidth;
            if (y >= kStrMapHeight) y -= kStrMapHeight;
            m.setPosition(point(static_cast<WORD>(x), static_cast<WORD>(y)));
            // Only today's miles count: the allowance less what was covered before today.
            day.moved += allowance - offset;
            m.setDirection(code);
            return day;
        }
        // A long move past the leg's end (a damaged save) covers nothing more, rather than wrapping.
        day.moved += length > offset ? length - offset : 0;
        lastLeg = length;
        // The fourth leg of a waypoint walk ends the day at its end point, before any further leg
        // is taken.
        if (!w.route && w.counter == kMaxLegsADay) {
            m.setPosition(end);
            break;
        }
        allowance -= length;
        offset = 0;
        // No further leg, so the mover stands on the point reached, which nextLeg has placed in
        // start.
        if (!nextLeg(m, w)) {
            m.setPosition(w.start);
            break;
        }
    }
    // The end of the move.
    if (!w.route)
        for (WORD slot = 0; slot < kStrTargetCount; ++slot)
            m.setTarget(slot, kNoStrTarget);
    // After a finished walk the counter goes back to 1, so compact does nothing. After a stop
    // inside a leg the counter still holds the legs passed.
    w.counter = 1;
    // A walk that stopped short of a final point only records its heading; there is no arrival.
    if (!w.final) {
        m.setDirection(code);
        return day;
    }
    day.arrived = true;
    arrive(m, w, lastLeg);
    return day;
}

// The points passed today leave the target list.
void compact(const Mover& m, const Walk& w) {
    // Route form: only the step in slot 2 x moves on, and slot 2 y is kept.
    if (w.counter <= 1) return;
    if (w.route) {
        const DWORD slot2 = m.target(2);
        m.setTarget(2, (slot2 & 0xFFFF0000u) | w.step);
        return;
    }
    // Waypoint form: every slot moves down by the number of legs passed. For example, counter 3
    // shifts slots 2 to 4 into slots 0 to 2 and empties the rest.
    std::array<DWORD, kStrTargetCount> slots{};
    for (WORD k = 0; k < kStrTargetCount; ++k)
        slots[k] = m.target(k);
    const int shift = w.counter - 1;
    for (int k = 0; k < kStrTargetCount; ++k) {
        const int from = k + shift;
        m.setTarget(static_cast<WORD>(k),
                    from < kStrTargetCount ? slots[static_cast<std::size_t>(from)] : kNoStrTarget);
    }
    // A list with no point after its start is cleared whole.
    if (isEmpty(m.target(1))) m.setTarget(0, kNoStrTarget);
}

// A mover with low fuel use burns half, for example 130 miles are charged as 65. useFuel may set
// gDay.fortress through useTDfuel, so the flag is tested only after the fuel is taken.
void fuelStep(const Mover& m, DWORD moved, bool arrived) {
    gDay.fortress = false;
    if (moved != 0 && m.lowFuelUse()) moved >>= 1;
    m.useFuel(static_cast<WORD>(moved));
    if (!arrived && gDay.fortress && gDay.open && gDay.supplyPoints.size() < kDailyListCapacity)
        gDay.supplyPoints.push_back(m.position());
}

// The troop moved by its own order: to a base, or aboard a unit.
void moveTroopByAction(WORD country, WORD troop) {
    // A move order puts the troop at the base its order names. A board order, given only to a
    // major country's troop, loads it on the carrier when checkTrooptoCarrier answers 1.
    const BYTE action = getTDstrAction(country, troop);
    if (action == kActionMove) {
        if (checkTDarmyOverrun(country, troop) == 1) clearTDarmyOverrun(country, troop);
        setTDtype(country, troop, kAtBaseType);
        setTDnoCorps(country, troop, getTDstrActionTarget(country, troop));
        // Only the major countries' troops have their carrier field cleared.
        if (country < kMajorPowerCount) setTDnoCarrier(country, troop, 0);
        return;
    }
    if (action != kActionBoard || country >= kMajorPowerCount) return;
    // The carrier is taken from the low 12 bits of the order's target.
    const auto carrier = static_cast<WORD>(getTDstrActionTarget(country, troop) & 0xFFF);
    if (checkTrooptoCarrier(country, troop, carrier, 1) == 1) {
        loadTDonCarrier(country, troop, carrier);
        return;
    }
    // Only the player is told that a carrier could not take the troop; the cursor is hidden while
    // the message shows.
    if (country != 0) return;
    setUnitEventValues(0, carrier);
    ShowCursor(FALSE);
    showUnitEventMessage(mainWindow(), 0, 0, country, troop, kEventOverCapacity);
    ShowCursor(TRUE);
}

void moveTroops(WORD country) {
    const WORD troops = getMaxTroop(country);
    // nextExistingTroop skips empty troop numbers and answers getMaxTroop or more when none is
    // left.
    for (WORD troop = nextExistingTroop(country, 0); troop < troops;
         troop = nextExistingTroop(country, troop + 1))
        moveTroopByAction(country, troop);
}

// A submarine in a squadron of a fleet is where the fleet is; otherwise it is where its squadron
// is.
DWORD submarinePosition(WORD troop) {
    const BYTE corps = getTDnoCorps(0, troop);
    const BYTE fleet = getCpDnoFleet(0, corps);
    DWORD p = 0;
    if (fleet < kFleetsPerCountry)
        getFDposition(0, fleet, &p);
    else
        getCpDposition(0, corps, &p);
    return p;
}

// Each listed submarine that still exists is supplied once for each supply point it is near, and
// each supply shows its own message.
void resupplySubmarines() {
    for (WORD troop : gDay.submarines) {
        if (checkTDexistence(0, troop) != 1) continue;
        const DWORD at = submarinePosition(troop);
        for (DWORD fortress : gDay.supplyPoints) {
            if (checkPosNearWrap(at, fortress) != 1) continue;
            supplyTDatBase(0, troop, 0, 0);
            showSupplyMessage(mainWindow(), 0, 0, 0, troop, kSupplyEventCode);
        }
    }
}

// Experience rises by 2 up to 150, for example 149 becomes 150, and 150 stays. With withFuel, a
// ship without unlimited fuel loses 200 fuel, never going below 0.
void trainTroop(WORD troop, bool withFuel) {
    const BYTE exp = getTDexp(0, troop);
    if (exp < kExpCap) setTDexp(0, troop, static_cast<BYTE>(std::min<int>(exp + kExpGain, kExpCap)));
    if (!withFuel) return;
    const WORD fuel = getTDfuel(0, troop);
    if (!isShipKind(getUDtype(getTDnoUnit(0, troop))) || fuel == kUnlimitedFuel) return;
    setTDfuel(0, troop, fuel > kTrainingFuel ? static_cast<WORD>(fuel - kTrainingFuel) : 0);
}

// The ships of a squadron and the troops aboard its carriers train; typeCheck leaves out troops
// stationed at a base.
void trainSquadron(WORD corps, bool typeCheck) {
    // A troop of the squadron trains with fuel. A troop aboard a carrier of the squadron, whose
    // corps field holds kAboardCorps and whose carrier field holds the carrier number plus 1,
    // trains without fuel.
    const WORD troops = getMaxTroop(0);
    for (WORD troop = nextExistingTroop(0, 0); troop < troops; troop = nextExistingTroop(0, troop + 1)) {
        const BYTE own = getTDnoCorps(0, troop);
        if (own == corps && !(typeCheck && getTDtype(0, troop) == kAtBaseType)) {
            trainTroop(troop, true);
            continue;
        }
        const WORD carrier = getTDnoCarrier(0, troop);
        if (own != kAboardCorps || carrier == 0 || (carrier & 0x8000) != 0 || carrier - 1 >= troops) continue;
        if (getTDnoCorps(0, static_cast<WORD>(carrier - 1)) == corps) trainTroop(troop, false);
    }
}

} // namespace

// A mover with no leg still has its fuel step when it belongs to the player, at 0 miles.
void moveStrUnitsDaily(WORD country, WORD index, int isFleet) {
    const Mover m(country, index, isFleet == 1);
    Walk w;
    if (!firstLeg(m, w)) {
        // The player's idle units still go through the fuel step: a dry troop is told every day.
        if (country == 0) fuelStep(m, 0, false);
        return;
    }
    const DayMove day = walk(m, w);
    compact(m, w);
    fuelStep(m, day.moved, day.arrived);
}

// Opens the day lists and clears the welcome bits before any mover walks, so the lists hold only
// today's entries.
void runDailyMovement() {
    gDay.open = true;
    gDay.supplyPoints.clear();
    gDay.submarines.clear();
    gDay.supplyPoints.reserve(kDailyListCapacity);
    gDay.submarines.reserve(kDailyListCapacity);
    gPortWelcome = 0;
    const WORD countries = std::min<WORD>(getSDnumCountry(), kMaxCountries);
    // For each major country: its fleets, then its squadrons not under a fleet, then its troops'
    // orders. Fleets that stay in port or are not deployed do not move.
    for (WORD c = 0; c < std::min(countries, kMajorPowerCount); ++c) {
        for (WORD f = 0; f < kFleetsPerCountry; ++f)
            if (checkFDexistence(c, f) == 1 && checkFDstay(c, f) != 1 && checkFDnondeploy(c, f) != 1)
                moveStrUnitsDaily(c, f, 1);
        for (WORD s = 0; s < kSquadronsPerPower; ++s)
            if (checkCpDexistence(c, s) == 1 && checkCpDsubord(c, s) != 1 && checkCpDstay(c, s) != 1 &&
                checkCpDnondeploy(c, s) != 1)
                moveStrUnitsDaily(c, s, 0);
        moveTroops(c);
    }
    // The other countries only carry out their troops' orders.
    for (WORD c = kMajorPowerCount; c < countries; ++c)
        moveTroops(c);
    // Runs after every move, when all of the day's supply points and submarines are known.
    resupplySubmarines();
    // Closes the lists and releases their storage; useTDfuel calls after this add nothing.
    gDay.open = false;
    gDay.supplyPoints = {};
    gDay.submarines = {};
}

// Charges every existing squadron under the fleet.
void useFDfuel(WORD country, WORD fleet, WORD distance, BYTE speedType) {
    for (WORD corps = 0; corps < kSquadronsPerPower; ++corps)
        if (checkCpDexistence(country, corps) == 1 && checkCpDsubordFor(country, corps, fleet) == 1)
            useCpDfuel(country, corps, distance, speedType);
}

void useCpDfuel(WORD country, WORD corps, WORD distance, BYTE speedType) {
    const WORD troops = getMaxTroop(country);
    // The next member is looked up after each troop's fuel is taken: a troop that runs dry may be
    // lost on the way.
    for (WORD troop = nextSquadronCandidate(country, corps, 0); troop < troops;
         troop = nextSquadronCandidate(country, corps, troop + 1))
        if (checkTDsubordFor(country, troop, corps) == 1) useTDfuel(country, troop, distance, speedType);
}

// The fuel used is distance times the unit type's fuel rate at the speed type, divided by 10. For
// example, 130 miles at rate 15 use 195.
int useTDfuel(WORD country, WORD troop, WORD distance, BYTE speedType) {
    const WORD type = getTDnoUnit(country, troop);
    const BYTE kind = getUDtype(type);
    // Only the player's troops feed the day lists and the fortress flag.
    if (country == 0) {
        if (kind == kSubmarineKind && gDay.open && gDay.submarines.size() < kDailyListCapacity)
            gDay.submarines.push_back(troop);
        if (kind == kFortressKind) gDay.fortress = true;
    }
    const WORD fuel = getTDfuel(country, troop);
    if (fuel == kUnlimitedFuel) return 1;
    const auto use =
        static_cast<WORD>(static_cast<DWORD>(distance) * getUDfconv(type, fuelSelector(speedType)) / 10);
    // Fuel left equal to the use counts as running dry.
    if (fuel > use) {
        setTDfuel(country, troop, static_cast<WORD>(fuel - use));
        return 1;
    }
    setTDfuel(country, troop, 0);
    if (country == 0)
        showUnitEventMessage(mainWindow(), 0, 0, country, troop,
                             isAircraftKind(kind) ? kEventOutOfFuelAir : kEventOutOfFuel);
    else
        killTroopData(country, troop, 1);
    return 0;
}

// A depth-first search over the sea lanes from the base; the base itself is never taken as the
// answer. Neighbours that cannot be entered are passed over, visited keeps each base to one push,
// and the first own neighbour met ends the search.
void retreatToOwnPort(WORD country, WORD index, WORD base, int isFleet) {
    if (base >= kMovBases) return;
    std::array<bool, kMovBases> visited{};
    std::vector<WORD> stack{base};
    WORD found = kMovBases;
    while (!stack.empty() && found == kMovBases) {
        const WORD at = stack.back();
        stack.pop_back();
        for (WORD slot = 0; slot < kMovSlots; ++slot) {
            const WORD n = laneNeighbour(at, slot);
            if (n >= kMovBases || checkBDenter(n) != 1) continue;
            if (getBDnoCountry(n) == country) {
                found = n;
                break;
            }
            if (!visited[n]) {
                visited[n] = true;
                stack.push_back(n);
            }
        }
    }
    if (found == kMovBases) return;
    // A port that refuses the unit leaves it where it is, as when no port is found.
    if (isFleet == 1)
        (void)enterFDport(country, index, found);
    else
        (void)enterCpDport(country, index, found);
}

// Counts only the fleet's troops at sea that are not transports, summing the fuel they carry
// against the fuel they can carry.
int checkFDcargoFuel(WORD country, WORD fleet) {
    if (checkFDexistence(country, fleet) != 1) return 0;
    int count = 0;
    WORD carried = 0;
    WORD capacity = 0;
    const WORD troops = getMaxTroop(country);
    for (WORD corps = 0; corps < kSquadronsPerPower; ++corps) {
        if (checkCpDexistence(country, corps) != 1 || getCpDnoFleet(country, corps) != fleet) continue;
        for (WORD troop = nextTroopWithCorpsByte(country, static_cast<BYTE>(corps), 0); troop < troops;
             troop = nextTroopWithCorpsByte(country, static_cast<BYTE>(corps), troop + 1)) {
            if (getTDtype(country, troop) == kAtBaseType) continue;
            const WORD type = getTDnoUnit(country, troop);
            if (getUDtype(type) == kTransportKind) continue;
            ++count;
            carried = static_cast<WORD>(carried + getTDtransFuel(country, troop));
            capacity = static_cast<WORD>(capacity + getUDtransFuel(type));
        }
    }
    // Ships that carry no fuel at all have nothing to wait on.
    if (count < 7 || capacity == 0) return 0;
    // For example, 310 carried against a capacity of 1000 gives 31 %, which is enough.
    return static_cast<int>(carried) * 100 / capacity >= 31 ? 1 : 0;
}

// Shows each welcome whose bit is set, in the order Germany, Britain, America, each with the
// portrait of that country's president.
void showPortWelcome() {
    struct Welcome {
        BYTE bit;
        WORD country;
        const char* text;
    };
    static const std::array<Welcome, 3> kWelcomes = {{
        {kWelcomeGermany, 3,
         "遠路はるばるよく来てくれた！我が帝国は日本艦隊の入港を歓迎する。補給が必要な時はいつでも来てくれた"
         "まえ。"},
        {kWelcomeBritain, 2,
         "よく来てくれました。世界を第三帝国の魔の手から救うため、互いに協力しあいましょう。"},
        {kWelcomeAmerica, 1, "よく来てくれた！共にドイツを倒し、平和実現に向けて協力し合おうではないか。"},
    }};
    for (const Welcome& w : kWelcomes)
        if ((gPortWelcome & w.bit) != 0)
            showPortraitMessage(mainWindow(), getCDnoPresident(w.country), sj(w.text));
}

BYTE getPortWelcomeFlags() {
    return gPortWelcome;
}

// The squadrons of a fleet on move method 5 train and leave out troops at a base. A stand-alone
// squadron on move method 5 trains all its troops.
void trainMovingUnits() {
    for (WORD fleet = 0; fleet < kFleetsPerCountry; ++fleet) {
        if (checkFDexistence(0, fleet) != 1 || getFDmove(0, fleet) != kTrainingMethod) continue;
        for (WORD corps = 0; corps < kSquadronsPerPower; ++corps)
            if (checkCpDexistence(0, corps) == 1 && getCpDnoFleet(0, corps) == fleet)
                trainSquadron(corps, true);
    }
    for (WORD corps = 0; corps < kSquadronsPerPower; ++corps)
        if (checkCpDexistence(0, corps) == 1 && getCpDmove(0, corps) == kTrainingMethod)
            trainSquadron(corps, false);
}

// checkBDroute lists the reached bases, and the player's search always uses mode 0. The first
// reached base whose factory or fuel tank has endurance 0 ends the sum with kWreckedWorks.
DWORD listBDreachableIntact(WORD country, int mode) {
    std::array<BYTE, kMovBases> reached{};
    const int count = checkBDroute(country, reached, country == 0 ? 0 : mode);
    DWORD total = 0;
    for (int i = 0; i < count; ++i) {
        const BYTE base = reached[static_cast<std::size_t>(i)];
        for (BuildingKind kind : {BuildingKind::Factory, BuildingKind::FuelTank}) {
            const WORD b = searchBdDkind(base, kind);
            if (b < kNoBuilding && getBdDendurance(base, b) == 0) return kWreckedWorks;
        }
        total += getBDpoint(base);
    }
    return total;
}
