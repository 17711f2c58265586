// The progress flags of the game state (data/game_state.h keeps them, 1,024 one-bit flags saved
// with the game), each by its name. This is every flag's one home: the accessors take a
// ProgressFlag, so a bare number does not compile, and a family of flags numbered from a first
// one (a flag a plan slot, a capital, a country, a fleet) is reached through its helper below.
// The event scripts name flags by number, a number the file format fixes: the event-script reader
// (flow/event_table.cpp) is the one place outside this header where a number becomes a flag.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/win/types.h"

inline constexpr std::uint32_t kProgressFlagCount = 1024;

enum class ProgressFlag : WORD {
    // ---- the story and the rules it switches on ----
    // America's new head of state, ready to talk: peace with America can be sought, and the map's
    // music follows the war with it.
    AmericaNewLeader = 0,
    // The 80 cm gun may be designed.
    Gun80cmOpen = 1,
    // The secret works that intelligence found: Los Alamos ("LAM"), Nuremberg ("NBG") and
    // Arkhangelsk ("AHG"), the last only after the first.
    LosAlamosFound = 2,
    NurembergFound = 3,
    ArkhangelskFound = 4,
    // The staffs' backing of each of the player's three plan slots, drawn when a proposal is
    // adopted: a battle at the slot's objective counts as secured (planSupportFlag).
    PlanSupportSlot0 = 5,
    // Country 6 goes to war with the player on 11 December of era year 16.
    Country6EntersWar = 9,
    // The story's marks that the scenario of June 1944 (phase 6) starts with, 12 cleared, and the
    // scenario of the worst opening (phase 7) with 22; nothing reads them, a saved game keeps them.
    StoryMark11 = 11,
    StoryMark12 = 12,
    StoryMark13 = 13,
    // Word of Nuremberg's secret works: their discovery comes sooner.
    NurembergRumoured = 14,
    // The works at Nuremberg destroyed (special date 0 its day).
    NurembergWorksDestroyed = 15,
    // The Panama Canal cut once, taken or its locks destroyed (special date 1 its day): the
    // Vertra circle proposes Panama no more.
    PanamaCut = 16,
    StoryMark17 = 17,
    StoryMark18 = 18,
    StoryMark19 = 19,
    // The works at Los Alamos destroyed.
    LosAlamosWorksDestroyed = 20,
    // The war between the player and America has begun (special date 2 its day).
    WarWithAmericaBegun = 21,
    StoryMark22 = 22,
    StoryMark24 = 24,
    // Britain's alliance restored, and Britain open to peace.
    BritainAllianceRestored = 25,
    BritainPeaceAllowed = 28,
    // The war's end is judged before the day's battles are looked for.
    JudgeBeforeBattles = 35,
    // Hong Kong, Britain's while the player fights Germany, welcomes the player's ships.
    HongKongWelcome = 38,
    // A capital building hit: Washington, Berlin, London, Tokyo (capitalHitFlag).
    CapitalHitWashington = 46,
    CapitalHitBerlin = 47,
    CapitalHitLondon = 48,
    CapitalHitTokyo = 49,
    // A ship led by one of the enemy's five leading admirals hit, 50 to 54 (admiralHitFlag).
    AdmiralHitFirst = 50,
    // The headquarters of America's first key base hit.
    AmericaHqHit = 55,
    // The works at Arkhangelsk destroyed.
    ArkhangelskWorksDestroyed = 56,
    StoryMark58 = 58,
    // The player took part in the last battle.
    PlayerFought = 60,
    // A surrender that America accepted with both admirals A and B in the battle.
    BothAdmiralsAtSurrender = 61,
    StoryMark62 = 62,
    // America joined the player's side.
    AmericaJoined = 65,
    // Country 6 ready for peace with the player (diplomatic_acts.h).
    Country6Peace = 66,
    // The month's incidents, 67 to 81: the monthly step raises at most one, its script answers and
    // clears it (monthlyIncidentFlag).
    MonthlyIncidentFirst = 67,
    // America's battleships taken in a surrender (special date 3 its day and their count): the
    // story repairs them two months later.
    ShipsTaken = 82,
    // The atomic bomb: barred, or carried by country 1's or country 3's bomber.
    AtomicBombBarred = 83,
    StoryMark84 = 84,
    AtomicBombCountry1 = 85,
    AtomicBombCountry3 = 87,
    // A lost war begun again: the three restarts, which the eras count.
    FirstRestart = 89,
    SecondRestart = 90,
    ThirdRestart = 91,
    // The war's finale is under way.
    Finale = 92,
    // Country 3 fights from the capital's front: its air strikes start from "TKY" and a base it
    // loses there can decide the war.
    Country3AtTokyo = 94,
    // In a month without war the other countries' confidence in the player wears away.
    PeaceWearsConfidence = 95,
    // Aircraft attacked the player's key base.
    KeyBaseAirRaid = 96,
    // America roused by the attack on Hawaii: it builds faster and learns more.
    AmericaRoused = 97,
    // Commander D made admiral: he leaves the Vertra circle, whose proposals end.
    CommanderDPromoted = 98,
    // Set while ships in port stay out of a battle at a base.
    BaseBattle = 100,
    // The day's acts, each once a day; the diplomacy phase clears them (resetDiplomacyFlags).
    OperationAdopted = 101,
    InvestedToday = 102,
    DevelopedToday = 103,
    DiplomacyUsedToday = 104,
    ConscriptedToday = 106,
    AircraftImprovedToday = 107,
    // A ship design was completed today; the map's next return shows its notice.
    ShipDesigned = 108,
    // A surrender agreed in battle: the country that takes the battle's base is recorded.
    Surrender = 109,
    // The player declared war on country 1 to 9, 110 to 118 (warDeclaredFlag): that country
    // builds faster.
    WarDeclaredOnCountry1 = 110,
    // The replies of the heads of state to the player's acts.
    GermanyWarned = 121,
    GermanyBetrayed = 122,
    GermanyReconciled = 123,
    GermanyCold = 124,
    BritainCancelledCold = 125,
    BritainWarCold = 126,
    AmericaTrusting = 127,
    AmericaCold = 128,
    // The war's finale is decided: the game may end before its last summer.
    FinaleDecided = 132,
    // The war may be decided before its last summer.
    EarlyEnd = 133,
    // A major power asked to open an offensive (offensiveRequestFlag).
    OffensiveRequestCountry1 = 134,
    OffensiveRequestCountry2 = 135,
    OffensiveRequestCountry3 = 136,
    // The Panama Canal closed: the sea lanes do not pass "PNM" and its locks are not repaired.
    PanamaClosed = 137,
    // The second mark of a battle at a base; the battle clock drops it after half an hour.
    BaseBattleStart = 138,
    // Four switches a scenario being built starts with, 139 to 142 (setProgressFlags139).
    BuildSwitchFirst = 139,
    // The campaign phase, one flag a phase (kPhaseFlags); phase 3's flag also withholds the
    // player's own ships of the scenario.
    Phase0 = 144,
    Phase1 = 145,
    Phase3 = 146,
    // America may join the player's side.
    AmericaJoiningAllowed = 147,
    OffensiveRequestCountry4 = 148,
    // The assault mode of a battle at a base, one drawn at its start: hold, wait, assault.
    AssaultHold = 149,
    AssaultWait = 150,
    Assault = 151,
    // The day's intelligence uses, one flag a use, in the order of kIntelligenceUseFlags.
    IntelligenceUse1 = 152,
    IntelligenceUse2 = 153,
    IntelligenceUse3 = 105,
    IntelligenceUse4 = 263,
    IntelligenceUse5 = 264,
    Phase4 = 154,
    Phase5 = 155,
    Phase6 = 156,
    Phase7 = 157,
    Phase8 = 158,
    // A design request failed: no further request is made.
    RequestsEnded = 160,
    // The developer's one-on-one ship test battle.
    ShipTest = 200,
    // The player attacked the country it had promised to help.
    BrokenPromise = 201,
    // The military exercise, which has no time limit.
    Exercise = 202,
    // A large-scale battle.
    LargeScale = 203,
    // Set by every scenario's phase script; nothing reads them, a saved game keeps them.
    StoryMark213 = 213,
    StoryMark214 = 214,
    // The bases the enemy's armies turn to take back while they are the player's: San Francisco,
    // Panama and New York taken, and each retaken; and Kiel, the minor powers' objective.
    SanFranciscoTaken = 215,
    SanFranciscoRetaken = 216,
    PanamaTaken = 217,
    PanamaRetaken = 218,
    NewYorkTaken = 219,
    NewYorkRetaken = 220,
    KielTargeted = 221,
    // The earthquakes of the year: the home one harms the base, the foreign one was drawn odd.
    HomeQuakeHarm = 227,
    ForeignQuakeOdd = 228,
    // The Fuji class announced; the day step then withholds it until the technology allows.
    FujiClassAnnounced = 230,
    // The design request of the first, second and third set has been made (kRequestSetFlags).
    RequestSet1Made = 231,
    RequestSet2Made = 232,
    RequestSet3Made = 233,
    // The story's effects the next day step carries out: the West Coast, Panama's locks and the
    // cities reinforced (Panama's flag stays while its repair goes on), the Fuji class withheld.
    WestCoastReinforcement = 234,
    PanamaRepair = 235,
    CitiesReinforcement = 236,
    FujiClassWithheld = 237,
    // The enemy's heavy bombers are based at "KSH" for the raid on the home islands (or their
    // time has passed), and their special raid has flown.
    RaidBombersBased = 238,
    SpecialRaidFlown = 239,
    // A super-heavy calibre fired for the first time (with every smaller one).
    Calibre460Fired = 240,
    Calibre508Fired = 241,
    Calibre560Fired = 242,
    Calibre610Fired = 243,
    Calibre800Fired = 244,
    // The once-only scenes of the special weapons: the first and second gun, the rocket, the ray.
    FirstGunScene = 245,
    SecondGunScene = 246,
    RocketScene = 247,
    RayScene = 248,
    // The disc aircraft's sightings: the player's seen by country 1 or 2, and country 3's seen by
    // the player.
    DiscSeenByEnemy = 249,
    DiscSeenByPlayer = 250,
    // The leaders' scenes after a battle, each once: the weapons' and the disc's.
    FirstGunLeaderScene = 251,
    SecondGunLeaderScene = 252,
    RocketLeaderScene = 253,
    RayLeaderScene = 254,
    DiscLeaderScene = 255,
    DiscPlayerScene = 256,
    // The heavy bombers took the capital for their target (special strikes end), a strike damaged
    // its special works, and the raid is over (no damage is looked for after it).
    CapitalTargeted = 260,
    CapitalBombed = 261,
    RaidEnded = 262,
    // America's five fleet leaders lost: its m-points cannot fall and its technology grows twice
    // as fast; the staff officer lost in the war with Germany: the same for country 3.
    FleetLeadersLost = 266,
    StaffOfficerLost = 267,
    // The weather updates of a cycle of three (kWeatherCycleFlags).
    WeatherCycle1 = 268,
    WeatherCycle2 = 269,
    WeatherCycle3 = 270,
    // Set by the script step that renewed the operation plan, until the script's end: no design
    // request on that step. It shares its bit with the weather cycle's third update, which sets it
    // and clears it again within the update.
    PlanRenewed = 270,
    // A country's improved proximity fuze, 271 onward a country (improvedFuzeFlag).
    ImprovedFuzeCountry0 = 271,
    // A fleet of a country in the current battle, 300 to 379 (tacFleetFlag).
    TacFleetFirst = 300,
    // A commander in the current battle, 400 to 422 (tacAdmiralFlag).
    TacAdmiralFirst = 400,
    // Default ship name n given, 500 onward (defaultNameFlag).
    DefaultNameFirst = 500,
};

