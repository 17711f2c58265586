/*
 * Maps a unit type's kind, read through getUDtype, to the movie class that picks a battle clip,
 * and maps each class to a cp932 label that reports show. Ships and submarines fold by their kind,
 * and aircraft split by their map mark. Attack kinds fold into groups in the same way. Every
 * mapping hands back any value it does not fold unchanged, so that value stands as a class or
 * group of its own.
 */
#include "data/battle_movies.h"

#include "data/unit_types.h"
#include "platform/sys/cp932.h"

namespace {

// The class each ship kind gets is the lowest kind of its group, so 137 gives 128 and 139 gives
// 130 (kMovieCarrier).
BYTE shipClass(BYTE kind) {
    switch (kind) {
    case 128:
    case 129:
    case 137:
    case 138:
    case 145:
        return kMovieBattleship;
    case 130:
    case 131:
    case 132:
    case 139:
    case 143:
        return kMovieCarrier;
    case 133:
    case 134:
    case 140:
    case 141:
        return kMovieCruiser;
    case 135:
    case 136:
    case 142:
        return kMovieDestroyer;
    default:
        return kind; // 144 the transport, and the kinds without a class of their own
    }
}

// The map marks of the big aircraft.
bool isLargeAircraftMark(BYTE mark) {
    return mark == 12 || mark == 19 || mark == 26 || mark == 32 || mark == 41;
}

} // namespace

BYTE getUDmovieClass(WORD type) {
    const BYTE kind = getUDtype(type);
    // Ships are 128-145, aircraft 64-92 and submarines 32-38. For example, an aircraft of kind 70
    // whose mark is 19 gives 74 (kMovieLargeAircraft).
    if (kind >= 128 && kind <= 145) return shipClass(kind);
    if (kind >= 64 && kind <= 92)
        return isLargeAircraftMark(getUDnoMark(type)) ? kMovieLargeAircraft : kMovieAircraft;
    if (kind >= 32 && kind <= 38) return kMovieSubmarine;
    return kind;
}

const char* pgetUDkindLabel(BYTE movieClass) {
    switch (movieClass) {
    case kMovieBattleship:
        return sj("戦艦");
    case kMovieCarrier:
        return sj("空母");
    case kMovieCruiser:
        return sj("巡洋艦");
    case kMovieDestroyer:
        return sj("駆逐艦");
    case kMovieTransport:
        return sj("輸送船");
    case kMovieSubmarine:
        return sj("潜水艦");
    case kMovieLargeAircraft:
        return sj("大型航空機");
    case kMovieAircraft:
        return sj("航空機");
    default:
        // A kind passed through as its own class, for example 40, gets no label.
        return nullptr;
    }
}

// Each group's value is one of its member kinds, though not always the lowest: 5, 6, 7 and 21 all
// give 13 (kAttackGroupRocket).
WORD getAttackKindGroup(WORD kind) {
    switch (kind) {
    case 1:
    case 14:
    case 15:
    case 16:
        return kAttackGroupGun;
    case 3:
    case 12:
        return kAttackGroupTorpedo;
    case 4:
    case 10:
        return kAttackGroupLightGun;
    case 5:
    case 6:
    case 7:
    case 13:
    case 21:
        return kAttackGroupRocket;
    case 8:
    case 25:
        return kAttackGroupRay;
    case 11:
    case 23:
    case 29:
        return kAttackGroupBomb;
    default:
        return kind;
    }
}
