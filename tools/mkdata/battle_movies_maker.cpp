// The battle clips "AviFile/Ta000.avi" to "AviFile/Ta061.AVI": 160 × 96, thirty frames of a tenth
// of a second (three seconds), RLE8-coded in the game palette. Each clip shows what its number
// stands for in the game's movie choice: a ship, submarine, aircraft, battery or building firing
// its weapon, or being struck, torn open, shot down or set ablaze. The pictures are drawn here:
// silhouettes over a sea or ground scene, with flashes, tracers, splashes, fire and smoke that move
// from frame to frame. Guns and anti-aircraft fire come in bursts that repeat through the clip; a
// hit flares up, then burns and smokes, and a ship torn open settles lower as the clip runs.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "canvas.h"
#include "content_registry.h"
#include "game_palette.h"
#include "platform/media/avi_file.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 96;
constexpr int kFrames = 30;
// A weapon's burst: guns, flak and rockets fire again every so many frames.
constexpr int kBurstFrames = 10;
// One tenth of a second in microseconds, used as the AVI frame duration; with kFrames it gives
// each clip three seconds.
constexpr std::uint32_t kFrameMicroseconds = 100000;
// Must match the number of rows in kClips; makeBattleMovies writes one file for each index from 0
// to 61.
constexpr int kClipCount = 62;
// The pixel row every scene shares: the sea line for ships and submarines, the ground line for
// batteries, buildings and troops, and the reference row for torpedo wakes and water columns.
constexpr int kWaterline = 62;

// Picks the background and the silhouette in drawFrame; each clip pairs one subject with one
// Action.
enum class Subject {
    Battleship,
    Carrier,
    Cruiser,
    Destroyer,
    Transport,
    Submarine,
    DeepSubmarine,
    Aircraft,
    LargeAircraft,
    Battery,
    Building,
    Troops
};
// Picks the animation that drawAction lays over the silhouette, at the point the draw function
// returns.
enum class Action {
    Gun,
    Torpedo,
    AntiAir,
    Rocket,
    Ray,
    Bomb,
    DiveBomb,
    AirTorpedo,
    Struck,
    Torn,
    Ablaze,
    ShotDown,
    Damaged,
    DepthCharge
};

// Each action reads variant its own way: the salvo size for Gun, extra wakes for Torpedo, extra
// bombs for Bomb and DiveBomb, and size and roof for Building; on submarines a value of 1 adds a
// hangar.
struct Clip {
    Subject subject;
    Action action;
    int variant; // the building's look, the salvo's pattern, a special submarine
};

// By clip number.
constexpr Clip kClips[kClipCount] = {
    {Subject::Aircraft, Action::Ray, 0},
    {Subject::Building, Action::Ablaze, 12},
    {Subject::Battleship, Action::Ray, 0},
    {Subject::Battery, Action::Gun, 0},
    {Subject::Battery, Action::AntiAir, 0},
    {Subject::Building, Action::Ablaze, 3},
    {Subject::Cruiser, Action::Torpedo, 0},
    {Subject::Destroyer, Action::Torn, 0},
    {Subject::Destroyer, Action::Struck, 0},
    {Subject::Building, Action::Ablaze, 1},
    {Subject::Carrier, Action::Torn, 0},
    {Subject::Carrier, Action::Struck, 0},
    {Subject::Carrier, Action::AntiAir, 0},
    {Subject::Building, Action::Ablaze, 7},
    {Subject::Building, Action::Ablaze, 2},
    {Subject::Aircraft, Action::Damaged, 0},
    {Subject::LargeAircraft, Action::Damaged, 0},
    {Subject::Aircraft, Action::Damaged, 1},
    {Subject::Aircraft, Action::DiveBomb, 0},
    {Subject::Aircraft, Action::AirTorpedo, 0},
    {Subject::Aircraft, Action::ShotDown, 0},
    {Subject::Aircraft, Action::AntiAir, 0},
    {Subject::Aircraft, Action::Bomb, 0},
    {Subject::Aircraft, Action::Bomb, 1},
    {Subject::Aircraft, Action::AirTorpedo, 1},
    {Subject::Aircraft, Action::Rocket, 0},
    {Subject::Troops, Action::Ablaze, 0},
    {Subject::Troops, Action::AntiAir, 0},
    {Subject::Cruiser, Action::Torn, 0},
    {Subject::Cruiser, Action::Struck, 0},
    {Subject::Destroyer, Action::Gun, 1},
    {Subject::Destroyer, Action::AntiAir, 0},
    {Subject::Destroyer, Action::Torpedo, 0},
    {Subject::Cruiser, Action::Rocket, 0},
    {Subject::Battleship, Action::Torn, 0},
    {Subject::Battleship, Action::Struck, 0},
    {Subject::Submarine, Action::Torpedo, 0},
    {Subject::Submarine, Action::Torpedo, 1},
    {Subject::Submarine, Action::Gun, 0},
    {Subject::Submarine, Action::Rocket, 0},
    {Subject::Submarine, Action::Struck, 0},
    {Subject::Submarine, Action::DepthCharge, 0},
    {Subject::Submarine, Action::Torn, 0},
    {Subject::DeepSubmarine, Action::DepthCharge, 0},
    {Subject::DeepSubmarine, Action::Torn, 0},
    {Subject::LargeAircraft, Action::AntiAir, 0},
    {Subject::LargeAircraft, Action::Bomb, 0},
    {Subject::Building, Action::Ablaze, 4},
    {Subject::Building, Action::Ablaze, 0},
    {Subject::Building, Action::Ablaze, 10},
    {Subject::Submarine, Action::DepthCharge, 1},
    {Subject::Submarine, Action::Torn, 1},
    {Subject::DeepSubmarine, Action::DepthCharge, 1},
    {Subject::DeepSubmarine, Action::Torn, 1},
    {Subject::Battleship, Action::Gun, 0},
    {Subject::Battleship, Action::Gun, 1},
    {Subject::Battleship, Action::Gun, 2},
    {Subject::Cruiser, Action::Gun, 0},
    {Subject::Cruiser, Action::Gun, 1},
    {Subject::Battleship, Action::Gun, 3},
    {Subject::Transport, Action::Torn, 0},
    {Subject::Transport, Action::Struck, 0},
};

