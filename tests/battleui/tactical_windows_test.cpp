// The tactical result, whole-map and information windows over a small battle at base 0 under the
// notice fixture's main window: what each window shows and how it answers the battle's notices,
// the player's scrolling, clicks and drags.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "battleui/tactical_hq_window.h"
#include "battleui/tactical_info_window.h"
#include "battleui/tactical_result_window.h"
#include "battleui/tactical_side_windows.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/tactical_troop_table.h"
#include "data/terrain_attributes.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "game/tactical_mode.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "strategy/map_marks.h"
#include "strategy/status_windows.h"
#include "support/battle_setup_fixture.h"
#include "support/notice_fixture.h"
#include "support/test_env.h"
#include "support/window_pixels.h"
#include "tactics/attack_animation.h"
#include "tactics/tactical_result_log.h"

namespace {

namespace unit = qorv::test::combat_unit;
namespace gun = qorv::test::combat_gun;
using qorv::test::referencePixels;
using qorv::test::windowPixels;

// Every record built from this date reads its time line as 10時 5分, as the record-text test checks.
constexpr BYTE kDate[6] = {16, 12, 8, 10, 5, 0};

// Fixture shared by all three windows: a battle at base 0 shown through a 16 x 12 cell view at
// origin 0,0, with a fresh ini file, an open result log and the three window classes registered
// under their slots' class names.
class TacWindowTest : public qorv::test::BattleSetupTest {
  protected:
    // The base fixture must set up the battle data before the notice window opens and the battle
    // is placed on it.
    void SetUp() override {
        BattleSetupTest::SetUp();
        window_.open();
        // The ini goes to a scratch file that is deleted first, so every read sees its default
        // until the test itself writes a value.
        gIniPath = scratch("qorv.ini").string();
        std::filesystem::remove(gIniPath);
        // The result log must be open before any record is added or the result window is opened;
        // the test stops here if it does not report 1.
        ASSERT_EQ(initTacResultLog(), 1);
        // Each slot's class gets its own window procedure, so opening a window by its slot's class
        // name reaches that window's handler.
        const std::array<std::pair<int, WNDPROC>, 3> classes = {{{kTacHqSlot, tacHqWindowProc},
                                                                 {kTacInfoSlot, tacInfoWindowProc},
                                                                 {kTacResultSlot, tacResultWindowProc}}};
        for (const auto& [slot, proc] : classes) {
            WNDCLASSA wc{};
            wc.lpfnWndProc = proc;
            wc.lpszClassName = getWindowClassName(slot);
            RegisterClassA(&wc);
        }
        // Base 0 is also the place the whole-map title is expected to name.
        baseBattle(0);
        // The drag cases depend on this 16 x 12 view size: the frame is centred by subtracting
        // half of it, 8 cells across and 6 down.
        const BYTE size[2] = {16, 12};
        setViewMapSize(size);
        const BYTE origin[2] = {0, 0};
        setViewOrigin(origin);
    }
    // Side panels close first, while the log and bitmaps they draw from still exist. gAnimating is
    // cleared because several tests set it around a single message.
    void TearDown() override {
        closeTacSidePanels();
        gAnimating = 0;
        exitTacResultLog();
        freeLandGraphic();
        freeSFlagBitmap();
        window_.close();
        BattleSetupTest::TearDown();
    }
    // True only when the notice window can draw pictures; pixel comparisons are skipped or guarded
    // when it is false.
    bool drawn() const { return window_.pictures(); }
    // Names are converted to the game's byte encoding and copied into a zero-filled 20-byte field,
    // so short names are zero-padded. A longer name is cut at byte 20 even inside a character: 19
    // ASCII letters plus 艦 is 21 bytes, so only the lead byte of 艦 is kept.
    static void name(WORD country, WORD troop, const char* utf8) {
        std::array<BYTE, 20> field{};
        const std::string text = sj(utf8);
        std::memcpy(field.data(), text.data(), std::min(text.size(), field.size()));
        setTDsName(country, troop, field.data());
    }
    // Reads a key of the WINDOW section into a 32-byte buffer, defaulting to an empty string when
    // the key is absent.
    static std::string ini(const char* key) {
        char value[32] = {};
        readIniString("WINDOW", key, "", value, sizeof value);
        return value;
    }
    // The weapon's name is converted to UTF-8, so the expected record texts can be built from
    // whatever name the table holds.
    static std::string armament(WORD n) {
        char text[kArmamentNameBufferSize] = {};
        getWDsName(n, text);
        return cp932ToUtf8(text);
    }
    // The notice fixture's main window, opened in SetUp and closed in TearDown; drawn() asks it
    // whether pictures can be checked.
    qorv::test::NoticeWindow window_;
};

// ---- Result window ----

class TacResultWindowTest : public TacWindowTest {
  protected:
    // n hits on building 1 by troop 0/1.
    static void addHits(int n) {
        // Each call appends one record: troop 0/1 fires its main gun once at the building
        // country's building 1, hitting once and taking it from 100 to 90.
        for (int i = 0; i < n; ++i)
            addTacResultAttack(kDate, 0, 1, gun::kMain, 1, kBuildingCountry, 1, 1, 100, 90);
    }
    // Stores the result window's handle in this class's window_, which hides the base fixture's
    // notice window of the same name; drawn() still reads the base's.
    void open() {
        window_ = openTacResult();
        ASSERT_NE(window_, nullptr);
    }
    // The lower end of the range is discarded because every case checks only how far the range
    // reaches.
    static int rangeEnd() {
        int lo = 0, hi = 0;
        GetScrollRange(getTacResultScrollBar(), SB_CTL, &lo, &hi);
        return hi;
    }
    static int position() { return GetScrollPos(getTacResultScrollBar(), SB_CTL); }
    // The scroll code goes in the low word and the thumb position in the high word, as the window
    // would receive them from its scroll bar.
    void scroll(WORD code, WORD thumb = 0) { SendMessageA(window_, WM_VSCROLL, MAKEWPARAM(code, thumb), 0); }
    // For each display line, the index of the record it shows. A record takes three lines (time,
    // attacker, target), so a top record t fills the lines as t,t,t,t+1,...; lines with no record
    // read kNoTacResultLine.
    static std::array<WORD, kTacResultLines> lines() {
        std::array<WORD, kTacResultLines> out{};
        for (int k = 0; k < kTacResultLines; ++k)
            out[static_cast<std::size_t>(k)] = getTacResultLineRecord(k);
        return out;
    }
    // The three texts of one record in display order (time, attacker, target), converted to UTF-8
    // for comparison.
    static std::vector<std::string> text(WORD record) {
        const TacResultText t = formatTacResultRecord(record);
        return {cp932ToUtf8(t.time), cp932ToUtf8(t.attacker), cp932ToUtf8(t.target)};
    }
    HWND window_ = nullptr;
};

using Lines = std::array<WORD, kTacResultLines>;
// Shorthand for a display line that shows no record, used in the expected line patterns.
constexpr WORD E = kNoTacResultLine;

// The open position comes from the ini. On closing, both the handle and the scroll bar handle are
// cleared, and RESULT and the window's position at that moment are written back.
TEST_F(TacResultWindowTest, TheWindowIsMadeToItsSizeWithItsScrollBarAndKeepsItsPlace) {
    EXPECT_TRUE(writeIniInt("WINDOW", "TACRESULTPOSX", 40));
    EXPECT_TRUE(writeIniInt("WINDOW", "TACRESULTPOSY", 30));
    // The window is closed at this point, so this toggle opens it.
    toggleTacResult();
    window_ = getWindowHandle(kTacResultSlot);
    ASSERT_NE(window_, nullptr);
    EXPECT_EQ(qorv::test::NoticeWindow::clientSize(window_).cx, kTacResultWidth);
    EXPECT_EQ(qorv::test::NoticeWindow::clientSize(window_).cy, kTacResultHeight);
    ASSERT_NE(getTacResultScrollBar(), nullptr);
    RECT bar{};
    GetWindowRect(getTacResultScrollBar(), &bar);
    EXPECT_EQ(bar.right - bar.left, 16);
    EXPECT_EQ(ini("RESULT"), "TRUE");
    // The window is moved to 70,80 and resized. Only the position is checked afterwards, so the
    // saved values are the window's outer origin at close.
    MoveWindow(window_, 70, 80, 500, 200, TRUE);
    toggleTacResult();
    EXPECT_EQ(getWindowHandle(kTacResultSlot), nullptr);
    EXPECT_EQ(getTacResultScrollBar(), nullptr);
    EXPECT_EQ(ini("RESULT"), "FALSE");
    EXPECT_EQ(readIniInt("WINDOW", "TACRESULTPOSX", 0), 70);
    EXPECT_EQ(readIniInt("WINDOW", "TACRESULTPOSY", 0), 80);
}

// Seven records make indexes 0 to 6. Opening puts the newest at the bottom: the top is 7 - 3 = 4
// and the range end is the last written index, 6.
TEST_F(TacResultWindowTest, AWindowOpenedAfterRecordsCameInWhileClosedShowsTheNewestThree) {
    addHits(7);
    open();
    EXPECT_EQ(lines(), (Lines{4, 4, 4, 5, 5, 5, 6, 6, 6}));
    EXPECT_EQ(rangeEnd(), 6);
    EXPECT_EQ(position(), 4);
}

// The cases run in order on one window, so each starts from the records the earlier cases added. A
// new record moves the top to show the newest three only when the previous newest was on screen.
// In the third case the thumb value 12 lies past the range end of 11, so the top is held at 11 and
// the new record 12 gives a top of 10.
TEST_F(TacResultWindowTest, ANewRecordFollowsOnlyWhileThePreviousNewestIsInView) {
    addHits(10);
    open();
    struct Case {
        const char* what;
        int thumb;   // scrolled there first
        WORD top;    // top record after one more record
        Lines shown; // lines after it
    };
    const Case cases[] = {
        {"scrolled back past the newest", 0, 0, {0, 0, 0, 1, 1, 1, 2, 2, 2}},
        {"the newest on the last record", 8, 9, {9, 9, 9, 10, 10, 10, 11, 11, 11}},
        {"the newest alone at the top", 12, 10, {10, 10, 10, 11, 11, 11, 12, 12, 12}},
    };
    // In the second case, position 8 shows records 8 to 10 with 10 the newest, so record 11 moves
    // the top to 12 - 3 = 9.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scroll(SB_THUMBPOSITION, static_cast<WORD>(c.thumb));
        addHits(1);
        EXPECT_EQ(rangeEnd(), getTacResultWriteIndex() - 1) << "the range always grows";
        EXPECT_EQ(getTacResultTopIndex(), c.top);
        EXPECT_EQ(position(), c.top);
        EXPECT_EQ(lines(), c.shown);
    }
}

