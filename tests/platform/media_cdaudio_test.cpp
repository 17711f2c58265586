// The "cdaudio" device: tracks from the data tree's music folder (silent when missing), plays on the
// virtual clock, the status answers, notifications and errors.
#include "platform/media_fixture.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"

namespace {

using qorv::test::MediaTest;
using qorv::test::testWaveBytes;
using qorv::test::writeFileBytes;

// MCI commands take their parameter block as a DWORD_PTR, so every call here casts the struct's
// address with this.
DWORD_PTR ptr(void* p) {
    return reinterpret_cast<DWORD_PTR>(p);
}

// Records the MM_MCINOTIFY messages a window receives.
std::vector<std::pair<WPARAM, LPARAM>> gNotes;
// Notifications are handled here and return 0; every other message gets default handling.
LRESULT noteProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == MM_MCINOTIFY) {
        gNotes.emplace_back(wp, lp);
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

class CdAudioTest : public MediaTest {
  protected:
    void SetUp() override {
        MediaTest::SetUp();
        gNotes.clear();
        registerPlainClass("NoteWindow", noteProc);
        // A hidden 10 × 10 window that exists only to receive notifications.
        listener = CreateWindowExA(0, "NoteWindow", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }
    // The type is given in mixed case; the log test shows the open recorded under the name
    // "cdaudio".
    MCIDEVICEID open() {
        MCI_OPEN_PARMSA p{};
        p.lpstrDeviceType = "CDAudio";
        EXPECT_EQ(mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE, ptr(&p)), 0u);
        return p.wDeviceID;
    }
    static MCIERROR setFormat(MCIDEVICEID d, DWORD format) {
        MCI_SET_PARMS p{};
        p.dwTimeFormat = format;
        return mciSendCommandA(d, MCI_SET, MCI_SET_TIME_FORMAT, ptr(&p));
    }
    static DWORD_PTR status(MCIDEVICEID d, DWORD item, DWORD flags = 0, DWORD track = 0) {
        MCI_STATUS_PARMS p{};
        p.dwItem = item;
        p.dwTrack = track;
        EXPECT_EQ(mciSendCommandA(d, MCI_STATUS, MCI_STATUS_ITEM | flags, ptr(&p)), 0u) << item;
        return p.dwReturn;
    }
    // Plays exactly one track, from its start to the start of the next, in TMSF. Callers set that
    // time format first.
    MCIERROR playTrack(MCIDEVICEID d, int track, DWORD extra = 0) {
        MCI_PLAY_PARMS p{};
        p.dwCallback = reinterpret_cast<DWORD_PTR>(listener);
        p.dwFrom = MCI_MAKE_TMSF(static_cast<BYTE>(track), 0, 0, 0);
        p.dwTo = MCI_MAKE_TMSF(static_cast<BYTE>(track + 1), 0, 0, 0);
        return mciSendCommandA(d, MCI_PLAY, MCI_FROM | MCI_TO | extra, ptr(&p));
    }

    HWND listener = nullptr;
};

TEST_F(CdAudioTest, ATrackFilePlaysForItsLengthThenTheDeviceStopsAndNotifies) {
    writeFileBytes(dataDir() / "music/Track05.WAV", testWaveBytes(3000));
    MCIDEVICEID d = open();
    ASSERT_NE(d, 0u);
    ASSERT_EQ(setFormat(d, MCI_FORMAT_TMSF), 0u);
    // The start is read from the virtual clock, so the stop time can be checked to the
    // millisecond.
    const auto start = headless().now();
    ASSERT_EQ(playTrack(d, 5, MCI_NOTIFY), 0u);

    auto music = events(Kind::Music);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].track, 5);
    EXPECT_EQ(std::filesystem::path(music[0].name).filename(), "Track05.WAV");
    EXPECT_EQ(music[0].fromMs, 0u);
    EXPECT_EQ(music[0].lengthMs, 3000u);
    EXPECT_EQ(status(d, MCI_STATUS_MODE), MCI_MODE_PLAY);
    EXPECT_EQ(status(d, MCI_STATUS_CURRENT_TRACK), 5u);

    // Half of the 3,000 ms track has passed, so it is still playing and nothing has been notified
    // yet.
    platform::runFor(1500);
    EXPECT_EQ(status(d, MCI_STATUS_MODE), MCI_MODE_PLAY);
    EXPECT_EQ(status(d, MCI_STATUS_POSITION), MCI_MAKE_TMSF(5, 0, 1, 37)); // 1.5 s: 37 of 75 frames
    EXPECT_TRUE(gNotes.empty());

    // 3,100 ms in all is past the track's end.
    platform::runFor(1600);
    EXPECT_EQ(status(d, MCI_STATUS_MODE), MCI_MODE_STOP);
    ASSERT_EQ(gNotes.size(), 1u);
    EXPECT_EQ(gNotes[0], (std::pair<WPARAM, LPARAM>{MCI_NOTIFY_SUCCESSFUL, d}));
    // The music stopped when the track reached its end.
    const auto& log = headless().mediaLog();
    auto stop =
        std::find_if(log.begin(), log.end(), [](const auto& e) { return e.event.kind == Kind::MusicStop; });
    ASSERT_NE(stop, log.end());
    // The stop is logged at exactly 3,000 ms after the start: the virtual clock runs the device to
    // the track's length.
    EXPECT_EQ(stop->time, start + 3000);
}

