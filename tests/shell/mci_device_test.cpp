// The MCI device object of the movie player and its error objects.
#include "platform/media/avi_file.h"
#include "platform/media_fixture.h"
#include "platform/sys/cp932.h"
#include "shell/mci_device.h"

namespace {

using qorv::test::MediaTest;

// Records the wParam of each MM_MCINOTIFY the host window receives, in order; SetUp clears it
// before each test.
std::vector<WPARAM> gNotes;
LRESULT hostProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == MM_MCINOTIFY) gNotes.push_back(wp);
    return DefWindowProcA(w, m, wp, lp);
}

class MciDeviceTest : public MediaTest {
  protected:
    // Creates a visible 160 × 112 popup whose procedure is hostProc. It is the parent of the movie
    // window and the window that play notifies.
    void SetUp() override {
        MediaTest::SetUp();
        gNotes.clear();
        registerPlainClass("MovieHost", hostProc);
        host = CreateWindowExA(0, "MovieHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 160, 112, nullptr, nullptr,
                               nullptr, nullptr);
    }
    // A two-frame 8 × 8 movie, made here.
    std::string writeMovie(const char* name) {
        // Builds a two-frame 8 × 8 movie at 50000 µs per frame, 0.1 s in all, with every pixel
        // byte 3. It is written into the data folder, and its path is returned in cp932.
        platform::AviMovie m;
        m.width = m.height = 8;
        m.microsecondsPerFrame = 50000;
        m.frames.assign(2, std::vector<std::uint8_t>(64, 3));
        auto bytes = platform::aviFileBytes(m, false);
        qorv::test::writeFileBytes(dataDir() / name, std::string(bytes.begin(), bytes.end()));
        return utf8ToCp932((dataDir() / name).string());
    }
    HWND host = nullptr;
};

// Once opened, the movie window is a child of the host, and the movie is 2 frames long. Stopping a
// playing movie delivers MCI_NOTIFY_ABORTED after pending messages are pumped. A second play, run
// for 200 ms against the 100 ms movie, adds MCI_NOTIFY_SUCCESSFUL. Closing clears the id and
// destroys the window, after which a status query returns 0.
TEST_F(MciDeviceTest, OpensShowsPlaysAndStopsAMovieInAChildWindow) {
    const std::string file = writeMovie("Ta002.AVI");
    MciDevice device;
    ASSERT_NO_THROW(device.openWithParent(host, "avivideo", file.c_str()));
    ASSERT_NE(device.deviceId(), 0u);
    HWND screen = reinterpret_cast<HWND>(device.status(MCI_ANIM_STATUS_HWND));
    ASSERT_TRUE(IsWindow(screen));
    EXPECT_EQ(GetParent(screen), host);
    EXPECT_TRUE(GetWindowLongA(screen, GWL_STYLE) & WS_CHILD);

    EXPECT_EQ(device.window(SW_SHOW, nullptr), 0u);
    EXPECT_TRUE(IsWindowVisible(screen));
    EXPECT_EQ(device.status(MCI_STATUS_LENGTH), 2u);
    EXPECT_EQ(device.play(host), 0u);
    EXPECT_EQ(device.status(MCI_STATUS_MODE), MCI_MODE_PLAY);
    EXPECT_EQ(device.simpleCommand(MCI_STOP, nullptr), 0u);
    EXPECT_EQ(device.status(MCI_STATUS_MODE), MCI_MODE_STOP);
    platform::pumpReadyMessages();
    EXPECT_EQ(gNotes, std::vector<WPARAM>{MCI_NOTIFY_ABORTED});

    // Played again to its end, the host hears of it.
    EXPECT_EQ(device.play(host), 0u);
    platform::runFor(200);
    EXPECT_EQ(gNotes, (std::vector<WPARAM>{MCI_NOTIFY_ABORTED, MCI_NOTIFY_SUCCESSFUL}));
    EXPECT_EQ(device.close(), 0u);
    EXPECT_EQ(device.deviceId(), 0u) << "a closed device keeps no id to close again";
    EXPECT_FALSE(IsWindow(screen));
    EXPECT_EQ(device.status(MCI_STATUS_MODE), 0u) << "a failed query gives 0";
}

// Opening a file that is not there throws an AppError with code 0 whose text is the path, and
// leaves the device without an id. Its report shows the open-failure message captioned with that
// path.
TEST_F(MciDeviceTest, AFailedOpenThrowsAnErrorThatReportsItself) {
    MciDevice device;
    const std::string missing = utf8ToCp932((dataDir() / "AviFile/Ta061.AVI").string());
    try {
        device.openWithParent(host, "avivideo", missing.c_str());
        FAIL() << "no error thrown";
    } catch (const AppError& e) {
        EXPECT_EQ(device.deviceId(), 0u);
        EXPECT_EQ(e.code(), 0u);
        EXPECT_EQ(std::string(e.text().c_str()), missing);
        qorv::test::freshHeadless();
        e.report(host);
        EXPECT_EQ(qorv::test::shownBoxTexts(),
                  std::vector<std::string>{"マルチメディアデバイスをオープンできませんでした"});
        EXPECT_EQ(qorv::test::shownBoxCaptions(), std::vector<std::string>{cp932ToUtf8(missing)});
    }
}

// The kind and code of the error choose the message: MciError with code 0 gives the open-failure
// text, MciError with a nonzero code gives the device-error text, and a plain AppError gives an
// empty text. In every case the error's own text is the caption.
TEST_F(MciDeviceTest, ErrorReportsByKindAndCode) {
    const struct {
        const char* name;
        std::unique_ptr<AppError> error;
        const char* text;
    } cases[] = {
        {"open failure", std::make_unique<MciError>(sj("映像"), 0),
         "マルチメディアデバイスをオープンできませんでした"},
        {"device failure", std::make_unique<MciError>(sj("映像"), MCIERR_INVALID_FILE),
         "マルチメディアデバイスにエラーが発生しました"},
        {"plain error", std::make_unique<AppError>(sj("映像"), 7), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh headless setup empties the record of shown message boxes, so each case sees only
        // its own box.
        qorv::test::freshHeadless();
        c.error->report(host);
        EXPECT_EQ(qorv::test::shownBoxTexts(), std::vector<std::string>{c.text});
        EXPECT_EQ(qorv::test::shownBoxCaptions(), std::vector<std::string>{"映像"});
    }
}

} // namespace
