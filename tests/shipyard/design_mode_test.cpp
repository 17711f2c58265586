// The ship-design mode driven through its entries with the test's answers: the design menu by what
// designs exist (only deletion once 64 types stand, a cancelled deletion deleting nothing), naming,
// the readout's track clicked, the right button reopening the menu, the reference and delete lists'
// classes and rows, and the developer key at the mode's start.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "data/country_table.h"
#include "data/design_requirements.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/ship_designs.h"
#include "data/unit_types.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/sys/cp932.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "shell/data_files.h"
#include "shell/palette.h"
#include "shipyard/design_menu_window.h"
#include "shipyard/design_mode.h"
#include "shipyard/design_readout.h"
#include "shipyard/design_requests.h"
#include "shipyard/design_rules.h"
#include "shipyard/working_design.h"
#include "support/data_fixture.h"
#include "support/design_fixture.h"
#include "support/env_guard.h"
#include "support/test_env.h"
#include "support/troop_fixture.h"

namespace {

using namespace qorv::test;

constexpr WORD kShipLines = 0; // the production category of ships

// Holds the scripted replies and a record of every prompt shown. The hooks below reach it only
// through gAnswers, because they are captureless lambdas.
struct Answers {
    std::deque<int> menus; // -1 when they run out
    std::vector<std::vector<std::string>> menusShown;
    // One mask is kept for each menu shown, in the same order as menusShown.
    std::vector<DWORD> masks;
    std::vector<std::string> notices;
    std::vector<std::string> questions;
    // Every yes/no question gets this same reply.
    int yesNo = 0;
    // The number prompt always returns -1 and only counts how often it is asked.
    int numbersAsked = 0;
    std::deque<WORD> lists; // 65535 when they run out
    std::vector<BYTE> listsShown;
    std::string typed; // the name the player types (UTF-8)
};
// Points at the running fixture's answers_ from SetUp until TearDown; any hook called outside that
// span would dereference null.
Answers* gAnswers = nullptr;

constexpr DesignModeDialogs kTestDialogs{
    .name =
        [](HWND, int, BYTE, char* buffer) {
            // With nothing typed the dialog reports 0 and leaves the buffer as it was; the
            // "nothing typed" case expects no name to result.
            if (gAnswers->typed.empty()) return 0;
            std::strcpy(buffer, sj(gAnswers->typed.c_str()));
            return 1;
        },
    .list =
        [](HWND, BYTE listAll) {
            // The listAll flag of each list shown is recorded; the deletion test expects 0 for the
            // delete list.
            gAnswers->listsShown.push_back(listAll);
            // 65535 is what a cancelled list returns, so running out of scripted records cancels
            // the list.
            if (gAnswers->lists.empty()) return WORD{65535};
            const WORD record = gAnswers->lists.front();
            gAnswers->lists.pop_front();
            return record;
        },
};

class DesignModeTest : public TinyScenarioTest {
  protected:
    // The unit and design tables are allocated before the hooks are installed, so a test can make
    // designs and start the mode right away.
    void SetUp() override {
        TinyScenarioTest::SetUp();
        ASSERT_EQ(allocUnitTables(), 1);
        ASSERT_EQ(allocShipDesigns(), 1);
        gAnswers = &answers_;
        setDesignModeDialogs(&kTestDialogs);
        // Each prompt converts CP932 text to UTF-8, so the tests can compare against UTF-8
        // literals.
        setDesignPrompts({
            .notice = [](const char* text) { gAnswers->notices.push_back(cp932ToUtf8(text)); },
            .yesNo =
                [](const char* q) {
                    gAnswers->questions.push_back(cp932ToUtf8(q));
                    return gAnswers->yesNo;
                },
            .menu =
                [](const std::vector<std::string>& items, DWORD mask) {
                    std::vector<std::string> shown;
                    for (const std::string& item : items)
                        shown.push_back(cp932ToUtf8(item));
                    gAnswers->menusShown.push_back(shown);
                    gAnswers->masks.push_back(mask);
                    // An empty script answers -1, which the tests use to leave a menu.
                    if (gAnswers->menus.empty()) return -1;
                    const int item = gAnswers->menus.front();
                    gAnswers->menus.pop_front();
                    return item;
                },
            .number =
                [](const char*, long, long) {
                    ++gAnswers->numbersAsked;
                    return -1L;
                },
        });
    }
    // Undoes SetUp in reverse order: first the hooks, then the working design, the design table
    // and the unit tables, and last gAnswers.
    void TearDown() override {
        resetDesignPrompts();
        setDesignModeDialogs(nullptr);
        freeWorkingDesign();
        freeShipDesigns();
        freeUnitTables();
        gAnswers = nullptr;
        TinyScenarioTest::TearDown();
    }