constexpr WORD flagNumber(ProgressFlag flag) {
    return static_cast<WORD>(flag);
}

namespace progress_flag_detail {
constexpr ProgressFlag after(ProgressFlag first, std::size_t offset) {
    return static_cast<ProgressFlag>(static_cast<WORD>(flagNumber(first) + offset));
}
} // namespace progress_flag_detail

// The families of flags numbered from a first one.
constexpr ProgressFlag planSupportFlag(WORD slot) {
    return progress_flag_detail::after(ProgressFlag::PlanSupportSlot0, slot);
}
// Row 0-3 of the capitals Washington, Berlin, London, Tokyo.
constexpr ProgressFlag capitalHitFlag(std::size_t row) {
    return progress_flag_detail::after(ProgressFlag::CapitalHitWashington, row);
}
// Row 0-4 of the five admirals' names (data/event_references.h).
constexpr ProgressFlag admiralHitFlag(std::size_t row) {
    return progress_flag_detail::after(ProgressFlag::AdmiralHitFirst, row);
}
// Incident 0-14 of the month.
constexpr ProgressFlag monthlyIncidentFlag(std::size_t incident) {
    return progress_flag_detail::after(ProgressFlag::MonthlyIncidentFirst, incident);
}
// Country 1 to 9, on which the player declared war.
constexpr ProgressFlag warDeclaredFlag(WORD country) {
    return progress_flag_detail::after(ProgressFlag::WarDeclaredOnCountry1, country - std::size_t{1});
}
// Countries 1 to 4 (country 0's would be EarlyEnd).
constexpr ProgressFlag offensiveRequestFlag(WORD country) {
    return country == 4 ? ProgressFlag::OffensiveRequestCountry4
                        : progress_flag_detail::after(ProgressFlag::OffensiveRequestCountry1,
                                                      country - std::size_t{1});
}
constexpr ProgressFlag improvedFuzeFlag(WORD country) {
    return progress_flag_detail::after(ProgressFlag::ImprovedFuzeCountry0, country);
}
// Country 0-4, fleet 0-15.
constexpr ProgressFlag tacFleetFlag(WORD country, WORD fleet) {
    return progress_flag_detail::after(ProgressFlag::TacFleetFirst, 16u * country + fleet);
}
constexpr ProgressFlag tacAdmiralFlag(WORD commander) {
    return progress_flag_detail::after(ProgressFlag::TacAdmiralFirst, commander);
}
// Names from 524 on fall past the last flag, which the accessors refuse.
constexpr ProgressFlag defaultNameFlag(WORD name) {
    return progress_flag_detail::after(ProgressFlag::DefaultNameFirst, name);
}

