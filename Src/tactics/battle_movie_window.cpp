/*
 * Chooses and plays the two AVI clips of one attack. chooseBattleMovie picks a clip id for the
 * attacker from its kind, attack group and armament kind, and one for the target from the target's
 * kind and how hard it was hit. showMovie opens the dialog only when both clip files can be found.
 * The dialog plays the attacker's clip, then the target's when the first reports a successful end.
 * stage_ records the clip now playing (1 attacker, 2 target, 0 finished), and the strip's caption
 * and waitForMovie both read it.
 */
#include "tactics/battle_movie_window.h"

#include <string>
#include <string_view>

#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/battle_movies.h"
#include "data/event_references.h"
#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/unit_types.h"
#include "platform/sys/system_info.h"
#include "platform/win/window.h"
#include "shell/data_files.h"
#include "shell/drawing.h"
#include "shell/opening_movie.h"
#include "shell/palette.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "shell/wait_ticks.h"
#include "strategy/map_marks.h"
#include "strategy/storms.h"
#include "strategy/window_places.h"
#include "tactics/unit_operations.h"

namespace {

// The client area is 160 by 112. The top 16 rows are the strip showing the flag and name, and the
// video sits below it.
constexpr int kClientWidth = 160;
constexpr int kClientHeight = 112;
constexpr int kStripHeight = 16;
constexpr int kMovieWaitTicks = 35;
// The most waits a shot spends on one clip (about twelve seconds): a clip whose end is never
// reported does not hold the battle.
constexpr int kMovieWaitLimit = 20;
// "RealFightMode" "詳細": every hit has its clips.
constexpr int kDetailedFights = 0;

// The clips' names: the first in lower case, the others with ".AVI".
constexpr std::size_t kMovieNameSize = sizeof("AviFile/Ta000.avi");
// The names are built at compile time, three digits per id: id 7 gives "AviFile/Ta007.AVI", id 0
// gives "AviFile/Ta000.avi". The zero-filled arrays keep each name's terminating NUL, which
// kMovieNameSize counts.
constexpr auto kMovieNames = [] {
    std::array<std::array<char, kMovieNameSize>, kBattleMovieCount> names{};
    constexpr char kFolder[] = "AviFile/Ta";
    for (WORD id = 0; id < kBattleMovieCount; ++id) {
        auto& name = names[id];
        std::size_t at = 0;
        for (const char c : std::string_view(kFolder))
            name[at++] = c;
        name[at++] = static_cast<char>('0' + id / 100);
        name[at++] = static_cast<char>('0' + id / 10 % 10);
        name[at++] = static_cast<char>('0' + id % 10);
        for (const char c : std::string_view(id == 0 ? ".avi" : ".AVI"))
            name[at++] = c;
    }
    return names;
}();

// Each entry points into kMovieNames, a static constant array, so the paths stay valid for the
// whole run.
constexpr auto kMovieTable = [] {
    std::array<MovieEntry, kBattleMovieCount> table{};
    for (WORD id = 0; id < kBattleMovieCount; ++id)
        table[id] = {id, kMovieNames[id].data()};
    return table;
}();

// A name the event references cannot resolve gives kNoTypeRef and is skipped, so it never matches
// a type.
bool isSpecialSubmarine(WORD type) {
    for (const char* name : {"伊６０１", "伊７０１", "伊５００", "伊９００"}) {
        const WORD ref = getEventUnitTypeRef(name);
        if (ref != kNoTypeRef && ref == type) return true;
    }
    return false;
}

// Inclusive kind ranges; a kind in none of them falls through to the general cases.
bool isShipKindRange(BYTE kind) {
    return kind >= 128 && kind <= 145;
}
bool isSubmarineKindRange(BYTE kind) {
    return kind >= 32 && kind <= 38;
}
bool isAircraftKindRange(BYTE kind) {
    return kind >= 64 && kind <= 92;
}

// The side of a shot: a base's building or a troop with its unit type and kind.
struct MovieSide {
    // When base is set, troop is a building index at the battle's base, and type and kind stay 0.
    bool base;
    WORD country;
    WORD troop;
    WORD type;
    BYTE kind;
};

MovieSide sideOf(WORD country, WORD troop) {
    if (country == kBuildingCountry) return {true, country, troop, 0, 0};
    const WORD type = getTDnoUnit(country, troop);
    return {false, country, troop, type, getUDtype(type)};
}

// Attack groups are tested before armament kinds, so the ray always gives clip 2, even for a
// carrier. Kind 1 on a battleship gives 54 plus a draw from getRandomRange(0, 2).
DWORD shipAttackerMovie(const MovieSide& a, WORD group, WORD kind, bool airTarget) {
    const BYTE c = getUDmovieClass(a.type);
    const bool carrier = c == kMovieCarrier;
    if (group == kAttackGroupRay) return 2;
    if (group == kAttackGroupRocket) return carrier ? kNoBattleMovie : 33;
    if (group == kAttackGroupLightGun) return carrier ? kNoBattleMovie : 31;
    if (kind == 14) return carrier ? kNoBattleMovie : 30;
    if (kind == 9) return carrier ? kNoBattleMovie : 32;
    if (kind == 1) {
        if (c == kMovieBattleship) return static_cast<DWORD>(54 + getRandomRange(0, 2));
        if (c == kMovieCruiser) return static_cast<DWORD>(57 + getRandomRange(0, 1));
        if (carrier && airTarget) return 12;
        return 58;
    }
    if (group == kAttackGroupTorpedo) return 6;
    return kNoBattleMovie;
}

DWORD submarineAttackerMovie(const MovieSide& a, WORD group) {
    if (group == kAttackGroupTorpedo) return isSpecialSubmarine(a.type) ? 37 : 36;
    if (group == kAttackGroupLightGun) return 38;
    if (group == kAttackGroupRocket) return 39;
    return kNoBattleMovie;
}

// Kinds 25 and 29 are tested before the aircraft's movie class. Ordinary aircraft choose kind 11's
// clip by operation: 18 on a strike, otherwise 22.
DWORD aircraftAttackerMovie(const MovieSide& a, WORD group, WORD kind) {
    if (kind == 25) return 0;
    if (kind == 29) return 23;
    if (getUDmovieClass(a.type) == kMovieLargeAircraft) {
        if (kind == 11) return 46;
        if (kind == 10) return 45;
    } else {
        if (kind == 10) return 21;
        if (kind == 12) return 19;
        if (kind == 9) return 24;
        if (kind == 11) return getTDfOperation(a.country, a.troop) == kOpStrike ? 18 : 22;
    }
    return group == kAttackGroupRocket ? 25 : kNoBattleMovie;
}

// A base attacker is tested first, so its zero kind never reaches the range tests. Troops outside
// all three ranges use armament kind 4's clip 27 or the base's choice of 3 or 4.
DWORD attackerMovie(const MovieSide& a, WORD group, WORD kind, bool airTarget) {
    if (a.base) return airTarget ? 4 : 3;
    if (isShipKindRange(a.kind)) return shipAttackerMovie(a, group, kind, airTarget);
    if (isSubmarineKindRange(a.kind)) return submarineAttackerMovie(a, group);
    if (isAircraftKindRange(a.kind)) return aircraftAttackerMovie(a, group, kind);
    if (kind == 4) return 27;
    return airTarget ? 4 : 3;
}

// Building kinds not listed get no clip, which keeps the window from opening.
DWORD buildingMovie(BuildingKind kind) {
    using enum BuildingKind;
    switch (kind) {
    case Headquarters:
    case City:
    case Capital:
        return 48;
    case Airfield:
        return 9;
    case Port:
        return 14;
    case Battery:
    case AntiAircraftBattery:
        return 5;
    case Radar:
        return 47;
    case Factory:
    case KeyFactory:
    case SpecialWorks:
        return 13;
    case FuelTank:
        return 49;
    case Lock:
        return 1;
    default:
        return kNoBattleMovie;
    }
}

// A ship's clip: struck by a gun, a bomb, the ray or a rocket, or torn by a torpedo or a strong hit.
DWORD shipTargetMovie(BYTE c, bool blast, bool torn) {
    // A blast picks the struck clip even when the hit is also torn. A movie class missing from the
    // list gets no clip.
    struct ClassClips {
        BYTE movieClass;
        DWORD struck;
        DWORD torn;
    };
    constexpr ClassClips kClips[] = {{kMovieBattleship, 35, 34},
                                     {kMovieCarrier, 11, 10},
                                     {kMovieCruiser, 29, 28},
                                     {kMovieDestroyer, 8, 7},
                                     {kMovieTransport, 61, 60}};
    for (const ClassClips& clips : kClips) {
        if (clips.movieClass != c) continue;
        if (blast) return clips.struck;
        if (torn) return clips.torn;
    }
    return kNoBattleMovie;
}

// A building only has a clip once destroyed, and only in a base battle, because its kind is read
// from the battle's base. Aircraft that are not destroyed get a clip only for light-gun hits.
// Other troops get 26 only when destroyed.
DWORD targetMovie(const BattleMovieRequest& r, const MovieSide& a, const MovieSide& t, WORD group) {
    const bool blast = group == kAttackGroupGun || group == kAttackGroupBomb || group == kAttackGroupRay ||
                       group == kAttackGroupRocket;
    const bool strong = r.special != 0;
    if (t.base) {
        if (r.targetDestroyed == 0 || !isBaseBattle()) return kNoBattleMovie;
        return buildingMovie(getBdDkind(getBattleBase(), t.troop));
    }
    if (isShipKindRange(t.kind))
        return shipTargetMovie(getUDmovieClass(t.type), blast, group == kAttackGroupTorpedo || strong);
    if (isSubmarineKindRange(t.kind)) {
        const bool special = isSpecialSubmarine(t.type);
        if (getTDcPosition(t.country, t.troop) < 4) {
            if (group == 9) return special ? 50 : 41;
            if (group == kAttackGroupTorpedo) return special ? 51 : 42;
            return kNoBattleMovie;
        }
        if (group == kAttackGroupTorpedo || strong) return special ? 53 : 44;
        if (blast) return special ? 52 : 43;
        return kNoBattleMovie;
    }
    if (isAircraftKindRange(t.kind)) {
        if (r.targetDestroyed != 0) return 20;
        if (group != kAttackGroupLightGun) return kNoBattleMovie;
        if (!isAircraftKindRange(a.kind)) return 17;
        return getUDmovieClass(t.type) == kMovieLargeAircraft ? 16 : 15;
    }
    return r.targetDestroyed != 0 ? 26 : kNoBattleMovie;
}

} // namespace