constexpr std::uint32_t kSkyTop = 0x4070B0, kSkyLow = 0xC8E0F8, kSeaTop = 0x3D6AA0, kSeaLow = 0x081840;
constexpr std::uint32_t kDeepTop = 0x1C3C68, kDeepLow = 0x040C20, kGround = 0x6B5A38, kGroundLow = 0x3A3020;
constexpr std::uint32_t kHull = 0x505868, kHullDark = 0x2D3545, kDeck = 0x7E6641, kWing = 0x6A7458;
constexpr std::uint32_t kFlash = 0xFFF2A0, kFire = 0xFF7A20, kFireDeep = 0xC83010, kSmoke = 0x484848;
constexpr std::uint32_t kSmokeLight = 0x909090, kFoam = 0xF0F8FF, kBeam = 0xA0FFFF, kWall = 0x9C8C74;

// A Canvas that also carries its frame number, so drawAction can read the time from it; blob and
// stroke take 0xRRGGBB colours, while Canvas's ellipse and line take palette indices.
class Frame : public mkdata::Canvas {
  public:
    Frame(const mkdata::PaletteTable& palette, int t) : Canvas(palette, kWidth, kHeight), t_(t) {}
    int t() const { return t_; }
    // Draws a filled circle of radius r centred on (cx, cy) inside a 2r square; a radius of zero
    // or less draws nothing.
    void blob(int cx, int cy, int r, std::uint32_t rgb) {
        if (r > 0) ellipse(cx - r, cy - r, 2 * r, 2 * r, colour(rgb));
    }
    void stroke(int x0, int y0, int x1, int y1, std::uint32_t rgb) { line(x0, y0, x1, y1, colour(rgb)); }

  private:
    int t_;
};

bool isAir(Subject s) {
    return s == Subject::Aircraft || s == Subject::LargeAircraft;
}
bool isLand(Subject s) {
    return s == Subject::Battery || s == Subject::Building || s == Subject::Troops;
}

// Deep submarines get one deep-water gradient over the whole frame. Land scenes get sky down to
// kWaterline and ground below it. Every other scene gets sky over sea.
void background(Frame& f, Subject s) {
    if (s == Subject::DeepSubmarine) {
        f.gradient(0, kHeight, kDeepTop, kDeepLow);
        return;
    }
    if (isLand(s)) {
        f.gradient(0, kWaterline, kSkyTop, kSkyLow);
        f.gradient(kWaterline, kHeight, kGround, kGroundLow);
        return;
    }
    // For aircraft the horizon drops to row 84, and the bombs and their splashes are timed to
    // reach this row.
    const int horizon = isAir(s) ? 84 : kWaterline;
    f.gradient(0, horizon, kSkyTop, kSkyLow);
    f.gradient(horizon, kHeight, kSeaTop, kSeaLow);
}

