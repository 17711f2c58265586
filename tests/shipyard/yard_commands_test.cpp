// The order phase's production command: the menu of a home base offers what the base serves, and
// the map's music comes back only when a deployment dialog ran.
#include "shipyard/yard_commands.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "command/deployment_frame.h"
#include "data/country_table.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "shell/cd_music.h"
#include "shell/popup_menus.h"
#include "shell/settings.h"
#include "shipyard/deployment_dialogs.h"
#include "strategy/strategic_map_view.h"
#include "support/notice_fixture.h"

namespace {

// The suite keeps the name it had beside the unit notices, where the production menu was once.
class UnitNoticesTest : public qorv::test::NoticeTest {};

// The production menu's mask, read by its painter.
std::uint32_t gMenuMask = 0;
void recordMask(const SelectMenuDesc* desc) {
    gMenuMask = desc->mask;
    drawMenuItems(desc);
}

TEST_F(UnitNoticesTest, TheProductionMenuOffersWhatTheHomeBaseServes) {
    loadNavalBases();
    setMenuDrawProc(recordMask);
    struct Case {
        BYTE home;
        std::uint32_t mask;
    };
    // America's own port, Britain's port (not its own) and its own base without a port.
    for (const Case c : {Case{1, 0xE0000000u}, Case{2, 0x20000000u}, Case{5, 0x20000000u}}) {
        setCDnoBase(1, c.home);
        gMenuMask = 0;
        later(10, [](HWND w) { clickClient(w, 10, 10, 1); });
        EXPECT_EQ(openProductionMenu(main_, 1), 0);
        EXPECT_EQ(gMenuMask, c.mask) << "home " << int(c.home);
    }
    // The one item offered without a home base is " 師団" and choosing it runs its dialog, which is
    // closed again.
    later(10, [](HWND w) { clickClient(w, 24, 24); });
    bool shown = false;
    later(40, [&shown](HWND) {
        shown = deployTabWindow() != nullptr && dialogTemplateId(deployTabWindow()) == kDivisionDeployDialog;
        PostMessageA(deployTabWindow(), WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(openProductionMenu(main_, 1), 1);
    EXPECT_TRUE(shown);
    EXPECT_EQ(deployTabWindow(), nullptr);
}

TEST_F(UnitNoticesTest, TheDeployCommandBringsTheMapMusicBackOnlyWhenADialogRan) {
    loadNavalBases();
    setCDnoBase(0, 0);
    setMusicMode(1);
    ASSERT_NE(getStrMapMusicTrack(), 1u);
    playCDTrack(1, 0);
    later(10, [](HWND w) { clickClient(w, 10, 10, 1); });
    runDeployCommand(main_);
    EXPECT_EQ(getCurrentCDTrack(), 1);
    later(10, [](HWND w) { clickClient(w, 24, 24); });
    later(40, [](HWND) { PostMessageA(deployTabWindow(), WM_CLOSE, 0, 0); });
    runDeployCommand(main_);
    EXPECT_EQ(getCurrentCDTrack(), static_cast<int>(getStrMapMusicTrack()));
}

} // namespace