TEST_F(CdAudioTest, AMissingTrackIsSilenceOfAFixedLengthNotAnError) {
    MCIDEVICEID d = open();
    ASSERT_EQ(setFormat(d, MCI_FORMAT_TMSF), 0u);
    ASSERT_EQ(playTrack(d, 7), 0u);
    auto music = events(Kind::Music);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].track, 7);
    // No file is found for track 7, so the Music event has an empty name while still naming track
    // 7.
    EXPECT_EQ(music[0].name, "");
    EXPECT_GT(music[0].lengthMs, 10000u);
    EXPECT_EQ(status(d, MCI_STATUS_MODE), MCI_MODE_PLAY);
    EXPECT_EQ(status(d, MCI_STATUS_LENGTH, MCI_TRACK, 7), MCI_MAKE_MSF(1, 0, 0)); // lengths are MSF
}

// An Ogg Vorbis stream of the length, its two pages apart by filler so that the file is larger
// than what the device reads of its head and its tail.
std::string testOggBytes(std::uint32_t ms) {
    // Builds one Ogg page: "OggS", then two zero bytes (version and header type), the 8-byte
    // granule position little-endian, 12 zero bytes, one segment, and that segment's size. It
    // holds only because each packet is shorter than 256 bytes.
    auto page = [](std::uint64_t granule, const std::string& packet) {
        std::string p = "OggS";
        p.append(2, '\0');
        for (int i = 0; i < 8; ++i)
            p.push_back(static_cast<char>(granule >> (8 * i)));
        p.append(12, '\0');
        p.push_back(1);
        p.push_back(static_cast<char>(packet.size()));
        return p + packet;
    };
    // A Vorbis identification packet: type 1 and "vorbis", a zero version, one channel, then the
    // sample rate.
    std::string ident = "\x01vorbis";
    ident.append(4, '\0');
    ident.push_back(1);
    ident += std::string("\x44\xAC\x00\x00", 4); // 44,100 Hz
    ident.append(16, '\0');
    // The last page's granule position is the sample count, so 125,000 ms gives 5,512,500 samples.
    // The 200,000 filler bytes keep the two pages apart.
    return page(0, ident) + std::string(200000, 'x') + page(std::uint64_t{ms} * 44100 / 1000, "end");
}

TEST_F(CdAudioTest, StatusAnswersInEachTimeFormat) {
    writeFileBytes(dataDir() / "music/track02.wav", testWaveBytes(9000)); // 72 KB
    writeFileBytes(dataDir() / "music/track03.ogg", testOggBytes(125000));
    writeFileBytes(dataDir() / "music/track03.wav", testWaveBytes(10)); // Ogg is preferred
    writeFileBytes(dataDir() / "music/track20.wav", testWaveBytes(1000));
    MCIDEVICEID d = open();
    EXPECT_EQ(status(d, MCI_STATUS_TIME_FORMAT), MCI_FORMAT_MSF) << "a CD starts in MSF";
    // Tracks 2, 3 and 20 have files, yet the count is 20.
    EXPECT_EQ(status(d, MCI_STATUS_NUMBER_OF_TRACKS), 20u) << "the highest track file counts";
    EXPECT_EQ(status(d, MCI_STATUS_MEDIA_PRESENT), TRUE);
    // Track 3 starts after the 2 s data track and the 9 s track 2.
    ASSERT_EQ(setFormat(d, MCI_FORMAT_MILLISECONDS), 0u);
    // Track 3 starts at 2,000 + 9,000 = 11,000 ms.
    EXPECT_EQ(status(d, MCI_STATUS_POSITION, MCI_TRACK, 3), 11000u);
    EXPECT_EQ(status(d, MCI_STATUS_LENGTH, MCI_TRACK, 3), 125000u);
    ASSERT_EQ(setFormat(d, MCI_FORMAT_MSF), 0u);
    // The same start in MSF is 0 minutes, 11 seconds, 0 frames.
    EXPECT_EQ(status(d, MCI_STATUS_POSITION, MCI_TRACK, 3), MCI_MAKE_MSF(0, 11, 0));
    ASSERT_EQ(setFormat(d, MCI_FORMAT_TMSF), 0u);
    EXPECT_EQ(status(d, MCI_STATUS_POSITION, MCI_TRACK, 3), MCI_MAKE_TMSF(3, 0, 0, 0));
    EXPECT_EQ(status(d, MCI_STATUS_LENGTH, MCI_TRACK, 2), MCI_MAKE_MSF(0, 9, 0));
    // 125,000 ms is 2 minutes and 5 seconds, so the Ogg file's length, not the 10 ms WAVE file's,
    // is the one reported.
    EXPECT_EQ(status(d, MCI_STATUS_LENGTH, MCI_TRACK, 3), MCI_MAKE_MSF(2, 5, 0));
    // Only the formats tried above are accepted; frames is refused with MCIERR_BAD_TIME_FORMAT.
    EXPECT_EQ(setFormat(d, MCI_FORMAT_FRAMES), MCIERR_BAD_TIME_FORMAT);
}