// The subject at its place; returns the point where its weapon fires or it is struck.
struct Place {
    int x, y;
};

// Draws a surface ship centred across the frame and lowered by sink pixels. Returns a point near
// its bow, above the deck.
Place drawShip(Frame& f, Subject s, int sink) {
    struct Look {
        int length, height, turrets, funnels;
    };
    // Gives length, hull height, turret count and funnel count for each type; the last branch
    // covers Transport.
    const Look look = s == Subject::Battleship  ? Look{120, 9, 4, 1}
                      : s == Subject::Carrier   ? Look{124, 8, 0, 0}
                      : s == Subject::Cruiser   ? Look{100, 7, 3, 2}
                      : s == Subject::Destroyer ? Look{80, 5, 2, 2}
                                                : Look{90, 10, 0, 1};
    // Centres the hull: a battleship of length 120 starts at x0 = 20 and ends at 140.
    const int x0 = (kWidth - look.length) / 2;
    // The deck row is one hull height above the waterline; for a battleship that is 62 − 9 = 53,
    // and sink moves deck and keel down together.
    const int deck = kWaterline - look.height + sink;
    // The left end runs from the deck to two rows under the waterline; the right end runs from two
    // rows above the deck to three rows under, so the bow on the right stands higher.
    f.trapezoid(x0, deck, kWaterline + 2 + sink, x0 + look.length, deck - 2, kWaterline + 3 + sink,
                f.colour(kHull));
    if (s == Subject::Carrier) {
        f.fill(x0 - 4, deck - 3, look.length + 8, 3, kDeck);
        f.fill(x0 + 80, deck - 12, 10, 9, kHullDark);
    } else {
        f.fill(x0 + look.length / 2 - 10, deck - 10, 20, 10, kHullDark);
        f.fill(x0 + look.length / 2 - 2, deck - 18, 3, 8, kHullDark);
        for (int k = 0; k < look.funnels; ++k)
            f.fill(x0 + look.length / 2 + 12 + 8 * k, deck - 9, 5, 9, kHullDark);
        // The first half of the turrets count out from x0 + 12, 14 pixels apart, and the rest
        // count in from the right. A battleship's four stand at 32, 46, 122 and 108, each with a
        // barrel of 7 + height/2 pixels to the right.
        for (int k = 0; k < look.turrets; ++k) {
            const int tx =
                k < look.turrets / 2 ? x0 + 12 + 14 * k : x0 + look.length - 18 - 14 * (k - look.turrets / 2);
            f.fill(tx, deck - 4, 9, 4, kHullDark);
            f.fill(tx + 9, deck - 3, 7 + look.height / 2, 1, kHullDark);
        }
        if (s == Subject::Transport) f.fill(x0 + 16, deck - 6, 40, 6, kDeck);
    }
    // The point 10 pixels in from the bow and 3 rows above the deck, (130, 50) for a battleship
    // that has not sunk, is where guns, torpedoes and rockets start.
    return {x0 + look.length - 10, deck - 3};
}

Place drawSubmarine(Frame& f, bool deep, int sink) {
    // Deep submarines run at row 50, others three rows above the waterline; sink lowers either.
    const int y = (deep ? 50 : kWaterline - 3) + sink;
    f.ellipse(20, y, 120, 10, f.colour(kHullDark));
    f.fill(70, y - 8, 16, 9, kHullDark);
    // Returns (120, y + 4) on the hull, for example (120, 63) for a surface submarine that has not
    // sunk.
    return {120, y + 4};
}

// Draws the aircraft around (x, y), 70 pixels across when large and 44 otherwise, and returns its
// right tip (x + span/2, y), where its weapons start.
Place drawAircraft(Frame& f, bool large, int x, int y) {
    const int span = large ? 70 : 44;
    f.ellipse(x - span / 2, y - 3, span, 7, f.colour(kWing));
    f.fill(x - 4, y - 12, 8, 26, kWing);
    f.fill(x - span / 2 - 6, y - 1, 8, 3, kWing);
    if (large)
        for (int k = -1; k <= 1; k += 2)
            f.fill(x - 3, y + 12 * k - 2, 12, 4, kHullDark);
    return {x + span / 2, y};
}

