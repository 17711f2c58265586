// Wave effects: the WAVE check, playing by name or from memory, a new sound cutting the old, and
// quiet failures for files that are missing or damaged.
#include "platform/media/audio_formats.h"
#include "platform/media_fixture.h"
#include "platform/sys/cp932.h"

namespace {

using qorv::test::MediaTest;
using qorv::test::testWaveBytes;
using qorv::test::writeFileBytes;

// Copies the string's characters into a byte vector, the form the format readers take.
std::vector<std::uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(WaveFormatTest, ReadsPcmHeadersAndRefusesDamage) {
    // The edits below assume the canonical 44-byte WAVE layout: format tag at byte 20, bits per
    // sample at byte 34, and the data chunk's length little-endian in bytes 40 to 43.
    auto good = testWaveBytes(250);
    auto format = platform::parseWave(bytesOf(good));
    ASSERT_TRUE(format);
    EXPECT_EQ(format->sampleRate, 8000u);
    EXPECT_EQ(format->lengthMs(), 250u);

    // Writes n little-endian into the data chunk's length field, so 0x7FFFFFF0 claims far more
    // sample bytes than the 44-byte header and short body hold.
    auto withDataLength = [&](std::uint32_t n) {
        std::string s = good;
        for (int i = 0; i < 4; ++i)
            s[40 + i] = static_cast<char>(n >> (8 * i));
        return s;
    };
    std::string notPcm = good;
    // Format tag 1 is PCM; any other tag is taken as compressed and must be refused.
    notPcm[20] = 2;
    std::string wideSamples = good;
    wideSamples[34] = 24;
    const struct {
        const char* name;
        std::string bytes;
    } bad[] = {
        {"empty", ""},
        {"not RIFF", "RIFX" + good.substr(4)},
        {"data chunk longer than the file", withDataLength(0x7FFFFFF0)},
        {"cut inside the format chunk", good.substr(0, 30)},
        {"compressed", notPcm},
        {"24-bit samples", wideSamples},
        {"no data chunk", good.substr(0, 36)},
    };
    // Every damaged image, including the empty one, must give no format; SCOPED_TRACE names the
    // case that failed.
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(platform::parseWave(bytesOf(c.bytes)));
    }
}

// A page here is the 27-byte Ogg header ("OggS", version, type, 8-byte granule, 12 zero bytes)
// plus one lacing byte, so a packet must stay under 256 bytes. The checksum is left zero, so the
// reader must not reject pages on it.
TEST(OggLengthTest, TakesTheRateAndTheLastGranulePosition) {
    // Two pages: the identification header (48,000 Hz), then a last page at 96,000 samples.
    auto page = [](std::uint64_t granule, const std::string& packet) {
        std::string p = "OggS";
        p.push_back(0);
        p.push_back(0);
        for (int i = 0; i < 8; ++i)
            p.push_back(static_cast<char>(granule >> (8 * i)));
        p += std::string(12, '\0'); // serial, sequence, checksum
        p.push_back(1);
        p.push_back(static_cast<char>(packet.size()));
        return p + packet;
    };
    std::string ident = "\x01vorbis";
    ident += std::string(4, '\0');               // version
    ident.push_back(2);                          // channels
    // 0x0000BB80 little-endian is 48000; the last granule 96000 over 48000 Hz gives 2 s, the 2000
    // ms expected.
    ident += std::string("\x80\xBB\x00\x00", 4); // 48000
    ident += std::string(16, '\0');
    const std::string stream = page(0, ident) + page(96000, std::string(10, 'x'));
    EXPECT_EQ(platform::oggVorbisLengthMs(bytesOf(stream)), 2000u);
    // Twenty bytes end inside the first page's 27-byte header, so no rate can be read.
    EXPECT_FALSE(platform::oggVorbisLengthMs(bytesOf(stream.substr(0, 20))));
    EXPECT_FALSE(platform::oggVorbisLengthMs(bytesOf(testWaveBytes(10))));
}

class WaveSoundTest : public MediaTest {};