// Returns the static table; callers look entries up by clip id.
const std::array<MovieEntry, kBattleMovieCount>& battleMovieTable() {
    return kMovieTable;
}

// pathOut is cleared first, so every failure leaves it empty. A path that exists is returned as
// stored; otherwise findGameMovie's result and path decide.
int findBattleMovie(WORD id, std::string& pathOut) {
    pathOut.clear();
    if (id >= kBattleMovieCount) return 0;
    const char* path = kMovieTable[id].path;
    if (existFile(path) != 0) {
        pathOut = path;
        return 1;
    }
    return findGameMovie(path, pathOut);
}

// Both clips are reset first, so the early return leaves kNoBattleMovie in each and showMovie
// refuses. In the detailed mode any hit or special starts the clips; in the other modes only a
// destroyed target does. A target destroyed without hit or special gets the attacker's clip only.
void chooseBattleMovie(BattleMovieRequest& r) {
    r.attackerMovie = kNoBattleMovie;
    r.targetMovie = kNoBattleMovie;
    r.targetTroop = static_cast<WORD>(r.targetTroop & ~kTroopMarkerBit);
    const bool struck = r.hit != 0 || r.special != 0;
    if (getRealFightMode() == kDetailedFights ? !struck : r.targetDestroyed == 0) return;
    const MovieSide a = sideOf(r.attackerCountry, r.attackerTroop);
    const MovieSide t = sideOf(r.targetCountry, r.targetTroop);
    const bool airTarget = !t.base && isAircraftKindRange(t.kind);
    const WORD group = getAttackKindGroup(r.armamentType);
    r.attackerMovie = attackerMovie(a, group, r.armamentType, airTarget);
    if (struck) r.targetMovie = targetMovie(r, a, t, group);
}