// Twenty records open with the top at 20 - 3 = 17. A line moves one record and a page moves two:
// 17, 16, 14, 15, 17, 19. Any move or thumb value is clamped to the range 0 to 19, so thumb 40
// lands on 19.
TEST_F(TacResultWindowTest, ScrollingMovesByRecordsWithinTheRangeAndAWrappedRingStartsAtTheOldest) {
    addHits(20);
    open();
    struct Step {
        WORD code;
        WORD thumb;
        int position;
    };
    const Step steps[] = {{SB_LINEUP, 0, 16},    {SB_PAGEUP, 0, 14},        {SB_LINEDOWN, 0, 15},
                          {SB_PAGEDOWN, 0, 17},  {SB_PAGEDOWN, 0, 19},      {SB_LINEDOWN, 0, 19},
                          {SB_THUMBTRACK, 3, 3}, {SB_PAGEUP, 0, 1},         {SB_LINEUP, 0, 0},
                          {SB_LINEUP, 0, 0},     {SB_THUMBPOSITION, 40, 19}};
    for (const Step& s : steps) {
        scroll(s.code, s.thumb);
        EXPECT_EQ(position(), s.position) << s.code;
        EXPECT_EQ(getTacResultTopIndex(), s.position) << "unwrapped, position p is record p";
    }
    // 1,005 records: the ring went round, the write index is 5 and position p shows p + 5.
    addHits(985);
    // The ring holds 1,000 records, so 1,005 writes leave the write index at 1005 mod 1000 = 5,
    // with index 5 the oldest record still held.
    EXPECT_EQ(isTacResultLogWrapped(), 1u);
    EXPECT_EQ(rangeEnd(), 999);
    EXPECT_EQ(getTacResultWriteIndex(), 5);
    scroll(SB_THUMBPOSITION, 0);
    EXPECT_EQ(getTacResultTopIndex(), 5);
    EXPECT_EQ(lines(), (Lines{5, 5, 5, 6, 6, 6, 7, 7, 7}));
    // Position 996 maps to (996 + 5) mod 1000 = 1.
    scroll(SB_THUMBPOSITION, 996);
    EXPECT_EQ(getTacResultTopIndex(), 1);
    // Position 999 maps to (999 + 5) mod 1000 = 4, the last slot written, so the lines after it
    // are empty.
    scroll(SB_THUMBPOSITION, 999);
    EXPECT_EQ(getTacResultTopIndex(), 4);
    EXPECT_EQ(lines(), (Lines{4, 4, 4, E, E, E, E, E, E})) << "the newest is the last record";
}

