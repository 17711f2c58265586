// The music tracks music/track02.ogg to track14.ogg, each from its LilyPond score
// content/music/trackNN.ly: LilyPond writes MIDI, FluidSynth plays it with the FluidR3 General
// MIDI soundfont into 44.1 kHz stereo floats, which are brought to one loudness here (about
// -16 LUFS, sample peaks under -2 dBFS so that the encoded peaks stay under -1) and encoded by
// oggenc at quality 4.
//
// Rendering takes seconds a track, so each result is kept in a cache folder under a key made of
// the score's bytes and everything else that shapes the sound (the recipe below, the soundfont);
// a build renders only scores whose key is not there yet, and the release and sanitizer builds
// share one cache. The cache is QORV_MUSIC_CACHE, else $XDG_CACHE_HOME/qorv/music, else
// ~/.cache/qorv/music; music-cache beside the data tree when that cannot be made. Change kRecipe
// whenever anything here changes what a render gives.
//
// Every setting that could vary is fixed: FluidSynth's sample rate, gain, reverb and chorus, one
// synthesis thread, float output (no dither), a gain quantised to 0.01 dB, a fixed Ogg serial per
// track and no tags that vary, so that two builds give the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "content_registry.h"
#include "data/data_module.h"
#include "source_files.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr double kTargetLufs = -16.0;
constexpr double kPeakCeilingDb = -2.0; // under -1 dBFS with room for the encoder's overshoot
constexpr double kFadeInSeconds = 0.02;
constexpr double kFadeOutSeconds = 0.5;
constexpr std::uint32_t kSerialBase = 0x516F7200; // "Qor" and the track number
// Bumped whenever the commands or the processing below change what a render gives.
constexpr const char* kRecipe =
    "qorv-music-2 fluidsynth -r 44100 -g 0.6 -R 1 -C 0 room 0.55 damp 0.35 width 0.9 level 0.45 "
    "cores 1 float; trim -80 dB + 0.25 s; bs1770 -16 peak -2 fade 0.02/0.5; oggenc -q 4";

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

