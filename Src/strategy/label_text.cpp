/*
 * Builds the short labels the map and the lists print. A grade letter comes from walking a
 * threshold table, and a counter word from the unit kind. Air group and squadron names are put
 * together from the base, troop, fleet and squadron tables. Each name is cut by breakTextLine or
 * cp932CutLength, so a double-byte character is never split. The suffix or squadron name is then
 * appended, and the result is copied into the caller's buffer with a terminator.
 */
#include "strategy/label_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/troop_accessors.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/text_cutting.h"

namespace {

constexpr std::array<const char*, 10> kGradeLetters = {"e", "E", "d", "D", "c", "C", "b", "B", "a", "A"};
// The first value of each grade after "e".
constexpr std::array<int, 9> kGradeSteps = {24, 49, 74, 99, 124, 149, 174, 199, 224};
constexpr std::size_t kFleetPart = 10;
// An owner of this value means the group belongs to a base, not to a country.
constexpr WORD kBaseGroupOwner = 10;

// The name's bytes up to breakTextLine's cut, followed by the suffix.
void writeCutName(const BYTE* name, int limit, const char* suffix, char* out) {
    // The buffer is emptied first, so a null name still leaves a valid empty string.
    out[0] = 0;
    if (name == nullptr) return;
    // keep is the number of leading bytes breakTextLine allows within limit, so the suffix follows
    // a whole character or a blank.
    const int keep = breakTextLine(reinterpret_cast<const char*>(name), limit);
    std::string text(reinterpret_cast<const char*>(name), static_cast<std::size_t>(keep));
    text += suffix;
    std::memcpy(out, text.c_str(), text.size() + 1);
}

} // namespace

// The loop stops at the first threshold the value does not reach. For 60: 60 ≥ 24 gives grade 1,
// 60 ≥ 49 gives grade 2, and 60 < 74 stops, giving "d". From 224 every step passes, giving grade
// 9, "A". Any value below 24, negatives included, stays "e".
const char* getGradeLetter(int value) {
    std::size_t grade = 0;
    while (grade < kGradeSteps.size() && value >= kGradeSteps[grade])
        ++grade;
    return kGradeLetters[grade];
}

const char* getTDexpGrade(WORD country, WORD troop) {
    return getGradeLetter(getTDexp(country, troop));
}

const char* getCounterWord(BYTE kind) {
    if (isAircraftKind(kind)) return sj("機");
    return kind == kDivisionKind ? sj("人") : sj("隻");
}

void makeAirCorpsName(WORD owner, WORD unit, char* out) {
    if (out == nullptr) return;
    if (owner == kBaseGroupOwner)
        writeCutName(pgetBDnamebase(unit), 3, sj("基地航空隊"), out);
    else
        writeCutName(pgetTDsName(owner, unit), 12, sj("航空隊"), out);
}

void makeTDairGroupName(WORD country, WORD troop, char* out) {
    if (out == nullptr) return;
    out[0] = '\0';
    // A troop stationed at a base takes the base group's name, with its corps number as the base.
    if (getTDtype(country, troop) == kAtBaseType) {
        makeAirCorpsName(kBaseGroupOwner, getTDnoCorps(country, troop), out);
        return;
    }
    // The carrier value is one past the carrier troop's index, so 0 means none. A value with
    // kCarrierIsBuilding set gives no name either, and out stays empty.
    const WORD carrier = getTDnoCarrier(country, troop);
    if (carrier != 0 && (carrier & kCarrierIsBuilding) == 0)
        makeAirCorpsName(country, static_cast<WORD>(carrier - 1), out);
}

void makeCpDfullName(WORD country, WORD squadron, char* out) {
    if (out == nullptr) return;
    // A squadron in no fleet keeps ten blanks here, so its name lines up with fleet labels.
    std::string fleetPart(kFleetPart, ' ');
    const BYTE fleet = getCpDnoFleet(country, squadron);
    if (fleet < kFleetsPerCountry) {
        const BYTE* name = pgetFDsName(country, fleet);
        // A fleet in range whose name pointer is null gives an empty fleet part, so the label
        // begins with the separating blank.
        fleetPart.clear();
        if (name != nullptr) {
            // The 16-byte field need not be terminated; the cut keeps whole characters.
            const std::string_view field(reinterpret_cast<const char*>(name),
                                         strnlen(reinterpret_cast<const char*>(name), kFleetNameBytes));
            fleetPart.assign(field.substr(0, cp932CutLength(field, kFleetPart)));
        }
    }
    char squadronName[kCorpsNameSize] = {};
    getCpDsName(country, squadron, squadronName);
    const std::string text = fleetPart + " " + squadronName;
    // Longer text is clipped to kCpDfullNameSize - 1 bytes, so the terminator always fits.
    const std::size_t length = std::min(text.size(), kCpDfullNameSize - 1);
    std::memcpy(out, text.data(), length);
    out[length] = 0;
}
