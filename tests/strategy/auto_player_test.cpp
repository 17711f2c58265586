// The tests' automatic player on the game's own dialogs: each kind is answered as a player answers
// it and logged with the game date, a menu is closed or has the item picked that was asked for, and
// a dialog the player does not know fails with its class and text.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command/embark_dialog.h"
#include "command/fleet_organize_dialog.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/troop_lifecycle.h"
#include "game/user_file.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/message_queue.h"
#include "shell/notices.h"
#include "shell/settings.h"
#include "strategy/unit_notices.h"
#include "support/auto_player.h"
#include "support/notice_fixture.h"

namespace {

using qorv::test::AutoPlayer;

class AutoPlayerTest : public qorv::test::NoticeTest {
  protected:
    void SetUp() override {
        NoticeTest::SetUp();
        setStrMessPause(1);
        const GameDate date{16, 12, 8, 6, 0, 0};
        setUDdate(&date);
        const WORD fleet = newFleetData(0);
        const DWORD at = 300 | static_cast<DWORD>(100) << 16;
        setFDposition(0, fleet, &at);
        troop_ = newTroopData(0, newCorpsData(0, fleet), 0);
        player_.start(headless());
    }
    void TearDown() override {
        player_.stop();
        NoticeTest::TearDown();
    }

    AutoPlayer player_;
    WORD troop_ = 0;
};

TEST_F(AutoPlayerTest, EachDialogIsAnsweredAsAPlayerAnswersItAndLoggedWithTheDate) {
    // A message box is answered by the backend at once; the player's next look logs it.
    EXPECT_EQ(MessageBoxA(main_, sj("本文"), sj("題"), MB_OK), IDOK);
    NoticeDesc notice{-1, -1, 0, sj("補給が届きました"), 0xFFFFFF, 0x800000, 1};
    EXPECT_EQ(showNotice(main_, &notice), nullptr);
    YesNoDesc question{-1, -1, 0, sj("進みますか"), 0xFFFFFF, 0x800000};
    EXPECT_EQ(confirmYesNo(main_, &question), 1) << "the question was answered yes";
    EXPECT_EQ(showUnitEventMessage(main_, 0, 0, 0, troop_, 11), 1);
    EXPECT_EQ(showSupplyMessage(main_, 0, 0, 0, troop_, kSupplyEventCode), 1)
        << "the supply notice's own mark";
    // The save slots' menu: closed when nothing was asked, else the item picked (then its
    // question answered yes).
    EXPECT_EQ(pickSaveSlot(main_, 0), -1);
    player_.pickMenuItem(2);
    EXPECT_EQ(pickSaveSlot(main_, 0), 2);

    EXPECT_EQ(player_.failure(), "");
    const std::vector<std::string> log = {
        "1941-12-08 Enter message box [題] 本文",
        "1941-12-08 確認 notice",
        "1941-12-08 はい question",
        "1941-12-08 click unit event",
        "1941-12-08 確認 supply event",
        "1941-12-08 close menu",
        "1941-12-08 pick menu item 2",
        "1941-12-08 はい question",
    };
    EXPECT_EQ(player_.log(), log);
}

// The organisation and embark dialogs are closed, and what they changed is put back.
TEST_F(AutoPlayerTest, TheOrganisationAndEmbarkDialogsAreClosed) {
    EXPECT_EQ(runFleetOrganizeDialog(main_, 0, kFleetsPerCountry, 0), 0);
    EXPECT_EQ(showEmbarkDialog(main_, 100, 100, 0), 0);
    EXPECT_EQ(player_.failure(), "");
    const std::vector<std::string> log = {"1941-12-08 close organisation dialog",
                                          "1941-12-08 close embark dialog"};
    EXPECT_EQ(player_.log(), log);
}

// A dialog of a template the player does not know stays up until the player gives up: the failure
// names the dialog's class, template and caption, and the game is asked to end.
INT_PTR waitingDialog(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

TEST_F(AutoPlayerTest, AWaitItCannotAnswerFailsWithTheWindowsClassAndText) {
    DialogTemplate unknown;
    unknown.id = 9901;
    unknown.caption = utf8ToCp932("謎の報告");
    unknown.width = 100;
    unknown.height = 40;
    registerDialogTemplate(unknown);
    DialogBoxParamA(nullptr, MAKEINTRESOURCEA(9901), main_, waitingDialog, 0);
    const std::string& failure = player_.failure();
    EXPECT_NE(failure.find("1941-12-08 the game waits at class \"#32770\" text \"謎の報告\" dialog 9901"),
              std::string::npos)
        << failure;
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the game was asked to end";
}

} // namespace
