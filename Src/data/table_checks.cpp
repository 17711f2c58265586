/*
 * Checks the loaded tables against the bounds their indices need and collects readable findings up
 * to a caller's limit. The scenario counts are checked first, and nothing else is asked when they
 * fail, because every later accessor is indexed by them. After that come production lines,
 * countries, bases, improved types, fleets and squadrons, troops and, in battle mode, the battle
 * lists, each stage adding to the same Findings. Findings drops anything past the limit; the troop
 * loops and the battle troop loop also stop early once it is full. firstBrokenTableField runs the
 * same checks with a limit of one.
 */
#include "data/table_checks.h"

#include <utility>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/improved_unit_types.h"
#include "data/movement_map.h"
#include "data/production_lines.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_types.h"

namespace {

// add drops any finding once the limit is reached, so callers can keep checking without counting;
// take moves the list out and is called once, at the end.
class Findings {
  public:
    explicit Findings(std::size_t limit) : limit_(limit) {}
    bool full() const { return found_.size() >= limit_; }
    void add(std::string what) {
        if (!full()) found_.push_back(std::move(what));
    }
    std::vector<std::string> take() { return std::move(found_); }

  private:
    std::size_t limit_;
    std::vector<std::string> found_;
};

std::string num(unsigned value) {
    return std::to_string(value);
}

// A position packs x in its low 16 bits and y in its high 16: 0x00030002 is (2, 3), which is on
// the map when 2 is below the width and 3 below the height.
bool onMap(DWORD p) {
    return (p & 0xFFFF) < kStrMapWidth && (p >> 16) < kStrMapHeight;
}

std::string pointText(DWORD p) {
    return "(" + num(p & 0xFFFF) + ", " + num(p >> 16) + ")";
}

// The counts everything else is indexed by: past them no accessor may be asked at all.
bool checkScenarioCounts(Findings& out) {
    const BYTE countries = getSDnumCountry();
    if (countries == 0 || countries > kMaxCountries) out.add("scenario country count " + num(countries));
    if (getSDnumBase() > kMaxBases) out.add("scenario base count " + num(getSDnumBase()));
    // Gives true only when the country count is usable and room is left: with limit 1, a bad base
    // count fills Findings and stops the rest even though the country count is fine.
    return !out.full() && countries != 0 && countries <= kMaxCountries;
}

// Loops over the lesser of the major-power count and the scenario's countries, for categories 0
// and 1. A stored value above kUnitTypeCount is past the types, and the message gives it as value
// minus 1.
void checkProductionLines(Findings& out, WORD countries) {
    // A line holds its unit type + 1, or 0 when it is empty.
    for (WORD c = 0; c < kMajorPowerCount && c < countries; ++c)
        for (WORD category = 0; category < 2; ++category)
            for (WORD line = 0; line < kProductionLines; ++line)
                if (getPLno(c, category, line) > kUnitTypeCount)
                    out.add("country " + num(c) + " production line " + num(category) + "/" + num(line) +
                            " unit type " + num(getPLno(c, category, line) - 1u));
}

void checkCountries(Findings& out, WORD countries) {
    for (WORD c = 0; c < countries; ++c)
        if (getCDsPoint(c) > kMaxSPoints)
            out.add("country " + num(c) + " s-points " + num(getCDsPoint(c)) + " past " + num(kMaxSPoints));
}

void checkBases(Findings& out, WORD countries) {
    // Every base below liveBases is checked for its battle map, even one that checkBDexistence
    // reports absent; owner and stock are checked only for existing bases. kNoOwner passes, and
    // any other owner at or past the country count is a finding.
    for (WORD b = 0; b < liveBases(); ++b) {
        // A battle at the base is fought on this entry of the installed battle maps.
        if (!tacMapInstalled(getBDnoMap(b)))
            out.add("base " + num(b) + " battle map " + num(getBDnoMap(b)) + " past the " +
                    num(tacMapCount()) + " installed");
        if (checkBDexistence(b) == 0) continue;
        const BYTE owner = getBDnoCountry(b);
        if (owner >= countries && owner != kNoOwner) out.add("base " + num(b) + " owner " + num(owner));
        if (getBDcts(b) > kMaxBaseStock) out.add("base " + num(b) + " stock " + num(getBDcts(b)));
    }
}

// An improved aircraft is made from an aircraft of the scenario (the improvement offers no other),
// and shows its picture: the tree has none for the types past them.
void checkImprovedTypes(Findings& out) {
    // Only existing types from kFirstImprovedType on are checked; a source at or past
    // kFirstUserType is a finding.
    for (WORD t = kFirstImprovedType; t < kUnitTypeCount; ++t)
        if (checkUDexistence(t) != 0 && getUDimproveSource(t) >= kFirstUserType)
            out.add("improved unit type " + num(t) + " source " + num(getUDimproveSource(t)));
}

void checkFleetsAndSquadrons(Findings& out, WORD countries) {
    // Only the major powers keep fleets and squadrons.
    for (WORD c = 0; c < kMajorPowerCount && c < countries; ++c) {
        const std::string country = "country " + num(c) + " ";
        for (WORD f = 0; f < kFleetsPerCountry; ++f) {
            if (checkFDexistence(c, f) == 0) continue;
            // brokenFleetBound names a field past its bound, or gives null when the fleet passes.
            if (const char* field = brokenFleetBound(c, f))
                out.add(country + "fleet " + num(f) + " " + field);
            DWORD p = 0;
            getFDposition(c, f, &p);
            // A fleet off the map is accepted only when checkFDstay reports it staying.
            if (!onMap(p) && checkFDstay(c, f) == 0)
                out.add(country + "fleet " + num(f) + " position " + pointText(p));
        }
        for (WORD k = 0; k < kSquadronsPerPower; ++k) {
            if (checkCpDexistence(c, k) == 0) continue;
            if (const char* field = brokenCorpsBound(c, k))
                out.add(country + "squadron " + num(k) + " " + field);
            DWORD p = 0;
            getCpDposition(c, k, &p);
            // A squadron off the map is accepted when its status has the in-port bit or its fleet
            // number is not kCorpsOutsideFleet.
            const bool inPort =
                (getCpDstatus(c, k) & kCorpsInPort) != 0 || getCpDnoFleet(c, k) != kCorpsOutsideFleet;
            if (!onMap(p) && !inPort) out.add(country + "squadron " + num(k) + " position " + pointText(p));
        }
    }
}

void checkTroop(Findings& out, WORD countries, WORD c, WORD t) {
    const std::string troop = "country " + num(c) + " troop " + num(t) + " ";
    const WORD type = getTDnoUnit(c, t);
    // An unknown unit type ends this troop's checks, so its other fields are not judged.
    if (type >= kUnitTypeCount) {
        out.add(troop + "unit type " + num(type));
        return;
    }
    const BYTE corps = getTDnoCorps(c, t);
    const BYTE kind = getTDtype(c, t);
    // The corps byte depends on the troop's kind. For kAtBaseType it is a base number, checked
    // against liveBases before checkBDexistence is asked. For kNoSquadronType, kNoSquadron passes.
    // Otherwise, unless it is kAboardCorps, it must name an existing squadron of a major power
    // within the scenario's countries.
    if (kind == kAtBaseType) {
        if (corps >= liveBases() || checkBDexistence(corps) == 0)
            out.add(troop + "base field " + num(corps) + " names no base");
    } else if (kind == kNoSquadronType && corps == kNoSquadron) {
        // A ship just built, in no squadron yet.
    } else if (corps != kAboardCorps && (c >= kMajorPowerCount || c >= countries ||
                                         corps >= kSquadronsPerPower || checkCpDexistence(c, corps) == 0)) {
        out.add(troop + "squadron field " + num(corps) + " names no squadron");
    }
    const WORD carrier = getTDnoCarrier(c, t);
    // The carrier field is 0 for none, a troop number + 1, or kCarrierIsBuilding with a building
    // slot + 1. Carrier 5 names troop 4 of the same country; kCarrierIsBuilding alone leaves slot
    // 0 after masking and names no building.
    if ((carrier & kCarrierIsBuilding) != 0) {
        // An aircraft of a base in a battle there: the building it stands on, slot + 1.
        const WORD slot = static_cast<WORD>(carrier & ~kCarrierIsBuilding);
        if (slot == 0 || slot > kBuildingsPerBase)
            out.add(troop + "carrier field " + num(carrier) + " names no building");
    } else if (carrier != 0) {
        const WORD holder = static_cast<WORD>(carrier - 1);
        // The range check comes first, so checkTDexistence is asked only for a troop number below
        // getMaxTroop(c).
        if (holder >= getMaxTroop(c) || checkTDexistence(c, holder) == 0)
            out.add(troop + "carrier field " + num(carrier) + " names no troop");
    }
}

void checkTroops(Findings& out, WORD countries) {
    // Both loops stop once Findings is full, so the remaining troops are not walked when nothing
    // more can be kept.
    for (WORD c = 0; c < countries && !out.full(); ++c)
        for (WORD t = 0; t < getMaxTroop(c) && !out.full(); ++t)
            if (checkTDexistence(c, t) != 0) checkTroop(out, countries, c, t);
}

// The battle's lists name squadrons and troops, and each listed troop its row of the battle's
// troop records.
void checkBattle(Findings& out, WORD countries) {
    // The battle lists are looked at only when getUDmode gives 1.
    if (getUDmode() != 1) return;
    if (getTTTcorpsCount() > kTacCorpsListSize) out.add("battle squadron count " + num(getTTTcorpsCount()));
    if (getTTTtroopCount() > kTacTroopListSize) out.add("battle troop count " + num(getTTTtroopCount()));
    // Stops here when the count findings have already filled the list.
    if (out.full()) return;
    for (WORD i = 0; i < getTTTcorpsCount(); ++i) {
        WORD c = 0, k = 0;
        getTTTcorps(i, &c, &k);
        if (c >= countries || c >= kMajorPowerCount || k >= kSquadronsPerPower)
            out.add("battle squadron " + num(i) + " names country " + num(c) + " squadron " + num(k));
    }
    for (WORD i = 0; i < getTTTtroopCount() && !out.full(); ++i) {
        WORD c = 0, t = 0;
        getTTTtroop(i, &c, &t);
        // Country and troop ranges are checked before getTDnoTac, so it is asked only about a
        // troop within the country's table.
        if (c >= countries || t >= getMaxTroop(c)) {
            out.add("battle troop " + num(i) + " names country " + num(c) + " troop " + num(t));
            continue;
        }
        if (getTDnoTac(c, t) >= kTacTroopCount)
            out.add("country " + num(c) + " troop " + num(t) + " battle row " + num(getTDnoTac(c, t)));
    }
}

} // namespace

std::vector<std::string> brokenTableFields(std::size_t limit) {
    Findings out(limit);
    // A limit of 0 returns empty without checking anything; a bad scenario count returns only the
    // count findings.
    if (limit == 0 || !checkScenarioCounts(out)) return out.take();
    const WORD countries = getSDnumCountry();
    checkProductionLines(out, countries);
    checkCountries(out, countries);
    checkBases(out, countries);
    checkImprovedTypes(out);
    checkFleetsAndSquadrons(out, countries);
    checkTroops(out, countries);
    checkBattle(out, countries);
    return out.take();
}

// Runs the full checks with a limit of one and gives that finding, or an empty string when the
// tables pass.
std::string firstBrokenTableField() {
    std::vector<std::string> found = brokenTableFields(1);
    return found.empty() ? std::string() : found.front();
}
