// The damage report: the texts of each kind of target and where they stand, the width a weapon
// slot's hit asks for, the hull part's damage inside the narrow report, and the dialog over the
// main window that the report setting allows, closed by its timer or a click.
#include "tactics/damage_popup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/unit_types.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/shapes.h"
#include "platform/sys/cp932.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "shell/settings.h"
#include "support/notice_fixture.h"
#include "support/tac_unit_fixture.h"
#include "support/test_env.h"
#include "tactics/attack_resolution.h"

namespace qorv::test {
namespace {

// Base used for building hits. The selected base is stored as this number plus one.
constexpr WORD kBase = 0;

// A text of the report in UTF-8, for readable expectations.
struct Text {
    int x;
    int y;
    std::string text;
    // Defaulted equality and the printer below let whole lists of texts be compared and shown on
    // failure.
    bool operator==(const Text&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Text& t) {
    return out << "(" << t.x << ", " << t.y << ") " << t.text;
}

// Converts each CP932 text of the report to UTF-8 and keeps its position.
std::vector<Text> textsOf(const DamageReport& report) {
    std::vector<Text> out;
    for (const DamagePopupText& t : damagePopupTexts(report))
        out.push_back({t.x, t.y, cp932ToUtf8(t.text)});
    return out;
}

// Each test runs with a notice window open and the tactical message wait at speed 2. The tests
// observe the report through the headless backend's debug log, scheduled actions and virtual
// clock.
class DamagePopupTest : public TacUnitTest {
  protected:
    void SetUp() override {
        TacUnitTest::SetUp();
        window_.open();
        setTacMessSpeed(2); // 3 seconds, long enough to tell a click from the timer
        // Only log lines written after this point count for takeReports.
        logRead_ = NoticeWindow::headless().debugLog().size();
    }
    void TearDown() override {
        // Scheduled actions that never ran are dropped, so none can fire in a later test.
        NoticeWindow::headless().clearScheduled();
        window_.close();
        TacUnitTest::TearDown();
    }

    // Converts the name to CP932 and copies at most 20 bytes into a zero-filled field. A shorter
    // name leaves the rest of the field zero.
    static void name(WORD country, WORD troop, const char* utf8) {
        BYTE field[20] = {};
        const std::string text = utf8ToCp932(utf8);
        std::memcpy(field, text.data(), std::min(text.size(), sizeof field));
        setTDsName(country, troop, field);
    }

    // A ship of country 0 in squadron 3, 第５戦隊, with its starboard side at half endurance.
    static void damagedShip(WORD troop, WORD unit) {
        enter(0, troop, unit, 1, 100, 100, 1);
        name(0, troop, "試験艦");
        // Corps 3 gets kind 2 and sequence 5, which the report shows as the title 第５戦隊.
        setCpDkind(0, 3, 2);
        setCpDseqNo(0, 3, 5);
        setTDtype(0, troop, kMemberType);
        setTDnoCorps(0, troop, 3);
        // Halving one side's endurance gives that part a state other than normal, which a later
        // test asserts.
        setTDendurance(0, troop, kPartStarboard, getTDendurance(0, troop, kPartStarboard) / 2);
    }

    // The expected state text comes from the same function the report uses. The cases therefore
    // check where the state stands, not its wording.
    static std::string stateOf(WORD country, WORD troop, WORD part) {
        return cp932ToUtf8(getDamageStateName(country, troop, part, nullptr, 0));
    }

    // The reports traced since the last call.
    std::vector<std::string> takeReports() {
        const auto& log = NoticeWindow::headless().debugLog();
        std::vector<std::string> out;
        // A line counts only if it begins with "damage report"; rfind at position 0 is a prefix
        // test.
        for (std::size_t i = logRead_; i < log.size(); ++i)
            if (log[i].rfind("damage report", 0) == 0) out.push_back(cp932ToUtf8(log[i]));
        logRead_ = log.size();
        return out;
    }

    // Shows the report, running the action on it after `after` ms of virtual time; the virtual
    // milliseconds the report kept play waiting.
    static std::uint64_t show(WORD country, WORD troop, WORD part, WORD status, WORD before,
                              std::uint64_t after = 0, std::function<void(HWND)> action = {}) {
        // showDamagePopup returns only once the report closes. The action is therefore scheduled
        // first, so it runs on the dialog while it is up. The result is the virtual time that
        // passed.
        if (action) NoticeWindow::later(after, std::move(action));
        const std::uint64_t start = NoticeWindow::headless().now();
        showDamagePopup(country, troop, part, status, before);
        return NoticeWindow::headless().now() - start;
    }