// Each case appends one record and reads back the newest, so the cases do not disturb each other.
// For a ship target, the before argument picks the part hit: 0 gives 右舷, 1 左舷, 2 艦首, 4 甲板, 7 the
// second weapon's name, and 9 an empty slot with no name.
TEST_F(TacResultWindowTest, EveryRecordReadsAsItsAttackerAndTargetSay) {
    name(0, 1, "第一艦");
    name(0, 2, "爆撃隊");
    name(1, 3, "敵艦");
    name(1, 4, "敵潜");
    name(1, 5, "敵機");
    name(1, 6, "敵師団");
    name(0, 7, "自艦");
    // The name field full, its last character split by the 20th byte.
    name(1, 8, "ABCDEFGHIJKLMNOPQRS艦");
    makeTroop(0, 1, unit::kShip);
    makeTroop(0, 2, unit::kBomber, 5);
    makeTroop(1, 3, unit::kShip);
    makeTroop(1, 4, unit::kSub);
    makeTroop(1, 5, unit::kBomber, 6);
    makeTroop(1, 6, unit::kDivision);
    // The division's present endurance is what follows the arrow: the ground-troops case records
    // 900 before and 0 after, yet it reads 900人→500人.
    setTDendurance(1, 6, 0, 500);
    makeTroop(0, 7, unit::kShip);
    makeTroop(1, 8, unit::kShip);
    // The base's building 1 supplies the attacker and target name in the building cases.
    const std::string hq = [] {
        char t[32] = {};
        getBdDsName(0, 1, t);
        return cp932ToUtf8(t);
    }();
    const std::string mainGun = armament(gun::kMain);
    const std::string deckGun = armament(gun::kDeck);
    struct Case {
        const char* what;
        WORD ac, at, arm, shots, tc, tt, hits, before, after;
        bool sink; // the target is gone after the hit
        std::string attacker, target;
    };
    // For aircraft targets, the count after the arrow matches the count the troop was made with
    // (6), not the record's after value of 0.
    const Case cases[] = {
        {"a troop on a building", 0, 1, gun::kMain, 4, 10, 1, 2, 90, 60, false,
         "第一艦  " + mainGun + "     4発発射", hq + "  2発命中 90→60"},
        {"a building destroyed", 0, 1, gun::kMain, 4, 10, 1, 2, 90, 0, false,
         "第一艦  " + mainGun + "     4発発射", hq + "  2発命中 破壊"},
        {"the base's building firing", 10, 1, 0, 3, 0, 2, 1, 5, 4, false, hq + "  3発発射",
         "爆撃隊  1発命中  5機→5機"},
        {"the sea-bed torpedo", 10, 2040, 7, 1, 1, 3, 1, 0, 0, false, "海底魚雷  1発発射",
         "敵艦  1発命中  右舷被弾  損害なし"},
        {"aircraft lost to a wrecked building", 11, 0, 0, 1, 0, 2, 0, 5, 0, false, hq + "損壊により",
         "爆撃隊 全滅"},
        {"aircraft thinned by a wrecked building", 11, 0, 0, 1, 0, 2, 0, 5, 3, false, hq + "損壊により",
         "爆撃隊 5機→3機"},
        {"ship: the bow", 0, 2, gun::kBomb, 1, 1, 3, 1, 2, 0, false, "", "敵艦  1発命中  艦首被弾  損害なし"},
        {"ship: deck", 0, 2, gun::kBomb, 1, 1, 3, 1, 4, 0, false, "", "敵艦  1発命中  甲板被弾  損害なし"},
        {"ship: weapon slot 2", 0, 2, gun::kBomb, 1, 1, 3, 1, 7, 0, false, "",
         "敵艦  1発命中  " + deckGun + "被弾  "},
        {"ship: an empty weapon slot", 0, 2, gun::kBomb, 1, 1, 3, 1, 9, 0, false, "",
         "敵艦  1発命中  被弾  "},
        {"ship sunk", 0, 2, gun::kBomb, 1, 1, 3, 1, 0, 0, true, "", "敵艦  1発命中  右舷被弾  撃沈"},
        {"the player's ship sunk", 1, 3, gun::kMain, 1, 0, 7, 1, 1, 0, true, "",
         "自艦  1発命中  左舷被弾  沈没"},
        {"a submarine: no part", 0, 1, gun::kMain, 1, 1, 4, 1, 3, 0, false, "", "敵潜  1発命中  損害なし"},
        {"aircraft hit", 0, 1, gun::kMain, 1, 1, 5, 2, 6, 0, false, "", "敵機  2発命中  6機→6機"},
        {"ground troops", 0, 1, gun::kMain, 1, 1, 6, 3, 900, 0, false, "", "敵師団  3発命中  900人→500人"},
        {"a long name cut before its split character", 0, 1, gun::kMain, 1, 1, 8, 1, 0, 0, false, "",
         "ABCDEFGHIJKLMNOPQRS  1発命中  右舷被弾  損害なし"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing status bit 0x01 makes the target read as gone, which gives 撃沈 or 沈没. The bit is
        // set again after the case, so later cases see the troop present.
        if (c.sink) bresetTDstatus(c.tc, c.tt, 0x01);
        addTacResultAttack(kDate, c.ac, c.at, c.arm, c.shots, c.tc, c.tt, c.hits, c.before, c.after);
        const WORD last = static_cast<WORD>(getTacResultWriteIndex() - 1);
        const std::vector<std::string> got = text(last);
        EXPECT_EQ(got[0], "10時 5分");
        // An empty expected attacker means the case checks only the target line.
        if (!c.attacker.empty()) {
            EXPECT_EQ(got[1], c.attacker);
        }
        // The weapon slots' cases end at the part: their damage state is the section's own.
        if (c.target.ends_with("  ")) {
            // A target ending in two spaces is checked as a prefix: the text after the part
            // depends on the weapon section's own damage state.
            EXPECT_EQ(got[2].rfind(c.target, 0), 0u) << got[2];
        } else {
            EXPECT_EQ(got[2], c.target);
        }
        if (c.sink) bsetTDstatus(c.tc, c.tt, 0x01);
    }
}

// A saved record whose ship part lies past the weapon slots (a damaged save) names no part.
TEST_F(TacResultWindowTest, AShipPartPastTheSlotsNamesNoPart) {
    name(1, 3, "敵艦");
    makeTroop(1, 3, unit::kShip);
    addTacResultAttack(kDate, 0, 1, gun::kMain, 1, 1, 3, 1, 0, 0);
    std::vector<std::uint8_t> saved = qorv::test::saveWith(scratch("log.bin"), saveTacResultLog);
    ASSERT_EQ(saved.size(), getTacResultLogSize());
    saved[4 + 13] = 12;
    qorv::test::writeBytes(scratch("log.bin"), saved);
    ASSERT_EQ(qorv::test::loadWith(scratch("log.bin"), loadTacResultLog), 1);
    EXPECT_EQ(text(0)[2], "敵艦  1発命中    損害なし");
}

TEST_F(TacResultWindowTest, AClickScrollsTheMapToTheUnitItsLineNamesAndNothingElse) {
    enter(0, 1, unit::kShip, 1, 400, 400, 2);
    enter(1, 3, unit::kShip, 1, 300, 320, 2);
    enter(1, 4, unit::kShip, 1, 200, 400, 2);
    // Only 1/3 is scouted, so a click on the target line of record 2 (unscouted 1/4) must not move
    // the view.
    setTDscout(1, 3);
    // Record 0: the sea-bed torpedo on troop 0/1; record 1: 0/1 on the scouted 1/3; record 2: 0/1 on
    // the unscouted 1/4.
    addTacResultAttack(kDate, 10, 2040, 7, 1, 0, 1, 1, 0, 0);
    addTacResultAttack(kDate, 0, 1, gun::kMain, 1, 1, 3, 1, 0, 0);
    addTacResultAttack(kDate, 0, 1, gun::kMain, 1, 1, 4, 1, 0, 0);
    window_ = openTacResult();
    ASSERT_NE(window_, nullptr);
    ASSERT_EQ(lines(), (Lines{0, 0, 0, 1, 1, 1, 2, 2, 2}));
    struct Case {
        const char* what;
        int line;
        BYTE animating;
        bool moves;
    };
    const Case cases[] = {
        {"the torpedo's attacker line", 1, 0, false}, {"the torpedo record's time line", 0, 0, false},
        {"the torpedo's target", 2, 0, true},         {"a scouted enemy target", 5, 0, true},
        {"the same while a shot plays", 5, 1, false}, {"an unscouted enemy target", 8, 0, false},
        {"the attacker of that record", 7, 0, true},
    };
    // Before each click the view is reset to the same corner origin, so any jump to a unit shows
    // up as a changed origin.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BYTE corner[2] = {63 - 16, 63 - 12};
        setViewOrigin(corner);
        // A shot in play is faked for this one message only and cleared right after, whether the
        // click moved anything or not.
        gAnimating = c.animating;
        SendMessageA(window_, WM_LBUTTONDOWN, 0, MAKELPARAM(20, c.line * kTacResultLineHeight + 5));
        gAnimating = 0;
        BYTE origin[2] = {};
        getViewOrigin(origin);
        EXPECT_EQ(origin[0] != corner[0] || origin[1] != corner[1], c.moves);
    }
}