// ---- The window ----

LONG AttackAnimationWindow::showMovie(HWND main, const BattleMovieRequest& request) {
    // path serves only to test that both files exist. request_ must be set before createDialog,
    // because onInitDialog plays its attacker clip.
    if (request.attackerMovie >= kNoBattleMovie || request.targetMovie >= kNoBattleMovie) return 0;
    std::string path;
    if (findBattleMovie(static_cast<WORD>(request.attackerMovie), path) == 0 ||
        findBattleMovie(static_cast<WORD>(request.targetMovie), path) == 0)
        return 0;
    request_ = request;
    return createDialog(*this, main, kStormReportTemplate);
}

// The wait ends early when the window is gone, the device has closed, or the stage has moved on.
// For example, waitForMovie(1) returns at once once the target's clip has begun.
void AttackAnimationWindow::waitForMovie(WORD n) {
    // The shot stays, 35 ticks at a time, while its part plays: the attacker's clip runs to its end
    // before the target is struck, and the target's before the window closes.
    for (int waits = 0;
         waits < kMovieWaitLimit && own != nullptr && device_ != 0 && stage_ != 0 && stage_ == n; ++waits)
        waitTicks(kMovieWaitTicks);
}

// device_ 0 means nothing is open, so the calls from playMovie and onDestroy after a close do
// nothing.
void AttackAnimationWindow::closeMovie() {
    if (device_ == 0) return;
    MCI_GENERIC_PARMS generic{};
    mciSendCommandA(device_, MCI_STOP, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&generic));
    mciSendCommandA(device_, MCI_CLOSE, 0, reinterpret_cast<DWORD_PTR>(&generic));
    OutputDebugStringA(("movie close: " + std::to_string(device_)).c_str());
    device_ = 0;
}