// The groups of flags more than one module reads in one order.
// The campaign phase 0-8: one flag a phase, phase 2 with none of them set. Read in this order:
// phase 3's flag counts only when no other is set.
struct PhaseFlag {
    ProgressFlag flag;
    BYTE phase;
};
inline constexpr std::array<PhaseFlag, 8> kPhaseFlags = {{{ProgressFlag::Phase0, 0},
                                                          {ProgressFlag::Phase1, 1},
                                                          {ProgressFlag::Phase4, 4},
                                                          {ProgressFlag::Phase5, 5},
                                                          {ProgressFlag::Phase6, 6},
                                                          {ProgressFlag::Phase7, 7},
                                                          {ProgressFlag::Phase8, 8},
                                                          {ProgressFlag::Phase3, 3}}};
// The phase survives every reset of the progress flags.
constexpr bool isPhaseFlag(ProgressFlag flag) {
    for (const PhaseFlag& p : kPhaseFlags)
        if (p.flag == flag) return true;
    return false;
}
// The day's intelligence uses: the first not yet set is set by a use, the last once the four
// before it are.
inline constexpr std::array<ProgressFlag, 5> kIntelligenceUseFlags = {
    ProgressFlag::IntelligenceUse1, ProgressFlag::IntelligenceUse2, ProgressFlag::IntelligenceUse3,
    ProgressFlag::IntelligenceUse4, ProgressFlag::IntelligenceUse5};
// The design requests of the first, second and third set.
inline constexpr std::array<ProgressFlag, 3> kRequestSetFlags = {
    ProgressFlag::RequestSet1Made, ProgressFlag::RequestSet2Made, ProgressFlag::RequestSet3Made};
// The weather's cycle of three updates.
inline constexpr std::array<ProgressFlag, 3> kWeatherCycleFlags = {
    ProgressFlag::WeatherCycle1, ProgressFlag::WeatherCycle2, ProgressFlag::WeatherCycle3};
// The once-only special-weapon scenes that a practice battle (the exercise, the ship test) counts
// as shown already.
inline constexpr std::array<ProgressFlag, 6> kPracticeSceneFlags = {
    ProgressFlag::Calibre460Fired, ProgressFlag::Calibre508Fired,     ProgressFlag::FirstGunScene,
    ProgressFlag::SecondGunScene,  ProgressFlag::FirstGunLeaderScene, ProgressFlag::SecondGunLeaderScene};
