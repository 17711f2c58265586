// The music tracks: thirteen Ogg Vorbis files, music/track02.ogg to track14.ogg, each a stereo
// piece of one to two and a half minutes at 44.1 kHz that starts and ends in silence, none the
// same as another; a render gives the same bytes every time and is done once per score.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/media/audio_formats.h"
#include "support/env_guard.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::runTool;

constexpr int kFirstTrack = 2, kLastTrack = 14;

std::string trackName(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "track%02d", n);
    return name;
}

std::vector<std::uint8_t> bytesOf(const fs::path& path) {
    const std::string s = qorv::test::readFileBytes(path);
    return {s.begin(), s.end()};
}

struct Decoded {
    platform::WaveFormat format;
    std::vector<std::int16_t> samples; // interleaved
};

// Decodes an Ogg Vorbis file to 16-bit PCM through oggdec (the encoder's own package).
std::optional<Decoded> decode(const fs::path& ogg, const fs::path& scratch) {
    const fs::path wav = scratch / (ogg.stem().string() + ".wav");
    const std::string command = "oggdec -Q -b 16 -e 0 -s 1 -o " + qorv::test::shellQuoted(wav.string()) +
                                " " + qorv::test::shellQuoted(ogg.string());
    if (std::system(command.c_str()) != 0) return std::nullopt;
    const auto bytes = bytesOf(wav);
    auto format = platform::parseWave(bytes);
    if (!format || format->bitsPerSample != 16) return std::nullopt;
    // The samples follow the "data" chunk's header; parseWave has checked the chunks' lengths.
    std::size_t at = 12;
    while (at + 8 <= bytes.size() && std::string(bytes.begin() + at, bytes.begin() + at + 4) != "data")
        at +=
            8 + (bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 | std::size_t{bytes[at + 7]} << 24);
    at += 8;
    if (at + format->dataBytes > bytes.size()) return std::nullopt;
    Decoded out{*format, std::vector<std::int16_t>(format->dataBytes / 2)};
    for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = static_cast<std::int16_t>(bytes[at + 2 * i] | bytes[at + 2 * i + 1] << 8);
    fs::remove(wav);
    return out;
}

// The loudest sample of frames [from, to), in dBFS.
double peakDb(const Decoded& d, std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = from * d.format.channels; i < to * d.format.channels && i < d.samples.size(); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(d.samples[i])));
    return peak == 0 ? -200.0 : 20.0 * std::log10(peak / 32768.0);
}

class MusicTracksTest : public ::testing::Test {
  protected:
    // The tracks as the content build makes them (from its render cache, when the build has
    // filled it), each decoded once.
    static void SetUpTestSuite() {
        out_ = qorv::test::makeScratchDir("music_tracks");
        ASSERT_EQ(
            runTool("mkdata", {"--only", "music", fs::path(QORV_SOURCE_DIR) / "content", out_}).exitCode, 0);
        for (int n = kFirstTrack; n <= kLastTrack; ++n) {
            auto d = decode(out_ / "music" / (trackName(n) + ".ogg"), out_);
            ASSERT_TRUE(d) << trackName(n) << " does not decode";
            decoded_.push_back(std::move(*d));
        }
    }
    static void TearDownTestSuite() { decoded_.clear(); }
    static fs::path out_;
    static std::vector<Decoded> decoded_;
};
fs::path MusicTracksTest::out_;
std::vector<Decoded> MusicTracksTest::decoded_;

TEST_F(MusicTracksTest, EveryTrackIsADistinctStereoPieceOfOneToTwoAndAHalfMinutes) {
    ASSERT_EQ(decoded_.size(), 13u);
    std::set<std::size_t> seen;
    for (int n = kFirstTrack; n <= kLastTrack; ++n) {
        SCOPED_TRACE(trackName(n));
        const Decoded& d = decoded_[static_cast<std::size_t>(n - kFirstTrack)];
        // The length the CD device times the track by, from the stream's headers and last page.
        const auto lengthMs =
            platform::audioFileLengthMs((out_ / "music" / (trackName(n) + ".ogg")).string());
        ASSERT_TRUE(lengthMs);
        EXPECT_GE(*lengthMs, 60000u);
        EXPECT_LE(*lengthMs, 150000u);
        EXPECT_EQ(d.format.channels, 2);
        EXPECT_EQ(d.format.sampleRate, 44100u);
        const std::size_t frames = d.samples.size() / 2;
        EXPECT_NEAR(static_cast<double>(frames) / 44.1, *lengthMs, 1.0)
            << "the headers agree with the stream";
        // The middle minute of each piece, so that a copied track or one rendered from the wrong
        // score shows, whatever its edges.
        const std::string_view middle(reinterpret_cast<const char*>(d.samples.data() + frames / 2 - 44100),
                                      2 * 44100 * sizeof(std::int16_t));
        EXPECT_TRUE(seen.insert(std::hash<std::string_view>{}(middle)).second) << "the same as another track";
    }
}