// A clip file that cannot be found leaves the current clip playing. A failed open leaves device_
// at 0, so no notice arrives and waitForMovie stops waiting. The play notice goes to own, where
// onMessage advances the stage.
void AttackAnimationWindow::playMovie(DWORD id) {
    std::string path;
    if (findBattleMovie(static_cast<WORD>(id), path) == 0) return;
    closeMovie();
    MCI_ANIM_OPEN_PARMSA open{};
    open.lpstrDeviceType = "avivideo";
    open.lpstrElementName = path.c_str();
    open.dwStyle = WS_CHILD;
    open.hWndParent = own;
    if (mciSendCommandA(0, MCI_OPEN,
                        MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_ANIM_OPEN_PARENT | MCI_ANIM_OPEN_WS,
                        reinterpret_cast<DWORD_PTR>(&open)) != 0)
        return;
    device_ = open.wDeviceID;
    OutputDebugStringA(("movie open: " + std::to_string(device_) + " " + path).c_str());
    MCI_STATUS_PARMS status{};
    status.dwItem = MCI_ANIM_STATUS_HWND;
    if (mciSendCommandA(device_, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status)) == 0) {
        HWND display = reinterpret_cast<HWND>(status.dwReturn);
        MoveWindow(display, 0, kStripHeight, kClientWidth, kClientHeight - kStripHeight, TRUE);
        ShowWindow(display, SW_SHOW);
    }
    MCI_PLAY_PARMS play{};
    play.dwCallback = reinterpret_cast<DWORD_PTR>(own);
    mciSendCommandA(device_, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play));
    OutputDebugStringA(("movie play: " + std::to_string(device_)).c_str());
}

// stage_ is 1 before the attacker's clip starts, so the strip painted next names the attacker.
LONG AttackAnimationWindow::onInitDialog(WindowMessage& /*msg*/) {
    fitBelowHeader(*this, kClientWidth, kClientHeight);
    stage_ = 1;
    playMovie(request_.attackerMovie);
    ShowWindow(own, SW_SHOW);
    const RECT strip{0, 0, kClientWidth, kStripHeight};
    InvalidateRect(own, &strip, FALSE);
    return 1;
}

// Only stage 2 shows the target; stages 1 and 0 show the attacker. A building shows its name and
// the base owner's flag only in a base battle. A troop's stored name is copied for at most 20
// bytes into the zeroed 24-byte buffer, so it stays terminated.
LONG AttackAnimationWindow::onPaint(WindowMessage& /*msg*/) {
    const PalettePaint scope(own);
    fillBox(0, 0, kClientWidth, kStripHeight, kPanelBlack);
    const bool target = stage_ == 2;
    const WORD country = target ? request_.targetCountry : request_.attackerCountry;
    const WORD troop = target ? request_.targetTroop : request_.attackerTroop;
    char name[24] = {};
    if (country == kBuildingCountry) {
        if (isBaseBattle()) {
            getBdDsName(getBattleBase(), troop, name);
            drowFlag(0, 1, getBDnoCountry(getBattleBase()));
        }
    } else {
        drowFlag(0, 1, country);
        if (const BYTE* stored = pgetTDsName(country, troop))
            for (std::size_t i = 0; i < 20 && stored[i] != 0; ++i)
                name[i] = static_cast<char>(stored[i]);
    }
    drawText(24, 1, name, kPaletteWhite);
    return 1;
}

// Stops and closes any open clip before the window goes away.
LONG AttackAnimationWindow::onDestroy(WindowMessage& /*msg*/) {
    closeMovie();
    return 1;
}

// Non-MCI messages go to the palette handler. Only a successful end advances the stage: after the
// target's clip the stage becomes 0, which ends waitForMovie. After the attacker's clip the
// target's starts, stage 2 is set, and the strip repaints with the target's name. Any other notify
// code leaves the stage as it is.
LONG AttackAnimationWindow::onMessage(WindowMessage& msg) {
    if (msg.message != MM_MCINOTIFY) return answerPalette(own, msg);
    if (msg.wParam == MCI_NOTIFY_SUCCESSFUL) {
        if (stage_ == 2) {
            stage_ = 0;
        } else {
            playMovie(request_.targetMovie);
            stage_ = 2;
            const RECT strip{0, 0, kClientWidth, kStripHeight};
            InvalidateRect(own, &strip, FALSE);
        }
    }
    return 1;
}
