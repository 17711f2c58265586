// The SDL backend's sound through the real code path, on SDL's dummy audio driver: a wave effect
// and a music track made here, and the game's own tracks from the data tree, reach the mixer from
// the game's own calls. Each run is a child process so that whatever the SDL libraries keep until
// exit stays out of this program.
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "platform/media_fixture.h"
#include "platform/sys/cp932.h"
#include "support/test_env.h"

#ifdef QORV_SDL_MEDIA
#include "platform/backend/sdl/sdl_backend.h"
#include "shell/cd_music.h"
#include "shell/settings.h"
#include "shell/sound_effects.h"
#endif

namespace {

using qorv::test::MediaTest;

class SdlMediaTest : public MediaTest {};

#ifdef QORV_SDL_MEDIA
// Ends the child with the code when the step failed.
void check(bool ok, const char* what, platform::sdl::SdlBackend& sdl, int code) {
    if (ok) return;
    std::fprintf(stderr, "sdl media: %s failed (%s)\n", what, sdl.audio().lastError().c_str());
    std::_Exit(code);
}

// Runs the steps over a fresh SDL backend on the dummy drivers, with the settings file in data,
// then ends the child; a failed step has ended it already.
[[noreturn]] void playInChild(const std::filesystem::path& data,
                              const std::function<void(platform::sdl::SdlBackend&)>& steps) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    platform::sdl::SdlBackend sdl;
    if (!sdl.ok()) {
        std::fprintf(stderr, "sdl media: no SDL (%s)\n", sdl.error());
        std::_Exit(1);
    }
    platform::installBackend(&sdl);
    gIniPath = utf8ToCp932((data / "qorv.ini").string());
    steps(sdl);
    platform::installBackend(nullptr);
    std::fprintf(stderr, "sdl media: ok\n");
    std::_Exit(0);
}

void playThroughTheMixer(platform::sdl::SdlBackend& sdl) {
    setSEMode(1);
    setMusicMode(1);

    playWaveSound(1);
    check(sdl.audio().deviceOpen(), "opening the audio device", sdl, 2);
    check(sdl.audio().wavePlaying(), "playing effect 1", sdl, 3);
    playWaveSound(13);
    check(sdl.audio().wavePlaying(), "cutting it with effect 13", sdl, 4);

    playCDTrack(3, 0);
    check(getCDDeviceId() != 0, "opening the CD device", sdl, 5);
    check(sdl.audio().musicPlaying(), "playing music/track05.wav", sdl, 6);
    stopCDAudio();
    check(!sdl.audio().musicPlaying(), "stopping the music", sdl, 7);
}

// The game's own tracks from the data tree the build made: the strategic map's and a sea battle's.
void playTheGamesTracks(platform::sdl::SdlBackend& sdl) {
    ::setenv("QORV_SRCPATH", QORV_DATA_DIR, 1);
    setMusicMode(1);
    int code = 2;
    for (int track : {5, 8}) {
        playCDTrack(track, 0);
        check(getCDDeviceId() != 0, "opening the CD device", sdl, code++);
        check(getCurrentCDTrack() == track, "choosing the track", sdl, code++);
        check(sdl.audio().musicPlaying(), "playing the track's Ogg Vorbis file", sdl, code++);
    }
    stopCDAudio();
    check(!sdl.audio().musicPlaying(), "stopping the music", sdl, code);
}
#endif

TEST_F(SdlMediaTest, EffectsAndATrackPlayThroughTheMixer) {
#ifndef QORV_SDL_MEDIA
    QORV_MISSING("this test program is built without the SDL backend");
#else
    qorv::test::writeFileBytes(dataDir() / "game/BGE02.KTQ", qorv::test::testWaveBytes(800));
    qorv::test::writeFileBytes(dataDir() / "game/BGE14.KTQ", qorv::test::testWaveBytes(600));
    qorv::test::writeFileBytes(dataDir() / "music/track05.wav", qorv::test::testWaveBytes(3000));
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(playInChild(dataDir(), playThroughTheMixer), ::testing::ExitedWithCode(0), "sdl media: ok");
#endif
}

TEST_F(SdlMediaTest, TheGamesOwnTracksPlayFromTheDataTree) {
#ifndef QORV_SDL_MEDIA
    QORV_MISSING("this test program is built without the SDL backend");
#else
    for (const char* file : {"track07.ogg", "track10.ogg"})
        ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(QORV_DATA_DIR) / "music" / file))
            << file << ": the content build makes the music tracks";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(playInChild(dataDir(), playTheGamesTracks), ::testing::ExitedWithCode(0), "sdl media: ok");
#endif
}

} // namespace