TEST_F(MusicTracksTest, TracksStartAndEndInSilenceAndPeakUnderOneDecibel) {
    ASSERT_EQ(decoded_.size(), 13u);
    constexpr std::size_t kEdge = 44100 / 20; // 50 ms
    for (int n = kFirstTrack; n <= kLastTrack; ++n) {
        SCOPED_TRACE(trackName(n));
        const Decoded& d = decoded_[static_cast<std::size_t>(n - kFirstTrack)];
        const std::size_t frames = d.samples.size() / 2;
        ASSERT_GT(frames, 2 * kEdge);
        // The track restarts from its beginning when it ends: a sound at either edge would click.
        EXPECT_LT(peakDb(d, 0, kEdge), -50.0) << "the first 50 ms";
        EXPECT_LT(peakDb(d, frames - kEdge, frames), -50.0) << "the last 50 ms";
        const double peak = peakDb(d, 0, frames);
        EXPECT_LT(peak, -1.0);
        EXPECT_GT(peak, -12.0) << "brought up to the common loudness";
    }
}

// Runs mkdata's music maker over a content folder with its own render cache; verbose, it says which
// tracks it rendered. What it prints comes with its errors.
qorv::test::ToolRun renderMusic(const fs::path& content, const fs::path& out, const fs::path& cache,
                                bool verbose = true) {
    qorv::test::EnvGuard guard("QORV_MUSIC_CACHE", cache.string().c_str());
    std::vector<std::string> args = {"--only", "music", content, out};
    if (verbose) args.insert(args.begin(), "--verbose");
    return runTool("mkdata", args, true);
}

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
        files.push_back(e.path());
    return files;
}

TEST(MusicMakerTest, RendersTheSameBytesEveryTimeAndOnlyWhenTheScoreChanged) {
    const auto dir = qorv::test::makeScratchDir("music_maker_renders");
    const fs::path content = dir / "content";
    fs::create_directories(content / "music");
    fs::copy_file(fs::path(QORV_SOURCE_DIR) / "tests/tools/fixtures/content/music/track02.ly",
                  content / "music/track02.ly");

    // Two renders with nothing cached give the same bytes. Only a verbose run says what it rendered:
    // a build prints nothing but its errors.
    const auto first = renderMusic(content, dir / "a", dir / "cache-a");
    ASSERT_EQ(first.exitCode, 0);
    EXPECT_NE(first.out.find("music: track02 rendered"), std::string::npos) << first.out;
    const auto quiet = renderMusic(content, dir / "b", dir / "cache-b", false);
    ASSERT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.out, "");
    const auto track = bytesOf(dir / "a/music/track02.ogg");
    EXPECT_TRUE(platform::oggVorbisLengthMs(track));
    EXPECT_EQ(track, bytesOf(dir / "b/music/track02.ogg"));

    // A third run takes the cached render.
    const auto cached = filesIn(dir / "cache-a");
    ASSERT_EQ(cached.size(), 1u) << "one render, and no work folder left behind";
    const auto written = fs::last_write_time(cached[0]);
    const auto again = renderMusic(content, dir / "c", dir / "cache-a");
    ASSERT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.out.find("rendered"), std::string::npos);
    EXPECT_EQ(fs::last_write_time(cached[0]), written);
    EXPECT_EQ(bytesOf(dir / "c/music/track02.ogg"), track);

    // A changed score is rendered again and takes the old render's place.
    qorv::test::writeFileBytes(content / "music/track02.ly",
                               qorv::test::readFileBytes(content / "music/track02.ly") + "% changed\n");
    const auto changed = renderMusic(content, dir / "d", dir / "cache-a");
    ASSERT_EQ(changed.exitCode, 0);
    EXPECT_NE(changed.out.find("track02 rendered"), std::string::npos);
    const auto now = filesIn(dir / "cache-a");
    ASSERT_EQ(now.size(), 1u);
    EXPECT_NE(now[0], cached[0]);
}

TEST(MusicMakerTest, ABadScoreFailsTheRunAndWritesNoTrack) {
    const auto dir = qorv::test::makeScratchDir("music_maker_bad");
    const struct {
        const char* name;
        const char* file;
        const char* text;
    } cases[] = {
        {"unknown command", "music/track03.ly",
         "\\version \"2.24.0\"\n\\score { { c''4 \\nosuch } \\midi { } }\n"},
        {"no MIDI output", "music/track03.ly", "\\version \"2.24.0\"\n{ c''4 }\n"},
        {"not named after a track", "music/theme.ly",
         "\\version \"2.24.0\"\n\\score { { c''4 } \\midi { } }\n"},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = dir / ("content" + std::to_string(run));
        const auto out = dir / ("out" + std::to_string(run++));
        qorv::test::writeFileBytes(content / c.file, c.text);
        EXPECT_EQ(renderMusic(content, out, dir / "cache").exitCode, 1);
        EXPECT_FALSE(fs::exists(out / "music/track03.ogg"));
        EXPECT_FALSE(fs::exists(out / "music/theme.ogg"));
    }
}

} // namespace