// ---- Whole-map window ----

class TacHqWindowTest : public TacWindowTest {
  protected:
    void open() {
        hq_ = openTacHq();
        ASSERT_NE(hq_, nullptr);
    }
    // For a switch, the button's check state is set first, so the handler reads the state a click
    // would have left. The mode button is only clicked.
    void command(int id, bool checked = false) {
        if (id != kTacHqModeButton)
            CheckDlgButton(getTacHqToolbar(), id, checked ? BST_CHECKED : BST_UNCHECKED);
        SendMessageA(hq_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
    // The same refresh notice the battle sends when troops change.
    void refresh() { SendMessageA(hq_, kMsgTacHqRefresh, 0, 0); }
    // The picture's pixels of a box in picture coordinates.
    std::vector<COLORREF> box(int x, int y, int w, int h) const {
        return windowPixels(hq_, x, y + kTacHqToolbarHeight, w, h);
    }
    // A box of a whole picture taken with box(0, 0, 256, 256).
    static std::vector<COLORREF> cut(const std::vector<COLORREF>& picture, int x, int y, int w, int h) {
        std::vector<COLORREF> out;
        for (int row = y; row < y + h; ++row)
            for (int column = x; column < x + w; ++column)
                out.push_back(picture[static_cast<std::size_t>(row * kTacHqPicture + column)]);
        return out;
    }
    // Press, move and release at one point; the move carries MK_LBUTTON as it would while the
    // button is held.
    void drag(int x, int y) {
        SendMessageA(hq_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageA(hq_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageA(hq_, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    static std::array<BYTE, 2> viewOrigin() {
        std::array<BYTE, 2> o{};
        getViewOrigin(o.data());
        return o;
    }
    // The land graphic and flag bitmap are loaded only when pictures can be drawn; false lets the
    // caller skip the test.
    bool terrain() {
        if (!drawn()) return false;
        loadLandGraphic(0);
        EXPECT_EQ(loadSFlagBitmap(), 1);
        return true;
    }
    HWND hq_ = nullptr;
};

// An absent key leaves a switch on (fleet). OFF turns air off, and lower-case on also leaves army
// off because only the exact value ON counts. Destroying the window writes every switch back and
// empties the slot's handle.
TEST_F(TacHqWindowTest, TheWindowTitlesItselfWithTheBattlesPlaceAndKeepsItsSwitches) {
    EXPECT_TRUE(writeIniString("WINDOW", "TacHqAirSwitch", "OFF"));
    EXPECT_TRUE(writeIniString("WINDOW", "TacHqArmySwitch", "on"));
    open();
    EXPECT_EQ(qorv::test::NoticeWindow::clientSize(hq_).cx, kTacHqWidth);
    EXPECT_EQ(qorv::test::NoticeWindow::clientSize(hq_).cy, kTacHqHeight);
    char title[80] = {};
    GetWindowTextA(hq_, title, sizeof title);
    // The base name is read up to 16 bytes, so the test looks for it however the field ends.
    const std::string base(reinterpret_cast<const char*>(pgetBDnameBase(0)),
                           strnlen(reinterpret_cast<const char*>(pgetBDnameBase(0)), 16));
    EXPECT_EQ(cp932ToUtf8(title).rfind("全体マップ ", 0), 0u);
    EXPECT_NE(std::string(title).find(base), std::string::npos) << cp932ToUtf8(title);
    const TacHqSwitches s = getTacHqSwitches();
    EXPECT_EQ(s.fleet, 1);
    EXPECT_EQ(s.air, 0);
    EXPECT_EQ(s.army, 0) << "only \"ON\" is on";
    EXPECT_EQ(IsDlgButtonChecked(getTacHqToolbar(), kTacHqFleetSwitch), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(getTacHqToolbar(), kTacHqAirSwitch), BST_UNCHECKED);
    command(kTacHqArmySwitch, true);
    DestroyWindow(hq_);
    EXPECT_EQ(ini("TacHqArmySwitch"), "ON");
    EXPECT_EQ(ini("TacHqAirSwitch"), "OFF");
    EXPECT_EQ(getWindowHandle(kTacHqSlot), nullptr);
    // At sea the title names the world position.
    setUDselBase(0);
    setUDbattlePos(123 | 45 << 16);
    open();
    GetWindowTextA(hq_, title, sizeof title);
    EXPECT_EQ(cp932ToUtf8(title), "全体マップ [123,45]");
}

// The picture has 4 pixels per cell over a 64-cell map. For the middle case, picture point
// (128,128) is cell (32,32), and centring the 16 x 12 frame gives origin (24,26). Origins are
// clamped to 0 and to 64 - 16 = 48 across and 64 - 12 = 52 down.
TEST_F(TacHqWindowTest, ADragKeepsTheFrameOnTheMapAndTheDropMovesTheView) {
    open();
    struct Case {
        const char* what;
        // With y = 5, the pointer is still inside the 18-pixel toolbar, so its picture y is
        // negative and the top origin clamps to 0.
        int x, y; // client pixels; negative ones arrive with bit 15 set
        std::array<BYTE, 2> origin;
    };
    // The view is 16 x 12 cells: the frame centres on the pointer's cell.
    const Case cases[] = {
        {"in the middle", 128, 18 + 128, {24, 26}},        {"above the picture", 128, 5, {24, 0}},
        {"left of the window", -40, 18 + 128, {0, 26}},    {"above the window", 60, -30, {7, 0}},
        {"past the right and bottom", 400, 600, {48, 52}},
    };
    // Each drop must move the main view and the frame to the same origin.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drag(c.x, c.y);
        EXPECT_EQ(viewOrigin(), c.origin);
        const RECT frame = getTacHqFrame();
        EXPECT_EQ(frame.left, c.origin[0]);
        EXPECT_EQ(frame.top, c.origin[1]);
    }
    // No drag while a shot plays.
    gAnimating = 1;
    drag(128, 18 + 128);
    gAnimating = 0;
    EXPECT_EQ(viewOrigin(), (std::array<BYTE, 2>{48, 52}));
    // The main view moved elsewhere: the frame follows it.
    const BYTE moved[2] = {3, 4};
    setViewOrigin(moved);
    // The repaint notice is what moves the frame to match the main view.
    SendMessageA(hq_, kMsgTacRepaint, 0, 0);
    EXPECT_EQ(getTacHqFrame().left, 3);
    EXPECT_EQ(getTacHqFrame().top, 4);
}

// All marks are compared against the terrain taken before any troop entered. A world position
// halves to picture pixels, so the division at (100,60) marks around (50,30) and is checked in the
// 6 x 6 box from (49,29).
TEST_F(TacHqWindowTest, TheSwitchesChooseWhichMarksAndFlagsShow) {
    if (!terrain()) QORV_MISSING("the build's data tree is not made");
    open();
    // The terrain alone, before any troop is in.
    const std::vector<COLORREF> bare = box(0, 0, 256, 256);
    // A squadron's flagship (with its flag), an aircraft unit and a division, far apart.
    const WORD fleet = fleetOf(0, {unit::kShip}, 0);
    // The ship brought in is the flagship of the fleet's flagship corps; tying that corps to the
    // battle is what puts a flag beside it.
    const WORD corps = getFDnoFlagship(0, fleet);
    const WORD ship = getCpDnoFlagship(0, corps);
    bringIn(0, ship, 200, 200, 2);
    EXPECT_EQ(setTTTcorps(0, corps), 1);
    enter(0, 20, unit::kBomber, 1, 300, 100, 6);
    enter(0, 21, unit::kDivision, 1, 100, 60, 4);
    // A carried aircraft unit and an enemy not scouted: never marked.
    enter(0, 22, unit::kBomber, 1, 400, 300, 6);
    // Marking 0/22 as carried and leaving 1/23 unscouted keeps both unmarked under every switch
    // setting.
    setTDfCarry(0, 22);
    enter(1, 23, unit::kDivision, 1, 300, 400, 4);
    struct Mark {
        const char* what;
        int x, y, w, h; // picture pixels
    };
    const Mark marks[] = {
        {"ship", 99, 99, 6, 6},     {"flag", 92, 92, 16, 7},     {"aircraft", 149, 49, 6, 6},
        {"division", 49, 29, 6, 6}, {"carried", 199, 149, 6, 6}, {"enemy", 149, 199, 6, 6},
    };
    struct Case {
        const char* what;
        bool fleet, air, army;
        std::array<bool, 6> shown;
    };
    const Case cases[] = {
        {"all on", true, true, true, {true, true, true, true, false, false}},
        {"fleet off", false, true, true, {false, false, true, true, false, false}},
        {"air off", true, false, true, {true, true, false, true, false, false}},
        {"army off", true, true, false, {true, true, true, false, false, false}},
    };
    // The flag follows the fleet switch together with its ship. The carried and enemy boxes stay
    // bare in every case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        command(kTacHqFleetSwitch, c.fleet);
        command(kTacHqAirSwitch, c.air);
        command(kTacHqArmySwitch, c.army);
        for (std::size_t i = 0; i < std::size(marks); ++i)
            EXPECT_EQ(box(marks[i].x, marks[i].y, marks[i].w, marks[i].h) !=
                          cut(bare, marks[i].x, marks[i].y, marks[i].w, marks[i].h),
                      c.shown[i])
                << marks[i].what;
    }
    // With every switch off, the picture must equal the bare terrain pixel for pixel.
    command(kTacHqFleetSwitch, false);
    command(kTacHqAirSwitch, false);
    command(kTacHqArmySwitch, false);
    EXPECT_EQ(box(0, 0, 256, 256), bare) << "every switch off: the terrain alone";
}

// The battle's refresh paints again only the part of the picture that changed: not the toolbar,
// not the picture far from the marks that moved; nothing when nothing changed. What it shows is
// what a paint of the whole window shows.
TEST_F(TacHqWindowTest, ARefreshPaintsOnlyWhatChangedInThePicture) {
    if (!terrain()) QORV_MISSING("the build's data tree is not made");
    open();
    HWND toolbar = getTacHqToolbar();
    ASSERT_NE(toolbar, nullptr);
    // In the toolbar, in the picture far from the division, under the division's mark.
    const POINT spots[] = {{60, 8}, {200, 200 + kTacHqToolbarHeight}, {50, 30 + kTacHqToolbarHeight}};
    const HWND owners[] = {toolbar, hq_, hq_};
    std::vector<COLORREF> was, flipped;
    auto flip = [&] {
        was.clear();
        flipped.clear();
        for (std::size_t i = 0; i < std::size(spots); ++i) {
            HDC dc = GetDC(owners[i]);
            was.push_back(GetPixel(dc, spots[i].x, spots[i].y));
            SetPixel(dc, spots[i].x, spots[i].y, was.back() ^ 0x00FFFFFF);
            flipped.push_back(GetPixel(dc, spots[i].x, spots[i].y));
            ReleaseDC(owners[i], dc);
        }
    };
    auto shownAt = [&](std::size_t i) {
        return windowPixels(owners[i], spots[i].x, spots[i].y, 1, 1).front();
    };
    // The first refresh comes after no change, so all three flipped spots must survive it.
    flip();
    refresh();
    EXPECT_EQ(shownAt(0), flipped[0]) << "nothing changed: the toolbar stays";
    EXPECT_EQ(shownAt(1), flipped[1]) << "nothing changed: the picture stays";
    EXPECT_EQ(shownAt(2), flipped[2]) << "nothing changed: the picture stays";
    // The flips are undone before the next round, so the second flip starts from the painted
    // colours.
    for (std::size_t i = 0; i < std::size(spots); ++i) {
        HDC dc = GetDC(owners[i]);
        SetPixel(dc, spots[i].x, spots[i].y, was[i]);
        ReleaseDC(owners[i], dc);
    }
    flip();
    // Entering the division changes only the area around its mark, where the third spot lies.
    enter(0, 21, unit::kDivision, 1, 100, 60, 4);
    refresh();
    EXPECT_EQ(shownAt(0), flipped[0]) << "the toolbar was painted";
    EXPECT_EQ(shownAt(1), flipped[1]) << "the picture far from the mark was painted";
    EXPECT_NE(shownAt(2), flipped[2]) << "the mark's place was not painted";
    std::vector<COLORREF> shown = box(0, 0, 256, 256);
    // The one far spot that stayed flipped is given its original colour back before comparing,
    // because the whole paint below redraws it.
    shown[static_cast<std::size_t>(200 * 256 + 200)] = was[1];
    InvalidateRect(hq_, nullptr, FALSE);
    UpdateWindow(hq_);
    EXPECT_TRUE(shown == box(0, 0, 256, 256)) << "the picture differs from a whole paint";
    // The view's notice draws the frame again only when the view moved.
    const RECT frame = getTacHqFrame();
    // The frame's top-left corner in client pixels: 4 pixels per cell, shifted down by the
    // toolbar.
    const int fx = frame.left * 4, fy = frame.top * 4 + kTacHqToolbarHeight;
    HDC dc = GetDC(hq_);
    const COLORREF onFrame = GetPixel(dc, fx, fy);
    SetPixel(dc, fx, fy, onFrame ^ 0x00FFFFFF);
    const COLORREF flippedFrame = GetPixel(dc, fx, fy);
    ReleaseDC(hq_, dc);
    SendMessageA(hq_, kMsgTacRepaint, 0, 0);
    EXPECT_EQ(windowPixels(hq_, fx, fy, 1, 1).front(), flippedFrame) << "the view stayed";
    dc = GetDC(hq_);
    SetPixel(dc, fx, fy, onFrame);
    ReleaseDC(hq_, dc);
    // Moving the view by 5 cells each way makes the next repaint notice draw the frame at a new
    // place.
    const BYTE moved[2] = {static_cast<BYTE>(frame.left + 5), static_cast<BYTE>(frame.top + 5)};
    setViewOrigin(moved);
    SendMessageA(hq_, kMsgTacRepaint, 0, 0);
    const std::vector<COLORREF> framed = box(0, 0, 256, 256);
    EXPECT_FALSE(framed == shown) << "the frame moved";
    InvalidateRect(hq_, nullptr, FALSE);
    UpdateWindow(hq_);
    EXPECT_TRUE(framed == box(0, 0, 256, 256)) << "the moved frame differs from a whole paint";
}

// World mode hides the switches and shows a different picture. Refresh and repaint notices and
// drags leave its picture, the frame and the main view untouched.
TEST_F(TacHqWindowTest, TheWorldModeShowsThePlaceAndIgnoresTheBattlesNoticesAndDrags) {
    if (!terrain()) QORV_MISSING("the build's data tree is not made");
    open();
    const std::vector<COLORREF> overview = box(0, 0, 256, 256);
    command(kTacHqModeButton);
    ASSERT_EQ(getTacHqMode(), kTacHqWorld);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(getTacHqToolbar(), kTacHqFleetSwitch)));
    const std::vector<COLORREF> world = box(0, 0, 256, 256);
    EXPECT_NE(world, overview);
    const RECT frame = getTacHqFrame();
    // A troop comes in, the view moves and the player drags: nothing changes.
    enter(0, 21, unit::kDivision, 1, 100, 60, 4);
    SendMessageA(hq_, kMsgTacHqRefresh, 0, 0);
    const BYTE moved[2] = {9, 9};
    setViewOrigin(moved);
    SendMessageA(hq_, kMsgTacRepaint, 0, 0);
    // The drag is ignored in world mode, so the view stays at the 9,9 the test set.
    drag(30, 40);
    EXPECT_EQ(box(0, 0, 256, 256), world);
    EXPECT_EQ(getTacHqFrame().left, frame.left);
    EXPECT_EQ(getTacHqFrame().top, frame.top);
    EXPECT_EQ(viewOrigin(), (std::array<BYTE, 2>{9, 9}));
    // Back to the map: the troop's mark and the moved frame are there.
    command(kTacHqModeButton);
    EXPECT_EQ(getTacHqMode(), kTacHqOverview);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(getTacHqToolbar(), kTacHqFleetSwitch)));
    EXPECT_EQ(getTacHqFrame().left, frame.left) << "the frame waits for the view's next notice";
    SendMessageA(hq_, kMsgTacRepaint, 0, 0);
    EXPECT_EQ(getTacHqFrame().left, 9);
    EXPECT_NE(box(49, 29, 6, 6), cut(overview, 49, 29, 6, 6));
}

