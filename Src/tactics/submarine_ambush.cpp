#include "tactics/submarine_ambush.h"

#include "Class/window_handles.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/tactical_map.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/unit_types.h"
#include "platform/win/paint.h"
#include "shell/palette.h"
#include "shell/random.h"
#include "strategy/map_geometry.h"
#include "tactics/attack_animation.h"
#include "tactics/attack_resolution.h"
#include "tactics/damage_popup.h"
#include "tactics/tactical_painter.h"
#include "tactics/tactical_result_log.h"

namespace {

// The torpedo strikes a surface ship from ahead, astern or abeam, never at an angle.
constexpr WORD kAmbushSides[4] = {0, 4, 6, 2};
constexpr int kAmbushPowerPercent = 150;

// The back buffer is painted by the caller's drawing and pushed to the main window.
template <typename Paint> void repaintMainWindow(Paint paint) {
    getMemDC(0);
    paint();
    releaseMemDC(0);
    HWND main = mainWindow();
    if (main == nullptr) return;
    InvalidateRect(main, nullptr, FALSE);
    UpdateWindow(main);
}

} // namespace

int rollTacHit(WORD country, WORD troop) {
    BYTE origin[2] = {0, 0};
    getViewOrigin(origin);
    const int chance = (100 - getTDavoid(country, troop)) * 50 / 100;
    if (getRandomRange(0, 99) >= chance) return 1;

    GameDate date{};
    getUDdate(&date);
    WORD part = kPartStarboard;
    WORD defence = 0;
    if (isSurfaceKind(getUDtype(getTDnoUnit(country, troop)))) {
        const WORD side = kAmbushSides[getRandomRange(0, 3)];
        part = chooseHitPart(country, troop, side, kArmamentTorpedo, 0);
        defence = getTDdeffence(country, troop, part, 1);
    } else {
        // A submarine is struck on its hull, its defence read as against a surface hit.
        defence = getTDdeffence(country, troop, 0, 0);
    }
    // A defence past 100 (a division's armour can read so) stops the hit rather than turning it
    // into a huge one.
    const WORD hits = 1;
    const WORD damage =
        defence < 100 ? static_cast<WORD>((100 - defence) * kAmbushPowerPercent / 100 * hits) : 0;

    WORD at[2] = {0, 0};
    getTDposition(country, troop, at);
    const bool scrolled = isPointInView({at[0], at[1]}) == 0;
    if (scrolled) scrollViewToPoint({at[0] / kUnitsPerCell, at[1] / kUnitsPerCell}, 1);
    std::int32_t x = 0, y = 0;
    mapToViewPos(at, &x, &y);
    drawExplosion(x, y, kArmamentTorpedo);

    bool lost = applyTroopDamage(country, troop, part, damage) == 0;
    if (lost) setMCredrowAround(at[0], at[1]);
    addTacResultAttack(reinterpret_cast<const BYTE*>(&date), kAmbushCountry, kAmbushTroop, kAmbushArmament, 1,
                       country, troop, hits, part, 0);
    if (!lost) {
        WORD status = 0;
        if (rollSecondaryDamage(country, troop, part, kArmamentTorpedo, &status) == 0) {
            lost = true;
            setMCredrowAround(at[0], at[1]);
        } else {
            showDamagePopup(country, troop, part, status, 0);
        }
    }

    if (scrolled) {
        setViewOrigin(origin);
        repaintMainWindow([] { redrawViewAt(1); });
    } else if (lost) {
        repaintMainWindow([] { drawTacMap(1); });
    }
    return lost ? 0 : 1;
}
