// Background music: game track n plays CD track n + 2, the music setting and the force flag, no
// restart of the current track, and the music window's poll that loops a stopped track.
#include "platform/media_fixture.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "shell/cd_music.h"
#include "shell/settings.h"

namespace {

using qorv::test::MediaTest;
using qorv::test::testWaveBytes;
using qorv::test::writeFileBytes;

// Points the settings file at the test data directory and resets CD music state around each test,
// so device ids, the current track and the repeat flag never carry over. Music is on unless a test
// turns it off.
class CdMusicTest : public MediaTest {
  protected:
    void SetUp() override {
        MediaTest::SetUp();
        // The ini path is kept in CP932, so the filesystem's UTF-8 path is converted first.
        gIniPath = utf8ToCp932((dataDir() / "qorv.ini").string());
        resetCDMusicState();
        setMusicMode(1);
    }
    void TearDown() override {
        resetCDMusicState();
        MediaTest::TearDown();
    }
    // The poll that restarts a stopped track runs in soundWindowProc, so tests needing it create a
    // zero-sized window of this class. Destroying that window closes the CD device.
    HWND makeMusicWindow() {
        registerPlainClass("QorvMusicWindowClass", soundWindowProc);
        return CreateWindowExA(0, "QorvMusicWindowClass", "", WS_POPUP | WS_BORDER | WS_SYSMENU, 0, 0, 0, 0,
                               nullptr, nullptr, nullptr, nullptr);
    }
    // CD track numbers of the logged music plays, in order, so game track 3 shows as 5.
    static std::vector<int> playedTracks() {
        std::vector<int> out;
        for (const auto& e : events(Kind::Music))
            out.push_back(e.track);
        return out;
    }
};

TEST_F(CdMusicTest, MusicOffPlaysOnlyWhenForced) {
    setMusicMode(0);
    // With music off and no force the call is ignored: nothing is logged and no device opens.
    playCDTrack(3, 0);
    EXPECT_TRUE(headless().mediaLog().empty());
    EXPECT_EQ(getCDDeviceId(), 0u);

    playCDTrack(3, 1);
    EXPECT_EQ(playedTracks(), std::vector<int>{5});
    EXPECT_NE(getCDDeviceId(), 0u);
    EXPECT_EQ(getCurrentCDTrack(), 3);
    // Open, time format TMSF, then a play from the start of CD track 5 to the start of track 6.
    auto mci = events(Kind::Mci);
    ASSERT_EQ(mci.size(), 3u);
    EXPECT_EQ(mci[0].command, MCI_OPEN);
    EXPECT_EQ(mci[0].name, "cdaudio");
    EXPECT_EQ(mci[1].command, MCI_SET);
    EXPECT_EQ(mci[2].command, MCI_PLAY);
    EXPECT_EQ(mci[2].flags, MCI_FROM | MCI_TO);
    EXPECT_EQ(mci[2].result, 0u);
}

TEST_F(CdMusicTest, TheSameTrackDoesNotRestartButRestartDoes) {
    playCDTrack(2, 0);
    const MCIDEVICEID first = getCDDeviceId();
    // Moving the clock shows that the repeated call is still ignored once playback has advanced.
    headless().advanceClock(500);
    playCDTrack(2, 0);
    EXPECT_EQ(playedTracks(), std::vector<int>{4});
    EXPECT_EQ(getCDDeviceId(), first);

    // restartCDTrack skips the same-track check, reopening the device and playing from zero.
    restartCDTrack(2, 0);
    EXPECT_EQ(playedTracks(), (std::vector<int>{4, 4}));
    EXPECT_EQ(events(Kind::Music)[1].fromMs, 0u) << "from the beginning";
    EXPECT_NE(getCDDeviceId(), first) << "the device is closed and opened again";

    // Another track closes the device and opens it again.
    playCDTrack(6, 0);
    EXPECT_EQ(playedTracks(), (std::vector<int>{4, 4, 8}));
    stopCDAudio();
    EXPECT_EQ(getCDDeviceId(), 0u);
    EXPECT_EQ(getCurrentCDTrack(), kNoCDTrack);
    EXPECT_EQ(kinds().back(), Kind::Mci);
}

TEST_F(CdMusicTest, ThePollRestartsOnlyWithAnOpenDeviceRepeatAndMusicOn) {
    // Gives the headless media a file to play when the poll restarts game track 3.
    writeFileBytes(dataDir() / "music/track05.wav", testWaveBytes(1000)); // game track 3
    const struct {
        const char* name;
        bool play;
        int repeat;
        int music;
        bool restarted;
    } cases[] = {
        {"playing, repeat, music on", true, 1, 1, true},
        {"repeat off", true, 0, 1, false},
        {"music turned off meanwhile", true, 1, 0, false},
        {"no device", false, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with fresh window, MCI and music state and an empty log, so the counts
        // cover only that case.
        platform::resetWindowSystem();
        platform::resetMci();
        resetCDMusicState();
        headless().clearMediaLog();
        HWND window = makeMusicWindow();
        ASSERT_NE(window, nullptr);
        setMusicMode(1);
        if (c.play) playCDTrack(3, 1);
        setBGMRepeat(c.repeat);
        setMusicMode(c.music);
        // No poll runs before 2 s. By 2.1 s one has run, and only with a device, repeat and music
        // on does it replay CD track 5; otherwise the track is reported stopped.
        platform::runFor(1900);
        EXPECT_EQ(isBGMStopped(), 0) << "the first poll comes at 2 s";
        platform::runFor(200);
        EXPECT_EQ(playedTracks().size(), (c.play ? 1u : 0u) + (c.restarted ? 1u : 0u));
        if (c.restarted) {
            EXPECT_EQ(isBGMStopped(), 0);
            EXPECT_EQ(playedTracks().back(), 5);
        } else {
            EXPECT_EQ(isBGMStopped(), 1);
        }
        DestroyWindow(window);
        EXPECT_EQ(getCDDeviceId(), 0u) << "the window closes the device when it goes";
    }
}

TEST_F(CdMusicTest, APlayTheDeviceRefusesClosesItAgain) {
    // The refused play is followed by a close, leaving no device, no current track and no music
    // event.
    playCDTrack(40, 1); // CD track 42 is past the last track
    EXPECT_EQ(getCDDeviceId(), 0u);
    EXPECT_EQ(getCurrentCDTrack(), kNoCDTrack);
    auto mci = events(Kind::Mci);
    ASSERT_GE(mci.size(), 4u);
    EXPECT_EQ(mci[2].command, MCI_PLAY);
    EXPECT_NE(mci[2].result, 0u);
    EXPECT_EQ(mci.back().command, MCI_CLOSE);
    EXPECT_TRUE(events(Kind::Music).empty());
}

TEST(BgmTrackNameTest, EveryNameIsWholeAndEndsWhereItShould) {
    EXPECT_EQ(cp932ToUtf8(bgmTrackName(0)), "新たなる決意");
    // The one name that fills its whole 18-byte row does not run on into the next.
    EXPECT_EQ(cp932ToUtf8(bgmTrackName(6)), "オストレル世界構築");
    EXPECT_EQ(std::string(bgmTrackName(6)).size(), 18u);
    EXPECT_EQ(cp932ToUtf8(bgmTrackName(12)), "新たなる決意２");
    // Every name fits its row, and indices outside 0 to kBGMTrackNameCount - 1 give null.
    for (int n = 0; n < kBGMTrackNameCount; ++n)
        EXPECT_LE(std::string(bgmTrackName(n)).size(), 18u) << n;
    EXPECT_EQ(bgmTrackName(-1), nullptr);
    EXPECT_EQ(bgmTrackName(kBGMTrackNameCount), nullptr);
}

TEST_F(CdMusicTest, RepeatFlagReportsItsPreviousValue) {
    // After resetCDMusicState the flag is 1, and each call returns the value it replaces.
    EXPECT_EQ(setBGMRepeat(0), 1);
    EXPECT_EQ(setBGMRepeat(1), 0);
}

} // namespace