// ---- Information window ----

class TacInfoWindowTest : public TacWindowTest {
  protected:
    void open() {
        info_ = openTacInfo();
        ASSERT_NE(info_, nullptr);
    }
    // The force flag travels in wParam; x goes in the low word and y in the high word of lParam.
    void point(WPARAM force, WORD x, WORD y) {
        SendMessageA(info_, kMsgTacInfoPoint, force, static_cast<LPARAM>(x | static_cast<DWORD>(y) << 16));
    }
    HWND info_ = nullptr;
};

// Cases run in order on one window; setting a new total starts a fresh phase. The width is 320
// times the uncounted share, rounded down: 7 total with 3 counted is 320 * 4 / 7 = 182.86, so 182.
// A total of 0 shows the full bar, and counting past the end stays at 0.
TEST_F(TacInfoWindowTest, TheBarShrinksAsUnitsAreCountedOffAndKeepsItsLengthWhenRed) {
    struct Case {
        const char* what;
        WORD total;
        int steps;
        bool red;
        int width;
    };
    const Case cases[] = {
        {"a phase of no units", 0, 0, false, 320},        {"a fresh phase", 7, 0, false, 320},
        {"three of seven counted off", 7, 3, false, 182}, {"every unit counted off", 7, 7, false, 0},
        {"counted past the end", 7, 9, false, 0},         {"turned red", 7, 3, true, 182},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setTacInfoProgress(c.total);
        for (int i = 0; i < c.steps; ++i)
            stepTacInfoProgress();
        if (c.red) setTacInfoProgressRed();
        EXPECT_EQ(tacInfoBarWidth(getTacInfoProgress()), c.width);
        if (!drawn()) continue;
        // Queued paints must run before the bar's row at y = 150 is read.
        platform::pumpReadyMessages();
        const std::vector<COLORREF> bar = windowPixels(info_, 8, 150, 320, 1);
        const COLORREF shown = bar.front();
        if (c.width == 0) {
            EXPECT_EQ(bar, std::vector<COLORREF>(320, shown)) << "all black";
        } else {
            // The first width pixels share one colour and the pixel just past them differs, so the
            // bar ends exactly at the computed width.
            EXPECT_EQ(std::vector<COLORREF>(bar.begin(), bar.begin() + c.width),
                      std::vector<COLORREF>(c.width, shown));
            if (c.width < 320) {
                EXPECT_NE(bar[static_cast<std::size_t>(c.width)], shown);
            }
        }
    }
}