// Runs a shell command with its output going to a log file; true when it exits with 0.
bool run(const std::string& command, const fs::path& log) {
    const std::string full = command + " >" + quoted(log.string()) + " 2>&1 </dev/null";
    return std::system(full.c_str()) == 0;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool onPath(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

std::uint64_t fnv1a(std::uint64_t h, const void* data, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

fs::path cacheFolder(const mkdata::ContentContext& ctx) {
    if (const char* dir = std::getenv("QORV_MUSIC_CACHE"); dir && *dir) return dir;
    if (const char* dir = std::getenv("XDG_CACHE_HOME"); dir && *dir) return fs::path(dir) / "qorv/music";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".cache/qorv/music";
    return fs::absolute(ctx.outputDir()) / ".." / "music-cache";
}

// ---- loudness (ITU-R BS.1770: K-weighting, 400 ms blocks, absolute and relative gates)

struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two K-weighting stages for the sample rate: a high shelf of about +4 dB over 1.7 kHz and a
// high pass at 38 Hz.
std::pair<Biquad, Biquad> kWeighting(double rate) {
    const double pi = std::numbers::pi;
    double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
    double k = std::tan(pi * f0 / rate);
    const double vh = std::pow(10.0, gain / 20.0), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q + k * k;
    Biquad shelf{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    f0 = 38.13547087602444;
    q = 0.5003270373238773;
    k = std::tan(pi * f0 / rate);
    a0 = 1.0 + k / q + k * k;
    Biquad highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    return {shelf, highPass};
}

// Integrated loudness in LUFS of interleaved stereo samples; -inf for silence.
double integratedLoudness(const std::vector<float>& stereo) {
    const std::size_t frames = stereo.size() / 2;
    std::vector<double> power(frames, 0.0); // weighted power summed over the channels
    for (int ch = 0; ch < 2; ++ch) {
        auto [shelf, highPass] = kWeighting(kRate);
        for (std::size_t i = 0; i < frames; ++i) {
            const double y = highPass.step(shelf.step(stereo[2 * i + static_cast<std::size_t>(ch)]));
            power[i] += y * y;
        }
    }
    const std::size_t block = kRate * 4 / 10, hop = kRate / 10;
    std::vector<double> blocks;
    for (std::size_t at = 0; at + block <= frames; at += hop) {
        double sum = 0;
        for (std::size_t i = at; i < at + block; ++i)
            sum += power[i];
        blocks.push_back(sum / static_cast<double>(block));
    }
    auto lufs = [](double meanSquare) { return -0.691 + 10.0 * std::log10(meanSquare); };
    auto gatedMean = [&](double gate) {
        double sum = 0;
        std::size_t n = 0;
        for (double b : blocks)
            if (b > 0 && lufs(b) > gate) {
                sum += b;
                ++n;
            }
        return n ? sum / static_cast<double>(n) : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0) return -INFINITY;
    const double relative = gatedMean(lufs(absolute) - 10.0);
    return relative > 0 ? lufs(relative) : -INFINITY;
}

// ---- one track

struct Job {
    std::string name; // "track05"
    fs::path score;
    fs::path cached; // where its Ogg file is kept
    std::uint32_t serial = 0;
    bool ok = false;
    std::string error;
    std::string rendered; // what the render measured, said after the renders (mkdata --verbose)
};

bool writeWave16(const fs::path& path, const std::vector<float>& stereo, double gain) {
    const std::size_t dataBytes = stereo.size() * 2;
    std::vector<std::uint8_t> out(44 + dataBytes);
    std::memcpy(out.data(), "RIFF", 4);
    storeLe32(out.data() + 4, static_cast<std::uint32_t>(36 + dataBytes));
    std::memcpy(out.data() + 8, "WAVEfmt ", 8);
    storeLe32(out.data() + 16, 16);
    storeLe16(out.data() + 20, 1); // PCM
    storeLe16(out.data() + 22, 2);
    storeLe32(out.data() + 24, kRate);
    storeLe32(out.data() + 28, kRate * 4);
    storeLe16(out.data() + 32, 4);
    storeLe16(out.data() + 34, 16);
    std::memcpy(out.data() + 36, "data", 4);
    storeLe32(out.data() + 40, static_cast<std::uint32_t>(dataBytes));
    for (std::size_t i = 0; i < stereo.size(); ++i) {
        const double v = std::clamp(std::round(stereo[i] * gain * 32767.0), -32767.0, 32767.0);
        storeLe16(out.data() + 44 + 2 * i, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

// MIDI (already made by LilyPond in work) → floats → loudness → WAVE → Ogg, into the cache.
void render(Job& job, const fs::path& work) {
    const fs::path midi = work / (job.name + ".midi"), raw = work / (job.name + ".raw"),
                   wave = work / (job.name + ".wav"), ogg = work / (job.name + ".ogg"),
                   log = work / (job.name + ".log");
    if (!fs::exists(midi)) {
        job.error = "LilyPond made no MIDI file";
        return;
    }
    const std::string synth =
        "fluidsynth -n -i -q -f /dev/null -r 44100 -g 0.6 -R 1 -C 0 -o synth.cpu-cores=1 "
        "-o synth.reverb.room-size=0.55 -o synth.reverb.damp=0.35 -o synth.reverb.width=0.9 "
        "-o synth.reverb.level=0.45 -T raw -O float -E little -F " +
        quoted(raw.string()) + " " + quoted(kSoundFont) + " " + quoted(midi.string());
    if (!run(synth, log)) {
        job.error = "fluidsynth failed: " + readText(log);
        return;
    }
    std::string bytes = readText(raw);
    std::vector<float> samples(bytes.size() / sizeof(float) / 2 * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        std::uint32_t bits = 0;
        for (int b = 3; b >= 0; --b)
            bits = (bits << 8) | static_cast<std::uint8_t>(bytes[4 * i + static_cast<std::size_t>(b)]);
        std::memcpy(&samples[i], &bits, sizeof bits);
    }
    // FluidSynth renders until every voice has died away; what is left under -80 dBFS beyond a
    // quarter of a second after the last sound is dropped, so that the loop's gap stays short.
    std::size_t last = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (std::fabs(samples[i]) > 1e-4f) last = i / 2;
    samples.resize(std::min(samples.size(), 2 * (last + kRate / 4)));
    const std::size_t frames = samples.size() / 2;
    if (frames < static_cast<std::size_t>(kRate)) {
        job.error = "the rendered piece is shorter than a second";
        return;
    }
    // Edges: a short fade in against any click, and the last of the reverb faded to nothing, so
    // that a restart of the track is seamless.
    const auto fadeIn = static_cast<std::size_t>(kFadeInSeconds * kRate);
    const auto fadeOut = static_cast<std::size_t>(kFadeOutSeconds * kRate);
    for (std::size_t i = 0; i < frames; ++i) {
        double g = 1.0;
        if (i < fadeIn) g = static_cast<double>(i) / static_cast<double>(fadeIn);
        if (frames - i <= fadeOut) g *= static_cast<double>(frames - 1 - i) / static_cast<double>(fadeOut);
        samples[2 * i] = static_cast<float>(samples[2 * i] * g);
        samples[2 * i + 1] = static_cast<float>(samples[2 * i + 1] * g);
    }
    const double loudness = integratedLoudness(samples);
    float peak = 0;
    for (float v : samples)
        peak = std::max(peak, std::fabs(v));
    if (!std::isfinite(loudness) || peak <= 0) {
        job.error = "the rendered piece is silent";
        return;
    }
    // In whole hundredths of a dB, so that a compiler's last-bit difference cannot move a sample.
    double gainDb = std::min(kTargetLufs - loudness, kPeakCeilingDb - 20.0 * std::log10(peak));
    gainDb = std::floor(gainDb * 100.0) / 100.0;
    if (!writeWave16(wave, samples, std::pow(10.0, gainDb / 20.0))) {
        job.error = "cannot write " + wave.string();
        return;
    }
    const std::string encode = "oggenc -Q -q 4 --serial " + std::to_string(job.serial) + " -o " +
                               quoted(ogg.string()) + " " + quoted(wave.string());
    if (!run(encode, log)) {
        job.error = "oggenc failed: " + readText(log);
        return;
    }
    std::error_code ec;
    fs::rename(ogg, job.cached, ec);
    if (ec) {
        job.error = "cannot keep " + job.cached.string() + ": " + ec.message();
        return;
    }
    char rendered[96];
    std::snprintf(rendered, sizeof rendered, "%s rendered, %.1f s, %.1f LUFS before a gain of %+.2f dB",
                  job.name.c_str(), static_cast<double>(frames) / kRate, loudness, gainDb);
    job.rendered = rendered;
    job.ok = true;
}

bool makeMusic(mkdata::ContentContext& ctx) {
    const auto scores = mkdata::sourceFiles(ctx, "music", ".ly");
    if (scores.empty()) return true;

    std::error_code ec;
    std::uintmax_t fontSize = fs::file_size(kSoundFont, ec);
    if (ec) return ctx.fail(std::string("no soundfont at ") + kSoundFont + " (run tools/install-deps.sh)");
    fs::path cache = cacheFolder(ctx);
    fs::create_directories(cache, ec);
    if (ec) {
        // A home without room for a cache (a locked-down builder) still builds, from the build tree.
        std::fprintf(stderr, "mkdata: music: cannot make the render cache %s (%s); using the build's own\n",
                     cache.c_str(), ec.message().c_str());
        cache = fs::absolute(ctx.outputDir()) / ".." / "music-cache";
        fs::create_directories(cache, ec);
        if (ec) return ctx.fail("cannot make the music cache " + cache.string() + ": " + ec.message());
    }

    std::vector<Job> jobs, toRender;
    for (const auto& source : scores) {
        const fs::path score = fs::absolute(source);
        const std::string name = score.stem().string();
        if (name.size() != 7 || name.compare(0, 5, "track") != 0 ||
            !std::isdigit(static_cast<unsigned char>(name[5])) ||
            !std::isdigit(static_cast<unsigned char>(name[6])))
            return ctx.fail(score.string() + ": scores are named trackNN.ly after the file they make");
        mkdata::Bytes text;
        if (!ctx.readSource(score, text)) return false;
        std::uint64_t key = 0xCBF29CE484222325ull;
        key = fnv1a(key, kRecipe, std::strlen(kRecipe));
        key = fnv1a(key, &fontSize, sizeof fontSize);
        key = fnv1a(key, name.data(), name.size());
        key = fnv1a(key, text.data(), text.size());
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
        Job job;
        job.name = name;
        job.score = score;
        job.cached = cache / (name + "-" + hex + ".ogg");
        job.serial = kSerialBase + static_cast<std::uint32_t>((name[5] - '0') * 10 + (name[6] - '0'));
        jobs.push_back(job);
        if (!fs::exists(job.cached)) toRender.push_back(job);
    }

    if (!toRender.empty()) {
        for (const char* tool : {"lilypond", "fluidsynth", "oggenc"})
            if (!onPath(tool))
                return ctx.fail(std::string(tool) + " is not installed (run tools/install-deps.sh)");
        const fs::path work = fs::absolute(cache / ("work-" + std::to_string(::getpid())));
        fs::remove_all(work, ec);
        fs::create_directories(work, ec);
        if (ec) return ctx.fail("cannot make " + work.string() + ": " + ec.message());
        // One LilyPond run for all the scores: its start-up is most of its time. It writes each
        // score's MIDI file into the current folder (its -o names only the first file's output).
        std::string lily =
            "cd " + quoted(work.string()) + " && lilypond --loglevel=WARN -dno-point-and-click";
        for (const auto& job : toRender)
            lily += " " + quoted(job.score.string());
        if (!run(lily, work / "lilypond.log")) {
            ctx.fail("LilyPond failed:\n" + readText(work / "lilypond.log"));
            fs::remove_all(work, ec);
            return false;
        }
        // FluidSynth and oggenc take one core each: a few tracks at a time.
        const std::size_t parallel = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
        for (std::size_t at = 0; at < toRender.size(); at += parallel) {
            std::vector<std::thread> threads;
            for (std::size_t i = at; i < std::min(toRender.size(), at + parallel); ++i)
                threads.emplace_back(render, std::ref(toRender[i]), std::cref(work));
            for (auto& t : threads)
                t.join();
        }
        fs::remove_all(work, ec);
        bool ok = true;
        for (const auto& job : toRender) {
            if (job.ok)
                ctx.note(job.rendered);
            else
                ok = ctx.fail(job.score.string() + ": " + job.error);
        }
        if (!ok) return false;
        // Older renders of the same tracks are no use any more.
        for (const auto& job : toRender)
            for (fs::directory_iterator it(cache, ec), end; !ec && it != end; it.increment(ec)) {
                const std::string file = it->path().filename().string();
                if (file.starts_with(job.name + "-") && it->path() != job.cached) {
                    std::error_code ignored;
                    fs::remove(it->path(), ignored);
                }
            }
    }

    bool ok = true;
    for (const auto& job : jobs) {
        mkdata::Bytes ogg;
        if (!ctx.readSource(job.cached, ogg)) {
            ok = false;
            continue;
        }
        ok = ctx.writeFile(ctx.outputDir() / "music" / (job.name + ".ogg"), ogg) && ok;
    }
    return ok;
}

} // namespace

QORV_CONTENT_MAKER(music, makeMusic);
