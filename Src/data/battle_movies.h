// Battle movies: the short clips of a shot on the tactical view. What is here so far is the unit
// movie class of a unit type, which also names a ship's class in the reports (the storm report).
// The clip choice and the window that plays the clips are in battle_movie_window.h.
#pragma once

#include "platform/win/types.h"

// Movie classes of unit types.
inline constexpr BYTE kMovieBattleship = 128;
inline constexpr BYTE kMovieCarrier = 130;
inline constexpr BYTE kMovieCruiser = 133;
inline constexpr BYTE kMovieDestroyer = 135;
inline constexpr BYTE kMovieTransport = 144;
inline constexpr BYTE kMovieSubmarine = 32;
inline constexpr BYTE kMovieLargeAircraft = 74;
inline constexpr BYTE kMovieAircraft = 64;

// The unit type's movie class from its unit kind: ships fold into battleship, carrier, cruiser,
// destroyer or transport, aircraft into large or other aircraft by their map mark, submarines into
// one class; any other kind is its own class.
BYTE getUDmovieClass(WORD type);
// The class's label ("戦艦", "空母", …, cp932), or null for a class without one.
const char* pgetUDkindLabel(BYTE movieClass);

// The group an attack kind (an armament type) belongs to for the movies and the secret-weapon
// scenes: the guns, torpedoes, light guns, rockets, ray devices and bombs each fold into one kind;
// every other kind is its own group.
inline constexpr WORD kAttackGroupGun = 1;
inline constexpr WORD kAttackGroupTorpedo = 3;
inline constexpr WORD kAttackGroupLightGun = 4;
inline constexpr WORD kAttackGroupRay = 8;
inline constexpr WORD kAttackGroupBomb = 11;
inline constexpr WORD kAttackGroupRocket = 13;
WORD getAttackKindGroup(WORD kind);