// A step of the progress paints only the stretch the bar lost, and the bar then reads as a paint of
// the whole window draws it.
TEST_F(TacInfoWindowTest, AStepPaintsOnlyWhatTheBarLost) {
    if (!drawn()) QORV_MISSING("the build's data tree is not made");
    open();
    // Eight units give a full bar. The spot at x = 10 lies inside the green in every step below:
    // 240, 200, 320 and 240 pixels wide.
    setTacInfoProgress(8);
    platform::pumpReadyMessages();
    // A spot of the green that stays, changed by hand: no paint of the bar covers it.
    HDC dc = GetDC(info_);
    const COLORREF green = GetPixel(dc, 10, 150);
    SetPixel(dc, 10, 150, green ^ 0x00FFFFFF);
    const COLORREF flipped = GetPixel(dc, 10, 150);
    ReleaseDC(info_, dc);
    ASSERT_NE(flipped, green);
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"two of eight counted off",
         [] {
             stepTacInfoProgress();
             stepTacInfoProgress();
         }},
        {"one more", [] { stepTacInfoProgress(); }},
        {"a new phase: the bar grows back", [] { setTacInfoProgress(4); }},
        {"one counted off", [] { stepTacInfoProgress(); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        platform::pumpReadyMessages();
        // Row 8 of a strip starting at y = 142 is y = 150, and column 2 from x = 8 is x = 10, so
        // this index is the flipped spot.
        std::vector<COLORREF> bar = windowPixels(info_, 8, 142, 320, 16);
        EXPECT_EQ(bar[8 * 320 + 2], flipped) << "the spot was painted over";
        // The spot is given back its green before comparing, because the whole paint redraws it;
        // it is then flipped again for the next step.
        bar[8 * 320 + 2] = green;
        InvalidateRect(info_, nullptr, FALSE);
        UpdateWindow(info_);
        EXPECT_TRUE(bar == windowPixels(info_, 8, 142, 320, 16)) << "the bar differs from a whole paint";
        dc = GetDC(info_);
        SetPixel(dc, 10, 150, flipped);
        ReleaseDC(info_, dc);
    }
    // Turning red paints the whole bar.
    setTacInfoProgressRed();
    platform::pumpReadyMessages();
    EXPECT_NE(windowPixels(info_, 10, 150, 1, 1).front(), flipped);
}

