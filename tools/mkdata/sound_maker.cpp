// The wave effects "BGE02.KTQ" to "BGE14.KTQ" (gunfire, explosions, splashes, aircraft, alarms),
// synthesised here as small 8-bit mono PCM WAVE files, the picture "MUSIC.KTQ" of the BGM test
// dialog in the game palette, and the music/ folder where the music maker puts the tracks
// (music/track05.ogg plays as CD track 5).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "canvas.h"
#include "content_registry.h"
#include "data/data_module.h"

namespace {

constexpr int kRate = 11025;
constexpr double kPi = std::numbers::pi;

// A fixed noise source, so that every run makes the same bytes.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    }

  private:
    std::uint32_t state_;
};

// Low-passed noise: a one-pole filter; a smaller k is darker.
class Rumble {
  public:
    Rumble(std::uint32_t seed, double k) : noise_(seed), k_(k) {}
    double next() {
        value_ += k_ * (noise_.next() - value_);
        return value_;
    }

  private:
    Noise noise_;
    double k_;
    double value_ = 0;
};

using Samples = std::vector<double>;

Samples render(double seconds, const std::function<double(double)>& at) {
    Samples s(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = at(static_cast<double>(i) / kRate);
    return s;
}

double decay(double t, double seconds) {
    return std::exp(-t / seconds);
}
double attack(double t, double seconds) {
    return t >= seconds ? 1.0 : t / seconds;
}

mkdata::Bytes waveBytes(const Samples& samples) {
    // Normalise to 90 % of full scale, then 8-bit unsigned.
    double peak = 1e-9;
    for (double v : samples)
        peak = std::max(peak, std::fabs(v));
    mkdata::Bytes data;
    for (double v : samples)
        data.push_back(static_cast<std::uint8_t>(std::lround(128.0 + 115.0 * v / peak)));
    if (data.size() & 1) data.push_back(128);
    // The 44-byte header of a plain PCM file, then the samples.
    mkdata::Bytes out(44, 0);
    auto tag = [&](std::size_t at, const char* t) {
        for (std::size_t i = 0; i < 4; ++i)
            out[at + i] = static_cast<std::uint8_t>(t[i]);
    };
    tag(0, "RIFF");
    storeLe32(out.data() + 4, static_cast<std::uint32_t>(36 + data.size()));
    tag(8, "WAVE");
    tag(12, "fmt ");
    storeLe32(out.data() + 16, 16);
    storeLe16(out.data() + 20, 1); // PCM
    storeLe16(out.data() + 22, 1); // mono
    storeLe32(out.data() + 24, kRate);
    storeLe32(out.data() + 28, kRate); // bytes a second
    storeLe16(out.data() + 32, 1);     // block
    storeLe16(out.data() + 34, 8);     // bits
    tag(36, "data");
    storeLe32(out.data() + 40, static_cast<std::uint32_t>(data.size()));
    out.reserve(out.size() + data.size());
    for (std::uint8_t b : data)
        out.push_back(b);
    return out;
}

// A single gun shot: a sharp crack over a short low thump.
Samples gunShot() {
    Rumble crack(0x1001, 0.7), thump(0x1002, 0.05);
    return render(
        0.35, [&](double t) { return crack.next() * decay(t, 0.03) + 2.5 * thump.next() * decay(t, 0.12); });
}

// A heavy naval gun: a deep boom that rolls on.
Samples bigGun() {
    Rumble body(0x2001, 0.03), blast(0x2002, 0.4);
    return render(0.9, [&](double t) {
        return 3.0 * body.next() * decay(t, 0.3) + blast.next() * decay(t, 0.04) +
               0.4 * std::sin(2 * kPi * 45 * t) * decay(t, 0.2);
    });
}

// An explosion: a burst that rises fast, then a long rumble with debris crackle.
Samples explosion() {
    Rumble body(0x3001, 0.04), crackle(0x3002, 0.9);
    Noise pops(0x3003);
    return render(1.2, [&](double t) {
        double debris = pops.next() > 0.96 ? crackle.next() * 1.5 : 0.0;
        return attack(t, 0.01) * (3.0 * body.next() * decay(t, 0.4) + debris * decay(t, 0.5));
    });
}

// A splash: bright hiss that swells and falls away.
Samples splash() {
    Rumble hiss(0x4001, 0.5), wash(0x4002, 0.08);
    return render(0.8, [&](double t) {
        double swell = attack(t, 0.05) * decay(t, 0.25);
        return swell * (hiss.next() + 1.5 * wash.next());
    });
}

// A machine-gun burst: eight quick shots.
Samples machineGun() {
    Rumble crack(0x5001, 0.6);
    return render(0.75, [&](double t) {
        double since = std::fmod(t, 0.08);
        return t < 0.64 ? crack.next() * decay(since, 0.015) : 0.0;
    });
}

// An aircraft passing: a droning engine whose pitch falls as it goes by.
Samples aircraft() {
    Rumble air(0x6001, 0.2);
    double phase = 0;
    return render(1.6, [&](double t) {
        double pitch = 110.0 - 30.0 * std::tanh((t - 0.8) * 3.0);
        phase += pitch / kRate;
        double saw = 2.0 * (phase - std::floor(phase)) - 1.0;
        double loud = std::exp(-std::pow((t - 0.8) / 0.5, 2.0));
        return loud * (saw * (0.7 + 0.3 * std::sin(2 * kPi * 18 * t)) + 0.3 * air.next());
    });
}

// A falling bomb: a whistle sliding down, then the blast.
Samples bombFall() {
    Rumble body(0x7001, 0.05);
    double phase = 0;
    return render(1.3, [&](double t) {
        if (t < 0.6) {
            phase += (1400.0 - 1000.0 * t) / kRate;
            return 0.5 * std::sin(2 * kPi * phase) * attack(t, 0.1);
        }
        return 3.0 * body.next() * decay(t - 0.6, 0.25);
    });
}

// A torpedo hit: a muffled deep blow with water rushing after it.
Samples torpedoHit() {
    Rumble deep(0x8001, 0.015), water(0x8002, 0.3);
    return render(1.2, [&](double t) {
        return 4.0 * deep.next() * decay(t, 0.35) + 0.5 * water.next() * attack(t, 0.3) * decay(t, 0.5);
    });
}

// The alarm: a two-tone klaxon, three times.
Samples alarm() {
    return render(1.2, [&](double t) {
        double beat = std::fmod(t, 0.4);
        if (beat > 0.32) return 0.0;
        double f = beat < 0.16 ? 660.0 : 880.0;
        double square = std::sin(2 * kPi * f * t) > 0 ? 1.0 : -1.0;
        return 0.6 * square + 0.4 * std::sin(2 * kPi * f * 2 * t);
    });
}

// A short call chime: two bell tones.
Samples chime() {
    return render(0.6, [&](double t) {
        double first = std::sin(2 * kPi * 988 * t) * decay(t, 0.12);
        double second = t > 0.15 ? std::sin(2 * kPi * 1319 * (t - 0.15)) * decay(t - 0.15, 0.18) : 0.0;
        return first + second;
    });
}

// ---- the BGM test picture

// The dialog's picture: its bevels are white and dark grey, and its track numbers are in a 3 × 5 font.
class Picture : public mkdata::Canvas {
  public:
    using Canvas::bevel;
    using Canvas::Canvas;
    // A sunken (or raised) bevel around the rectangle's edge.
    void bevel(int x, int y, int w, int h, bool sunken) {
        const std::uint32_t dark = 0x404040, light = 0xFFFFFF;
        bevel(x, y, w, h, sunken ? dark : light, sunken ? light : dark);
    }
    // Digits of a 3 × 5 font.
    void number(int x, int y, int n, std::uint32_t rgb) {
        static const char* const kDigits[10] = {
            "111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
            "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111"};
        const std::string text = std::to_string(n);
        for (char ch : text) {
            const char* glyph = kDigits[ch - '0'];
            for (int i = 0; i < 15; ++i)
                if (glyph[i] == '1') fill(x + i % 3, y + i / 3, 1, 1, rgb);
            x += 4;
        }
    }
};

// 232 × 104: a title strip, the name field at (88, 16), twelve track squares from (16, 40) five to
// a row, and the play-again and stop buttons at (144, 56) and (184, 56).
mkdata::Bytes musicPicture(const mkdata::PaletteTable& palette) {
    constexpr std::uint32_t kPanel = 0x000080, kTitle = 0xC81414, kButton = 0x808080, kWhite = 0xFFFFFF,
                            kBlack = 0x000000;
    Picture p(palette, 232, 104);
    p.fill(0, 0, 232, 104, kPanel);
    p.bevel(0, 0, 232, 104, false);
    p.bevel(4, 4, 224, 96, true);
    // Title strip with a small note mark.
    p.fill(8, 8, 72, 24, kTitle);
    p.bevel(8, 8, 72, 24, false);
    p.fill(20, 14, 2, 10, kWhite);
    p.fill(22, 14, 6, 2, kWhite);
    p.fill(26, 16, 2, 8, kWhite);
    p.fill(17, 22, 5, 3, kWhite);
    p.fill(23, 22, 5, 3, kWhite);
    // The name field, black, framed.
    p.fill(88, 16, 128, 16, kBlack);
    p.bevel(87, 15, 130, 18, true);
    for (int i = 0; i < 12; ++i) {
        const int x = 16 + 16 * (i % 5), y = 40 + 16 * (i / 5);
        p.fill(x, y, 16, 16, kButton);
        p.bevel(x, y, 16, 16, false);
        p.number(i + 1 >= 10 ? x + 4 : x + 7, y + 5, i + 1, kWhite);
    }
    // Play again: a triangle; stop: a square.
    p.fill(144, 56, 32, 16, kButton);
    p.bevel(144, 56, 32, 16, false);
    for (int d = 0; d < 5; ++d)
        p.fill(156 + d, 59 + d, 1, 10 - 2 * d, kWhite);
    p.fill(184, 56, 32, 16, kButton);
    p.bevel(184, 56, 32, 16, false);
    p.fill(196, 60, 8, 8, kWhite);
    return p.bmp();
}

bool makeSounds(mkdata::ContentContext& ctx) {
    const struct {
        const char* file;
        Samples (*make)();
    } effects[] = {
        {"BGE02.KTQ", gunShot},  {"BGE03.KTQ", bigGun},     {"BGE05.KTQ", explosion},
        {"BGE06.KTQ", splash},   {"BGE07.KTQ", machineGun}, {"BGE10.KTQ", aircraft},
        {"BGE11.KTQ", bombFall}, {"BGE12.KTQ", torpedoHit}, {"BGE13.KTQ", alarm},
        {"BGE14.KTQ", chime},
    };
    bool ok = true;
    for (const auto& e : effects)
        ok = ctx.writeGameFile(e.file, waveBytes(e.make())) && ok;

    mkdata::PaletteTable palette;
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    ok = ctx.writeGameFile("MUSIC.KTQ", musicPicture(palette)) && ok;

    std::error_code ec;
    std::filesystem::create_directories(ctx.outputDir() / "music", ec);
    if (ec) return ctx.fail("cannot make the music folder: " + ec.message());
    return ok;
}

} // namespace

QORV_CONTENT_MAKER(sounds, makeSounds);
