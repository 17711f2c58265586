// The sheets as the lists of the subsystems below the story open them: through the openers handed
// over as the program starts (shell/weapon_sheets.h, game/hook_hand_over.h), each to its own window.
#include "flow/weapon_detail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/weapon_sheets.h"
#include "support/notice_fixture.h"

namespace {

namespace unit = qorv::test::campaign_unit;

using SheetOpenersTest = qorv::test::NoticeTest;

std::string caption(HWND window) {
    char text[64] = {};
    GetWindowTextA(window, text, sizeof text);
    return cp932ToUtf8(text);
}

TEST_F(SheetOpenersTest, EachOpenerOfTheListsBelowReachesItsSheet) {
    const WORD ship = newReserveShip(0, unit::kBattleship);
    const WORD division = newReserveShip(0, unit::kInfantry);
    HWND sheet = showWeaponSheet(main_, 0, ship);
    ASSERT_NE(sheet, nullptr) << "the modeless sheet of a troop";
    EXPECT_EQ(caption(sheet), "兵器性能");
    DestroyWindow(sheet);

    // The modal windows, each read while it is up and closed.
    struct Case {
        const char* what;
        void (*open)(HWND owner, WORD country, WORD troopOrType);
        WORD subject;
        std::string caption;
    };
    const Case cases[] = {
        {"a unit type's detail", [](HWND owner, WORD, WORD type) { openWeaponDetail(owner, type); },
         unit::kBattleship, "兵器詳細"},
        {"a troop's detail", openWeaponDetailOfUnit, ship, "兵器詳細"},
        {"a division's ability", openUnitAbilityDetail, division, "能力"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string seen;
        later(10, [&seen](HWND w) {
            seen = caption(w);
            PostMessageA(w, WM_CLOSE, 0, 0);
        });
        c.open(main_, 0, c.subject);
        headless().clearScheduled();
        EXPECT_EQ(seen, c.caption);
    }
}

} // namespace
