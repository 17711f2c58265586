// The option-armament lists over the tiny campaign's fighter type: which slots they offer, the mark
// of the load in use, the re-arm question of the tactical mode and what the rows show.
#include "command/option_armaments.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/corps_table.h"
#include "data/data_module.h"
#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/notices.h"
#include "support/notice_fixture.h"
#include "support/test_env.h"
#include "support/unit_fixture.h"
#include "support/window_pixels.h"

namespace {

namespace unit = qorv::test::campaign_unit;

constexpr WORD kTorpedo = qorv::test::tiny_gun::kTorpedo; // "45cm魚雷"
constexpr WORD kRay = qorv::test::tiny_gun::kRay;         // "怪力線"

// Each test loads the tiny armament file from a scratch directory, which must give the full table,
// and gives country 0 one fighter troop outside any fleet.
class OptionArmamentTest : public qorv::test::NoticeTest {
  protected:
    void SetUp() override {
        NoticeTest::SetUp();
        const auto dir = qorv::test::makeScratchDir("option_armament");
        qorv::test::writeBytes(dir / "tiny2.arm", qorv::test::makeTinyArmamentFile2());
        ASSERT_EQ(loadArmamentFile2((dir / "tiny2.arm").c_str()), kOtherArmamentTableSize);
        troop_ = newTroopData(0, kCorpsOutsideFleet, unit::kFighter);
        setUDmode(0);
    }
    void TearDown() override {
        headless().clearScheduled();
        NoticeTest::TearDown();
    }
    // The fighter's weapon slots 2-6: armament (0 none) and count.
    static void loads(std::array<std::pair<WORD, BYTE>, 5> slots) {
        // Slot i of the array is weapon slot 2 + i. The armament is stored plus one,
        // little-endian, with 0 as an empty slot, and byte 2 holds the count.
        BYTE* record = pgetUDrecord(unit::kFighter);
        for (WORD i = 0; i < 5; ++i) {
            BYTE* weapon = record + unit_field::kWeapons + (2 + i) * kWeaponSlotSize;
            storeLe16(weapon, slots[i].first == 0 ? 0 : static_cast<WORD>(slots[i].first + 1));
            weapon[2] = slots[i].second;
        }
    }
    static int questions() {
        int n = 0;
        // rfind from position 0 matches only lines that begin with "question".
        for (const std::string& line : headless().debugLog())
            n += line.rfind("question", 0) == 0 ? 1 : 0;
        return n;
    }
    // A press on the dialog's button.
    static void clickItem(HWND dialog, int id) {
        RECT r{};
        GetWindowRect(GetDlgItem(dialog, id), &r);
        // The centre of the control, turned into dialog client coordinates for clickClient.
        POINT c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ScreenToClient(dialog, &c);
        clickClient(dialog, c.x, c.y);
    }
    static std::vector<std::string> notices() {
        std::vector<std::string> out;
        for (const std::string& line : headless().debugLog())
            if (line.rfind("notice", 0) == 0) out.push_back(cp932ToUtf8(line));
        return out;
    }
    // Row r of the list, in its client area.
    static POINT row(int r) { return {40, 8 + 16 * r + 8}; }
    WORD troop_ = 0;
};

TEST_F(OptionArmamentTest, TheListOffersTheLoadedSlotsInOrderWithTheOneInUseMarked) {
    struct Case {
        const char* what;
        std::array<std::pair<WORD, BYTE>, 5> slots;
        WORD inUse;
        std::vector<WORD> entries;
    };
    // Entries are slot numbers 2 to 6, with empty slots skipped. kArmamentInUse is added only to
    // the entry equal to inUse, so inUse 0 marks none.
    const Case cases[] = {
        {"no optional load", {}, 0, {}},
        {"one load carried", {{{kTorpedo, 2}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 2, {2 | kArmamentInUse}},
        {"one load not carried", {{{0, 0}, {0, 0}, {kRay, 1}, {0, 0}, {0, 0}}}, 0, {4}},
        {"three loads, the last carried",
         {{{kTorpedo, 2}, {0, 0}, {kRay, 1}, {0, 0}, {kTorpedo, 4}}},
         6,
         {2, 4, 6 | kArmamentInUse}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loads(c.slots);
        std::array<WORD, kArmamentSlotCount> entries{};
        const int n = listOptionArmaments(unit::kFighter, c.inUse, entries);
        EXPECT_EQ(std::vector<WORD>(entries.begin(), entries.begin() + n), c.entries);
    }
}

TEST_F(OptionArmamentTest, ATypeWithoutOptionalLoadsSaysSoAndGivesNothing) {
    loads({});
    later(20, [](HWND w) { clickItem(w, kNoticeOkId); });
    EXPECT_EQ(selectOptionArmament(main_, 100, 100, 0, troop_), -1);
    EXPECT_EQ(notices(), (std::vector<std::string>{"notice: オプション兵装はありません"}));
}

TEST_F(OptionArmamentTest, OnlyTheTacticalModeAsksBeforeAnotherLoadAndNoKeepsTheListOpen) {
    loads({{{kTorpedo, 2}, {0, 0}, {kRay, 1}, {0, 0}, {0, 0}}});
    // The load in use is slot 2, the torpedo, which is row 0; row 1 is the ray in slot 4.
    setTDkGunHead(0, troop_, 0, 2);
    struct Case {
        const char* what;
        BYTE mode;
        int row;
        std::vector<int> answers; // the questions' answers in turn: kYesId or kNoId
        int result;
    };
    const Case cases[] = {
        {"strategic mode, another load", 0, 1, {}, 4},
        {"tactical mode, the load in use", 1, 0, {}, 2 | kArmamentInUse},
        {"tactical mode, another load, yes", 1, 1, {kYesId}, 4},
        {"tactical mode, another load, no then yes", 1, 1, {kNoId, kYesId}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless().clearDebugLog();
        setUDmode(c.mode);
        std::uint64_t t = 20;
        const POINT at = row(c.row);
        // The row is clicked at 20 ms and each answer 20 ms later; after a no the row is clicked
        // again, giving 20, 40, 60 and 80 ms.
        later(t, [at](HWND w) { clickClient(w, at.x, at.y); });
        for (int answer : c.answers) {
            later(t += 20, [answer](HWND w) { clickItem(w, answer); });
            // After a "no" the list is still there to pick from again.
            if (answer == kNoId) later(t += 20, [at](HWND w) { clickClient(w, at.x, at.y); });
        }
        EXPECT_EQ(selectOptionArmament(main_, 0, 0, 0, troop_), c.result);
        // One question is counted for each answer, so the strategic mode and a pick of the load in
        // use ask none.
        EXPECT_EQ(questions(), static_cast<int>(c.answers.size()));
        // Steps left unrun are dropped before the next case's dialog opens.
        headless().clearScheduled();
    }
}

TEST_F(OptionArmamentTest, AGroupsListMarksNoSlotWhileTheGroupedViewHoldsNone) {
    loads({{{kTorpedo, 2}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}});
    // y = 16 is mid-row 0, the torpedo in slot 2, which comes back without the in-use mark.
    later(20, [](HWND w) { clickClient(w, 40, 16); });
    EXPECT_EQ(selectGroupOptionArmament(main_, 0, 0, 0, unit::kFighter, 0), 2);
}

// The list for a person to look at (option_armament_list.png), its rows checked against what they
// should show.
class OptionArmamentGallery : public OptionArmamentTest {};

TEST_F(OptionArmamentGallery, TheRowsShowNameAndCountWithInfinityFor255AndTheLoadInUseInWhite) {
    if (!pictures()) QORV_MISSING("the build's data tree is not made");
    loads({{{kTorpedo, 255}, {kRay, 4}, {0, 0}, {0, 0}, {0, 0}}});
    // The torpedo in slot 2 is the load in use, drawn in kDialogText; the ray is drawn in
    // 0x00FF8000.
    setTDkGunHead(0, troop_, 0, 2);
    std::vector<COLORREF> shown, expected;
    later(20, [&](HWND w) {
        picture("option_armament_list");
        shown = qorv::test::windowPixels(w, 8, 8, 160, 32);
        // Separator lines lie at the bottom pixel of each 16-pixel row (y 23 and 39), and the
        // counts are drawn at x = 144, three digits wide.
        expected = qorv::test::referencePixels(w, 8, 8, 160, 32, [] {
            fillBox(8, 8, 160, 32, kDialogPanel);
            drawLine(8, 23, 167, 23, 0x02FF0000);
            drawLine(8, 39, 167, 39, 0x02FF0000);
            drawText(8, 8, sj("45cm魚雷"), kDialogText);
            drawText(144, 8, sj("∞"), kDialogText);
            drawText(8, 24, sj("怪力線"), 0x00FF8000);
            drawNumber(144, 24, 4, 0x00FF8000, 3, 0);
        });
        clickClient(w, 40, 16, 1); // the right button: closed without a choice
    });
    EXPECT_EQ(selectOptionArmament(main_, 0, 0, 0, troop_), -1);
    // The pixels are taken inside the scheduled step, so an empty result means the step never ran
    // while the list was open.
    ASSERT_FALSE(shown.empty()) << "the list was looked at while it stood";
    EXPECT_EQ(shown, expected);
}

} // namespace
