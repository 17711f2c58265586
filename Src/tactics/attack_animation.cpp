#include "tactics/attack_animation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/tactical_map.h"
#include "data/terrain_attributes.h"
#include "data/troop_accessors.h"
#include "data/unit_types.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/cp932.h"
#include "platform/win/window.h"
#include "shell/cd_music.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/settings.h"
#include "shell/sound_effects.h"
#include "shell/state_resets.h"
#include "shell/wait_ticks.h"
#include "shell/window_registry.h"
#include "strategy/map_geometry.h"
#include "tactics/attack_resolution.h"
#include "tactics/secret_weapon_scenes.h"

BYTE gAnimating = 0;
BYTE gTargetDestroyed = 0;
const StateReset kStateReset(ResetStage::Values, [] { gAnimating = gTargetDestroyed = 0; });

namespace {

constexpr WORD kMapPointBit = 0x8000;
// The reaction lines' country for a building of a base that nobody owns.
constexpr WORD kNobodysBuilding = 65535;
constexpr int kNoAnimationMode = 3;
constexpr int kSimpleMode = 2;

// Trajectories and sprites of the shot styles.
constexpr BYTE kDirected = 0;
constexpr BYTE kBeam = 1;
constexpr BYTE kUndirected = 2;
constexpr BYTE kSpriteShell = 0;
constexpr BYTE kSpriteTorpedo = 1;
constexpr BYTE kSpriteRocket = 2;
constexpr BYTE kSpriteDot = 3;
constexpr BYTE kSpriteNone = 4;

// Wave effects.
constexpr int kNoSound = 13;
constexpr int kSplashSound = 4;
constexpr int kBeamSound = 8;
constexpr int kExplosionSound = 9;
constexpr int kDestroyedSound = 11;
constexpr int kBombSound = 13;

// Map patterns.
constexpr WORD kSplashFirst = 0;
constexpr int kSplashFrames = 14;
constexpr WORD kFlashFirst = 14;
constexpr int kFlashFrames = 14;
constexpr WORD kExplosionFirst = 28;
constexpr int kExplosionFrames = 10;
constexpr WORD kShellFirst = 38;
constexpr WORD kTorpedoFirst = 46;
constexpr WORD kRocketFirst = 54;
constexpr WORD kBeamMark = 71;
constexpr WORD kBeamGlow = 72;

// The explosion shown for a special hit and for a miss in the water: the torpedo's splash.
constexpr WORD kSplashType = kArmamentTorpedo;
constexpr WORD kBeamExplosionType = 8;

// Waits, in ticks.
constexpr int kExplosionTicks = 2;
constexpr int kHiddenTicks = 2;
constexpr int kFlashTicks = 2;
constexpr int kGlowTicks = 1;
constexpr int kFirstGlowFrames = 8;
constexpr int kSecondGlowFrames = 20;
constexpr int kBeamMissTicks = 10;
constexpr int kBeamFadeTicks = 5;
constexpr int kSimpleBeamTicks = 30;
// A flight frame stays a tick on screen: without a wait the frames would never reach it.
constexpr int kFlightTicks = 1;

// One row of ShotStyleTable: the wave effect (kNoSound for none), the trajectory and the sprite.
struct ShotStyle {
    BYTE sound;
    BYTE trajectory;
    BYTE sprite;
};

constexpr ShotStyle kBombStyle{kNoSound, kUndirected, kSpriteNone};
constexpr ShotStyle kGunStyle{1, kDirected, kSpriteShell};
constexpr ShotStyle kTorpedoStyle{kNoSound, kDirected, kSpriteTorpedo};
constexpr ShotStyle kMachineGunStyle{2, kUndirected, kSpriteDot};
constexpr ShotStyle kRocketStyle{6, kDirected, kSpriteRocket};

// By armament type.
constexpr std::array<ShotStyle, 29> ShotStyleTable = {{
    kBombStyle,       // 0
    kGunStyle,        // 1
    kGunStyle,        // 2
    kTorpedoStyle,    // 3
    kMachineGunStyle, // 4
    kRocketStyle,     // 5
    kRocketStyle,     // 6
    kRocketStyle,     // 7
    {8, kBeam, kSpriteNone},
    kBombStyle,       // 9
    kMachineGunStyle, // 10
    kBombStyle,       // 11
    kBombStyle,       // 12
    kRocketStyle,     // 13
    kGunStyle,        // 14
    kMachineGunStyle, // 15
    kGunStyle,        // 16
    kBombStyle,       // 17
    kTorpedoStyle,    // 18
    kTorpedoStyle,    // 19
    kTorpedoStyle,    // 20
    kRocketStyle,     // 21
    kBombStyle,       // 22
    kBombStyle,       // 23
    kBombStyle,       // 24
    {5, kBeam, kSpriteNone},
    kGunStyle, // 26
    {9, kUndirected, kSpriteNone},
    kGunStyle, // 28
}};

// The table ends at type 28; the bombs of type 29, and any type a damaged armament table gives,
// fall without a picture of their own, as the other bombs do.
ShotStyle shotStyleOf(WORD type) {
    return type < ShotStyleTable.size() ? ShotStyleTable[type] : kBombStyle;
}

bool isFlashingGun(WORD type) {
    return type == 1 || type == 14 || type == 16;
}

// The types whose miss on a ship raises a splash where it fell.
bool splashesOnMiss(WORD type) {
    return type == 1 || type == 6 || type == 11 || type == 16 || type == 28 || type == 29;
}

// Map-unit offsets of the eight compass directions, then "none".
constexpr std::array<POINT, 9> kDirectionOffsets = {
    {{0, -4}, {4, -4}, {4, 0}, {4, 4}, {0, 4}, {-4, 4}, {-4, 0}, {-4, -4}, {0, 0}}};
constexpr int kNoDirection = 8;

// A point moved by the direction's offset stays on the map: near the top or left edge the move
// would take it below 0.
POINT moved(POINT p, int direction) {
    const POINT d = kDirectionOffsets[static_cast<std::size_t>(direction)];
    return {std::clamp<int>(p.x + d.x, 0, kLastMapUnit), std::clamp<int>(p.y + d.y, 0, kLastMapUnit)};
}

// ---- The view ----

// A handler run during a wait may close the main window; what is left of the shot is then not drawn.
bool canShow() {
    return IsWindow(mainWindow()) && getBackBitmap() != nullptr;
}

bool largeView() {
    return getViewScale() == 0;
}

int cellPixels() {
    return largeView() ? 32 : 16;
}

bool inView(POINT p) {
    return isPointInView(p) == 1;
}

// The view rectangle a segment is clipped to, in map units: the same margin as inView.
void viewBounds(POINT* min, POINT* max) {
    BYTE origin[2] = {};
    BYTE size[2] = {};
    getViewOrigin(origin);
    getViewMapSize(getViewScale(), size);
    *min = {origin[0] * kUnitsPerCell + 4, origin[1] * kUnitsPerCell + 4};
    *max = {(origin[0] + size[0]) * kUnitsPerCell - 4, (origin[1] + size[1]) * kUnitsPerCell - 4};
}

// The top left of the picture at the map point.
POINT onScreen(POINT p) {
    const WORD at[2] = {static_cast<WORD>(p.x), static_cast<WORD>(p.y)};
    std::int32_t x = 0, y = 0;
    mapToViewPos(at, &x, &y);
    return {x, y};
}

POINT centreOnScreen(POINT p) {
    const POINT at = onScreen(p);
    return {at.x + cellPixels() / 2, at.y + cellPixels() / 2};
}

void scrollTo(POINT p) {
    scrollViewToPoint({p.x / kUnitsPerCell, p.y / kUnitsPerCell}, 1);
}

void repaintArea(const RECT& r) {
    if (HWND main = mainWindow(); main != nullptr && r.right > r.left && r.bottom > r.top)
        repaintWindowNow(main, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void repaintAll() {
    if (HWND main = mainWindow()) {
        InvalidateRect(main, nullptr, FALSE);
        UpdateWindow(main);
    }
}

RECT squareAt(POINT at) {
    return {at.x, at.y, at.x + cellPixels(), at.y + cellPixels()};
}

RECT unite(const RECT& a, const RECT& b) {
    if (a.right <= a.left) return b;
    if (b.right <= b.left) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// The back buffer as the drawing DC for one drawing step.
class BackBuffer {
  public:
    BackBuffer() { getMemDC(0); }
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;
    ~BackBuffer() { releaseMemDC(0); }
};

// A square of the back buffer kept to be put back: what lay under a sprite or a flash.
class SavedSquare {
  public:
    SavedSquare() {
        const BackBuffer buffer;
        dc_ = CreateCompatibleDC(gDrawDC);
        bitmap_ = CreateCompatibleBitmap(gDrawDC, side_, side_);
        old_ = SelectObject(dc_, bitmap_);
    }
    SavedSquare(const SavedSquare&) = delete;
    SavedSquare& operator=(const SavedSquare&) = delete;
    ~SavedSquare() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }

    // On the drawing DC (the back buffer).
    void save(POINT at) {
        at_ = at;
        held_ = true;
        BitBlt(dc_, 0, 0, side_, side_, gDrawDC, at.x, at.y, SRCCOPY);
    }
    void restore() const {
        if (held_) BitBlt(gDrawDC, at_.x, at_.y, side_, side_, dc_, 0, 0, SRCCOPY);
    }
    RECT area() const { return held_ ? RECT{at_.x, at_.y, at_.x + side_, at_.y + side_} : RECT{}; }

  private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    // Room for a sprite of either view size.
    int side_ = 32;
    POINT at_{};
    bool held_ = false;
};

void drawPattern(POINT at, WORD pattern) {
    if (largeView())
        drowMapPatt(at.x, at.y, pattern);
    else
        drawMapPattSmall(at.x, at.y, pattern);
}

// Frames of patterns at one place over the background they saved, pattern(n) for n in [0, count),
// each shown for ticks; the background is put back after.
template <typename Pattern> void playFrames(POINT at, int count, int ticks, Pattern pattern) {
    SavedSquare saved;
    {
        const BackBuffer buffer;
        saved.save(at);
    }
    for (int n = 0; n < count && canShow(); ++n) {
        {
            const BackBuffer buffer;
            saved.restore();
            drawPattern(at, pattern(n));
        }
        repaintArea(squareAt(at));
        waitTicks(ticks);
    }
    if (!canShow()) return;
    {
        const BackBuffer buffer;
        saved.restore();
    }
    repaintArea(squareAt(at));
}

// ---- Participants ----

// The map point of a participant: a building at its cell's centre, a troop at its position, a
// map point as given. False for a building when the battle has no base.
bool pointOf(WORD country, WORD troop, POINT* at) {
    if ((country & kMapPointBit) != 0) {
        *at = {std::min<int>(country & ~kMapPointBit, kLastMapUnit), std::min<int>(troop, kLastMapUnit)};
        return true;
    }
    if (country == kBuildingCountry) {
        if (!isBaseBattle() || troop >= kBuildingsPerBase) return false;
        BYTE cell[2] = {};
        getBdDposition(getBattleBase(), troop, cell);
        *at = {cell[0] * kUnitsPerCell + kUnitsPerCell / 2, cell[1] * kUnitsPerCell + kUnitsPerCell / 2};
        return true;
    }
    WORD p[2] = {};
    getTDposition(country, troop, p);
    *at = {std::min<int>(p[0], kLastMapUnit), std::min<int>(p[1], kLastMapUnit)};
    return true;
}

BYTE kindOf(WORD country, WORD troop) {
    return getUDtype(getTDnoUnit(country, troop));
}

bool isTroop(WORD country) {
    return (country & kMapPointBit) == 0 && country != kBuildingCountry;
}

// Whether the hit's damage (gAnimDamage) destroys the target.
bool destroysTarget(WORD country, WORD troop) {
    if ((country & kMapPointBit) != 0) return false;
    if (country == kBuildingCountry) {
        if (!isBaseBattle() || troop >= kBuildingsPerBase) return false;
        return gAnimDamage >= getBdDendurance(getBattleBase(), troop);
    }
    const BYTE kind = kindOf(country, troop);
    if (kind == kDivisionKind || isAircraftKind(kind))
        return gAnimDamage >= getTDendurance(country, troop, 0);
    if (isShipKind(kind) && gAnimPart <= kPartStern)
        return gAnimDamage >= getTDendurance(country, troop, gAnimPart);
    return false;
}

// The country the reaction lines hear of: a building stands for its base's owner.
WORD reactionCountry(WORD country) {
    if (country != kBuildingCountry) return country;
    const BYTE owner = !isBaseBattle() ? kNoOwner : getBDnoCountry(getBattleBase());
    return owner == kNoOwner ? kNobodysBuilding : owner;
}

// ---- Projectiles ----

int stepsPerFrame(BYTE sprite) {
    switch (sprite) {
    case kSpriteShell:
        return largeView() ? 8 : 4;
    case kSpriteTorpedo:
        return largeView() ? 2 : 1;
    case kSpriteRocket:
        return largeView() ? 4 : 2;
    default:
        return 2;
    }
}

void drawDot(POINT at) {
    const int x = at.x + cellPixels() / 2 - 1;
    const int y = at.y + cellPixels() / 2 - 1;
    drawPixel(x, y, 0x02999999);
    drawPixel(x + 1, y, 0x02FFFFFF);
    drawPixel(x, y + 1, 0x02444444);
    drawPixel(x + 1, y + 1, 0x02000000);
}

void drawSprite(POINT at, BYTE sprite, int direction, int frame) {
    const auto d = static_cast<WORD>(direction);
    switch (sprite) {
    case kSpriteShell:
        drawPattern(at, static_cast<WORD>(kShellFirst + d));
        break;
    case kSpriteTorpedo:
        drawPattern(at, static_cast<WORD>(kTorpedoFirst + d));
        break;
    case kSpriteRocket:
        drawPattern(at, static_cast<WORD>(kRocketFirst + 2 * d + (frame & 1)));
        break;
    case kSpriteDot:
        drawDot(at);
        break;
    default:
        break;
    }
}

// The sprite flies from one map point to the other in the current view, with the gun's muzzle
// flash at the start when flash is set.
void fly(POINT from, POINT to, BYTE sprite, int direction, bool flash) {
    if (sprite == kSpriteNone || !canShow()) return;
    const POINT start = onScreen(from);
    const std::vector<POINT> frames = flightFramePoints(start, onScreen(to), stepsPerFrame(sprite));
    SavedSquare under;
    SavedSquare muzzle;
    if (flash) {
        const BackBuffer buffer;
        muzzle.save(start);
    }
    RECT shown{};
    for (std::size_t n = 0; n < frames.size() && canShow(); ++n) {
        {
            const BackBuffer buffer;
            if (flash) {
                muzzle.restore();
                if (n < kFlashFrames) drawPattern(start, static_cast<WORD>(kFlashFirst + n));
            }
            under.save(frames[n]);
            drawSprite(frames[n], sprite, direction, static_cast<int>(n));
        }
        const RECT now = unite(under.area(), muzzle.area());
        repaintArea(unite(shown, now));
        shown = now;
        waitTicks(kFlightTicks);
        const BackBuffer buffer;
        under.restore();
    }
    if (!canShow()) return;
    {
        const BackBuffer buffer;
        muzzle.restore();
    }
    repaintArea(shown);
}

// Gun types 1, 14 and 16: the flash frames at the shooter.
void showMuzzleFlash(POINT shooter, WORD type) {
    if (!isFlashingGun(type)) return;
    playFrames(onScreen(shooter), kFlashFrames, kFlashTicks,
               [](int n) { return static_cast<WORD>(kFlashFirst + n); });
}

// Where a segment leaves the view from its inside end, or enters it toward its inside end: the
// point on the view's edge, false when the line never meets the view.
bool edgePoint(POINT inside, POINT outside, POINT* edge) {
    POINT min{}, max{};
    viewBounds(&min, &max);
    *edge = inside;
    return clipLineToRect(edge, outside, min, max) == kClipMoved;
}

struct Shot {
    WORD country, troop, targetCountry, targetTroop, type, special, hit;
    POINT from, target;
    ShotStyle style;
    int mode;
    bool follow;
};

// The flight of RealFightMode 0 and 1: the whole way when both ends are in view, else the part in
// view from the shooter with the flash, and after the view has followed to the target the part
// from the view's edge to the end.
void flyShot(const Shot& s, POINT target, POINT end, int direction, bool shooterShown) {
    const bool flash = isFlashingGun(s.type);
    if (shooterShown && inView(end)) {
        fly(s.from, end, s.style.sprite, direction, flash);
        return;
    }
    if (shooterShown) {
        POINT exit{};
        if (edgePoint(s.from, end, &exit)) fly(s.from, exit, s.style.sprite, direction, flash);
        if (!s.follow) return;
        scrollTo(target);
    }
    POINT entry{};
    if (inView(end) && edgePoint(end, s.from, &entry)) fly(entry, end, s.style.sprite, direction, false);
}

void showImpact(const Shot& s, POINT target) {
    if (!inView(target)) {
        waitTicks(kHiddenTicks);
        return;
    }
    const POINT at = onScreen(target);
    if (s.hit != 0) {
        drawExplosion(at.x, at.y, s.special != 0 ? kSplashType : s.type);
    } else if (isTroop(s.targetCountry) && isShipKind(kindOf(s.targetCountry, s.targetTroop)) &&
               splashesOnMiss(s.type)) {
        drawExplosion(at.x, at.y, kSplashType);
    }
}

void playProjectile(const Shot& s, AttackAnimationWindow& window) {
    int direction = kNoDirection;
    int opposite = kNoDirection;
    POINT target = s.target;
    if (s.style.trajectory == kDirected) {
        POINT lengths = s.from;
        direction = getDirectionCode(&lengths, target);
        opposite = (direction + 4) % 8;
        // A miss falls short.
        if (s.hit == 0) target = moved(target, opposite);
    }
    const POINT end = moved(target, opposite);

    bool shooterShown = inView(s.from);
    if (!shooterShown && s.follow) {
        scrollTo(s.from);
        shooterShown = true;
    }
    if (s.style.sound != kNoSound) playWaveSound(s.style.sound);

    if (s.mode < kSimpleMode)
        flyShot(s, target, end, direction, shooterShown);
    else if (shooterShown)
        showMuzzleFlash(s.from, s.type);
    else
        waitTicks(kHiddenTicks);

    if (!inView(target) && s.follow) scrollTo(target);
    window.waitForMovie(1);
    showEnemyWeaponReaction(reactionCountry(s.targetCountry), s.targetTroop);
    showImpact(s, target);
}

// ---- Beams ----

constexpr COLORREF kBeamWhite = 0x02FFFFFF;
constexpr COLORREF kBeamYellow = 0x0266DDFF; // (255, 221, 102)
constexpr COLORREF kBeamOrange = 0x020099FF; // (255, 153, 0)
constexpr COLORREF kBeamBrown = 0x020044AA;  // (170, 68, 0)

struct BeamColours {
    COLORREF core, edge;
};

// The parts of the beam that were in view when it was drawn, in the view they were drawn in.
struct BeamPart {
    POINT from, to;
};

// A core line with edge lines either side of it, across the beam's direction: two a side in the
// large view, one in the small.
void drawBeamLine(const BeamPart& part, int direction, BeamColours colours) {
    const POINT a = centreOnScreen(part.from);
    const POINT b = centreOnScreen(part.to);
    const bool vertical = direction == 2 || direction == 6;
    const int sides = largeView() ? 2 : 1;
    for (int k = sides; k >= 1; --k)
        for (int sign : {-1, 1}) {
            const int dx = vertical ? 0 : sign * k;
            const int dy = vertical ? sign * k : 0;
            drawLine(a.x + dx, a.y + dy, b.x + dx, b.y + dy, colours.edge);
        }
    drawLine(a.x, a.y, b.x, b.y, colours.core);
}

void drawBeam(const std::vector<BeamPart>& parts, int direction, BeamColours colours, bool markShooter,
              POINT shooter) {
    if (!canShow()) return;
    {
        const BackBuffer buffer;
        for (const BeamPart& part : parts)
            drawBeamLine(part, direction, colours);
        if (markShooter) drawPattern(onScreen(shooter), kBeamMark);
    }
    repaintAll();
}

void glow(POINT shooter, bool shown, int frames) {
    if (!shown) {
        waitTicks(frames * kGlowTicks);
        return;
    }
    playFrames(onScreen(shooter), frames, kGlowTicks,
               [](int n) { return n % 2 == 0 ? kBeamGlow : kBeamMark; });
}

void redrawView() {
    if (!canShow()) return;
    {
        const BackBuffer buffer;
        redrawViewAt(1);
    }
    repaintAll();
}

void playBeam(const Shot& s) {
    POINT lengths = s.from;
    const int direction = getDirectionCode(&lengths, s.target);
    bool shooterShown = inView(s.from);
    if (!shooterShown && s.follow) {
        scrollTo(s.from);
        shooterShown = true;
    }
    playWaveSound(kBeamSound);
    const WORD reaction = reactionCountry(s.targetCountry);

    if (s.mode == kSimpleMode) {
        if (shooterShown) drawBeam({}, direction, {}, true, s.from);
        showEnemyWeaponReaction(reaction, s.targetTroop);
        if (s.hit != 0) {
            waitTicks(kSimpleBeamTicks);
            if (!inView(s.target) && s.follow) scrollTo(s.target);
            if (inView(s.target)) {
                const POINT at = onScreen(s.target);
                drawExplosion(at.x, at.y, kBeamExplosionType);
            }
        }
        redrawView();
        return;
    }

    glow(s.from, shooterShown, kFirstGlowFrames);
    showEnemyWeaponReaction(reaction, s.targetTroop);
    // The beam reaches across the view; one that leaves it is drawn as far as the edge, and again
    // from the edge to the target once the view has followed there.
    std::vector<BeamPart> parts;
    POINT edge{};
    if (shooterShown && inView(s.target)) {
        parts.push_back({s.from, s.target});
    } else if (shooterShown) {
        if (edgePoint(s.from, s.target, &edge)) parts.push_back({s.from, edge});
    } else if (inView(s.target) && edgePoint(s.target, s.from, &edge)) {
        parts.push_back({edge, s.target});
    }
    drawBeam(parts, direction, {kBeamWhite, kBeamYellow}, false, s.from);
    glow(s.from, shooterShown, kSecondGlowFrames);
    if (shooterShown && !inView(s.target) && s.follow) {
        scrollTo(s.target);
        shooterShown = inView(s.from);
        parts.clear();
        if (edgePoint(s.target, s.from, &edge)) parts.push_back({edge, s.target});
        drawBeam(parts, direction, {kBeamWhite, kBeamYellow}, false, s.from);
    }
    if (s.hit != 0 && inView(s.target)) {
        const POINT at = onScreen(s.target);
        drawExplosion(at.x, at.y, kBeamExplosionType);
    } else {
        waitTicks(s.hit != 0 ? kHiddenTicks : kBeamMissTicks);
    }
    drawBeam(parts, direction, {kBeamYellow, kBeamOrange}, shooterShown, s.from);
    waitTicks(kBeamFadeTicks);
    drawBeam(parts, direction, {kBeamOrange, kBeamBrown}, shooterShown, s.from);
    waitTicks(kBeamFadeTicks);
    redrawView();
}

struct WindowDeleter {
    void operator()(AttackAnimationWindow* window) const { deleteAttackAnimationWindow(window, 1); }
};

// ---- The atomic bomb ----

constexpr int kMaskSide = 32;
constexpr int kMaskCount = 10;
constexpr int kMaskRowBytes = kMaskSide / 8;
using DitherMask = std::array<std::uint8_t, kMaskSide * kMaskRowBytes>;

// The place of (x, y) in the 32 x 32 ordered-dither order: every level below it fills the pixels
// of the lower levels and an even spread of new ones.
constexpr int ditherRank(int x, int y) {
    int rank = 0;
    for (int bit = 0; bit < 5; ++bit) {
        const int xb = (x >> bit) & 1;
        const int yb = (y >> bit) & 1;
        rank = (rank << 2) | ((xb ^ yb) << 1) | yb;
    }
    return rank;
}

// Mask n of ten (0 the sparsest, 9 full), rows of four bytes, the leftmost pixel the high bit.
constexpr DitherMask makeDitherMask(int n) {
    DitherMask mask{};
    const int filled = (n + 1) * kMaskSide * kMaskSide / kMaskCount;
    for (int y = 0; y < kMaskSide; ++y)
        for (int x = 0; x < kMaskSide; ++x)
            if (ditherRank(x, y) < filled)
                mask[static_cast<std::size_t>(y * kMaskRowBytes + x / 8)] |=
                    static_cast<std::uint8_t>(0x80 >> (x % 8));
    return mask;
}

constexpr std::array<DitherMask, kMaskCount> kDitherMasks = [] {
    std::array<DitherMask, kMaskCount> masks{};
    for (int n = 0; n < kMaskCount; ++n)
        masks[static_cast<std::size_t>(n)] = makeDitherMask(n);
    return masks;
}();

constexpr int kBombStartTicks = 120;
constexpr int kWhitenTicks = 5;
constexpr int kDarkenTicks = 10;
constexpr int kBombEndTicks = 150;
constexpr WORD kAtomicBombResult = 11;

// The mask tiled over the client area: its set pixels become the colour given as set (white or
// black; the palette's 0 is black and 255 white, so OR-ing white or AND-ing black leaves the clear
// pixels as they are).
void tileMask(int n, int width, int height, bool white) {
    const DitherMask& bits = kDitherMasks[static_cast<std::size_t>(n)];
    // CreateBitmap takes rows padded to 16 bits: four bytes a row as they are.
    HBITMAP mask = CreateBitmap(kMaskSide, kMaskSide, 1, 1, bits.data());
    HDC maskDC = CreateCompatibleDC(gDrawDC);
    HGDIOBJ old = SelectObject(maskDC, mask);
    const COLORREF oldText = SetTextColor(gDrawDC, white ? 0x02000000 : 0x02FFFFFF);
    const COLORREF oldBack = SetBkColor(gDrawDC, white ? 0x02FFFFFF : 0x02000000);
    for (int y = 0; y < height; y += kMaskSide)
        for (int x = 0; x < width; x += kMaskSide)
            BitBlt(gDrawDC, x, y, kMaskSide, kMaskSide, maskDC, 0, 0, white ? SRCPAINT : SRCAND);
    SetTextColor(gDrawDC, oldText);
    SetBkColor(gDrawDC, oldBack);
    SelectObject(maskDC, old);
    DeleteDC(maskDC);
    DeleteObject(mask);
}

void bombFrame(int n, bool whiten) {
    if (!canShow()) return;
    RECT client{};
    GetClientRect(mainWindow(), &client);
    {
        const BackBuffer buffer;
        tileMask(n, client.right, client.bottom, whiten);
        if (!whiten)
            drawText(client.right / 2 - 96, client.bottom / 2 - 8, sj("原爆が投下されました！！"),
                     0x02FFFFFF);
    }
    repaintAll();
}

} // namespace

// ---- Shots ----

void playAttackShot(WORD country, WORD troop, WORD targetCountry, WORD targetTroop, WORD armament,
                    WORD special, WORD hit) {
    // A base's gun belongs to no armament of the table: its record carries the type.
    const WORD type = country == kBuildingCountry ? gCurrentAttack.type : getWDtype(armament);
    const WORD reaction = reactionCountry(targetCountry);
    showSpecialWeaponFiring(country, troop, armament);
    if (getRealFightMode() == kNoAnimationMode || !canShow())
        showEnemyWeaponReaction(reaction, targetTroop);
    else
        drawAttackAnimation(country, troop, targetCountry, targetTroop, type, special, hit);
    showEnemyShockReaction(reaction, targetTroop, hit);
}

void drawAttackAnimation(WORD country, WORD troop, WORD targetCountry, WORD targetTroop, WORD type,
                         WORD special, WORD hit) {
    const int mode = getRealFightMode();
    if (mode == kNoAnimationMode || !canShow()) return;
    Shot s{country,
           troop,
           targetCountry,
           targetTroop,
           type,
           special,
           hit,
           {},
           {},
           shotStyleOf(type),
           mode,
           getDisplayFightMode() == 1};
    if (!pointOf(country, troop, &s.from) || !pointOf(targetCountry, targetTroop, &s.target)) {
        showEnemyWeaponReaction(reactionCountry(targetCountry), targetTroop);
        return;
    }
    gTargetDestroyed = 0;
    gAnimating = 1;
    if (hit != 0) gTargetDestroyed = destroysTarget(targetCountry, targetTroop) ? 1 : 0;

    BattleMovieRequest request{
        country, troop,           targetCountry, targetTroop, type, hit != 0 ? special : WORD{0},
        hit,     gTargetDestroyed};
    chooseBattleMovie(request);
    const std::unique_ptr<AttackAnimationWindow, WindowDeleter> window(initAttackAnimationWindow());
    window->showMovie(mainWindow(), request);

    if (s.style.trajectory == kBeam)
        playBeam(s);
    else
        playProjectile(s, *window);

    gAnimating = 0;
    window->waitForMovie(2);
    closeAttackAnimationWindow(window.get());
    // The ambush's torpedo explosion reads it too; it must not hear this shot's kill.
    gTargetDestroyed = 0;
}

void drawExplosion(int x, int y, WORD type) {
    if (!canShow()) return;
    const bool splash = type == kArmamentTorpedo || type == 12;
    playWaveSound(gTargetDestroyed != 0 ? kDestroyedSound : splash ? kSplashSound : kExplosionSound);
    const WORD first = splash ? kSplashFirst : kExplosionFirst;
    playFrames({x, y}, splash ? kSplashFrames : kExplosionFrames, kExplosionTicks,
               [first](int n) { return static_cast<WORD>(first + n); });
}

std::vector<POINT> flightFramePoints(POINT start, POINT end, int stepsPerFrame) {
    // Bresenham over the grid of 2-pixel steps from the start.
    const int dx = (end.x - start.x) / 2;
    const int dy = (end.y - start.y) / 2;
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);
    const int sx = dx < 0 ? -1 : 1;
    const int sy = dy < 0 ? -1 : 1;
    const int steps = std::max(ax, ay);
    const int every = std::max(stepsPerFrame, 1);
    std::vector<POINT> frames;
    int x = 0, y = 0;
    int error = ax - ay;
    for (int i = 0; i < steps; ++i) {
        if (i % every == 0) frames.push_back({start.x + 2 * x, start.y + 2 * y});
        const int twice = 2 * error;
        if (twice > -ay) {
            error -= ay;
            x += sx;
        }
        if (twice < ax) {
            error += ax;
            y += sy;
        }
    }
    frames.push_back(end);
    return frames;
}

// ---- The movie window object ----

AttackAnimationWindow* initAttackAnimationWindow() {
    return new AttackAnimationWindow();
}

void closeAttackAnimationWindow(AttackAnimationWindow* window) {
    if (window != nullptr && window->own != nullptr && IsWindow(window->own)) closeWindow(*window, 1);
}

void deleteAttackAnimationWindow(AttackAnimationWindow* window, UINT flags) {
    if (window == nullptr) return;
    freeAttackAnimationWindow(window);
    if ((flags & 1) != 0) delete window;
}

void freeAttackAnimationWindow(AttackAnimationWindow* window) {
    if (window == nullptr) return;
    if (window->own != nullptr && IsWindow(window->own)) DestroyWindow(window->own);
    window->own = nullptr;
}

// ---- The atomic bomb ----

void drawAtomicBomb() {
    gAnimating = 1;
    stopCDAudio();
    waitTicks(kBombStartTicks);
    playWaveSound(kBombSound);
    for (int n = 0; n < kMaskCount; ++n) {
        bombFrame(n, true);
        waitTicks(kWhitenTicks);
    }
    for (int n = 0; n < kMaskCount; ++n) {
        bombFrame(n, false);
        waitTicks(kDarkenTicks);
    }
    waitTicks(kBombEndTicks);
    setGameResult(kAtomicBombResult);
    gAnimating = 0;
}