// Batteries and troops have fixed layouts, while buildings take their size and roof from variant.
Place drawLand(Frame& f, Subject s, int variant) {
    if (s == Subject::Battery) {
        f.fill(58, kWaterline - 10, 44, 12, kWall);
        f.fill(96, kWaterline - 9, 28, 3, kHullDark);
        return {124, kWaterline - 8};
    }
    if (s == Subject::Troops) {
        for (int k = 0; k < 6; ++k)
            f.fill(40 + 14 * k, kWaterline + 8 + (k % 2) * 6, 4, 9, kHullDark);
        return {80, kWaterline + 10};
    }
    // Buildings: their width, height and roof by kind.
    const int w = 30 + 6 * (variant % 5);
    // Variant 12 gives 42 × 16 with a roof (12 is a multiple of 3), and variant 7 gives 42 × 28
    // with none.
    const int h = 16 + 4 * (variant % 4);
    const int x = (kWidth - w) / 2;
    f.fill(x, kWaterline - h, w, h + 4, kWall);
    if (variant % 3 == 0)
        f.trapezoid(x - 4, kWaterline - h, kWaterline - h, x + w + 4, kWaterline - h - 10, kWaterline - h,
                    f.colour(kHullDark));
    // One window for every 10 pixels of width, so a width of 42 gets four.
    for (int k = 0; k < w / 10; ++k)
        f.fill(x + 4 + 10 * k, kWaterline - h + 6, 4, 5, kHullDark);
    return {kWidth / 2, kWaterline - h / 2};
}

// A fire ball that grows through the clip, flashing white in its first second; t is the frame.
void explosion(Frame& f, Place p, int t, int scale) {
    // The radius grows with the frame and the scale: scale 2 gives 4 at frame 0 and 23 at frame
    // 29, and scale 1 gives 2 and 11. Smoke, deep fire and bright fire are layered from the
    // outside in.
    const int r = (6 + t) * scale / 3;
    f.blob(p.x, p.y, r + 3, kSmoke);
    f.blob(p.x, p.y, r, kFireDeep);
    f.blob(p.x, p.y, r * 2 / 3, kFire);
    if (t < 12) f.blob(p.x, p.y, r / 3 + 1, kFlash);
}

// A puff more every third frame, the column climbing between them.
void smokeColumn(Frame& f, Place p, int t) {
    // rise cycles through 0, 2 and 4 within each three frames, so the puffs creep up and then drop
    // back when a new puff appears; at t = 7 there are three puffs and rise is 2.
    const int rise = t % 3 * 2;
    for (int k = 0; k <= t / 3; ++k)
        f.blob(p.x + k * 3, p.y - 6 * k - rise, 4 + k, k % 2 == 0 ? kSmoke : kSmokeLight);
}

// A column of water that rises for a second and a half and falls back.
void waterColumn(Frame& f, int x, int t) {
    // Climbs 3 pixels per frame to 45 at t = 15, then falls 4 per frame; it is 1 at t = 26 and
    // clamps to 0 from t = 27, when nothing is drawn.
    const int h = t <= 15 ? 3 * t : std::max(0, 45 - 4 * (t - 15));
    if (h == 0) return;
    f.trapezoid(x - 6, kWaterline - h, kWaterline + 2, x + 6, kWaterline - h, kWaterline + 2,
                f.colour(kFoam));
    f.blob(x, kWaterline - h, 8, kFoam);
}