// With unit 0/1 selected in view mode 1, the point's distance from it is shown. The point lives
// outside the window: a refresh, a forced notice and closing the window all keep it.
TEST_F(TacInfoWindowTest, ThePointShowsItsDistanceOnlyWhenSetAndARefreshKeepsIt) {
    enter(0, 1, unit::kShip, 1, 100, 100, 2);
    setSelectedUnit(0, 1);
    setViewMode(1);
    open();
    EXPECT_EQ(getTacInfoPoint().x, kTacInfoNoPoint) << "none at first";
    const std::vector<COLORREF> noDistance = windowPixels(info_, 200, 32, 56, 16);
    const std::vector<COLORREF> noPoint = windowPixels(info_, 232, 8, 56, 16);
    point(0, 180, 100);
    EXPECT_EQ(getTacInfoPoint().x, 180);
    EXPECT_EQ(getTacInfoPoint().y, 100);
    if (drawn()) {
        EXPECT_NE(windowPixels(info_, 200, 32, 56, 16), noDistance) << "80 units: 10.0浬";
        EXPECT_NE(windowPixels(info_, 232, 8, 56, 16), noPoint);
    }
    // The panel refresh redraws the point as it is.
    refreshTacPanels();
    EXPECT_EQ(getTacInfoPoint().x, 180);
    EXPECT_EQ(getTacInfoPoint().y, 100);
    // With force 1, the notice redraws the stored point and ignores the coordinates sent with it.
    point(1, 7, 7);
    EXPECT_EQ(getTacInfoPoint().x, 180) << "force 1 does not take the arguments";
    // Sending kTacInfoNoPoint as x clears the point, and both fields return to their empty look.
    point(0, kTacInfoNoPoint, 0);
    if (drawn()) {
        EXPECT_EQ(windowPixels(info_, 200, 32, 56, 16), noDistance) << "no point: no distance";
        EXPECT_EQ(windowPixels(info_, 232, 8, 56, 16), noPoint) << "\" - , -\"";
    }
    // Closed, the window keeps the point for the next opening.
    point(0, 40, 50);
    DestroyWindow(info_);
    open();
    EXPECT_EQ(getTacInfoPoint().x, 40);
}

