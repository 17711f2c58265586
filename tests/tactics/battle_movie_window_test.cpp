// The battle movies: the attack groups, the choice of the two clips of a shot, and the window that
// plays them one after the other.
#include "tactics/battle_movie_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "data/battle_movies.h"
#include "data/troop_accessors.h"
#include "data/unit_types.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/media/avi_file.h"
#include "platform/win/menus.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/data_files.h"
#include "shell/settings.h"
#include "shell/wait_ticks.h"
#include "strategy/window_places.h"
#include "support/data_fixture.h"
#include "support/scripted_random.h"
#include "support/tac_unit_fixture.h"

namespace qorv::test {
namespace {

// Each pair is a weapon kind and the group getAttackKindGroup must return for it. Kinds outside a
// group, such as 2, 9, 0 and 30, map to themselves, and the kind goes into the failure message so
// a failing row names itself.
TEST(AttackKindGroupTest, TheWeaponKindsFoldIntoTheirGroups) {
    const std::vector<std::pair<WORD, WORD>> cases = {
        {1, 1},  {14, 1}, {15, 1},  {16, 1},  {3, 3},   {12, 3}, {4, 4},   {10, 4},  {5, 13},
        {6, 13}, {7, 13}, {13, 13}, {21, 13}, {8, 8},   {25, 8}, {11, 11}, {23, 11}, {29, 11},
        {2, 2},  {9, 9},  {17, 17}, {22, 22}, {24, 24}, {0, 0},  {30, 30},
    };
    for (const auto& [kind, group] : cases)
        EXPECT_EQ(getAttackKindGroup(kind), group) << "kind " << kind;
}

// Unit types given the kinds the choice tells apart.
constexpr WORD kBattleship = combat_unit::kShip; // 129
constexpr WORD kCarrier = combat_unit::kCarrier;
// The destroyer is the kDodger type; SetUp gives it, the carrier and the submarine the kind values
// the choice tells apart.
constexpr WORD kDestroyer = combat_unit::kDodger;
constexpr WORD kSubmarine = combat_unit::kSub;
constexpr WORD kPlane = combat_unit::kBomber; // 0x45
constexpr WORD kDivision = combat_unit::kDivision;

class BattleMovieTest : public TacUnitTest {
  protected:
    // The kind fields are written into the shared unit records before the troops are entered. Side
    // 0 gets troops 1 to 4 (battleship, carrier, submarine, plane), and side 1 gets destroyer,
    // plane, submarine and division. The shot() rows below refer to them by side and troop number.
    void SetUp() override {
        TacUnitTest::SetUp();
        // The clips are looked for in the test's own folder only.
        forgetInstallPaths();
        pgetUDrecord(kCarrier)[unit_field::kKind] = 130;
        pgetUDrecord(kDestroyer)[unit_field::kKind] = 135;
        pgetUDrecord(kSubmarine)[unit_field::kKind] = 33;
        enter(0, 1, kBattleship, 1, 100, 100, 4);
        enter(0, 2, kCarrier, 1, 100, 100, 4);
        enter(0, 3, kSubmarine, 1, 100, 100, 3);
        enter(0, 4, kPlane, 1, 100, 100, 6);
        enter(1, 1, kDestroyer, 1, 100, 100, 4);
        enter(1, 2, kPlane, 1, 100, 100, 6);
        enter(1, 3, kSubmarine, 1, 100, 100, 2);
        enter(1, 4, kDivision, 1, 100, 100, 4);
    }
    // The fight mode is put back to 0 so a mode set by a test or a table row does not carry into
    // the next test.
    void TearDown() override {
        setRealFightMode(0);
        TacUnitTest::TearDown();
    }
};

// One row of the choice table: the mode given to setRealFightMode, the request, the draws queued
// in ScriptedRandom, and the clip ids expected on each side.
struct ChoiceCase {
    const char* name;
    int mode;
    BattleMovieRequest request;
    std::vector<int> draws; // the random draws the choice takes
    DWORD attacker;
    DWORD target;
};

// Builds a request from its eight values in the order BattleMovieRequest's aggregate
// initialisation takes them, so the table rows stay one line each.
BattleMovieRequest shot(WORD ac, WORD at, WORD tc, WORD tt, WORD kind, WORD strong, DWORD hit,
                        DWORD destroyed) {
    return BattleMovieRequest{ac, at, tc, tt, kind, strong, hit, destroyed};
}

// Each row runs the choice once, and an empty draws list means the choice may take no random draw
// at all. For example, the battleship's gun takes one draw, where draw 2 gives clip 56 and draw 0
// gives 54. A miss gives kNoBattleMovie on both sides, and in mode 1 only the kill row gets clips.
TEST_F(BattleMovieTest, TheClipsFollowTheSidesTheWeaponAndTheOutcome) {
    const DWORD none = kNoBattleMovie;
    const std::vector<ChoiceCase> cases = {
        {"a battleship's gun", 0, shot(0, 1, 1, 1, 1, 0, 1, 0), {2}, 56, 8},
        {"a battleship's gun, first draw", 0, shot(0, 1, 1, 1, 1, 0, 1, 0), {0}, 54, 8},
        {"a carrier's gun at a ship", 0, shot(0, 2, 1, 1, 1, 0, 1, 0), {}, 58, 8},
        {"a carrier's gun at an aircraft", 0, shot(0, 2, 1, 2, 1, 0, 1, 0), {}, 12, none},
        {"a carrier's light gun has no clip of its own", 0, shot(0, 2, 1, 2, 10, 0, 1, 1), {}, none, 20},
        {"a miss shows nothing", 0, shot(0, 1, 1, 1, 1, 0, 0, 0), {}, none, none},
        {"standard: a hit that does not destroy", 1, shot(0, 1, 1, 1, 1, 0, 1, 0), {}, none, none},
        {"standard: a kill", 1, shot(0, 2, 1, 1, 1, 0, 1, 1), {}, 58, 8},
        {"a strong gun hit still shows the blast", 0, shot(0, 2, 1, 1, 14, 1, 1, 0), {}, none, 8},
        {"a strong hit of another kind tears a ship", 0, shot(0, 1, 1, 1, 2, 1, 1, 0), {}, none, 7},
        {"a torpedo tears a ship", 0, shot(0, 3, 1, 1, 3, 0, 1, 0), {}, 36, 7},
        {"a deep submarine struck hard", 0, shot(0, 1, 1, 3, 3, 1, 1, 0), {}, 6, 44},
        {"a shallow submarine and a depth charge", 0, shot(0, 1, 1, 3 | 0x8000, 9, 0, 1, 0), {}, 32, 41},
        {"a dive bomber", 0, shot(0, 4, 1, 1, 11, 0, 1, 0), {}, 18, 8},
        {"an aircraft's gun at an aircraft", 0, shot(0, 4, 1, 2, 10, 0, 1, 0), {}, 21, 15},
        {"a base's gun at an aircraft", 0, shot(10, 0, 1, 2, 1, 0, 1, 0), {}, 4, none},
        {"a base's gun at a division it destroys", 0, shot(10, 0, 1, 4, 1, 0, 1, 1), {}, 3, 26},
        {"a division's light gun at an aircraft", 0, shot(1, 4, 0, 4, 4, 0, 1, 0), {}, 27, 17},
    };
    for (const ChoiceCase& c : cases) {
        setRealFightMode(c.mode);
        // Three rows need troop state beyond SetUp and set it by name before the choice. Nothing
        // resets these settings between rows, so later rows on the same troop run with them still
        // set.
        if (c.name == std::string("a dive bomber")) setTDfOperation(0, 4, 4);
        if (c.name == std::string("a shallow submarine and a depth charge")) setTDcPosition(1, 3, 2);
        if (c.name == std::string("a deep submarine struck hard")) setTDcPosition(1, 3, 5);
        // The draws are queued one by one. random.left() must then be 0, which proves the choice
        // used exactly the queued draws and no more.
        ScriptedRandom random({});
        for (int d : c.draws)
            random.add({d});
        // A copy is taken so the table row stays untouched; chooseBattleMovie writes attackerMovie
        // and targetMovie into it in place.
        BattleMovieRequest r = c.request;
        chooseBattleMovie(r);
        EXPECT_EQ(r.attackerMovie, c.attacker) << c.name;
        EXPECT_EQ(r.targetMovie, c.target) << c.name;
        EXPECT_EQ(random.left(), 0u) << c.name;
    }
}

// A clip of the given frames, each a tenth of a second, of one colour index each.
void writeClip(WORD id, int frames) {
    // Each frame is 160 by 96 pixels of one index, id + f truncated to a byte, and lasts 100000
    // microseconds. So a clip of 2 frames runs 0.2 s and one of 10 frames runs 1 s.
    platform::AviMovie movie;
    movie.width = 160;
    movie.height = 96;
    movie.microsecondsPerFrame = 100000;
    for (int f = 0; f < frames; ++f)
        movie.frames.emplace_back(160 * 96, static_cast<std::uint8_t>(id + f));
    // The file is written at the table's own path so findBattleMovie and the window find it;
    // create_directories makes the AviFile folder on first use.
    const std::filesystem::path path = battleMovieTable()[id].path;
    std::filesystem::create_directories(path.parent_path());
    writeBytes(path, platform::aviFileBytes(movie, false));
}

// Keeps the headless debug log entries from index from onward that start with "movie ", cut at the
// first colon. For example, "movie open: ..." becomes "movie open", and a line with no colon is
// kept whole.
std::vector<std::string> movieLog(std::size_t from) {
    std::vector<std::string> lines;
    const auto& log = platform::headless::backend().debugLog();
    for (std::size_t i = from; i < log.size(); ++i)
        if (log[i].rfind("movie ", 0) == 0) lines.push_back(log[i].substr(0, log[i].find(':')));
    return lines;
}

// Every entry's id equals its index, and the paths differ in the case of their extension.
// findBattleMovie returns 1 and fills the path only for a clip on disk. It returns 0 for clip 8,
// which was never written, and for kNoBattleMovie, which also leaves the path empty.
TEST_F(BattleMovieTest, TheTableNamesEveryClipAndAMissingOneFindsNothing) {
    const auto& table = battleMovieTable();
    EXPECT_STREQ(table[0].path, "AviFile/Ta000.avi");
    EXPECT_STREQ(table[61].path, "AviFile/Ta061.AVI");
    for (WORD id = 0; id < kBattleMovieCount; ++id)
        EXPECT_EQ(table[id].id, id);
    writeClip(58, 2);
    std::string path;
    EXPECT_EQ(findBattleMovie(58, path), 1);
    EXPECT_EQ(path, "AviFile/Ta058.AVI");
    EXPECT_EQ(findBattleMovie(8, path), 0);
    EXPECT_EQ(findBattleMovie(kNoBattleMovie, path), 0);
    EXPECT_EQ(path, "");
}

TEST_F(BattleMovieTest, TheAttackersClipEndingStartsTheTargetsAndItsEndLeavesTheWindowDone) {
    writeClip(58, 2);
    writeClip(8, 2);
    BattleMovieRequest r = shot(0, 2, 1, 1, 1, 0, 1, 0);
    setRealFightMode(0);
    chooseBattleMovie(r);
    ASSERT_EQ(r.attackerMovie, 58u);
    ASSERT_EQ(r.targetMovie, 8u);

    // Either clip missing: no window.
    {
        // Clip 7 was never written and the other clip is absent by id: in both cases showMovie
        // returns 0 and own stays null.
        BattleMovieRequest missing = r;
        missing.targetMovie = 7;
        AttackAnimationWindow window;
        EXPECT_EQ(window.showMovie(nullptr, missing), 0);
        EXPECT_EQ(window.own, nullptr);
        missing = r;
        missing.attackerMovie = kNoBattleMovie;
        EXPECT_EQ(window.showMovie(nullptr, missing), 0);
        EXPECT_EQ(window.own, nullptr);
    }

    // The log length is noted here so movieLog sees only this window's entries.
    const std::size_t logStart = platform::headless::backend().debugLog().size();
    AttackAnimationWindow window;
    EXPECT_EQ(window.showMovie(nullptr, r), 1);
    ASSERT_NE(window.own, nullptr);
    RECT client{};
    GetClientRect(window.own, &client);
    // The client area is the clip's 160 wide but 112 high, 16 more than the clip's 96.
    EXPECT_EQ(client.right, 160);
    EXPECT_EQ(client.bottom, 112);
    // Stage 1 while the attacker's clip plays, 2 while the target's plays, and 0 once both have
    // ended. At 18 ticks per 0.3 s, each wait outlasts a 0.2 s clip.
    EXPECT_EQ(window.stage(), 1);
    waitTicks(18); // 0.3 s: the first clip of 0.2 s has ended
    EXPECT_EQ(window.stage(), 2);
    waitTicks(18);
    EXPECT_EQ(window.stage(), 0);
    const auto start = platform::headless::backend().now();
    // At stage 0, waitForMovie returns at once, so the headless clock must not move.
    window.waitForMovie(2);
    EXPECT_EQ(platform::headless::backend().now(), start) << "nothing left to wait for";
    DestroyWindow(window.own);
    // The clips are strictly one after the other: each is opened, played and closed before the
    // next is opened.
    EXPECT_EQ(movieLog(logStart), (std::vector<std::string>{"movie open", "movie play", "movie close",
                                                            "movie open", "movie play", "movie close"}));
}

// The window opens over the main window, centred across it just below its command bar: clear of
// its caption, menu bar and bar, wherever the main window stands.
TEST_F(BattleMovieTest, TheWindowOpensBelowTheMainWindowsCommandBar) {
    writeClip(58, 2);
    writeClip(8, 2);
    BattleMovieRequest r = shot(0, 2, 1, 1, 1, 0, 1, 0);
    setRealFightMode(0);
    chooseBattleMovie(r);
    // A plain class with a menu gives the main window a caption and a menu bar. setWindowHandle(0,
    // main) makes it the window mainWindowHeader measures, and the header's bottom is where the
    // movie window's top must sit.
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "MovieTestMain";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HMENU menu = CreateMenu();
    AppendMenuA(menu, MF_STRING, 1, "File");
    // At the desktop's top-left corner, where the top of the desktop is the main window's caption.
    HWND main = CreateWindowExA(0, "MovieTestMain", "", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, 1030, 820,
                                nullptr, menu, nullptr, nullptr);
    ASSERT_NE(main, nullptr);
    setWindowHandle(0, main);
    AttackAnimationWindow window;
    ASSERT_EQ(window.showMovie(main, r), 1);
    RECT at{}, outer{};
    GetWindowRect(window.own, &at);
    GetWindowRect(main, &outer);
    const RECT header = mainWindowHeader();
    EXPECT_EQ(at.top, header.bottom);
    // The horizontal centres are compared by their integer midpoints.
    EXPECT_EQ((at.left + at.right) / 2, (outer.left + outer.right) / 2);
    DestroyWindow(window.own);
    // Handle 0 is cleared before main is destroyed so no later test finds a dead window there.
    setWindowHandle(0, nullptr);
    DestroyWindow(main);
}

// The shot waits for each clip to its end, 35 ticks at a time: past the attacker's clip of a second
// the target's has started, past the target's the window is done. A target clip that will not
// open holds nothing.
TEST_F(BattleMovieTest, TheShotWaitsForEachClipToItsEnd) {
    struct Case {
        const char* name;
        bool targetOpens;
    };
    const Case cases[] = {{"both clips play", true}, {"the target's clip is damaged", false}};
    setRealFightMode(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ten frames make each clip one second long.
        writeClip(58, 10);
        writeClip(8, 10);
        // The file still exists, so findBattleMovie finds it and showMovie returns 1. But its 64
        // bytes of 0x52 cannot be read as a clip, so the target's clip never opens.
        if (!c.targetOpens) writeBytes(battleMovieTable()[8].path, std::vector<std::uint8_t>(64, 0x52));
        BattleMovieRequest r = shot(0, 2, 1, 1, 1, 0, 1, 0);
        chooseBattleMovie(r);
        ASSERT_EQ(r.attackerMovie, 58u);
        ASSERT_EQ(r.targetMovie, 8u);
        AttackAnimationWindow window;
        ASSERT_EQ(window.showMovie(nullptr, r), 1);
        auto& headless = platform::headless::backend();
        // 35 ticks are 583 ms: the attacker's second ends within the second wait.
        std::uint64_t start = headless.now();
        window.waitForMovie(1);
        EXPECT_EQ(window.stage(), 2);
        // The attacker's clip ends at 1000 ms. Two waits of 35 ticks end at about 1166.7 ms, hence
        // the bounds of 1000 and 1167.
        EXPECT_GE(headless.now() - start, 1000u);
        EXPECT_LE(headless.now() - start, 1167u);
        start = headless.now();
        window.waitForMovie(2);
        if (c.targetOpens) {
            EXPECT_EQ(window.stage(), 0);
            // The target's clip began at least 1000 ms after start, and by the end of the first
            // waitForMovie it had run at most 167 ms. That leaves at least 833 ms to wait for,
            // which is above the 800 checked.
            EXPECT_GE(headless.now() - start, 800u) << "the target's clip ran on";
        } else {
            EXPECT_EQ(headless.now(), start) << "no clip to wait for";
        }
        DestroyWindow(window.own);
    }
}

} // namespace
} // namespace qorv::test
