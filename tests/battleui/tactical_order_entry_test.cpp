#include "battleui/tactical_order_entry.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battleui/map_point_units.h"
#include "battleui/unit_order_dialog.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/runtime_state.h"
#include "data/tactical_map.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_status.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "support/combat_fixture.h"
#include "support/menu_clicks.h"
#include "support/tac_order_fixture.h"
#include "tactics/tactical_selection.h"

namespace {

namespace unit = qorv::test::combat_unit;
using qorv::test::TacAnswer;
using Route = std::vector<std::vector<WORD>>;

constexpr WORD kNone = kNoRoutePoint;
constexpr WORD kFollow = kFollowPoint;

void setAttackTarget(WORD c, WORD t, WORD tc, WORD ti) {
    setTDtCountry(c, t, tc);
    setTDtTroop(c, t, ti);
}

class TacticalOrderEntryTest : public qorv::test::TacOrderTest {
  protected:
    void SetUp() override {
        TacOrderTest::SetUp();
        if (HasFatalFailure()) return;
        enter(0, 1, unit::kBomber, 1, 100, 120, 6);
        enter(0, 3, unit::kDivision, 1, 40, 40, 4);
        enter(0, 5, unit::kShip, 1, 200, 200, 4);
        enter(1, 1, unit::kBomber, 1, 180, 150, 6);
        setTDscout(1, 1);
        showAt(180, 150, 1, 1);
        for (WORD t : {WORD{1}, WORD{3}})
            for (WORD i = 0; i < 4; ++i)
                setPoint(0, t, i, kNone, kNone);
    }
    static void setPoint(WORD c, WORD t, WORD i, WORD x, WORD y) {
        const WORD p[2] = {x, y};
        setTDtarget(c, t, p, i);
    }
    static Route routeOf(WORD c, WORD t) {
        Route r;
        for (WORD i = 0; i < 4; ++i) {
            WORD p[2] = {0, 0};
            getTDtarget(c, t, p, i);
            r.push_back({p[0], p[1]});
        }
        return r;
    }
    static std::vector<WORD> attackOf(WORD c, WORD t) { return {getTDtCountry(c, t), getTDtTroop(c, t)}; }
    static std::vector<WORD> moveOf(WORD c, WORD t) { return {getTDmCountry(c, t), getTDmTroop(c, t)}; }
    void pick(WORD c, WORD t) {
        select(c, t);
        startTacTargetPick();
    }
    void click(int mx, int my) { handleTacClick(main_, 0, pointOf(mx, my)); }
    // The map point of the building's cell centre, registered under the cursor.
    static std::vector<int> building(WORD b) {
        BYTE cell[2] = {0, 0};
        getBdDposition(0, b, cell);
        const int x = cell[0] * 8 + 4, y = cell[1] * 8 + 4;
        showAt(x, y, 10, b);
        return {x, y};
    }
};

// Four route points fill the route: a fifth click on an empty cell changes nothing (the index
// would run past the four points), and a click on the fourth confirms.
TEST_F(TacticalOrderEntryTest, AfterFourPointsAnEmptyCellChangesNothingAndTheFourthConfirms) {
    pick(0, 3);
    EXPECT_EQ(getViewMode(), 1);
    const int xs[] = {24, 32, 48, 56};
    for (int x : xs)
        click(x, 40);
    const Route four{{24, 40}, {32, 40}, {48, 40}, {56, 40}};
    EXPECT_EQ(routeOf(0, 3), four);
    EXPECT_EQ(getTacOrderPick().pointsLeft, 0);
    for (int x : {70, 80}) {
        click(x, 30);
        EXPECT_EQ(routeOf(0, 3), four);
        EXPECT_EQ(getTacOrderPick().pointsLeft, 0) << "points left does not wrap";
        EXPECT_EQ(getViewMode(), 1);
    }
    EXPECT_TRUE(takeShown().empty());
    click(56, 40);
    EXPECT_EQ(getViewMode(), 0) << "confirmed";
    EXPECT_EQ(routeOf(0, 3), four);
    EXPECT_NE(getTDstatus(0, 3) & 0x40, 0);
}

TEST_F(TacticalOrderEntryTest, ClickingTheLastPointAgainConfirms) {
    pick(0, 3);
    click(24, 40);
    click(32, 48);
    EXPECT_EQ(routeOf(0, 3), (Route{{24, 40}, {32, 48}, {kNone, kNone}, {kNone, kNone}}));
    click(24, 40); // an earlier point is just another point
    EXPECT_EQ(getViewMode(), 1);
    click(24, 40);
    EXPECT_EQ(getViewMode(), 0);
    EXPECT_EQ(routeOf(0, 3), (Route{{24, 40}, {32, 48}, {24, 40}, {kNone, kNone}}));
}

// An aircraft's attack target on its first click: the operations that follow their target (2, 4,
// 17, 19) start the route again with a follow point; the others keep the route they had.
TEST_F(TacticalOrderEntryTest, AnAttackTargetOnTheFirstClickClearsTheRouteOnlyForFollowingOperations) {
    for (BYTE op : {1, 2, 4, 5, 7, 17, 18, 19}) {
        SCOPED_TRACE(int(op));
        setTDfOperation(0, 1, op);
        setPoint(0, 1, 0, 50, 50);
        setPoint(0, 1, 1, 60, 60);
        setAttackTarget(0, 1, 0, 0);
        const bool follows = op == 2 || op == 4 || op == 17 || op == 19;
        pick(0, 1);
        // Operation 2 takes the point at once as a route point without a menu.
        if (op != 2) answer({TacAnswer::Row1});
        click(180, 150);
        if (op == 2) {
            EXPECT_EQ(routeOf(0, 1)[0], (std::vector<WORD>{180, 150}));
        } else {
            EXPECT_EQ(attackOf(0, 1), (std::vector<WORD>{2, 2}));
            const Route followed{{kFollow, kFollow}, {kNone, kNone}, {kNone, kNone}, {kNone, kNone}};
            const Route kept{{50, 50}, {60, 60}, {kNone, kNone}, {kNone, kNone}};
            EXPECT_EQ(routeOf(0, 1), follows ? followed : kept);
            EXPECT_EQ(getTacOrderPick().pointsLeft, follows ? 3 : 2);
            EXPECT_EQ(getTacOrderPick().followSet, follows ? 1u : 0u);
        }
        confirmTacTarget();
        EXPECT_EQ(getViewMode(), 0);
    }
}

TEST_F(TacticalOrderEntryTest, LeavingTheBattleAreaIsAskedOnlyOffTheInnerSquare) {
    struct Case {
        int x, y;
        bool asks;
    };
    for (const Case c : {Case{3, 100, true}, Case{4, 100, false}, Case{508, 100, false}, Case{509, 100, true},
                         Case{100, 3, true}, Case{100, 4, false}}) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        setTDfOperation(0, 1, 1);
        pick(0, 1);
        if (c.asks) answer({TacAnswer::No});
        click(c.x, c.y);
        const auto shown = takeShown();
        if (c.asks) {
            EXPECT_EQ(shown, (std::vector<std::string>{"question: 戦闘区域より離脱しますか？"}));
            EXPECT_EQ(getTacOrderPick().pointsLeft, 5) << "No enters nothing";
            answer({TacAnswer::Yes});
            click(c.x, c.y);
            EXPECT_EQ(takeShown().size(), 1u);
            EXPECT_EQ(getTacOrderPick().pointsLeft, 3);
        } else {
            EXPECT_TRUE(shown.empty());
        }
        EXPECT_EQ(routeOf(0, 1)[0], (std::vector<WORD>{static_cast<WORD>(c.x), static_cast<WORD>(c.y)}));
        stepBackTacPick();
        stepBackTacPick();
    }
}