void drawAction(Frame& f, const Clip& c, Place at) {
    const int t = f.t();
    // The frame's place in the current burst, 0 to 9; the 30 frames hold three bursts.
    const int burst = t % kBurstFrames;
    switch (c.action) {
    case Action::Gun: {
        // Variant mod 3 plus one muzzles, 24 pixels apart going left: variant 0 or 3 fires one,
        // variant 2 fires three.
        const int salvo = 1 + (c.variant % 3);
        for (int k = 0; k < salvo; ++k) {
            const Place muzzle{at.x - 24 * k, at.y};
            // The flash shows in the first three frames of each burst with radius 4, 6 and 8;
            // smoke grows and rises from the second frame on.
            if (burst < 3) f.blob(muzzle.x + 6, muzzle.y, 4 + 2 * burst, kFlash);
            if (burst >= 1) f.blob(muzzle.x + 4 + 3 * burst, muzzle.y - 2 * burst, 3 + burst, kSmokeLight);
            // The last salvo's smoke drifting off.
            if (t >= kBurstFrames) f.blob(muzzle.x + 34 + 2 * burst, muzzle.y - 20 - burst, 8, kSmokeLight);
        }
        break;
    }
    case Action::Torpedo:
        // 2 + variant wakes, which spread apart as they lengthen 2 pixels per frame from the
        // firing point.
        for (int k = 0; k < 2 + c.variant; ++k)
            f.stroke(at.x, kWaterline + 4 + 3 * k, at.x + 2 * t, kWaterline + 6 + 5 * k + t / 3, kFoam);
        break;
    case Action::AntiAir:
        // Five tracers 12 pixels apart, starting 30 pixels left of the firing point, each climbing
        // 7 rows per burst frame; after the fifth frame of a burst a flak puff sits at each tip.
        for (int k = 0; k < 5; ++k) {
            const int sx = at.x - 30 + 12 * k;
            f.stroke(sx, at.y - 2, sx + 10 + 4 * burst, at.y - 8 - 7 * burst, kFlash);
            if (burst > 4) f.blob(sx + 14 + 4 * burst, at.y - 12 - 7 * burst, 3, kSmoke);
            // The bursts of the last volley still hang in the sky.
            if (t >= kBurstFrames) f.blob(sx + 50 + burst / 2, at.y - 75 - burst / 2, 4, kSmoke);
        }
        break;
    case Action::Rocket: {
        // Two rockets, a second and a half each.
        const int q = t % 15;
        // q restarts at t = 15, which launches the second rocket; at q = 14 the rocket is 46
        // pixels right of the launcher and 74 up.
        const int dx = q * 10 / 3, dy = q * 16 / 3;
        f.fill(at.x + dx, at.y - dy - 4, 4, 8, kHullDark);
        // Exhaust puffs at every second step along the path, growing with their distance from the
        // launcher.
        for (int k = 0; k < q; k += 2)
            f.blob(at.x + k * 10 / 3 + 2, at.y - k * 16 / 3 + 6, 2 + k / 4, kSmokeLight);
        f.blob(at.x + dx + 2, at.y - dy + 5, 3, kFire);
        break;
    }
    case Action::Ray:
        // The beam lengthens 4 pixels per frame and reaches at.x + 128 at frame 29, with a paler
        // line one row below it.
        f.stroke(at.x, at.y, at.x + 12 + 4 * t, at.y - t, kBeam);
        f.stroke(at.x, at.y + 1, at.x + 12 + 4 * t, at.y - t + 1, kFoam);
        f.blob(at.x, at.y, 3 + t % 3, kBeam);
        break;
    case Action::Bomb:
    case Action::DiveBomb:
        // variant + 2 bombs, 10 pixels apart, falling 2 rows per frame from row 36. They reach row
        // 84, the air scenes' horizon, at t = 24, and splashes begin the frame after.
        for (int k = 0; k <= c.variant + 1; ++k) {
            const int x = at.x - 30 + 10 * k, y = at.y + 6 + 2 * t;
            f.fill(x, y, 3, 6, kHullDark);
            // Their splashes as they reach the sea.
            if (t > 24) f.blob(x + 1, 84, 3 + t - 24, kFoam);
        }
        break;
    case Action::AirTorpedo:
        // The torpedo drops 5/3 row per frame and is at row 69 at t = 20 for an aircraft at row
        // 30; its splash at row 70 starts the frame after.
        f.fill(at.x - 20, at.y + 6 + 5 * t / 3, 10, 2, kHullDark);
        if (t > 20) f.blob(at.x - 16, kWaterline + 8, 5 + (t - 20) / 2, kFoam);
        break;
    case Action::Struck:
        explosion(f, at, t, 2);
        // The smoke column starts when the flash ends; it counts from frame 12, so it grows from a
        // single puff.
        if (t >= 12) smokeColumn(f, {at.x, at.y - 10}, t - 12);
        break;
    case Action::Torn:
        // The water column and a smaller explosion rise 40 pixels left of the hit point. Deep
        // submarines add a rising chain of bubbles, one more every three frames.
        waterColumn(f, at.x - 40, t);
        explosion(f, {at.x - 40, at.y + 4}, t, 1);
        if (c.subject == Subject::DeepSubmarine)
            for (int k = 0; k < t / 3; ++k)
                f.blob(at.x - 50 + 7 * k, at.y - 8 - 5 * k - t % 3, 2, kFoam);
        break;
    case Action::Ablaze:
        // The fireball stops growing at frame 18, with radius 16 at scale 2 and after its flash
        // has gone, while the smoke keeps building.
        explosion(f, at, std::min(t, 18), 2);
        smokeColumn(f, {at.x, at.y - 10}, t);
        break;
    case Action::ShotDown:
        // Smoke and fire trail 20 pixels behind the aircraft's nose.
        smokeColumn(f, {at.x - 20, at.y}, t);
        f.blob(at.x - 20, at.y, 5 + t % 2, kFire);
        break;
    case Action::Damaged:
        // Four sparks that shift along the body with the frame and flicker between radius 2 and 3.
        for (int k = 0; k < 4; ++k)
            f.blob(at.x - 30 + 9 * k + t / 3, at.y - 4 + ((k + t) % 3) * 3, t % 2 == 0 ? 2 : 3, kFlash);
        break;
    case Action::DepthCharge:
        for (int k = 0; k < 3; ++k) {
            // Three charges at x 40, 76 and 112, each 8 rows above the one before, sinking 2 rows
            // per frame from row 10 in deep water or row 32 otherwise; blast foam follows after
            // frame 20.
            const int y = (c.subject == Subject::DeepSubmarine ? 10 : kWaterline - 30) + 2 * t - 8 * k;
            f.blob(40 + 36 * k, y, 3, kHullDark);
        }
        if (t > 20) f.blob(at.x - 40, at.y - 6, 6 + t - 20, kFoam);
        break;
    }
}