TEST_F(CdAudioTest, StopAbortsAndANewPlaySupersedesTheNotification) {
    MCIDEVICEID d = open();
    ASSERT_EQ(setFormat(d, MCI_FORMAT_TMSF), 0u);
    ASSERT_EQ(playTrack(d, 3, MCI_NOTIFY), 0u);
    // A second play with notify replaces the first, so the first play's notification comes back as
    // superseded.
    ASSERT_EQ(playTrack(d, 4, MCI_NOTIFY), 0u);
    MCI_GENERIC_PARMS g{};
    ASSERT_EQ(mciSendCommandA(d, MCI_STOP, 0, ptr(&g)), 0u);
    // Notifications are posted, so they arrive only when the queue is pumped.
    platform::pumpReadyMessages();
    EXPECT_EQ(gNotes,
              (std::vector<std::pair<WPARAM, LPARAM>>{{MCI_NOTIFY_SUPERSEDED, d}, {MCI_NOTIFY_ABORTED, d}}));
    EXPECT_EQ(status(d, MCI_STATUS_MODE), MCI_MODE_STOP);
    // Nothing more arrives when the stopped play's time runs out.
    platform::runFor(70000);
    EXPECT_EQ(gNotes.size(), 2u);
}

TEST_F(CdAudioTest, ErrorsLeaveNothingOpenAndHaveTexts) {
    MCI_OPEN_PARMSA p{};
    p.lpstrDeviceType = "sequencer";
    EXPECT_EQ(mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE, ptr(&p)), MCIERR_INVALID_DEVICE_NAME);
    EXPECT_EQ(p.wDeviceID, 0u);
    MCI_GENERIC_PARMS g{};
    // Id 42 was never opened.
    EXPECT_EQ(mciSendCommandA(42, MCI_STOP, 0, ptr(&g)), MCIERR_INVALID_DEVICE_ID);

    MCIDEVICEID d = open();
    ASSERT_EQ(setFormat(d, MCI_FORMAT_TMSF), 0u);
    EXPECT_EQ(playTrack(d, 40), MCIERR_OUTOFRANGE) << "past the last track";
    // Track 0 is out of range as well as a track past the last.
    EXPECT_EQ(playTrack(d, 0), MCIERR_OUTOFRANGE);
    EXPECT_TRUE(events(Kind::Music).empty());
    ASSERT_EQ(mciSendCommandA(d, MCI_CLOSE, 0, ptr(&g)), 0u);
    EXPECT_EQ(mciSendCommandA(d, MCI_STOP, 0, ptr(&g)), MCIERR_INVALID_DEVICE_ID) << "closed";
    // A new open after the close gets a different id, so an old id can never reach the new device.
    EXPECT_NE(open(), d) << "ids are not reused";

    char text[128];
    EXPECT_EQ(mciGetErrorStringA(MCIERR_FILE_NOT_FOUND, text, sizeof text), TRUE);
    // The message comes back in CP932 and is compared after converting it to UTF-8.
    EXPECT_EQ(cp932ToUtf8(text), "ファイルが見つかりません。");
    // An error number with no message returns FALSE.
    EXPECT_EQ(mciGetErrorStringA(12345, text, sizeof text), FALSE);
    char small[5];
    mciGetErrorStringA(MCIERR_FILE_NOT_FOUND, small, sizeof small);
    // A 5-byte buffer leaves room for 4 bytes and the terminator; CP932 Japanese characters take 2
    // bytes each, so exactly two whole characters fit.
    EXPECT_EQ(std::string(small).size(), 4u) << "cut at a whole character";
}

TEST_F(CdAudioTest, EveryCallIsLoggedWithItsResult) {
    MCIDEVICEID d = open();
    // The call fails with a bad time format, yet it is still logged.
    setFormat(d, MCI_FORMAT_FRAMES);
    auto mci = events(Kind::Mci);
    ASSERT_EQ(mci.size(), 2u);
    EXPECT_EQ(mci[0].command, MCI_OPEN);
    EXPECT_EQ(mci[0].name, "cdaudio");
    EXPECT_EQ(mci[0].device, d);
    EXPECT_EQ(mci[1].command, MCI_SET);
    EXPECT_EQ(mci[1].result, MCIERR_BAD_TIME_FORMAT);
}

} // namespace