TEST_F(TacticalOrderEntryTest, ARightClickRightAfterTheStartPutsTheOldOrderBack) {
    setTDfOperation(0, 1, 1);
    const auto oldOrder = [] {
        setPoint(0, 1, 0, 50, 50);
        setPoint(0, 1, 1, kNone, kNone);
        setAttackTarget(0, 1, 4, 9);
        setTDmCountry(0, 1, 1);
        setTDmTroop(0, 1, 6);
    };
    const auto expectOldOrder = [] {
        EXPECT_EQ(getViewMode(), 0);
        EXPECT_EQ(routeOf(0, 1), (Route{{50, 50}, {kNone, kNone}, {kNone, kNone}, {kNone, kNone}}));
        EXPECT_EQ(attackOf(0, 1), (std::vector<WORD>{4, 9}));
        EXPECT_EQ(moveOf(0, 1), (std::vector<WORD>{1, 6}));
    };
    // At once.
    oldOrder();
    ASSERT_EQ(addTacSelection(0, 1), 1);
    pick(0, 1);
    EXPECT_EQ(stepBackTacPick(), 0);
    expectOldOrder();
    EXPECT_EQ(getTacSelectionCount(), 0) << "the selection goes with the pick";
    // After a target was picked on the first click: points left is 3 (one point kept) and the
    // right click takes back that kept point's end mark only; a second one cancels the pick.
    oldOrder();
    pick(0, 1);
    answer({TacAnswer::Row1});
    click(180, 150);
    EXPECT_EQ(attackOf(0, 1), (std::vector<WORD>{2, 2}));
    EXPECT_EQ(getTacOrderPick().pointsLeft, 3);
    EXPECT_EQ(stepBackTacPick(), 1);
    EXPECT_EQ(stepBackTacPick(), 0);
    expectOldOrder();
    // After route points, a right click takes back one point at a time, then cancels.
    oldOrder();
    pick(0, 1);
    click(30, 30);
    EXPECT_EQ(attackOf(0, 1), (std::vector<WORD>{0, 0})) << "an aircraft's first point drops its target";
    click(40, 30);
    EXPECT_EQ(stepBackTacPick(), 1);
    EXPECT_EQ(routeOf(0, 1)[1], (std::vector<WORD>{kNone, kNone}));
    EXPECT_EQ(stepBackTacPick(), 1);
    EXPECT_EQ(getViewMode(), 1);
    EXPECT_EQ(stepBackTacPick(), 0);
    expectOldOrder();
}

