// The information window's notices from the strategic map: each only while the window exists, the
// cursor cell packed into one word pair, and the cursor lines told only when one of them changed.
#include "strategy/map_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sys/cp932.h"
#include "platform/win_fixture.h"
#include "strategy/status_windows.h"
#include "support/info_window_recorder.h"

namespace {

using qorv::test::InfoWindowRecorder;
using Notice = InfoWindowRecorder::Notice;

class MapCommandsTest : public qorv::test::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        info_.open();
        // What the window was told before this test is forgotten with an empty round.
        clearCursorLines();
        notifyCursorLines();
        InfoWindowRecorder::forget();
    }
    void TearDown() override {
        info_.close();
        clearCursorLines();
        WindowTest::TearDown();
    }
    InfoWindowRecorder info_;
};

TEST_F(MapCommandsTest, TheCursorLinesAreToldOnlyWhenOneOfThemChanged) {
    struct Step {
        const char* what;
        int line; // -1: all emptied
        const char* text;
        bool told;
    };
    const Step steps[] = {
        {"a first name", 0, "Fleet 1", true},
        {"the same again", 0, "Fleet 1", false},
        {"the seventh line", kCursorStatusLine, "status", true},
        {"a detail line", 5, "detail", true},
        {"unchanged after a change", 5, "detail", false},
        {"a line out of range is no line", 7, "nothing", false},
        {"emptied", -1, "", true},
        {"emptied again", -1, "", false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        InfoWindowRecorder::forget();
        if (s.line < 0)
            clearCursorLines();
        else
            setCursorLine(s.line, s.text);
        notifyCursorLines();
        EXPECT_EQ(InfoWindowRecorder::count(kMsgInfoCursorLines), s.told ? 1 : 0);
    }
    EXPECT_STREQ(getCursorLine(7), "");
    EXPECT_STREQ(getCursorLine(-1), "");
}

TEST_F(MapCommandsTest, ALineTooLongIsCutAtACharacterBoundary) {
    // 47 bytes and a double-byte character would split at byte 48: the character goes whole.
    const std::string text = std::string(47, 'a') + utf8ToCp932("艦") + "b";
    setCursorLine(0, text.c_str());
    EXPECT_EQ(std::string(getCursorLine(0)), std::string(47, 'a'));
    const std::string status = std::string(40, 's');
    setCursorLine(kCursorStatusLine, status.c_str());
    EXPECT_EQ(std::string(getCursorLine(kCursorStatusLine)), std::string(kCursorStatusBytes, 's'));
    setCursorLine(1, nullptr);
    EXPECT_STREQ(getCursorLine(1), "");
}

TEST_F(MapCommandsTest, NoticesGoToTheInformationWindowOnlyWhileItExists) {
    setInfoPanelCursor(799, 399, 1);
    setInfoPanelCursor(-1, -1, 0);
    updateInfoPanel();
    notifyInfoRouteChanged();
    notifyInfoPickEnd();
    const std::vector<Notice> expected = {
        {kMsgInfoPositionPane, 1, MAKELPARAM(799, 399)},
        {kMsgInfoPositionPane, 0, MAKELPARAM(0xFFFF, 0xFFFF)},
        {kMsgInfoDatePane, 0, 0},
        {kMsgInfoRoutePane, 0, 0},
        {kMsgInfoDistancePane, 0, 0},
    };
    EXPECT_EQ(InfoWindowRecorder::notices(), expected);

    info_.close();
    InfoWindowRecorder::forget();
    setCursorLine(0, "while closed");
    notifyCursorLines();
    setInfoPanelCursor(1, 2, 1);
    updateInfoPanel();
    EXPECT_TRUE(InfoWindowRecorder::notices().empty());
    // Told of nothing while closed, the window hears of the line once it is back.
    info_.open();
    notifyCursorLines();
    EXPECT_EQ(InfoWindowRecorder::count(kMsgInfoCursorLines), 1);
}

} // namespace
