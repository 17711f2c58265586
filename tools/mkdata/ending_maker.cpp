// "ending.ktq" (string 1398, spelt so: the game looks it up by exactly this name): the ending
// sequences. Entry 0 is the face sheet: two faces of 312 × 216 at (0, 0) and (324, 0) on black (the
// printer draws them masked), their eye frames on row 232 and mouth frames on row 296 at the places
// the printer takes them from. Entries 1-9 are full-screen pictures of 640 × 400 and entry 10 a part
// sheet, all drawn here in the game palette; entries 16-24 are the command streams of endings 0-8,
// assembled from content/endings/endingN.ens (tools/tables/ending_assembler.h), and entry 25 the
// staff roll from content/endings/staff_roll.txt.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"
#include "content_registry.h"
#include "tables/ending_assembler.h"

namespace {

using mkdata::Canvas;
using mkdata::Dice;
using mkdata::mixRgb;

constexpr int kWidth = 640;
constexpr int kHeight = 400;
constexpr const char* kContainer = "ending.ktq";
constexpr int kFaceWidth = 312;
constexpr int kFaceHeight = 216;

constexpr std::uint32_t kSkin = 0xE0B890, kSkinShade = 0xB88C68, kHair = 0x302820, kCap = 0x202838,
                        kCapBand = 0xD8C060, kCoat = 0x283040, kCoatLight = 0x48587A, kWhite = 0xF0F0F0,
                        kEye = 0x181818, kLip = 0x8A3A32, kMouthDark = 0x401010;

// Where the eyes and the mouth sit inside each face (face coordinates), as the printer places them.
struct FacePlan {
    int sheetX;
    int eyesX, eyesY, eyesW, eyesH;
    int mouthX, mouthY, mouthW, mouthH;
    std::array<int, 3> eyeFrameX;   // frames 0, 1, 2 on the sheet
    std::array<int, 3> mouthFrameX; // frames 0, 1, 2 on the sheet
    bool officer;                   // a peaked cap, else bare-headed with grey hair
};
constexpr std::array<FacePlan, 2> kFaces = {{
    {0, 160, 56, 80, 32, 160, 112, 64, 32, {0, 192, 96}, {0, 96, 192}, true},
    {324, 64, 48, 80, 32, 88, 96, 48, 48, {324, 516, 420}, {324, 420, 516}, false},
}};

// The eyes of a face, open by a fraction (1 open, 0 shut), into a w × h box at (x, y).
void eyes(Canvas& c, int x, int y, int w, int h, double open) {
    c.fill(x, y, w, h, kSkin);
    const int eyeW = w / 3;
    for (int side = 0; side < 2; ++side) {
        const int ex = x + (side == 0 ? w / 10 : w - w / 10 - eyeW);
        const int mid = y + h / 2;
        c.fill(ex - 2, y + 4, eyeW + 4, 3, kHair); // brow
        const int lid = std::max(1, static_cast<int>(std::lround((h / 3) * open)));
        if (open > 0.1) {
            c.fill(ex, mid - lid / 2, eyeW, lid, kWhite);
            c.fill(ex + eyeW / 3, mid - lid / 2, eyeW / 3, lid, kEye);
        } else {
            c.fill(ex, mid, eyeW, 2, kEye);
        }
    }
}

// A mouth, open by a fraction, into a w × h box at (x, y).
void mouth(Canvas& c, int x, int y, int w, int h, double open) {
    c.fill(x, y, w, h, kSkin);
    const int mw = w * 2 / 3;
    const int mx = x + (w - mw) / 2;
    const int my = y + h / 2;
    const int gap = static_cast<int>(std::lround((h / 3) * open));
    c.fill(mx, my - 1 - gap / 2, mw, 2, kLip);
    if (gap > 0) c.fill(mx + 2, my + 1 - gap / 2, mw - 4, gap, kMouthDark);
    c.fill(mx, my + 1 + gap / 2, mw, 2, kLip);
}

// A face on its own 312 × 216 picture, so that nothing of it reaches past its place on the sheet.
void face(Canvas& c, const FacePlan& f) {
    const int cx = f.eyesX + f.eyesW / 2;
    // Shoulders and coat.
    c.ellipse(cx - 150, 170, 300, 120, c.colour(kCoat));
    c.fill(cx - 10, 168, 20, 48, kCoatLight);
    // Neck and head.
    c.fill(cx - 22, 140, 44, 40, kSkinShade);
    c.ellipse(cx - 70, 10, 140, 160, c.colour(kSkin));
    c.ellipse(cx - 78, 70, 16, 34, c.colour(kSkinShade)); // ears
    c.ellipse(cx + 62, 70, 16, 34, c.colour(kSkinShade));
    if (f.officer) {
        c.fill(cx - 80, 18, 160, 26, kCap);
        c.fill(cx - 80, 40, 160, 6, kCapBand);
        c.fill(cx - 90, 44, 180, 6, kHair);
    } else {
        c.ellipse(cx - 72, 4, 144, 50, c.colour(0x9A9A9A));
    }
    eyes(c, f.eyesX, f.eyesY, f.eyesW, f.eyesH, 1.0);
    c.fill(cx - 4, f.eyesY + f.eyesH, 8, f.mouthY - f.eyesY - f.eyesH - 4, kSkinShade); // nose
    mouth(c, f.mouthX, f.mouthY, f.mouthW, f.mouthH, 0.0);
}

// The frames the printer copies over a face: eyes open, half shut and shut; the mouth shut, half
// open and open.
void frames(Canvas& c, const FacePlan& f) {
    const std::array<double, 3> eyeOpen = {1.0, 0.5, 0.0};
    const std::array<double, 3> mouthOpen = {0.0, 0.5, 1.0};
    for (std::size_t i = 0; i < 3; ++i) {
        eyes(c, f.eyeFrameX[i], 232, f.eyesW, f.eyesH, eyeOpen[i]);
        mouth(c, f.mouthFrameX[i], 296, f.mouthW, f.mouthH, mouthOpen[i]);
    }
}

void seaAndSky(Canvas& c, int horizon, std::uint32_t skyTop, std::uint32_t skyLow, std::uint32_t seaTop,
               std::uint32_t seaLow) {
    c.gradient(0, horizon, skyTop, skyLow);
    c.gradient(horizon, kHeight, seaTop, seaLow);
}

void ship(Canvas& c, int x, int y, int length, std::uint32_t rgb) {
    const int h = std::max(3, length / 14);
    c.trapezoid(x, y - h, y, x + length, y - h - 2, y, c.colour(rgb));
    c.fill(x + length / 2 - length / 10, y - 3 * h, length / 5, 2 * h, rgb);
    c.fill(x + length / 2 + length / 7, y - 3 * h - 2, std::max(2, length / 16), 2 * h, rgb);
    c.fill(x + length / 2 - 1, y - 6 * h, 2, 3 * h, rgb);
}

void sunrise(Canvas& c) {
    seaAndSky(c, 250, 0x3050A0, 0xF0B070, 0xC08050, 0x102040);
    c.ellipse(280, 190, 80, 80, c.colour(0xFFE080));
    for (int y = 252; y < kHeight; y += 6)
        c.fill(300 - (y - 250) / 3, y, 40 + (y - 250) / 2, 2, 0xF0C070);
    for (int i = 0; i < 4; ++i)
        ship(c, 60 + i * 130, 270 + i * 8, 90, 0x202838);
}

void harbourWithFlags(Canvas& c) {
    seaAndSky(c, 220, 0x5088D0, 0xD0E8F8, 0x3D6AA0, 0x0C2048);
    c.fill(0, 200, kWidth, 40, 0x9C9C94);
    for (int i = 0; i < 8; ++i) {
        const int x = 30 + i * 78;
        c.fill(x, 150, 40, 50, 0xC8B890);
        c.fill(x - 2, 144, 44, 8, 0x8A3A2A);
        c.fill(x + 19, 90, 2, 54, 0x404850);
        c.fill(x + 21, 92, 22, 14, i % 2 == 0 ? 0xF0F0F0 : 0xC82020);
    }
    ship(c, 200, 300, 240, 0x4A5262);
}

void signingTable(Canvas& c) {
    c.gradient(0, kHeight, 0x5A4030, 0x24160C);
    c.fill(80, 220, 480, 120, 0x6A4A2A);
    c.fill(80, 214, 480, 8, 0x8A6A4A);
    c.fill(240, 232, 160, 90, 0xE8E0C8);
    for (int y = 244; y < 310; y += 10)
        c.fill(256, y, 128, 2, 0x807060);
    c.fill(300, 160, 4, 56, 0x404850);
    c.fill(304, 162, 60, 36, 0xF0F0F0);
    c.ellipse(320, 168, 24, 24, c.colour(0xC82020));
}

void duskSea(Canvas& c) {
    seaAndSky(c, 230, 0x201838, 0xC06048, 0x402838, 0x080810);
    Dice dice(7);
    for (int i = 0; i < 60; ++i)
        c.set(dice.roll(0, kWidth - 1), dice.roll(0, 120), 0xF0F0E0);
    ship(c, 380, 250, 150, 0x100C10);
}

void ruinedHarbour(Canvas& c) {
    seaAndSky(c, 210, 0x484038, 0x887060, 0x3A3A40, 0x101018);
    Dice dice(19);
    for (int i = 0; i < 9; ++i) {
        const int x = 20 + i * 70;
        const int h = dice.roll(20, 80);
        c.fill(x, 210 - h, 50, h, 0x4A4440);
        c.fill(x + dice.roll(5, 30), 210 - h - 10, 12, 10, 0x2A2420);
    }
    for (int i = 0; i < 5; ++i)
        c.ellipse(dice.roll(0, 600), dice.roll(40, 150), 60, 40, c.colour(0x5A5450));
    ship(c, 260, 280, 120, 0x181818);
}

void starrySky(Canvas& c) {
    c.gradient(0, kHeight, 0x040818, 0x182848);
    Dice dice(3);
    for (int i = 0; i < 240; ++i)
        c.set(dice.roll(0, kWidth - 1), dice.roll(0, kHeight - 1),
              dice.roll(0, 3) == 0 ? 0xFFFFC0 : 0xC0C8E0);
    c.ellipse(500, 40, 50, 50, c.colour(0xF0F0D0));
}

void fleetHome(Canvas& c) {
    seaAndSky(c, 200, 0x80B0E0, 0xE0F0F8, 0x4878B0, 0x183058);
    c.ellipse(-60, 150, 300, 100, c.colour(0x56703A));
    for (int i = 0; i < 6; ++i)
        ship(c, 240 + i * 60, 230 + i * 22, 70 + i * 14, 0x3A4250);
}

void rollBack(Canvas& c) {
    c.gradient(0, kHeight, 0x000010, 0x102040);
    c.fill(0, 320, kWidth, 80, 0x081828);
    c.frame(38, 94, 564, 201, 0x304060);
}

void memorial(Canvas& c) {
    c.gradient(0, kHeight, 0x6878A0, 0xC8C0B0);
    c.fill(0, 320, kWidth, 80, 0x5A6048);
    c.fill(290, 120, 60, 200, 0x8C8C88);
    c.trapezoid(280, 110, 122, 360, 110, 122, c.colour(0x6C6C68));
    c.fill(270, 310, 100, 12, 0x6C6C68);
}

// The part sheet: a dove and a flag to lay over the pictures.
void partSheet(Canvas& c) {
    c.ellipse(10, 10, 80, 40, c.colour(0xF8F8F8));
    c.ellipse(60, 0, 30, 24, c.colour(0xF8F8F8));
    c.trapezoid(20, 14, 30, 50, -10, 20, c.colour(0xE0E0E8));
    c.fill(120, 0, 4, 100, 0x404850);
    c.fill(124, 4, 80, 50, 0xF0F0F0);
    c.ellipse(150, 14, 28, 28, c.colour(0xC82020));
}

bool makeEnding(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette{};
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    std::vector<mkdata::Bytes> entries(26);
    using Draw = void (*)(Canvas&);
    const std::array<Draw, 11> pictures = {nullptr,  sunrise,       harbourWithFlags, signingTable,
                                           duskSea,  ruinedHarbour, starrySky,        fleetHome,
                                           rollBack, memorial,      partSheet};
    for (std::size_t n = 1; n < pictures.size(); ++n) {
        Canvas c(palette, kWidth, kHeight);
        pictures[n](c);
        entries[n] = c.bmp();
    }
    // The faces each on a picture of their own, pasted onto the sheet beside their frames.
    Canvas sheet(palette, kWidth, kHeight);
    for (const FacePlan& f : kFaces) {
        Canvas head(palette, kFaceWidth, kFaceHeight);
        face(head, f);
        sheet.paste(head, f.sheetX, 0);
        frames(sheet, f);
    }
    entries[0] = sheet.bmp();
    bool ok = true;
    for (int n = 0; n < 9; ++n) {
        const std::string name = "endings/ending" + std::to_string(n) + ".ens";
        mkdata::Bytes source;
        if (!ctx.readSource(name, source)) return false;
        std::string error;
        const std::string_view text(reinterpret_cast<const char*>(source.data()), source.size());
        if (!endasm::assembleEnding(text, entries[static_cast<std::size_t>(16 + n)], error))
            ok = ctx.fail(name + ": " + error);
    }
    mkdata::Bytes roll;
    if (!ctx.readSource("endings/staff_roll.txt", roll)) return false;
    std::string error;
    if (!endasm::assembleStaffRoll(std::string_view(reinterpret_cast<const char*>(roll.data()), roll.size()),
                                   entries[25], error))
        ok = ctx.fail("endings/staff_roll.txt: " + error);
    return ok && ctx.writeRederContainer(ctx.gameDir() / kContainer, entries);
}

} // namespace

QORV_CONTENT_MAKER(ending, makeEnding);
