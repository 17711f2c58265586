// The strategic HQ window over the notice fixture's main window and the build's map pictures: the
// size button's round of sizes and what the small size shows, the layer switches kept in the ini
// file, the base filter's ranges set through its two dialogs and cleared on every opening, and the
// view it frames, follows and moves (a drag that loses the mouse moves nothing).
#include "command/strategic_hq_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Class/window_handles.h"
#include "command/strategic_side_windows.h"
#include "data/base_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "strategy/main_mode.h"
#include "strategy/status_windows.h"
#include "support/notice_fixture.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

class StrHqWindowTest : public qorv::test::NoticeTest {
  protected:
    void SetUp() override {
        NoticeTest::SetUp();
        const fs::path game = fs::path(QORV_DATA_DIR) / "game";
        for (const char* file : {"WORLDMAB.KTQ", "WORLDMAM.KTQ", "WORLDMAS.KTQ", "HQSIZE.KTQ"})
            if (!fs::exists(game / file)) QORV_MISSING(std::string("the build's data tree (") + file + ")");
        if (!pictures()) QORV_MISSING("the build's window pictures");
        const auto dir = qorv::test::makeScratchDir("str_hq_window");
        gIniPath = (dir / "qorv.ini").string();
        fs::remove(dir / "qorv.ini");
        WNDCLASSA wc{};
        wc.lpfnWndProc = strHqWindowProc;
        wc.lpszClassName = getWindowClassName(kStrHqSlot);
        RegisterClassA(&wc);
    }
    void TearDown() override {
        if (HWND window = getWindowHandle(kStrHqSlot)) DestroyWindow(window);
        NoticeTest::TearDown();
    }
    void open() {
        window_ = openStrHq();
        ASSERT_NE(window_, nullptr);
        ASSERT_EQ(getWindowHandle(kStrHqSlot), window_);
    }
    void command(int id) const { SendMessageA(window_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    void mouse(UINT message, int x, int y) const {
        SendMessageA(window_, message, message == WM_MOUSEMOVE ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
    }
    static POINT view() {
        WORD v[2] = {};
        getUDviewPos(v);
        return POINT{v[0], v[1]};
    }
    static int viewHeight() {
        WORD size[2] = {};
        getMapViewPixelSize(size);
        return size[1];
    }

    HWND window_ = nullptr;
};

TEST_F(StrHqWindowTest, TheSizeButtonStepsLargeSmallMediumAndTheSmallSizeShowsOnlyTheButton) {
    open();
    struct Case {
        SIZE client;
        bool switches; // the layer switches and the filter button are shown
    };
    const Case cases[] = {{{640, 376}, true}, {{160, 108}, false}, {{320, 188}, true}, {{640, 376}, true}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        if (i > 0) command(kHqSizeButton);
        const SIZE client = clientSize(window_);
        EXPECT_EQ(client.cx, cases[i].client.cx);
        EXPECT_EQ(client.cy, cases[i].client.cy);
        HWND toolbar = getStrHqToolbar();
        ASSERT_NE(toolbar, nullptr);
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(toolbar, kHqSizeButton)));
        EXPECT_EQ(IsWindowVisible(GetDlgItem(toolbar, kHqFleetSwitch)) != 0, cases[i].switches);
        EXPECT_EQ(IsWindowVisible(GetDlgItem(toolbar, kHqFilterButton)) != 0, cases[i].switches);
        // Only the large size has room for the supply-line switch.
        EXPECT_EQ(IsWindowVisible(GetDlgItem(toolbar, kHqSupplySwitch)) != 0, client.cx == 640);
    }
    // The size is kept for the next opening.
    command(kHqSizeButton);
    SendMessageA(window_, WM_CLOSE, 0, 0);
    open();
    EXPECT_EQ(readStrHqSize(), kHqSmall);
    EXPECT_EQ(clientSize(window_).cx, 160);
    // Nothing is entered in the small size's grid, and hovering over any base says nothing.
    for (WORD b = 0; b < getSDnumBase(); ++b) {
        WORD cell[2] = {};
        getBDposition(b, cell);
        const POINT at = scaleHqCell(kHqSmall, cell[0], cell[1]);
        EXPECT_EQ(readStrHqGrid(at.x, at.y).code, 0);
        mouse(WM_MOUSEMOVE, at.x, at.y + kHqMapTop);
        EXPECT_STREQ(getStrHqInfoText(), "");
    }
}

TEST_F(StrHqWindowTest, ALayerSwitchIsKeptInTheIniFileWhenTheWindowCloses) {
    open();
    CheckDlgButton(getStrHqToolbar(), kHqFleetSwitch, BST_UNCHECKED);
    command(kHqFleetSwitch);
    EXPECT_EQ(getStrHqSwitches().fleets, 0);
    SendMessageA(window_, WM_CLOSE, 0, 0);
    char value[8] = {};
    readIniString("WINDOW", "StrHqFleetSwitch", "", value, sizeof value);
    EXPECT_STREQ(value, "OFF");
    readIniString("WINDOW", "StrHqAirSwitch", "", value, sizeof value);
    EXPECT_STREQ(value, "ON");
    open();
    EXPECT_EQ(getStrHqSwitches().fleets, 0);
    EXPECT_EQ(IsDlgButtonChecked(getStrHqToolbar(), kHqFleetSwitch), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(getStrHqToolbar(), kHqAirSwitch), BST_CHECKED);
}

TEST_F(StrHqWindowTest, TheRangesTickedThroughTheTwoDialogsHoldUntilTheWindowOpensAgain) {
    open();
    // In the filter dialog, 備蓄; in the range dialog, the first box, then both dialogs closed.
    later(100, [](HWND filter) { clickClient(filter, 24, 28); });
    later(300, [](HWND ranges) {
        EXPECT_EQ(dialogTemplateId(ranges), kHqRangeDialog);
        clickClient(ranges, 8, 24);
    });
    later(400, [](HWND ranges) { PostMessageA(ranges, WM_CLOSE, 0, 0); });
    later(600, [](HWND filter) {
        EXPECT_EQ(dialogTemplateId(filter), kHqBaseFilterDialog);
        PostMessageA(filter, WM_RBUTTONDOWN, 0, MAKELPARAM(30, 30));
    });
    command(kHqFilterButton);
    HqLayerSwitches sw = getStrHqSwitches();
    EXPECT_EQ(sw.filter, 1);
    EXPECT_EQ(sw.ranges[0], 1);
    EXPECT_EQ(sw.ranges[1], 0);
    SendMessageA(window_, WM_CLOSE, 0, 0);
    open();
    sw = getStrHqSwitches();
    EXPECT_EQ(sw.filter, 0);
    EXPECT_EQ(sw.ranges[0], 0);
    EXPECT_EQ(sw.ranges[1], 0);
}

TEST_F(StrHqWindowTest, ADragMovesTheMainViewOnlyWhileTheWindowKeepsTheMouse) {
    open();
    const WORD start[2] = {800, 400};
    setUDviewPos(start);
    SendMessageA(window_, kMsgMapRedraw, 0, 0);
    EXPECT_EQ(getStrHqDrawnView().x, 800);

    // The capture taken by another window: the frame moved, the view did not.
    mouse(WM_LBUTTONDOWN, 300, 100);
    SetCapture(main_);
    mouse(WM_MOUSEMOVE, 320, 120);
    mouse(WM_LBUTTONUP, 320, 120);
    ReleaseCapture();
    EXPECT_EQ(view().x, 800);
    EXPECT_EQ(view().y, 400);

    // Kept: the view follows, in 16-pixel steps; a press near the bottom keeps it on the map.
    mouse(WM_LBUTTONDOWN, 300, 100);
    mouse(WM_MOUSEMOVE, 320, 28 + 319);
    mouse(WM_LBUTTONUP, 320, 28 + 319);
    const POINT moved = view();
    EXPECT_EQ(moved.x, 3200);
    EXPECT_EQ(moved.x % 16, 0);
    EXPECT_LE(moved.y, 3200 - viewHeight());
    EXPECT_GT(moved.y, 400);
    EXPECT_EQ(getStrHqDrawnView().x, moved.x);
    EXPECT_EQ(getStrHqDrawnView().y, moved.y);
}

TEST_F(StrHqWindowTest, TheMainViewMovingElsewhereIsFramedAgainWrappingPastTheEastEdge) {
    const WORD viewSize[2] = {640, 400};
    setMapViewPixelSize(viewSize);
    open();
    const WORD east[2] = {6320, 800};
    setUDviewPos(east);
    SendMessageA(window_, kMsgMapRedraw, 0, 0);
    EXPECT_EQ(getStrHqDrawnView().x, 6320);
    WORD size[2] = {};
    getMapViewPixelSize(size);
    const auto frames = getStrHqFrames();
    const auto expected = hqViewFrames(kHqLarge, 6320, 800, size[0], size[1]);
    EXPECT_EQ(frames[0].left, expected[0].left);
    EXPECT_EQ(frames[0].right, 639);
    EXPECT_EQ(frames[1].left, expected[1].left);
    EXPECT_EQ(frames[1].right, expected[1].right);
    EXPECT_EQ(frames[1].left, 0);
}

} // namespace