mkdata::Canvas drawFrame(const mkdata::PaletteTable& palette, const Clip& c, int t) {
    Frame f(palette, t);
    background(f, c.subject);
    Place at{};
    // A ship or boat torn open settles lower through the clip's second half.
    const bool sinking = c.action == Action::Torn && t > 15;
    // A torn ship or submarine sinks 1 pixel per frame after frame 15, 14 pixels by frame 29; its
    // silhouette and returned point move with it.
    const int sink = sinking ? t - 15 : 0;
    switch (c.subject) {
    case Subject::Battleship:
    case Subject::Carrier:
    case Subject::Cruiser:
    case Subject::Destroyer:
    case Subject::Transport:
        at = drawShip(f, c.subject, sink);
        // Hits on surface ships land midships at x 80 instead of at the bow, on the same row.
        if (c.action == Action::Struck || c.action == Action::Torn) at = {kWidth / 2, at.y};
        break;
    case Subject::Submarine:
    case Subject::DeepSubmarine:
        at = drawSubmarine(f, c.subject == Subject::DeepSubmarine, sink);
        // The large special submarines carry a hangar forward.
        if (c.variant == 1) f.fill(96, at.y - 10, 18, 6, kHullDark);
        break;
    case Subject::Aircraft:
    case Subject::LargeAircraft: {
        const bool falling = c.action == Action::ShotDown;
        // The aircraft flies right 2 pixels per frame from x 40; when shot down it also falls 5/3
        // row per frame and reaches row 78 at frame 29.
        at = drawAircraft(f, c.subject == Subject::LargeAircraft, 40 + 2 * t, 30 + (falling ? 5 * t / 3 : 0));
        break;
    }
    case Subject::Battery:
    case Subject::Building:
    case Subject::Troops:
        at = drawLand(f, c.subject, c.variant);
        break;
    }
    // The action is drawn last so that flashes, smoke and water cover the silhouette.
    drawAction(f, c, at);
    return f;
}

bool makeBattleMovies(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette;
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    // Each frame is drawn from scratch; id is both the index into kClips and the file number.
    for (int id = 0; id < kClipCount; ++id) {
        platform::AviMovie movie;
        movie.width = kWidth;
        movie.height = kHeight;
        movie.microsecondsPerFrame = kFrameMicroseconds;
        movie.colours = palette;
        for (int t = 0; t < kFrames; ++t) {
            movie.frames.push_back(drawFrame(palette, kClips[id], t).pixels());
        }
        char name[32];
        // Clip 0 is written with a lower-case .avi extension and every other clip with .AVI.
        std::snprintf(name, sizeof name, id == 0 ? "AviFile/Ta%03d.avi" : "AviFile/Ta%03d.AVI", id);
        // The first failed write stops the loop and returns false, so later clips are not written.
        if (!ctx.writeFile(ctx.gameDir() / name, platform::aviFileBytes(movie, true))) return false;
    }
    return true;
}

} // namespace

QORV_CONTENT_MAKER(battlemovies, makeBattleMovies);