// Each refusal shows its text and leaves the pick as it was.
TEST_F(TacticalOrderEntryTest, EachRefusalShowsItsTextAndEntersNothing) {
    const WORD airfield = searchBdDkind(0, BuildingKind::Airfield);
    const WORD hq = searchBdDkind(0, BuildingKind::Headquarters);
    ASSERT_LT(airfield, 8);
    ASSERT_LT(hq, 8);
    enter(0, 7, unit::kSeaplane, 1, 300, 300, 6);
    enter(2, 1, unit::kBomber, 1, 190, 200, 6);
    setCDdiplo(0, 2, 0);
    setCDdiplo(2, 0, 0);
    showAt(190, 200, 2, 1);
    showAt(200, 200, 0, 5);
    showAt(100, 120, 0, 1);
    const WORD standing = getBdDendurance(0, hq);
    const std::vector<int> air = building(airfield), head = building(hq);
    struct Case {
        const char* text;
        WORD troop;
        BYTE op;
        int x, y;
        std::vector<TacAnswer> answers;
        std::function<void()> setUp;
        std::function<void()> undo;
    };
    const auto none = [] {};
    const std::vector<Case> cases = {
        {"移動不可能な地形です", 3, 0, 40, 200, {}, none, none},
        {"停泊中の艦船は移動できません",
         5,
         0,
         150,
         210,
         {},
         [] { setTDstayPort(0, 5); },
         [] { resetTDstayPort(0, 5); }},
        {"設定できるのは攻撃目標のみです",
         5,
         0,
         150,
         210,
         {},
         [] { setTDtype(0, 5, 1); },
         [] { setTDtype(0, 5, 0); }},
        {"同盟国には攻撃できません", 1, 1, 190, 200, {TacAnswer::Row1}, none, none},
        {"水上機基地ではありません", 7, 6, air[0], air[1], {TacAnswer::Row1}, none, none},
        {"空港ではありません", 1, 6, head[0], head[1], {TacAnswer::Row1}, none, none},
        {"他国の建物には着陸できません",
         1,
         6,
         air[0],
         air[1],
         {TacAnswer::Row1},
         [] { setBDnoCountry(0, 1); },
         [] { setBDnoCountry(0, 0); }},
        {"他国の部隊には帰還できません", 1, 6, 190, 200, {TacAnswer::Row1}, none, none},
        {"搭載不可能な部隊には帰還できません", 1, 6, 200, 200, {TacAnswer::Row1}, none, none},
        {"自部隊は護衛できません", 1, 8, 100, 120, {TacAnswer::Row1}, none, none},
        {"自部隊は攻撃できません", 1, 1, 100, 120, {TacAnswer::Row1}, none, none},
        {"建物は破壊されています",
         1,
         1,
         head[0],
         head[1],
         {TacAnswer::Row1},
         [hq] { setBdDendurance(0, hq, 0); },
         [hq, standing] { setBdDendurance(0, hq, standing); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        setTDfOperation(0, c.troop, c.op);
        c.setUp();
        setAttackTarget(0, c.troop, 0, 0);
        pick(0, c.troop);
        const Route before = routeOf(0, c.troop);
        for (TacAnswer a : c.answers)
            answer({a});
        answer({TacAnswer::Ok});
        click(c.x, c.y);
        EXPECT_EQ(takeShown(), (std::vector<std::string>{std::string("notice: ") + c.text}));
        EXPECT_EQ(getTacOrderPick().pointsLeft, 5);
        EXPECT_EQ(routeOf(0, c.troop), before);
        EXPECT_EQ(attackOf(0, c.troop), (std::vector<WORD>{0, 0}));
        EXPECT_EQ(getViewMode(), 1);
        stepBackTacPick();
        c.undo();
    }
}

// An escort's menu has three rows; the third means attack. A dismissed menu gives no order.
TEST_F(TacticalOrderEntryTest, AnEscortsThirdRowAttacksAndADismissedMenuGivesNoOrder) {
    setTDfOperation(0, 1, 8);
    pick(0, 1);
    answer({TacAnswer::Row2});
    click(180, 150);
    EXPECT_EQ(qorv::test::lastDrawnMenu().count, 3);
    EXPECT_EQ(attackOf(0, 1), (std::vector<WORD>{2, 2}));
    EXPECT_EQ(moveOf(0, 1), (std::vector<WORD>{0, 0}));
    confirmTacTarget();

    setTDfOperation(0, 1, 8);
    pick(0, 1);
    answer({TacAnswer::Row1});
    click(180, 150);
    EXPECT_EQ(moveOf(0, 1), (std::vector<WORD>{2, 2})) << "the second row escorts";
    confirmTacTarget();

    setTDfOperation(0, 1, 1);
    setAttackTarget(0, 1, 0, 0);
    pick(0, 1);
    answer({TacAnswer::Dismiss});
    click(180, 150);
    EXPECT_EQ(qorv::test::lastDrawnMenu().count, 2);
    EXPECT_EQ(attackOf(0, 1), (std::vector<WORD>{0, 0}));
    EXPECT_EQ(getTacOrderPick().pointsLeft, 5);
    EXPECT_EQ(getViewMode(), 1);
    stepBackTacPick();
}

// A transport on a landing cell: the first point asks move or landing; once a landing point is
// set a landing cell gives no menu and the click is a plain route point.
TEST_F(TacticalOrderEntryTest, ALandingPointIsOfferedOnlyWhileNoneIsSet) {
    enter(0, 9, unit::kTransport, 1, 120, 120, 4);
    setTDnoCorps(0, 9, 96); // in no squadron: the route is its own
    setTDfOperation(0, 9, 2);
    for (WORD i = 0; i < 4; ++i)
        setPoint(0, 9, i, kNone, kNone);
    setMClanding(11, 12);
    setMClanding(12, 12);
    pick(0, 9);
    answer({TacAnswer::Row1});
    qorv::test::lastDrawnMenu() = {};
    click(92, 100);
    EXPECT_EQ(qorv::test::lastDrawnMenu().count, 2);
    WORD landing[2] = {0, 0};
    getTDlandinPoint(0, 9, landing);
    EXPECT_EQ(landing[0], 93);
    EXPECT_EQ(landing[1], 101);
    EXPECT_EQ(routeOf(0, 9)[0], (std::vector<WORD>{92, 100}));
    qorv::test::lastDrawnMenu() = {};
    click(100, 100);
    EXPECT_EQ(qorv::test::lastDrawnMenu().count, 0) << "no menu";
    EXPECT_EQ(routeOf(0, 9)[1], (std::vector<WORD>{100, 100}));
    getTDlandinPoint(0, 9, landing);
    EXPECT_EQ(landing[0], 93);
    // Stepping back over the landing point clears it.
    EXPECT_EQ(stepBackTacPick(), 1);
    EXPECT_EQ(stepBackTacPick(), 1);
    getTDlandinPoint(0, 9, landing);
    EXPECT_EQ(landing[0], 0);
    EXPECT_EQ(landing[1], 0);
    EXPECT_EQ(stepBackTacPick(), 0);
    // A dismissed landing menu enters nothing.
    pick(0, 9);
    answer({TacAnswer::Dismiss});
    click(92, 100);
    EXPECT_EQ(getTacOrderPick().pointsLeft, 5);
    EXPECT_EQ(routeOf(0, 9)[0], (std::vector<WORD>{kNone, kNone}));
    stepBackTacPick();
}

// While a special weapon waits for its target the click goes to the launch, the confirmation is
// refused, and a right click drops the launch.
TEST_F(TacticalOrderEntryTest, APendingLaunchTakesTheClickAndRefusesTheConfirmation) {
    setTDfOperation(0, 1, 1);
    pick(0, 1);
    setSpecialLaunchUnit(0, 5, 0);
    // The launch answers the click (the point lies beyond the weapon's reach), not the route.
    answer({TacAnswer::Ok});
    click(30, 30);
    EXPECT_EQ(routeOf(0, 1)[0], (std::vector<WORD>{kNone, kNone}));
    EXPECT_EQ(takeShown(), (std::vector<std::string>{"notice: 射程外です"}));
    answer({TacAnswer::Ok});
    confirmTacTarget();
    EXPECT_EQ(takeShown(), (std::vector<std::string>{"notice: 目標が設定されていません"}));
    EXPECT_EQ(getViewMode(), 1);
    EXPECT_EQ(stepBackTacPick(), 0);
    EXPECT_EQ(getSpecialLaunchUnit(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(getViewMode(), 0);
}

// A return to the base's airfield binds the aircraft to it when the order is confirmed.
TEST_F(TacticalOrderEntryTest, AReturnToTheAirfieldMakesItTheNewHome) {
    const WORD airfield = searchBdDkind(0, BuildingKind::Airfield);
    ASSERT_LT(airfield, 8);
    BYTE cell[2] = {0, 0};
    getBdDposition(0, airfield, cell);
    const int x = cell[0] * 8 + 4, y = cell[1] * 8 + 4;
    showAt(x, y, 10, airfield);
    setTDfOperation(0, 1, 6);
    pick(0, 1);
    answer({TacAnswer::Row1});
    click(x, y);
    EXPECT_EQ(moveOf(0, 1), (std::vector<WORD>{11, static_cast<WORD>(airfield + 1)}));
    confirmTacTarget();
    EXPECT_EQ(getTDtype(0, 1), 4);
    EXPECT_EQ(getTDnoCorps(0, 1), 0);
    EXPECT_EQ(getTDnoCarrier(0, 1), 0x8000 | (airfield + 1));
    EXPECT_EQ(getViewMode(), 0);
}

// Through the window: Ctrl + click adds a troop to the selection and takes it out again; a plain
// click on another troop empties the selection and opens that troop's order dialog.
TEST_F(TacticalOrderEntryTest, CtrlClickOnTheMapTogglesTheSelection) {
    enter(0, 2, unit::kTorpedoPlane, 1, 140, 120, 6);
    showAt(100, 120, 0, 1);
    showAt(140, 120, 0, 2);
    auto& headless = platform::headless::backend();
    using K = platform::InputEvent::Kind;
    const auto press = [&](int mx, int my, bool ctrl) {
        const std::uint64_t t = headless.now();
        if (ctrl) headless.injectAt(t, {K::KeyDown, 0, 0, 0, VK_CONTROL, {}});
        headless.injectAt(t, {K::MouseMove, mx * 4, 28 + my * 4, 0, 0, {}});
        headless.injectAt(t, {K::MouseDown, mx * 4, 28 + my * 4, 0, 0, {}});
        headless.injectAt(t + 1, {K::MouseUp, mx * 4, 28 + my * 4, 0, 0, {}});
        if (ctrl) headless.injectAt(t + 2, {K::KeyUp, 0, 0, 0, VK_CONTROL, {}});
        platform::runFor(5);
    };
    press(100, 120, true);
    press(140, 120, true);
    EXPECT_EQ(getTacSelectionCount(), 2);
    press(100, 120, true);
    EXPECT_EQ(getTacSelectionCount(), 1);
    EXPECT_EQ(checkTacSelected(0, 2), 1);
    // A plain click opens the troop's order dialog; what the selection is while it is open is
    // read there, and the dialog closed (which clears the selection).
    DWORD multi = 9;
    WORD count = 9;
    const auto plain = [&](int mx, int my) {
        headless.scheduleAt(headless.now() + 20, [&] {
            multi = checkMultiSelect();
            count = getTacSelectionCount();
            if (HWND dialog = getTacOrderDialog()) PostMessageA(dialog, WM_CLOSE, 0, 0);
        });
        press(mx, my, false);
    };
    // A plain click on the selected troop keeps the selection as a multi-selection.
    plain(140, 120);
    EXPECT_EQ(multi, 1u);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(getTacSelectionCount(), 0) << "closing the dialog clears it";
    // A plain click on another troop empties it.
    ASSERT_EQ(addTacSelection(0, 2), 1);
    plain(100, 120);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(multi, 0u);
}

// Confirming copies the order to every troop of a multi-selection and marks each as ordered.
TEST_F(TacticalOrderEntryTest, ConfirmingCopiesTheOrderAcrossTheSelection) {
    enter(0, 2, unit::kTorpedoPlane, 1, 140, 120, 6);
    setTDfOperation(0, 1, 1);
    setTDfOperation(0, 2, 1);
    ASSERT_EQ(addTacSelection(0, 1), 1);
    ASSERT_EQ(addTacSelection(0, 2), 1);
    setMultiSelect(1);
    pick(0, 1);
    answer({TacAnswer::Row1});
    click(180, 150);
    confirmTacTarget();
    EXPECT_EQ(attackOf(0, 2), (std::vector<WORD>{2, 2}));
    EXPECT_NE(getTDstatus(0, 1) & 0x40, 0);
    EXPECT_NE(getTDstatus(0, 2) & 0x40, 0);
    EXPECT_EQ(getTacSelectionCount(), 0);
    EXPECT_EQ(getViewMode(), 0);
}

TEST_F(TacticalOrderEntryTest, TheFleetLeaderIsTheFlagshipOfAnAloneOrLeadingSquadron) {
    const WORD fleet = fleetOf(0, {unit::kShip, unit::kShip}, 100 | 100 << 16);
    ASSERT_LT(fleet, 96);
    const WORD flagship = getCpDnoFlagship(0, getFDnoFlagship(0, fleet));
    setTDtype(0, flagship, 0);
    EXPECT_EQ(checkTDfleetLeader(0, flagship), 1);
    setTDtype(0, flagship, 1);
    EXPECT_EQ(checkTDfleetLeader(0, flagship), 0) << "a squadron member";
}

TEST_F(TacticalOrderEntryTest, TheDevelopersClearingDestroysTheEnemyAtWarAndTheHeadquarters) {
    enter(2, 1, unit::kBomber, 1, 190, 200, 6);
    setCDdiplo(0, 2, 0);
    setCDdiplo(2, 0, 0);
    setBDnoCountry(0, 1);
    const WORD hq = searchBdDkind(0, BuildingKind::Headquarters);
    annihilateTacEnemies();
    EXPECT_EQ(checkTDexistence(1, 1), 0);
    EXPECT_EQ(checkTDexistence(2, 1), 1) << "an ally stays";
    EXPECT_EQ(checkTDexistence(0, 1), 1);
    EXPECT_EQ(getBdDendurance(0, hq), 0);
    setBDnoCountry(0, 0);
}

} // namespace