TEST_F(TacInfoWindowTest, TheClockFieldsFollowTheDateExceptInTheShipTest) {
    if (!drawn()) QORV_MISSING("the build's data tree is not made");
    GameDate date{16, 12, 8, 10, 0, 0};
    setUDdate(&date);
    open();
    // The time field is the 64 x 16 box at (136,8); moving one minute on must change it.
    const std::vector<COLORREF> at1000 = windowPixels(info_, 136, 8, 64, 16);
    date.minute = 1;
    setUDdate(&date);
    SendMessageA(info_, kMsgTacInfoTime, 0, 0);
    EXPECT_NE(windowPixels(info_, 136, 8, 64, 16), at1000) << "a turn apart";
    // The date's notice paints the date again only when the day changed.
    HDC dc = GetDC(info_);
    const COLORREF spot = GetPixel(dc, 9, 9);
    SetPixel(dc, 9, 9, spot ^ 0x00FFFFFF);
    const COLORREF flipped = GetPixel(dc, 9, 9);
    ReleaseDC(info_, dc);
    // The date's box reaches 8 pixels into the time's: only the date's own part is compared.
    const std::vector<COLORREF> day8 = windowPixels(info_, 8, 8, 128, 16);
    // The day has not changed, so the notice must leave the flipped pixel alone.
    SendMessageA(info_, kMsgTacInfoDate, 0, 0);
    EXPECT_EQ(windowPixels(info_, 9, 9, 1, 1).front(), flipped) << "the same day";
    date.day = 9;
    setUDdate(&date);
    SendMessageA(info_, kMsgTacInfoDate, 0, 0);
    const std::vector<COLORREF> day9 = windowPixels(info_, 8, 8, 128, 16);
    EXPECT_NE(day9, day8);
    InvalidateRect(info_, nullptr, FALSE);
    UpdateWindow(info_);
    EXPECT_EQ(windowPixels(info_, 8, 8, 128, 16), day9) << "as a whole paint shows it";
    // The ship test shows no date, time or weather: the first frame keeps the window's background.
    DestroyWindow(info_);
    // In the ship test, the date, time and weather notices leave the 216-pixel strip covering all
    // three fields as it was. The strip is not one flat colour.
    setUDfGlobal(ProgressFlag::ShipTest);
    open();
    const std::vector<COLORREF> inside = windowPixels(info_, 8, 8, 216, 16);
    SendMessageA(info_, kMsgTacInfoTime, 0, 0);
    SendMessageA(info_, kMsgTacInfoDate, 0, 0);
    SendMessageA(info_, kMsgTacInfoWeather, 0, 0);
    EXPECT_EQ(windowPixels(info_, 8, 8, 216, 16), inside);
    EXPECT_NE(inside, std::vector<COLORREF>(inside.size(), inside.front())) << "not blacked";
    // The flag is cleared again so later tests run outside the ship test.
    resetUDfGlobal(ProgressFlag::ShipTest);
}

// The weather's label fills its one-character box at (208, 8) against the frame's right and bottom
// lines: each label the battle can have must show whole there, as it reads drawn on open black, and
// keep its last column and row blank, so that the frame does not read as cutting it.
TEST_F(TacInfoWindowTest, EachWeatherShowsItsLabelWholeInsideItsBox) {
    if (!drawn()) QORV_MISSING("the build's data tree is not made");
    const struct {
        BYTE weather;
        const char* label;
    } cases[] = {{0, "晴"}, {1, "曇"}, {2, "雨"}, {3, "霧"}, {4, "雪"}, {5, "嵐"}, {6, "嵐"}, {255, "嵐"}};
    constexpr int kBox = 16;
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.weather) + " " + c.label);
        // Drawn on an open black square inside the messages field, with room all round it.
        const std::vector<COLORREF> loose = referencePixels(info_, 40, 64, 2 * kBox, 2 * kBox, [&] {
            fillBox(40, 64, 2 * kBox, 2 * kBox, kPanelBlack);
            drawText(48, 72, sj(c.label), kPaletteWhite);
        });
        const COLORREF black = loose.front();
        const auto inkOf = [black](const std::vector<COLORREF>& pixels) {
            return std::count_if(pixels.begin(), pixels.end(), [black](COLORREF p) { return p != black; });
        };
        // The 16 x 16 character cell is read where the reference text was drawn. Its ink count
        // must equal the whole square's, so no ink falls outside the cell.
        const std::vector<COLORREF> cell = windowPixels(info_, 48, 72, kBox, kBox);
        ASSERT_GT(inkOf(cell), 20) << "the label has a glyph";
        ASSERT_EQ(inkOf(cell), inkOf(loose)) << "the glyph lies inside its character cell";

        setUDweather(c.weather);
        SendMessageA(info_, kMsgTacInfoWeather, 0, 0);
        // The weather box must match the reference cell exactly, with its last column and last row
        // left blank.
        const std::vector<COLORREF> box = windowPixels(info_, 208, 8, kBox, kBox);
        EXPECT_EQ(box, cell) << "the box shows the label whole";
        EXPECT_EQ(inkOf(windowPixels(info_, 208 + kBox - 1, 8, 1, kBox)), 0) << "a blank last column";
        EXPECT_EQ(inkOf(windowPixels(info_, 208, 8 + kBox - 1, kBox, 1)), 0) << "a blank last row";
    }
    // A whole paint shows the last one as its notice did.
    const std::vector<COLORREF> noticed = windowPixels(info_, 200, 4, 32, 24);
    InvalidateRect(info_, nullptr, FALSE);
    UpdateWindow(info_);
    EXPECT_EQ(windowPixels(info_, 200, 4, 32, 24), noticed);
}

} // namespace
