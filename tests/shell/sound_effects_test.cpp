// Wave effects by number: the table's gaps, the sound-effect setting, and effect 13 that always plays.
#include "platform/media_fixture.h"
#include "platform/sys/cp932.h"
#include "shell/settings.h"
#include "shell/sound_effects.h"

namespace {

using qorv::test::MediaTest;
using qorv::test::testWaveBytes;
using qorv::test::writeFileBytes;

// The fixture writes a short wave file under every name the table uses, so each effect can load
// unless a test removes its file.
class SoundEffectsTest : public MediaTest {
  protected:
    void SetUp() override {
        MediaTest::SetUp();
        gIniPath = utf8ToCp932((dataDir() / "qorv.ini").string());
        for (const char* name : {"BGE02.KTQ", "BGE03.KTQ", "BGE05.KTQ", "BGE06.KTQ", "BGE07.KTQ", "BGE10.KTQ",
                                 "BGE11.KTQ", "BGE12.KTQ", "BGE13.KTQ", "BGE14.KTQ"})
            writeFileBytes(dataDir() / "game" / name, testWaveBytes(10));
    }
    // The file played by effect n, or "" for none.
    std::string play(int n) {
        // Resets the player and clears the media log first, so the only Wave event left is the one
        // this effect started; an empty log means nothing played.
        platform::resetWaveSound();
        headless().clearMediaLog();
        playWaveSound(n);
        auto waves = events(Kind::Wave);
        return waves.empty() ? "" : waves[0].name;
    }
};

TEST_F(SoundEffectsTest, TheTableTheSettingAndTheEffectThatAlwaysPlays) {
    // Entries with an empty name are the table's gaps; effect 8 plays BGE06.KTQ, the same file as
    // effect 5.
    const char* const files[kWaveEffectCount] = {
        "", "BGE02.KTQ", "BGE03.KTQ", "",          "BGE05.KTQ", "BGE06.KTQ", "BGE07.KTQ",
        "", "BGE06.KTQ", "BGE10.KTQ", "BGE11.KTQ", "BGE12.KTQ", "BGE13.KTQ", "BGE14.KTQ"};
    setSEMode(1);
    for (int n = 0; n < kWaveEffectCount; ++n)
        EXPECT_EQ(play(n), files[n]) << n;
    EXPECT_EQ(play(-1), "");
    EXPECT_EQ(play(kWaveEffectCount), "");

    // With the sound-effect setting at 0, only effect 13 still plays.
    setSEMode(0);
    for (int n = 0; n < kWaveEffectCount; ++n)
        EXPECT_EQ(play(n), n == 13 ? "BGE14.KTQ" : "") << n;
}

TEST_F(SoundEffectsTest, ANewEffectCutsTheOneInPlay) {
    // A wave long enough to outlast the 100 ms advance, so effect 1 must stop it before it starts,
    // giving Wave, WaveStop, Wave.
    writeFileBytes(dataDir() / "game/BGE05.KTQ", testWaveBytes(900));
    setSEMode(1);
    playWaveSound(4);
    headless().advanceClock(100);
    playWaveSound(1);
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Wave, Kind::WaveStop, Kind::Wave}));
}

TEST_F(SoundEffectsTest, AMissingFilePlaysNothingAndSaysNothing) {
    // With its file gone, effect 9 plays nothing and shows no message box.
    std::filesystem::remove(dataDir() / "game/BGE10.KTQ");
    setSEMode(1);
    EXPECT_EQ(play(9), "");
    EXPECT_TRUE(qorv::test::shownBoxTexts().empty());
}

} // namespace