    NoticeWindow window_;
    std::size_t logRead_ = 0;
};

// Checks the report lines for a ship's hull and gun, a submarine, a division, aircraft and a
// building of the battle base, both as text and as position.
TEST_F(DamagePopupTest, EachKindOfTargetHasItsLinesInTheirPlaces) {
    damagedShip(1, combat_unit::kShip);
    char gun[kArmamentNameBufferSize] = {};
    getWDsName(combat_gun::kMain, gun); // slot 0 of the ship
    enter(0, 2, combat_unit::kSub, 1, 90, 90, 0);
    name(0, 2, "試験潜");
    setTDtype(0, 2, kNoSquadronType);
    enter(1, 3, combat_unit::kDivision, 1, 80, 80, 1);
    name(1, 3, "試験師団");
    // The aircraft troop is entered with 5 as its last argument. A before value of 5 then reads as
    // 損害微小, and 7 reads as two lost.
    enter(1, 4, combat_unit::kBomber, 5, 80, 80, 5);
    name(1, 4, "試験飛行隊");
    // The division's current endurance. A before value equal to it means no loss, and 7 more means
    // 7 men lost.
    const WORD endurance = getTDendurance(1, 3, 0);
    // Selected base 1 is base 0, since the stored value is base number plus one.
    setUDselBase(kBase + 1);
    // Building 0 stands at 650 of 1000, which its report shows as " 650/1000".
    setBdDmaxEndu(kBase, 0, 1000);
    setBdDendurance(kBase, 0, 650);
    char building[32] = {};
    getBdDsName(kBase, 0, building);

    struct Case {
        const char* what;
        DamageReport report;
        std::vector<Text> texts;
    };
    // The squadron title stands at (40, 12), the troop name at (8, 28), the hit part at (8, 44)
    // and the status at (8, 60). The state sits at x 104 in the narrow report and at x 184 in the
    // wide one. A division's or aircraft's loss sits at x 80, and a building's endurance at x 64.
    // A troop in no squadron has no title line, and status 0 gives no status line.
    const Case cases[] = {
        {"a ship's hull: its damage inside the narrow report",
         {0, 1, kPartStarboard, 0x80, 0, kDamagePopupNarrow},
         {{40, 12, "第５戦隊"},
          {8, 28, "試験艦"},
          {8, 44, "右舷被弾"},
          {104, 44, stateOf(0, 1, kPartStarboard)},
          {8, 60, "火災発生"}}},
        {"a ship's gun: its name, the damage further right",
         {0, 1, kPartFirstSlot, 0x40, 0, kDamagePopupWide},
         {{40, 12, "第５戦隊"},
          {8, 28, "試験艦"},
          {8, 44, cp932ToUtf8(gun) + "被弾"},
          {184, 44, stateOf(0, 1, kPartFirstSlot)},
          {8, 60, "浸水発生"}}},
        {"a submarine in no squadron",
         {0, 2, 0, 0, 0, kDamagePopupNarrow},
         {{8, 28, "試験潜"}, {8, 44, "被弾"}, {104, 44, stateOf(0, 2, 0)}}},
        {"a division that lost nothing",
         {1, 3, 0, 0, endurance, kDamagePopupNarrow},
         {{8, 28, "試験師団"}, {8, 44, "被弾"}, {80, 44, "損害なし"}}},
        {"a division that lost men",
         {1, 3, 0, 0, static_cast<WORD>(endurance + 7), kDamagePopupNarrow},
         {{8, 28, "試験師団"}, {8, 44, "被弾"}, {80, 44, "被害数  7人"}}},
        {"aircraft that lost none",
         {1, 4, 0, 0, 5, kDamagePopupNarrow},
         {{8, 28, "試験飛行隊"}, {8, 44, "被弾"}, {80, 44, "損害微小"}}},
        {"aircraft that lost two",
         {1, 4, 0, 0, 7, kDamagePopupNarrow},
         {{8, 28, "試験飛行隊"}, {8, 44, "被弾"}, {80, 44, "被害数  2機"}}},
        {"a building of the battle base",
         {kBaseParticipant, 0, 0, 0, 900, kDamagePopupNarrow},
         {{8, 28, cp932ToUtf8(building)}, {64, 44, " 650/1000"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textsOf(c.report), c.texts) << c.what;
}

// Status 0x80 reads as fire, 0x40 as flooding, 0x20 as engine damage and 0x10 as deck damage. The
// deck is named as a flight deck for kind 0x81 and as a catapult for kind 0x85. The two magazine
// values name the side that was hit.
TEST_F(DamagePopupTest, TheStatusLineNamesEachDamageAndTheDeckByTheShipsKind) {
    damagedShip(1, combat_unit::kShip);         // kind 0x81: a flight deck
    damagedShip(2, combat_unit::kCatapultShip); // kind 0x85: a catapult
    struct Case {
        WORD troop;
        WORD status;
        const char* line; // nullptr: no status line
    };
    const Case cases[] = {
        {1, 0, nullptr},
        {1, 0x80, "火災発生"},
        {1, 0x40, "浸水発生"},
        {1, 0x20, "機関損傷"},
        {1, 0x10, "飛行甲板損傷"},
        {2, 0x10, "射出機損傷"},
        {1, kMagazineStarboard, "弾薬庫被弾右舷大破"},
        {1, kMagazinePort, "弾薬庫被弾左舷大破"},
    };
    for (const Case& c : cases) {
        const std::vector<Text> texts = textsOf({0, c.troop, kPartBow, c.status, 0, kDamagePopupNarrow});
        // The status line is the text on row 60.
        const auto status = std::find_if(texts.begin(), texts.end(), [](const Text& t) { return t.y == 60; });
        if (c.line == nullptr) {
            EXPECT_EQ(status, texts.end()) << c.status;
        } else {
            ASSERT_NE(status, texts.end()) << c.status;
            EXPECT_EQ(*status, (Text{8, 60, c.line})) << c.status;
        }
    }
}

// Hull and deck hits give a client 176 wide, and weapon slots give 256. The dialog's centre lands
// on the main window's centre.
TEST_F(DamagePopupTest, AWeaponSlotHitWidensTheReportWhichStandsCentredOverTheMainWindow) {
    damagedShip(1, combat_unit::kShip);
    struct Case {
        WORD part;
        int width;
    };
    // Both the first slot and the slot six past it take the wide size.
    for (const Case c : {Case{kPartStarboard, 176}, Case{kPartDeck, 176}, Case{kPartFirstSlot, 256},
                         Case{kPartFirstSlot + 6, 256}}) {
        SIZE client{};
        RECT place{};
        int templateId = 0;
        show(0, 1, c.part, 0, 0, 100, [&](HWND dialog) {
            templateId = dialogTemplateId(dialog);
            client = NoticeWindow::clientSize(dialog);
            GetWindowRect(dialog, &place);
        });
        EXPECT_EQ(templateId, kDamagePopupTemplate) << c.part;
        EXPECT_EQ(client.cx, c.width) << c.part;
        EXPECT_EQ(client.cy, kDamagePopupHeight) << c.part;
        // The main window is 1024 × 768 at the origin.
        EXPECT_EQ(place.left + place.right, 1024) << c.part;
        EXPECT_EQ(place.top + place.bottom, 768) << c.part;
    }
}

// Report modes 1 and 2 skip the report: show returns after no virtual time, and the scheduled
// action never runs. Mode 0 shows the report and logs one line that joins title, name, part, state
// and status with " / ".
TEST_F(DamagePopupTest, OnlyTheReportModeAllShowsItAndPlayDoesNotWaitOtherwise) {
    damagedShip(1, combat_unit::kShip);
    for (int mode : {1, 2}) {
        setReportMode(mode);
        bool shown = false;
        EXPECT_EQ(show(0, 1, kPartBow, 0, 0, 0, [&](HWND) { shown = true; }), 0u) << mode;
        // The unrun action is dropped here so it cannot fire inside the next show.
        NoticeWindow::headless().clearScheduled();
        EXPECT_FALSE(shown) << mode;
        EXPECT_TRUE(takeReports().empty()) << mode;
    }
    setReportMode(0);
    EXPECT_GT(show(0, 1, kPartBow, 0x20, 0), 0u);
    EXPECT_EQ(takeReports(), (std::vector<std::string>{"damage report: 第５戦隊 / 試験艦 / 艦首被弾 / " +
                                                       stateOf(0, 1, kPartBow) + " / 機関損傷"}));
}

// At each message speed the report is still up 20 ms before the wait ends. It closes on its own
// between the wait and 50 ms after it.
TEST_F(DamagePopupTest, TheTacticalMessageWaitClosesItOnTheVirtualClock) {
    damagedShip(1, combat_unit::kShip);
    for (int speed : {0, 1, 2}) {
        setTacMessSpeed(speed);
        const auto wait = static_cast<std::uint64_t>(getMessageWait(speed));
        int upBefore = 0;
        show(0, 1, kPartStarboard, 0, 0, wait - 20,
             [&](HWND dialog) { upBefore = dialogTemplateId(dialog); });
        // The wait is the only thing that ends it here: it is up just before and gone at once after.
        EXPECT_EQ(upBefore, kDamagePopupTemplate) << speed;
        // No action is scheduled here, so only the timer can close this report.
        const std::uint64_t waited = show(0, 1, kPartStarboard, 0, 0);
        EXPECT_GE(waited, wait) << speed;
        EXPECT_LT(waited, wait + 50) << speed;
    }
}

// A click in the client with either button at 200 ms closes the report long before the 3-second
// wait.
TEST_F(DamagePopupTest, AClickOfEitherButtonClosesItAtOnce) {
    damagedShip(1, combat_unit::kShip);
    for (int button : {0, 1}) {
        const std::uint64_t waited = show(0, 1, kPartStarboard, 0, 0, 200, [button](HWND dialog) {
            NoticeWindow::clickClient(dialog, 60, 60, button);
        });
        EXPECT_GE(waited, 200u) << button;
        EXPECT_LT(waited, 400u) << button; // the wait is 3 seconds
    }
}

// Pixels of the report's client area that are not the navy box, in a rectangle of it.
int markedPixels(HWND dialog, int left, int top, int right, int bottom) {
    HDC dc = GetDC(dialog);
    const COLORREF navy = GetPixel(dc, 150, 76);
    int marked = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (GetPixel(dc, x, y) != navy) ++marked;
    ReleaseDC(dialog, dc);
    return marked;
}

// The hull and gun states must draw within two 16-pixel characters from their x and leave the next
// 32 pixels of that row empty. A picture of each report is saved to the test output directory.
TEST_F(DamagePopupTest, TheDamageOfTheHitPartShowsInsideTheReport) {
    damagedShip(1, combat_unit::kShip);
    // The slot is cut to a quarter of its endurance, so its state is also other than normal.
    setTDendurance(0, 1, kPartFirstSlot, getTDendurance(0, 1, kPartFirstSlot) / 4);
    struct Case {
        WORD part;
        int stateX; // the state's two characters from here; the part's label ends before it
        const char* picture;
    };
    for (const Case c :
         {Case{kPartStarboard, 104, "damage_popup_hull"}, Case{kPartFirstSlot, 184, "damage_popup_gun"}}) {
        ASSERT_NE(stateOf(0, 1, c.part), "正常");
        int stateInk = 0;
        int pastState = 0;
        bool pictured = false;
        show(0, 1, c.part, 0x80, 0, 100, [&](HWND dialog) {
            stateInk = markedPixels(dialog, c.stateX, 44, c.stateX + 32, 60);
            pastState = markedPixels(dialog, c.stateX + 32, 44, c.stateX + 64, 60);
            pictured =
                platform::captureWindowPng(dialog, testOutputDir() / (std::string(c.picture) + ".png"));
        });
        EXPECT_GT(stateInk, 0) << c.part;
        EXPECT_EQ(pastState, 0) << c.part;
        EXPECT_TRUE(pictured) << c.part;
    }
}

// A building hit at base 0 is shown twice, first owned by country 1 and then by no one. Neither
// raises a message box. The flag's square, 8 to 24 across and 14 to 26 down, is painted only when
// the base has an owner.
TEST_F(DamagePopupTest, AHitOnABuildingOfAnUnownedBaseShowsNoFlagAndNoErrorBox) {
    setUDselBase(kBase + 1);
    setBdDmaxEndu(kBase, 0, 1000);
    setBdDendurance(kBase, 0, 650);
    for (BYTE owner : {BYTE{1}, kNoOwner}) {
        setBDnoCountry(kBase, owner);
        NoticeWindow::headless().clearMessageBoxLog();
        bool painted = false;
        show(kBaseParticipant, 0, 0, 0, 900, 100, [&](HWND dialog) {
            painted = markedPixels(dialog, 8, 14, 24, 26) > 0; // the flag's place
        });
        EXPECT_TRUE(NoticeWindow::headless().messageBoxLog().empty()) << int{owner};
        // Pixels are checked only when window_.pictures() is true.
        if (window_.pictures()) {
            EXPECT_EQ(painted, owner != kNoOwner) << int{owner};
        }
    }
}

} // namespace
} // namespace qorv::test
