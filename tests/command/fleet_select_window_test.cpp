// The fleet/squadron selection window: the candidates of a force in port, at sea and of a base
// (the unit itself never among them), no window when there is nothing to offer, a pick ending it
// with the key and the close box with none; and the list for a person to look at, its picked row
// in yellow.
#include "command/fleet_select_window.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "data/fleet_table.h"
#include "data/unit_lists.h"
#include "platform/win/controls_listbox.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "support/list_fixture.h"
#include "support/test_env.h"
#include "support/window_pixels.h"

namespace {

class FleetSelectKeysTest : public qorv::test::UnitListTest {
  protected:
    static std::vector<WORD> keys(WORD country, WORD unit, WORD kind) {
        std::array<WORD, kFleetSelectCapacity> out{};
        const int n = listFleetSelectKeys(country, unit, kind, out);
        return {out.begin(), out.begin() + n};
    }
};

TEST_F(FleetSelectKeysTest, InPortTheBasesOwnForcesComeFirstAndTheUnitItselfIsLeftOut) {
    const WORD fleet = putFleet(0, 0);
    // Alone in port: the base's air units and garrison are still offered.
    EXPECT_EQ(keys(0, fleet, 0), (std::vector<WORD>{0xA000, 0xA100}));
    const WORD other = putFleet(0, 0);
    const WORD squadron = putSquadron(0, 1, 96, 0);
    const WORD squadronKey = static_cast<WORD>(kSquadronKeyMark | squadron);
    EXPECT_EQ(keys(0, fleet, 0), (std::vector<WORD>{0xA000, 0xA100, other, squadronKey}));
    EXPECT_EQ(keys(0, squadron, 1), (std::vector<WORD>{0xA000, 0xA100, fleet, other}));
    // A base offers the forces there, not its own units.
    EXPECT_EQ(keys(10, 0, 0), (std::vector<WORD>{fleet, other, squadronKey}));
    EXPECT_EQ(getUnitStayBase(0, squadron, 1), 0);
    EXPECT_EQ(getUnitStayBase(10, 0, 0), kPlaceAtSea);
}

TEST_F(FleetSelectKeysTest, AtSeaWithNothingInRangeTheWindowIsNotShown) {
    const WORD fleet = putFleet(0, 225, 300, 100);
    EXPECT_EQ(getUnitStayBase(0, fleet, 0), kPlaceAtSea);
    EXPECT_TRUE(keys(0, fleet, 0).empty());
    FleetSelectWindow window;
    EXPECT_EQ(runFleetSelectWindow(window, nullptr, 0, fleet, 0), kNoFleetPicked);
    EXPECT_EQ(window.own, nullptr);
}

class FleetSelectWindowTest : public qorv::test::NoticeTest {
  protected:
    void SetUp() override {
        NoticeTest::SetUp();
        for (WORD& f : fleets_) {
            f = newFleetData(0);
            bresetFDstatus(0, f, 0x08);
            const DWORD at = 0;
            setFDposition(0, f, &at);
            bsetFDstatus(0, f, 0x80);
        }
    }
    std::array<WORD, 2> fleets_{};
};

TEST_F(FleetSelectWindowTest, APickEndsItWithTheKeyAndTheCloseBoxWithNone) {
    struct Case {
        int row; // clicked, -1 for the close box
        WORD picked;
    };
    const Case cases[] = {{-1, kNoFleetPicked}, {0, 0xA000}, {2, fleets_[1]}, {5, kNoFleetPicked}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        FleetSelectWindow window;
        later(20, [&c](HWND w) {
            if (c.row < 0) {
                PostMessageA(w, WM_CLOSE, 0, 0);
                return;
            }
            clickClient(w, 40, 8 + 18 * c.row + 8);
            // A click on an empty row leaves the window up, to be closed.
            if (c.row >= 3) later(50, [](HWND up) { PostMessageA(up, WM_CLOSE, 0, 0); });
        });
        EXPECT_EQ(runFleetSelectWindow(window, main_, 0, fleets_[0], 0), c.picked);
    }
}

class FleetSelectWindowGallery : public FleetSelectWindowTest {};

TEST_F(FleetSelectWindowGallery, ThePickedRowIsYellowTheOthersNavy) {
    if (!pictures()) QORV_MISSING("the build's data tree is not made");
    FleetSelectWindow window;
    std::vector<COLORREF> picked, other, yellow, navy;
    later(20, [&](HWND w) {
        HWND list = GetDlgItem(w, kFleetSelectList);
        SendMessageA(list, LB_SETCURSEL, 1, 0);
        UpdateWindow(list);
        picture("fleet_select_window");
        // The right end of row 1 (picked) and of row 0, clear of flag and text.
        picked = qorv::test::windowPixels(w, 120, 8 + 18 + 2, 8, 8);
        other = qorv::test::windowPixels(w, 120, 8 + 2, 8, 8);
        yellow =
            qorv::test::referencePixels(w, 0, 0, 8, 8, [] { fillBox(0, 0, 8, 8, PALETTERGB(255, 204, 51)); });
        navy = qorv::test::referencePixels(w, 0, 0, 8, 8, [] { fillBox(0, 0, 8, 8, PALETTERGB(0, 0, 128)); });
        PostMessageA(w, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(runFleetSelectWindow(window, main_, 0, fleets_[0], 0), kNoFleetPicked);
    ASSERT_FALSE(picked.empty()) << "the window was looked at while it stood";
    EXPECT_EQ(picked, yellow);
    EXPECT_EQ(other, navy);
}

} // namespace