// Timeline: BOOM (500 ms) starts at 0; HISS at +100 cuts it, logging WaveStop then Wave; HISS (300
// ms) has ended by +1100, so the third play logs only Wave.
TEST_F(WaveSoundTest, PlaysWithoutWaitingAndANewSoundCutsTheOld) {
    // The second file is stored in lower case and asked for in upper case below.
    writeFileBytes(dataDir() / "game/BOOM.KTQ", testWaveBytes(500));
    writeFileBytes(dataDir() / "game/hiss.ktq", testWaveBytes(300));
    const auto start = headless().now();
    EXPECT_EQ(sndPlaySoundA("BOOM.KTQ", SND_ASYNC), TRUE);
    EXPECT_EQ(headless().now(), start) << "no waiting";
    headless().advanceClock(100);
    EXPECT_EQ(sndPlaySoundA("HISS.KTQ", SND_ASYNC), TRUE) << "found without regard to case";
    headless().advanceClock(1000);
    EXPECT_EQ(sndPlaySoundA("BOOM.KTQ", SND_ASYNC), TRUE);

    // The second cut the first; the third came after the second had ended, so nothing was cut.
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Wave, Kind::WaveStop, Kind::Wave, Kind::Wave}));
    const auto& log = headless().mediaLog();
    EXPECT_EQ(log[0].event.name, "BOOM.KTQ");
    EXPECT_EQ(log[0].event.lengthMs, 500u);
    EXPECT_EQ(log[2].time, start + 100);
    EXPECT_EQ(log[2].event.lengthMs, 300u);

    // At this point BOOM, begun at +1100, is still playing; a null name with no flags stops it and
    // logs WaveStop.
    EXPECT_EQ(sndPlaySoundA(nullptr, 0), TRUE);
    EXPECT_EQ(kinds().back(), Kind::WaveStop);
}

TEST_F(WaveSoundTest, NoStopRefusesToCutASoundInPlay) {
    writeFileBytes(dataDir() / "game/a.wav", testWaveBytes(400));
    ASSERT_EQ(sndPlaySoundA("a.wav", SND_ASYNC), TRUE);
    // SND_NOSTOP fails while the 400 ms sound plays, and a refused call logs no Wave event, hence
    // two in all.
    EXPECT_EQ(sndPlaySoundA("a.wav", SND_ASYNC | SND_NOSTOP), FALSE);
    headless().advanceClock(400);
    EXPECT_EQ(sndPlaySoundA("a.wav", SND_ASYNC | SND_NOSTOP), TRUE);
    EXPECT_EQ(events(Kind::Wave).size(), 2u);
}

TEST_F(WaveSoundTest, PlaysAnImageInMemory) {
    const std::string image = testWaveBytes(120);
    // With SND_MEMORY the pointer is the image itself, not a name.
    EXPECT_EQ(sndPlaySoundA(image.c_str(), SND_ASYNC | SND_MEMORY), TRUE);
    ASSERT_EQ(events(Kind::Wave).size(), 1u);
    EXPECT_EQ(events(Kind::Wave)[0].lengthMs, 120u);
}

TEST_F(WaveSoundTest, MissingOrDamagedFilesFailQuietly) {
    // One file is cut inside its format chunk and one has no RIFF header; with SND_NODEFAULT
    // neither may fall back to another sound, log anything or show a message box.
    writeFileBytes(dataDir() / "game/cut.wav", testWaveBytes(200).substr(0, 30));
    writeFileBytes(dataDir() / "game/text.wav", "not a sound at all");
    for (const char* name : {"absent.wav", "cut.wav", "text.wav"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(sndPlaySoundA(name, SND_ASYNC | SND_NODEFAULT), FALSE);
    }
    EXPECT_TRUE(headless().mediaLog().empty());
    EXPECT_TRUE(qorv::test::shownBoxTexts().empty());
}

// The same name holds a 50 ms sound here and a 700 ms one in the data folder; a length of 50 ms
// shows which was played.
TEST_F(WaveSoundTest, TheCurrentFolderComesFirst) {
    const auto here = qorv::test::makeScratchDir("media_wave_cwd");
    writeFileBytes(here / "SHOT.KTQ", testWaveBytes(50));
    writeFileBytes(dataDir() / "game/SHOT.KTQ", testWaveBytes(700));
    qorv::test::CwdGuard cwd(here.string());
    ASSERT_EQ(sndPlaySoundA("SHOT.KTQ", SND_ASYNC), TRUE);
    EXPECT_EQ(events(Kind::Wave)[0].lengthMs, 50u);
}

} // namespace
