// "MAN.KTQ": the portraits of the 41 message speakers, 80 × 80 each, side by side in one BMP strip
// in speaker order. Each face is drawn here from a few features chosen per person (skin, hair,
// age, uniform and cap of the service and country, moustache, glasses), so that the people look
// different from each other and the same on every run.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "canvas.h"
#include "content_registry.h"
#include "data/commander_table.h"

namespace {

constexpr int kSize = kPortraitSize;
constexpr int kStripWidth = kPortraitCount * kSize;

// Who a speaker is, as far as the picture goes.
enum class Service : std::uint8_t { Navy, Army, Civil };
enum class Look : std::uint8_t { EastAsian, Western, SouthAsian };

struct Person {
    Service service;
    Look look;
    std::uint32_t uniform; // coat colour
    bool senior;           // older: grey hair, lines
};

constexpr std::uint32_t kNavyDark = 0x1A2440, kNavyWhite = 0xE1E1E1, kKhaki = 0x8A724B, kFieldGrey = 0x5B5B5B,
                        kOlive = 0x577F3C, kSuit = 0x2E2E2E, kBlueGrey = 0x474F5F;

// The speakers in strip order: Japanese officers and officials, the foreign leaders and commanders,
// and the five roles (26 commander-in-chief, 33 naval staff, 34 army staff, 37 and 40 aides).
constexpr std::array<Person, kPortraitCount> kPeople = {{
    {Service::Navy, Look::EastAsian, kNavyDark, true},   {Service::Navy, Look::EastAsian, kNavyWhite, false},
    {Service::Army, Look::EastAsian, kKhaki, true},      {Service::Navy, Look::EastAsian, kNavyDark, false},
    {Service::Army, Look::EastAsian, kKhaki, false},     {Service::Civil, Look::EastAsian, kSuit, true},
    {Service::Navy, Look::EastAsian, kNavyWhite, true},  {Service::Army, Look::EastAsian, kKhaki, false},
    {Service::Navy, Look::EastAsian, kNavyDark, false},  {Service::Civil, Look::EastAsian, kSuit, false},
    {Service::Navy, Look::Western, kNavyDark, true},     {Service::Army, Look::Western, kKhaki, false},
    {Service::Navy, Look::Western, kNavyDark, false},    {Service::Army, Look::Western, kFieldGrey, true},
    {Service::Army, Look::Western, kOlive, true},        {Service::Navy, Look::Western, kNavyDark, false},
    {Service::Army, Look::Western, kKhaki, false},       {Service::Army, Look::EastAsian, kKhaki, false},
    {Service::Army, Look::SouthAsian, kKhaki, true},     {Service::Army, Look::EastAsian, kBlueGrey, true},
    {Service::Navy, Look::EastAsian, kNavyDark, false},  {Service::Army, Look::EastAsian, kKhaki, true},
    {Service::Navy, Look::EastAsian, kNavyWhite, false}, {Service::Civil, Look::EastAsian, kSuit, true},
    {Service::Army, Look::EastAsian, kKhaki, false},     {Service::Navy, Look::EastAsian, kNavyDark, false},
    {Service::Navy, Look::EastAsian, kNavyDark, true},   {Service::Civil, Look::EastAsian, kSuit, true},
    {Service::Army, Look::EastAsian, kKhaki, true},      {Service::Navy, Look::EastAsian, kNavyWhite, true},
    {Service::Army, Look::EastAsian, kKhaki, false},     {Service::Navy, Look::EastAsian, kNavyDark, false},
    {Service::Civil, Look::EastAsian, kSuit, false},     {Service::Navy, Look::EastAsian, kNavyDark, false},
    {Service::Army, Look::EastAsian, kKhaki, false},     {Service::Navy, Look::Western, kNavyWhite, true},
    {Service::Civil, Look::Western, kSuit, false},       {Service::Navy, Look::EastAsian, kNavyDark, false},
    {Service::Navy, Look::EastAsian, kNavyWhite, false}, {Service::Army, Look::EastAsian, kKhaki, true},
    {Service::Army, Look::EastAsian, kKhaki, false},
}};

// A fixed generator per person, so the features vary without being stored.
class Features {
  public:
    explicit Features(int person) : state_(0x9E3779B9u * static_cast<std::uint32_t>(person + 1)) {}
    int pick(int n) {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<int>((state_ >> 16) % static_cast<std::uint32_t>(n));
    }