    // User type 525 + n made as a design of the hull for the country.
    static void makeDesign(WORD n, BYTE hull, BYTE country = 0, const char* name = "試作型") {
        // Slot n of the design table is user type kFirstDesignType + n. The record is zeroed
        // first, so earlier contents leave no fields behind.
        BYTE* unit = pgetUDrecord(static_cast<WORD>(kFirstDesignType + n));
        std::memset(unit, 0, kUnitRecordSize);
        unit[unit_field::kKind] = 128;
        unit[unit_field::kCountry] = country;
        setShipDesignHull(n, hull);
        // The name is zero-padded to kShipDesignNameSize and written to both the design table and
        // the unit record.
        BYTE text[kShipDesignNameSize] = {};
        std::memcpy(text, sj(name), std::strlen(sj(name)));
        setShipDesignName(n, text);
        std::memcpy(unit + unit_field::kName, text, kShipDesignNameSize);
    }

    Answers answers_;
};

// With all kShipDesignCount types made, the menu must offer only deletion, and a cancelled delete
// list must leave every type in place.
TEST_F(DesignModeTest, WithEveryTypeMadeOnlyDeletionIsOfferedAndACancelDeletesNothing) {
    for (WORD n = 0; n < kShipDesignCount; ++n)
        makeDesign(n, 6);
    // 2 picks the third item, deletion, and -1 leaves the design menu when it returns.
    answers_.menus = {2, -1};
    EXPECT_EQ(startDesignMode(), 0);
    EXPECT_EQ(answers_.notices, std::vector<std::string>{"これ以上艦船は作れません"});
    ASSERT_FALSE(answers_.masks.empty());
    EXPECT_EQ(answers_.menusShown[0], (std::vector<std::string>{"新規設計", "参照設計", "艦船削除"}));
    EXPECT_EQ(answers_.masks[0], 0x20000000u) << "only 艦船削除";
    EXPECT_EQ(answers_.listsShown, std::vector<BYTE>{0}) << "the delete list";
    EXPECT_TRUE(reportedErrors().empty()) << "a cancelled list names no type";
    for (WORD n = 0; n < kShipDesignCount; ++n)
        EXPECT_EQ(checkUDexistence(static_cast<WORD>(kFirstDesignType + n)), 1);
    // 65535 means that no design type was chosen.
    EXPECT_EQ(getDesignType(), 65535);
}

TEST_F(DesignModeTest, ADeletionFreesItsTypeAndTheMenuComesBackWithNewDesignsOpen) {
    for (WORD n = 0; n < kShipDesignCount; ++n)
        makeDesign(n, 6);
    answers_.menus = {2, -1};
    // The list answer 5 picks type kFirstDesignType + 5 for deletion.
    answers_.lists = {5};
    EXPECT_EQ(startDesignMode(), 0);
    EXPECT_EQ(checkUDexistence(kFirstDesignType + 5), 0);
    EXPECT_EQ(getShipDesignHull(5), kFreeHull);
    ASSERT_EQ(answers_.masks.size(), 2u);
    // Each menu item takes one mask bit, counting down from the top bit: 0xE0000000 enables all
    // three items, while the 0x20000000 above enables deletion alone.
    EXPECT_EQ(answers_.masks[1], 0xE0000000u) << "new, reference and deletion";
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(DesignModeTest, TheRemainingDesignsAreAnnouncedAndAClassMenuLeftEndsTheMode) {
    makeDesign(0, 6);
    makeDesign(1, 23, 3); // a type of another country is no player design
    setPLno(0, kShipLines, 4, kFirstDesignType + 1);
    // 0 starts a new design and -1 leaves the class menu, which ends the mode; only two menus
    // appear, so the last -1 is never read.
    answers_.menus = {0, -1, -1};
    EXPECT_EQ(startDesignMode(), 0);
    // 64 types less the two made leaves 62; the other country's type counts here too.
    EXPECT_EQ(answers_.notices, std::vector<std::string>{"残り62隻設計可能です"});
    ASSERT_EQ(answers_.menusShown.size(), 2u);
    EXPECT_EQ(answers_.masks[0], 0xC0000000u) << "a design in production cannot be deleted";
    EXPECT_EQ(answers_.menusShown[1],
              (std::vector<std::string>{" 空母 ", " 戦艦 ", "巡洋艦", "駆逐艦", "潜水艦"}));
}

TEST_F(DesignModeTest, TheListsShowTheClassesAndRowsOfThePlayersDesigns) {
    // The argument 1 asks for the reference lists and 0 for the deletion lists. Classes are
    // indices into the class menu, where 0 is carrier and 3 is destroyer.
    EXPECT_TRUE(listDesignClasses(1).empty()) << "no design, no class";
    makeDesign(0, 6);
    makeDesign(1, 23);
    makeDesign(2, 7);
    makeDesign(3, 27, 2);
    // Hulls 6 and 7 both fall in class 1 and hull 23 in class 3. Hull 27 belongs to country 2, so
    // it adds no class.
    EXPECT_EQ(listDesignClasses(1), (std::vector<WORD>{1, 3})) << "battleships and destroyers only";
    EXPECT_EQ(listClassDesigns(1, 1), (std::vector<WORD>{0, 2}));
    EXPECT_TRUE(listClassDesigns(4, 1).empty()) << "another country's submarine";

    // Type 525 in production may not be deleted.
    setPLno(0, kShipLines, 0, kFirstDesignType + 1);
    // The deletion list drops row 0, while the reference list below still shows it.
    EXPECT_EQ(listClassDesigns(1, 0), (std::vector<WORD>{2}));
    EXPECT_EQ(listClassDesigns(1, 1), (std::vector<WORD>{0, 2}));
    EXPECT_EQ(listDesignClasses(0), (std::vector<WORD>{1, 3}));
    EXPECT_EQ(std::string(designClassName(3)), "駆逐艦");

    // Type 527 the type of a ship of country 0: nor may it.
    setUpTroopTables();
    // A troop of type kFirstDesignType + 2 removes row 2 from deletion as well, which empties
    // class 1 for deletion.
    placeTroop(0, 0, kFirstDesignType + 2, 96);
    EXPECT_TRUE(listClassDesigns(1, 0).empty());
    EXPECT_EQ(listDesignClasses(0), (std::vector<WORD>{3})) << "no battleship to delete";
    EXPECT_EQ(listClassDesigns(1, 1), (std::vector<WORD>{0, 2})) << "both still listed for reference";
    // Torn down here so that no later test starts with troops in place.
    tearDownTroopTables();
}

TEST_F(DesignModeTest, ANameIsCutToFiveCharactersAndTakesTheTypeMarkAfterItsPadding) {
    struct Case {
        const char* what;
        const char* typed;
        const char* name;
        const char* notice;
    };
    makeDesign(0, 6, 0, "既存型");
    const Case cases[] = {
        {"a short name", "大和", "大和型", nullptr},
        {"cut on a character", "一二三四五六", "一二三四五型", nullptr},
        {"nothing typed", "", "", nullptr},
        {"only blanks", "　　", "", nullptr},
        // The candidates come padded to their width with blanks, which the class name leaves out.
        {"a candidate padded", "寒霞　　", "寒霞型", nullptr},
        {"padded with half-width blanks", "寒霞  ", "寒霞型", nullptr},
        {"a name taken", "既存", "", "同名称の艦船が存在します"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins a fresh design with fresh answers, so notices from one case never show
        // up in another.
        WorkingDesign& d = beginFixtureDesign(6);
        answers_ = Answers{};
        answers_.menus = {0};
        answers_.typed = c.typed;
        nameDesign();
        // The name is read from hull.name as CP932. "一二三四五六" is cut after five characters and "型"
        // is added, giving "一二三四五型".
        EXPECT_EQ(cp932ToUtf8(reinterpret_cast<const char*>(d.hull.name.data())), c.name);
        EXPECT_EQ(answers_.notices,
                  c.notice != nullptr ? std::vector<std::string>{c.notice} : std::vector<std::string>{});
    }
}

// Slots 8, 12, 16, 17 and 20 each get one part, so the completion check gets past those parts and
// stops at the missing name.
TEST_F(DesignModeTest, AnUnnamedDesignIsNotFinished) {
    WorkingDesign& d = beginFixtureDesign(6);
    for (BYTE slot : {8, 12, 16, 17, 20}) {
        d.equipment[slot].code = blankPartCode();
        d.equipment[slot].code[1] = slot;
        d.equipment[slot].count = 1;
    }
    EXPECT_EQ(findDesignFault(d, 0, 0), kDesignNoName);
    answers_.yesNo = 0;
    setDesignTotals(0, 0);
    // checkDesign returns 0 and reports the missing name as its only notice.
    EXPECT_EQ(checkDesign(true), 0);
    EXPECT_EQ(answers_.notices, std::vector<std::string>{"艦型名がつけられていません"});
}

// The player cannot name a requested design, so it carries the requested class's name: without
// one it would never pass the completion check, and the game would stay in the design mode.
TEST_F(DesignModeTest, ARequestedDesignCarriesTheRequestedClassNameThroughTheNameCheck) {
    // Loading the palette and making a request needs the game's data files, so the test reports
    // them as missing when they are absent.
    readInstallPaths();
    if (findGameFile("hlg55.ktq").empty() || findGameFile("PAL.KTQ").empty())
        QORV_MISSING("the design data set in the build's data tree");
    ASSERT_EQ(loadGamePalette(), 1);
    // The new design's name, and whether the completion check stops at its name once the parts
    // it asks for before stand.
    const auto started = [this](std::deque<int> menus) {
        answers_ = Answers{};
        answers_.menus = std::move(menus);
        // startDesignMode returns 1 once a design has been begun, unlike the 0 returned when the
        // menu is left.
        EXPECT_EQ(startDesignMode(), 1);
        WorkingDesign* d = getWorkingDesign();
        if (d == nullptr) return std::pair<std::string, bool>{};
        for (BYTE slot : {8, 12, 16, 17, 20}) {
            d->equipment[slot].code = blankPartCode();
            d->equipment[slot].code[1] = slot;
            d->equipment[slot].count = 1;
        }
        return std::pair{cp932ToUtf8(reinterpret_cast<const char*>(d->hull.name.data())),
                         findDesignFault(*d, 0, 0) == kDesignNoName};
    };
    ASSERT_EQ(generateRequest(designRequest(), 900), kRequestMade);
    // The request flag is set only around this start, so the start below is an unrequested one.
    setDesignRequestActiveForTest(true);
    const auto requested = started({0}); // the battleships' first hull; no class menu
    setDesignRequestActiveForTest(false);
    EXPECT_EQ(requested.first, "ザクセン級");
    // The class name is already filled in, so the check gets past the name.
    EXPECT_FALSE(requested.second);
    ASSERT_FALSE(answers_.menusShown.empty());
    EXPECT_NE(answers_.menusShown[0][0], " 空母 ") << "the class is the request's";

    // The answers 1 and then 0 drive the menus of an unrequested start.
    const auto own = started({1, 0});
    EXPECT_EQ(own.first, "") << "the player names an own design";
    EXPECT_TRUE(own.second);
}

// Packs x into the low 16 bits and y into the high bits, as mouse messages carry a point: at(600,
// 330) gives (330 << 16) | 600.
LPARAM at(int x, int y) {
    return static_cast<LPARAM>((y << 16) | x);
}

TEST_F(DesignModeTest, AClickOnTheTrackScrollsOnceAndItsReleaseEndsNoDrag) {
    beginFixtureDesign(6);
    startDesignSession(6, 525);
    int handled = 0;
    // The point (600, 330) lies on the readout's track, so hovering makes the track the hot
    // command.
    designModeProc(nullptr, WM_MOUSEMOVE, 0, at(600, 330), &handled);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(getDesignHotCommand(), kCmdReadoutTrack);
    EXPECT_EQ(readoutTopLine(), 0) << "a move alone does not scroll";
    designModeProc(nullptr, WM_LBUTTONDOWN, 0, at(600, 330), &handled);
    const int top = readoutTopLine();
    // A press on the track scrolls the readout once, so the top line moves off 0.
    EXPECT_GT(top, 0);
    designModeProc(nullptr, WM_LBUTTONUP, 0, at(600, 330), &handled);
    EXPECT_EQ(readoutTopLine(), top);
    // The release leaves the mode idle with no drag armed, so it neither scrolls again nor starts
    // a drag.
    EXPECT_EQ(getDesignState(), kDesignIdle);
    EXPECT_EQ(getDesignDragArmed(), 0);
    // The next release is a release again.
    designModeProc(nullptr, WM_MOUSEMOVE, 0, at(600, 300), &handled);
    EXPECT_EQ(readoutTopLine(), top) << "without the button the track does not follow";
}

TEST_F(DesignModeTest, TheRightButtonWithNothingInHandReopensTheDesignMenu) {
    beginFixtureDesign(6);
    int handled = 0;
    designModeProc(nullptr, WM_MOUSEMOVE, 0, at(300, 80), &handled);
    // -1 leaves the menu as soon as it is shown.
    answers_.menus = {-1};
    designModeProc(nullptr, WM_RBUTTONDOWN, 0, at(300, 80), &handled);
    EXPECT_EQ(handled, 1);
    ASSERT_EQ(answers_.menusShown.size(), 1u);
    // With no design made yet, the right button opens the class menu rather than the design menu.
    EXPECT_EQ(answers_.menusShown[0][0], " 空母 ") << "no design yet: the class menu";
    ASSERT_NE(getWorkingDesign(), nullptr) << "left, the menu keeps the design";
}

// Holds Shift down (or lets it go) as the player would.
void holdShift(bool down) {
    using Kind = platform::InputEvent::Kind;
    // The key event is injected at the backend's current time and the ready messages are pumped,
    // so the Shift state is in place before the next call reads it.
    auto& headless = platform::headless::backend();
    headless.injectAt(headless.now(), {down ? Kind::KeyDown : Kind::KeyUp, 0, 0, 0, VK_SHIFT, {}});
    platform::pumpReadyMessages();
}

TEST_F(DesignModeTest, ShiftAsksForTechnologyOnlyInDeveloperMode) {
    // Both values of QORV_DEVELOPER run in turn; EnvGuard sets the variable for one pass only.
    for (const char* developer : {"0", "1"}) {
        SCOPED_TRACE(developer);
        const EnvGuard mode("QORV_DEVELOPER", developer);
        answers_ = Answers{};
        holdShift(true);
        // Shift is released after each call, so the next pass starts with it up.
        developerTechInput();
        holdShift(false);
        // The number prompt returns -1, so even in developer mode nothing is entered; only the
        // count of prompts asked differs.
        EXPECT_EQ(answers_.numbersAsked, developer[0] == '1' ? 1 : 0);
    }
}

} // namespace