  private:
    std::uint32_t state_;
};

// One portrait, drawn on its own and then put in its place in the strip.
class Face : public mkdata::Canvas {
  public:
    explicit Face(const mkdata::PaletteTable& palette) : Canvas(palette, kSize, kSize) {}
    void ellipse(double cx, double cy, double rx, double ry, std::uint8_t c) {
        for (int j = static_cast<int>(cy - ry); j <= static_cast<int>(cy + ry) + 1; ++j)
            for (int i = static_cast<int>(cx - rx); i <= static_cast<int>(cx + rx) + 1; ++i) {
                const double dx = (i + 0.5 - cx) / rx, dy = (j + 0.5 - cy) / ry;
                if (dx * dx + dy * dy <= 1.0) setIndex(i, j, c);
            }
    }
};

// The colour at four fifths of its brightness: the shadow side of the same surface.
std::uint32_t darker(std::uint32_t rgb) {
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0})
        out |= (((rgb >> shift) & 0xFF) * 4 / 5) << shift;
    return out;
}

void drawPerson(Face& s, int n, const Person& p) {
    Features f(n);
    // Background: a plain panel in one of a few muted tones, lighter towards the top.
    static constexpr std::uint32_t kBacks[] = {0x3A4252, 0x4C341A, 0x224A17, 0x2B4E80, 0x5B5B5B};
    const std::uint32_t back = kBacks[f.pick(5)];
    for (int y = 0; y < kSize; ++y) {
        const int lift = (kSize - y) / 8;
        const std::uint32_t c = (std::min(255u, ((back >> 16) & 0xFF) + lift) << 16) |
                                (std::min(255u, ((back >> 8) & 0xFF) + lift) << 8) |
                                std::min(255u, (back & 0xFF) + lift);
        s.fillIndex(0, y, kSize, 1, s.colour(c));
    }
    static constexpr std::uint32_t kSkins[3][3] = {
        {0xDBB497, 0xC9A082, 0xEDC8AB}, {0xEDC8AB, 0xFFDCC0, 0xDBB497}, {0x926445, 0xA47859, 0x805030}};
    const std::uint32_t skin = kSkins[static_cast<int>(p.look)][f.pick(3)];
    const std::uint8_t skinC = s.colour(skin), shade = s.colour(darker(skin));
    static constexpr std::uint32_t kWesternHair[] = {0x594124, 0xC7AF7C, 0x2E2E2E, 0x833C1C};
    const std::uint32_t hair = p.senior                  ? (f.pick(2) == 0 ? 0xA5A5A5 : 0xD2D2D2)
                               : p.look == Look::Western ? kWesternHair[f.pick(4)]
                                                         : 0x1F1F1F;
    const std::uint8_t hairC = s.colour(hair), dark = s.colour(0x101010), white = s.colour(0xF0F0F0);
    const double faceW = 15 + f.pick(4), faceH = 19 + f.pick(3);
    const double cx = 40, cy = 36;

    // Shoulders and coat, with the collar of the service.
    const std::uint8_t coat = s.colour(p.uniform);
    s.ellipse(cx, 82, 36, 22, coat);
    s.fillIndex(34, 52, 12, 10, skinC); // neck
    if (p.service == Service::Civil) {
        s.ellipse(cx, 66, 5, 8, white);
        s.fillIndex(39, 62, 3, 12, s.colour(0xC81414)); // tie
    } else if (p.uniform == kNavyWhite) {
        s.fillIndex(30, 60, 20, 5, white);
        s.fillIndex(33, 60, 3, 4, s.colour(0xFFCC33)); // collar insignia
        s.fillIndex(44, 60, 3, 4, s.colour(0xFFCC33));
    } else {
        s.fillIndex(28, 60, 24, 5, coat);
        s.fillIndex(30, 61, 4, 3, s.colour(p.service == Service::Navy ? 0xFFCC33 : 0xC81414));
        s.fillIndex(46, 61, 4, 3, s.colour(p.service == Service::Navy ? 0xFFCC33 : 0xC81414));
    }
    // Ears, face and hair.
    s.ellipse(cx - faceW, cy + 2, 3, 5, shade);
    s.ellipse(cx + faceW, cy + 2, 3, 5, shade);
    s.ellipse(cx, cy, faceW, faceH, skinC);
    const bool cap = p.service != Service::Civil && f.pick(3) != 0;
    if (!cap) {
        s.ellipse(cx, cy - faceH + 6, faceW + 1, 9, hairC);
        s.fillIndex(static_cast<int>(cx - faceW), static_cast<int>(cy - 12), 3, 10, hairC);
        s.fillIndex(static_cast<int>(cx + faceW) - 2, static_cast<int>(cy - 12), 3, 10, hairC);
    } else {
        // Peaked cap: crown in the coat's colour (white for summer navy), black peak, a badge.
        const std::uint8_t crown = s.colour(p.uniform == kNavyWhite ? kNavyWhite : p.uniform);
        s.ellipse(cx, cy - faceH + 4, faceW + 5, 8, crown);
        s.fillIndex(static_cast<int>(cx - faceW - 1), static_cast<int>(cy - faceH + 8),
                    static_cast<int>(2 * faceW + 3), 4, dark);
        s.fillIndex(static_cast<int>(cx - faceW + 3), static_cast<int>(cy - faceH + 12),
                    static_cast<int>(2 * faceW - 5), 3, s.colour(0x121828));
        s.ellipse(cx, cy - faceH + 5, 3, 3, s.colour(0xFFCC33));
    }
    // Brows, eyes, nose and mouth; lines for the senior.
    const int eyeY = static_cast<int>(cy - 2), eyeDx = 6 + f.pick(2);
    for (int side : {-1, 1}) {
        const int ex = static_cast<int>(cx) + side * eyeDx;
        s.fillIndex(ex - 3, eyeY - 4 - f.pick(2), 7, 2, hairC == white ? dark : hairC);
        s.fillIndex(ex - 2, eyeY, 5, 2, white);
        s.fillIndex(ex, eyeY, 2, 2, dark);
    }
    if (f.pick(4) == 0) {
        // Round glasses.
        for (int side : {-1, 1}) {
            const int ex = static_cast<int>(cx) + side * eyeDx;
            for (int a = 0; a < 32; ++a) {
                const double t = a * 3.14159265 / 16;
                s.setIndex(ex + static_cast<int>(std::lround(4.5 * std::cos(t))),
                           eyeY + 1 + static_cast<int>(std::lround(3.5 * std::sin(t))), dark);
            }
        }
        s.fillIndex(static_cast<int>(cx) - 2, eyeY, 4, 1, dark);
    }
    s.fillIndex(static_cast<int>(cx) - 1, eyeY + 3, 3, 7, shade);
    const int mouthY = static_cast<int>(cy + faceH * 0.55);
    s.fillIndex(static_cast<int>(cx) - 5, mouthY, 11, 2, s.colour(0x72220E));
    if (f.pick(3) == 0) s.fillIndex(static_cast<int>(cx) - 7, mouthY - 3, 15, 3, hairC); // moustache
    if (p.senior) {
        s.fillIndex(static_cast<int>(cx) - 12, mouthY - 6, 1, 5, shade);
        s.fillIndex(static_cast<int>(cx) + 12, mouthY - 6, 1, 5, shade);
        s.fillIndex(static_cast<int>(cx) - 6, static_cast<int>(cy - faceH + 13), 13, 1, shade);
    }
}

bool makePortraits(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette;
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    mkdata::Canvas strip(palette, kStripWidth, kSize);
    for (int n = 0; n < kPortraitCount; ++n) {
        Face face(palette);
        drawPerson(face, n, kPeople[static_cast<std::size_t>(n)]);
        strip.paste(face, n * kSize, 0);
    }
    return ctx.writeGameFile("MAN.KTQ", strip.bmp());
}

} // namespace

QORV_CONTENT_MAKER(portraits, makePortraits);
