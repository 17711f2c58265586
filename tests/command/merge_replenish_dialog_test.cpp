// The merge and replenishment dialog as the player works it: picking the holders, the step digits,
// the moves and their caps, experience, 決定 and 取消 through each front end, the new carried air
// unit, the full choice lists; and a gallery of the modes.
#include "command/merge_replenish_dialog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_lifecycle.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_combobox.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/shared_bitmaps.h"
#include "shell/startup.h"
#include "support/notice_fixture.h"
#include "support/test_env.h"
#include "support/troop_fixture.h"
#include "support/window_pixels.h"

namespace {

namespace unit = qorv::test::campaign_unit;

constexpr WORD kHome = 0;    // Japan's base: headquarters, airfield, port
constexpr WORD kForeign = 1; // America's base
// Passed to mergeTDunits as the upper key in place of a unit's key.
constexpr WORD kStock = kMergeStockKey;
// Endurance per aircraft: airUnit gives each unit this times its aircraft, and the tests expect
// the same product after every move, e.g. 20 aircraft give 600.
constexpr WORD kFighterEndurance = 30;

using Step = std::function<void(HWND)>;

class MergeReplenishTest : public qorv::test::NoticeTest {
  protected:
    // Every test starts with no troops, so unit numbers and the choice lists hold only what that
    // test builds.
    void SetUp() override {
        NoticeTest::SetUp();
        clearForces();
        setUDmode(0);
        setCDnoBase(0, kHome);
    }
    // Steps still scheduled when a dialog closed early are dropped here, so none fires inside the
    // next test's dialog.
    void TearDown() override {
        headless().clearScheduled();
        NoticeTest::TearDown();
    }

    // The steps run one after another inside the dialog's loop, 20 ms apart; the last ends it
    // with the button given (0: none).
    void steps(std::vector<Step> actions, int end = kMergeDecide) {
        // The closing press always comes 20 ms after the last given step, so it cannot overtake
        // them.
        if (end != 0) actions.push_back([end](HWND d) { pressItem(d, end); });
        // Times add up from 20: three steps plus the closing press run at 20, 40, 60 and 80 ms.
        std::uint64_t at = 0;
        for (auto& a : actions)
            later(at += 20, std::move(a));
    }
    static Step pressing(int id) {
        return [id](HWND d) { pressItem(d, id); };
    }
    // The player opens a row's list and clicks entry `index` in it, which closes it.
    static std::vector<Step> picking(bool upper, int index) {
        // Two steps: the pick button must drop the row's list, which is asserted before the click,
        // and then entry `index` is clicked.
        const int combo = upper ? kMergeUpperCombo : kMergeLowerCombo;
        return {pressing(upper ? kMergeUpperPick : kMergeLowerPick), [combo, index](HWND d) {
                    HWND box = GetDlgItem(d, combo);
                    ASSERT_EQ(SendMessageA(box, CB_GETDROPPEDSTATE, 0, 0), TRUE);
                    const auto rowHeight = static_cast<int>(SendMessageA(box, CB_GETITEMHEIGHT, 0, 0));
                    RECT field{};
                    GetWindowRect(box, &field);
                    // The dropped list is taken to begin one pixel below the field, so the click
                    // lands mid-row; with the field's bottom at 300, rows of 16 and index 1 it
                    // hits y = 300 + 1 + 16 + 8 = 325, turned into dialog client coordinates for
                    // clickClient.
                    POINT at{field.left + 20, field.bottom + 1 + rowHeight * index + rowHeight / 2};
                    ScreenToClient(d, &at);
                    clickClient(d, at.x, at.y);
                }};
    }
    // Concatenates the step lists in the order given, keeping each list's own order.
    static std::vector<Step> join(std::vector<std::vector<Step>> parts) {
        std::vector<Step> out;
        for (auto& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    }
    // n copies of one press; n must not be negative, since it is cast to a size.
    static std::vector<Step> times(int n, int id) {
        return std::vector<Step>(static_cast<std::size_t>(n), pressing(id));
    }

    // An air unit of the type stationed at the base's airfield.
    static WORD airUnit(WORD country, WORD type, WORD base, BYTE aircraft, BYTE exp = 50) {
        // Created in kAboardCorps and then retyped to sit at `base`; the endurance of 30 per
        // aircraft stays within the 16-bit field up to 255 aircraft (7,650).
        const WORD troop = newTroopData(country, kAboardCorps, type);
        setTDtype(country, troop, kAtBaseType);
        setTDnoCorps(country, troop, base);
        setTDnoCarrier(country, troop, 0x8002);
        setTDnum(country, troop, aircraft);
        setTDendurance(country, troop, 0, static_cast<WORD>(kFighterEndurance * aircraft));
        setTDexp(country, troop, exp);
        // Starts at 0 so a test can see whether the dialog changed it: StepsFromTheStock expects
        // 12 after a change and 0 when nothing moved.
        setTDstrAction(country, troop, 0);
        return troop;
    }
    // Built as an air unit at kHome, then moved aboard: the carrier field holds the carrier's
    // troop number plus one, so carrier 0 is stored as 1.
    static WORD aboard(WORD country, WORD type, WORD carrier, BYTE aircraft) {
        const WORD troop = airUnit(country, type, kHome, aircraft);
        setTDtype(country, troop, kAboardType);
        setTDnoCorps(country, troop, kAboardCorps);
        setTDnoCarrier(country, troop, static_cast<WORD>(carrier + 1));
        return troop;
    }
    // An infantry unit whose endurance holds its men, which is what the reservist test reads back.
    static WORD division(WORD country, WORD base, WORD men) {
        const WORD troop = newTroopData(country, kAboardCorps, unit::kInfantry);
        setTDtype(country, troop, kAtBaseType);
        setTDnoCorps(country, troop, base);
        setTDnoCarrier(country, troop, 0x8001);
        setTDendurance(country, troop, 0, men);
        setTDstrAction(country, troop, 0);
        return troop;
    }
    static WORD carrierShip(WORD country, WORD type) {
        const WORD ship = newTroopData(country, kAboardCorps, type);
        setTDtype(country, ship, kNoSquadronType);
        return ship;
    }
    static WORD key(WORD troop, WORD country = 0) { return makeUnitKey(country, troop); }
    static bool exists(WORD troop, WORD country = 0) { return checkTDexistence(country, troop) == 1; }
    // Stores the type's capacity as a little-endian 16-bit value, low byte first: 300 becomes 0x2C
    // then 0x01.
    static void setCarrierSize(WORD type, WORD size) {
        BYTE* record = pgetUDrecord(type);
        record[unit_field::kCapacity] = static_cast<BYTE>(size);
        record[unit_field::kCapacity + 1] = static_cast<BYTE>(size >> 8);
    }
};

TEST_F(MergeReplenishTest, StepsFromTheStockStopAtTwentyAircraft) {
    struct Case {
        const char* name;
        int stepButton;
        int presses;
        BYTE after;
    };
    // Lower entry 0 is the stock; kMergeUpperOnes + 1 selects the tens digit. A step of ten from
    // 15 would pass 20 and is refused whole, five ones reach 20, and a sixth changes nothing.
    const Case kCases[] = {
        {"a step of ten past the cap", kMergeUpperOnes + 1, 1, 15},
        {"five steps of one", kMergeUpperOnes, 5, 20},
        {"a sixth step of one", kMergeUpperOnes, 6, 20},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        clearForces();
        setPNnum(0, unit::kFighter, 100);
        const WORD troop = airUnit(0, unit::kFighter, kHome, 15);
        steps(join({picking(false, 0), {pressing(c.stepButton)}, times(c.presses, kMergeStepLeft)}));
        EXPECT_EQ(replenishAirOrGarrison(main_, 100, 100, kHome, 0, troop), 1);
        EXPECT_EQ(getTDnum(0, troop), c.after);
        // The stock loses exactly what the unit gains: with 20 aircraft after, 100 + 15 - 20 = 85
        // remain.
        EXPECT_EQ(getPNnum(0, unit::kFighter), 100 + 15 - c.after);
        EXPECT_EQ(getTDendurance(0, troop, 0), kFighterEndurance * c.after);
        EXPECT_EQ(getTDstrAction(0, troop), c.after == 15 ? 0 : 12);
    }
}

TEST_F(MergeReplenishTest, AnEnduranceBeyondItsFieldStaysAtTheFieldsTop) {
    // Twenty aircraft of 4,000 each would wrap the 16-bit field round to a crippled unit.
    BYTE* record = pgetUDrecord(unit::kFighter);
    // The type's endurance per aircraft is set to 4,000, low byte first.
    record[unit_field::kEndurance] = 4000 & 0xFF;
    record[unit_field::kEndurance + 1] = 4000 >> 8;
    setPNnum(0, unit::kFighter, 100);
    const WORD troop = airUnit(0, unit::kFighter, kHome, 16);
    setTDendurance(0, troop, 0, 64000);
    // Four steps take 16 aircraft to 20, and 20 × 4,000 = 80,000 would wrap to 14,464; the field
    // is expected to hold 0xFFFF instead.
    steps(join({picking(false, 0), times(4, kMergeStepLeft)}));
    EXPECT_EQ(replenishAirOrGarrison(main_, 100, 100, kHome, 0, troop), 1);
    EXPECT_EQ(getTDnum(0, troop), 20);
    EXPECT_EQ(getTDendurance(0, troop, 0), 0xFFFF);
}

TEST_F(MergeReplenishTest, AGrownUnitTakesTheWeightedExperienceAndAShrunkOneKeepsItsOwn) {
    // 10 aircraft at 80 take 5 from the stock (experience 0) or from a unit at 20.
    struct Case {
        const char* name;
        bool fromStock;
        BYTE upperExp, lowerExp;
    };
    // From the stock: (10 × 80 + 5 × 0) / 15 = 53.3, which comes out as 53. From the unit: (10 ×
    // 80 + 5 × 20) / 15 = 60. The unit that gave aircraft keeps its 20.
    const Case kCases[] = {{"from the stock", true, 53, 0}, {"from a unit", false, 60, 20}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        clearForces();
        setPNnum(0, unit::kFighter, 100);
        const WORD troop = airUnit(0, unit::kFighter, kHome, 10, 80);
        const WORD other = airUnit(0, unit::kFighter, kHome, 10, 20);
        // In the lower list, entry 0 is the stock and entry 1 the other unit at the base.
        steps(join({picking(false, c.fromStock ? 0 : 1), times(5, kMergeStepLeft)}));
        EXPECT_EQ(replenishAirOrGarrison(main_, 100, 100, kHome, 0, troop), 1);
        EXPECT_EQ(getTDnum(0, troop), 15);
        EXPECT_EQ(getTDexp(0, troop), c.upperExp);
        if (!c.fromStock) {
            EXPECT_EQ(getTDnum(0, other), 5);
            EXPECT_EQ(getTDexp(0, other), c.lowerExp);
            // The lower unit's endurance follows its new count: 5 × 30 = 150.
            EXPECT_EQ(getTDendurance(0, other, 0), kFighterEndurance * 5);
        }
    }
}

TEST_F(MergeReplenishTest, ReservistsFillADivisionToFiveHundredMen) {
    setCDreservist(0, 1000);
    const WORD troop = division(0, kHome, 480);
    division(0, kHome, 300);
    DWORD menAfterAll = 0;
    // 全 fills 480 men to the cap of 500 at once, which is captured before the two single steps;
    // those find the cap reached and move nothing.
    steps(join({picking(false, 0),
                {pressing(kMergeAllUp), [&](HWND) { menAfterAll = getTDendurance(0, troop, 0); }},
                times(2, kMergeStepLeft)}));
    EXPECT_EQ(replenishAirOrGarrison(main_, 100, 100, kHome, 0, troop), 1);
    EXPECT_EQ(mergeReplenishState().mode, kMergeGarrison);
    EXPECT_EQ(menAfterAll, 500u);
    EXPECT_EQ(getTDendurance(0, troop, 0), 500);
    // Only the 20 men actually moved leave the reservists: 1000 - 20.
    EXPECT_EQ(getCDreservist(0), 980u);
}

TEST_F(MergeReplenishTest, DecidingAfterEverythingMovedOutDestroysTheUnit) {
    setPNnum(0, unit::kFighter, 7);
    const WORD troop = airUnit(0, unit::kFighter, kHome, 12);
    const WORD kept = airUnit(0, unit::kFighter, kHome, 4);
    // Every one of the 12 aircraft goes into the stock, leaving the unit empty when 決定 is pressed.
    steps(join({picking(false, 0), {pressing(kMergeAllDown)}}));
    EXPECT_EQ(replenishAirUnitsAtBase(main_, sj("航空機補充"), 100, 100, kHome), 1);
    EXPECT_FALSE(exists(troop));
    EXPECT_TRUE(exists(kept));
    // The stock gains the whole unit: 7 + 12 = 19; the unit of 4 is not touched.
    EXPECT_EQ(getPNnum(0, unit::kFighter), 19);
}

TEST_F(MergeReplenishTest, AForeignBasesStockpileGivesBackOnlyWhatThisRunAdded) {
    struct Case {
        const char* name;
        WORD base;
        WORD stockpileAfterAll;
        DWORD pointsAfter;
        int result; // 決定 with the stockpile as it was counts as nothing done
    };
    const Case kCases[] = {
        {"another country's base", kForeign, 100, 1000, 0},
        {"the player's base", kHome, 0, 1100, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        setBDcts(c.base, 100);
        setCDcPoint(0, 1000);
        WORD added = 0, back = 0, stepBack = 0;
        // The tens digit and one step left add 10 to the stockpile (110), 全 then moves it down,
        // and a further single step down should find nothing more to give.
        steps({pressing(kMergeUpperOnes + 1), pressing(kMergeStepLeft),
               [&](HWND) { added = getBDcts(c.base); }, pressing(kMergeAllDown),
               [&](HWND) { back = getBDcts(c.base); }, pressing(kMergeStepRight),
               [&](HWND) { stepBack = getBDcts(c.base); }});
        EXPECT_EQ(replenishBaseStockpile(main_, 100, 100, c.base), c.result);
        EXPECT_EQ(added, 110);
        EXPECT_EQ(back, c.stockpileAfterAll);
        EXPECT_EQ(stepBack, c.stockpileAfterAll) << "nothing more to give back";
        EXPECT_EQ(getBDcts(c.base), c.stockpileAfterAll);
        // The numbers fit one point for each stockpile unit: the player's base ends at 1000 - 10 +
        // 110 = 1100, the foreign base at 1000 - 10 + 10 = 1000, with only the ten it was given
        // taken back.
        EXPECT_EQ(getCDcPoint(0), c.pointsAfter);
    }
}

TEST_F(MergeReplenishTest, CancellingPutsEveryQuantityBack) {
    struct Case {
        const char* name;
        std::function<int()> run;
        std::vector<Step> moves;
        std::function<void()> check;
    };
    WORD troop = 0, other = 0;
    // The aircraft cases share this check: the unit, its experience and action, and the stock of
    // 30 are all as they were before the dialog opened.
    auto aircraftKept = [&] {
        EXPECT_TRUE(exists(troop));
        EXPECT_EQ(getTDnum(0, troop), 10);
        EXPECT_EQ(getTDexp(0, troop), 80);
        EXPECT_EQ(getTDstrAction(0, troop), 0);
        EXPECT_EQ(getPNnum(0, unit::kFighter), 30);
    };
    const Case kCases[] = {
        {"aircraft from the stock", [&] { return replenishAirOrGarrison(main_, 100, 100, kHome, 0, troop); },
         join({picking(false, 0), times(4, kMergeStepLeft)}), aircraftKept},
        {"every aircraft into the stock",
         [&] { return replenishAirOrGarrison(main_, 100, 100, kHome, 0, troop); },
         join({picking(false, 0), {pressing(kMergeAllDown)}}), aircraftKept},
        {"a merge that emptied a unit",
         [&] { return mergeTDunits(main_, key(troop), key(other)); },
         {pressing(kMergeAllUp)},
         [&] {
             EXPECT_TRUE(exists(other));
             EXPECT_EQ(getTDnum(0, other), 6);
             EXPECT_EQ(getTDnum(0, troop), 10);
         }},
        {"base transports",
         [&] { return replenishBaseTransports(main_, 100, 100, kHome); },
         {pressing(kMergeAllUp)},
         [&] {
             EXPECT_EQ(getBDtrans(kHome), 2);
             EXPECT_EQ(getPNnum(0, searchUDkind144(0)), 5);
         }},
        {"the stockpile",
         [&] { return replenishBaseStockpile(main_, 100, 100, kHome); },
         {pressing(kMergeUpperOnes + 2), pressing(kMergeStepLeft)},
         [&] {
             EXPECT_EQ(getBDcts(kHome), 40);
             EXPECT_EQ(getCDcPoint(0), 700u);
         }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Every case is rebuilt from the same quantities, so a failed restore cannot carry over
        // into the next case.
        clearForces();
        setPNnum(0, unit::kFighter, 30);
        setPNnum(0, searchUDkind144(0), 5);
        setBDtrans(kHome, 2);
        setBDcts(kHome, 40);
        setCDcPoint(0, 700);
        troop = airUnit(0, unit::kFighter, kHome, 10, 80);
        other = airUnit(0, unit::kFighter, kForeign, 6, 10);
        int before = 0;
        // Copied because the case is const; the added step sets `before` to show the moves really
        // ran before 取消.
        std::vector<Step> moves = c.moves;
        moves.push_back([&](HWND) { before = 1; });
        steps(moves, kMergeCancel);
        EXPECT_EQ(c.run(), 0);
        EXPECT_EQ(before, 1);
        c.check();
    }
}

TEST_F(MergeReplenishTest, AnAircraftMergeOnACarrierStopsAtItsRoomAndATypeOfNoSizeAtTwenty) {
    struct Case {
        const char* name;
        WORD size;
        BYTE upperAfter;
    };
    // A carrier of room 60 with 58 aircraft aboard: two more fit, or twenty of a type of no size.
    const Case kCases[] = {{"one place an aircraft", 1, 17}, {"no place at all", 0, 20}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        clearForces();
        // The size is 1 while the 58 aircraft are put aboard and is changed to the case's size
        // only just before the merge.
        setCarrierSize(unit::kFighter, 1);
        const WORD carrier = carrierShip(0, unit::kCarrier);
        const WORD troop = aboard(0, unit::kFighter, carrier, 15);
        aboard(0, unit::kFighter, carrier, 43);
        const WORD other = airUnit(0, unit::kFighter, kHome, 10);
        setCarrierSize(unit::kFighter, c.size);
        steps({pressing(kMergeAllUp)});
        EXPECT_EQ(mergeTDunits(main_, key(troop), key(other)), 1);
        EXPECT_EQ(mergeReplenishState().mode, kMergeAircraft);
        EXPECT_EQ(getTDnum(0, troop), c.upperAfter);
        // Aircraft are only moved, never made or lost: the two units always total 25.
        EXPECT_EQ(getTDnum(0, other), 25 - c.upperAfter);
    }
}

TEST_F(MergeReplenishTest, ANewCarriedUnitIsFormedOnTheCarrierOrNotWithoutAFreeNumber) {
    const WORD carrier = carrierShip(0, unit::kCarrier);
    const WORD other = airUnit(0, unit::kFighter, kHome, 8);
    steps({pressing(kMergeAllUp)});
    // The carrier's key with kNewCarriedUnitBit asks for a new carried unit as the upper side; 全
    // moves all 8 aircraft into it.
    EXPECT_EQ(mergeTDunits(main_, static_cast<WORD>(key(carrier) | kNewCarriedUnitBit), key(other)), 1);
    EXPECT_FALSE(exists(other)) << "left without aircraft";
    std::vector<WORD> carried(kLargestTroopBlock);
    ASSERT_EQ(listTDcarried(0, carrier, carried.data(), 0), 1);
    // listTDcarried fills in unit keys, so the troop number is taken from the key.
    const WORD formed = unitKeyIndex(carried[0]);
    EXPECT_EQ(getTDnoUnit(0, formed), unit::kFighter);
    EXPECT_EQ(getTDnum(0, formed), 8);
    EXPECT_EQ(getTDtype(0, formed), kAboardType);
    // The new unit's endurance is figured from its count: 8 × 30 = 240.
    EXPECT_EQ(getTDendurance(0, formed, 0), kFighterEndurance * 8);

    // Every troop number of the country taken: no dialog, nothing made.
    for (WORD t = 0; t < getMaxTroop(0); ++t)
        if (!exists(t)) qorv::test::placeTroop(0, t, unit::kDestroyer, 96);
    // The troop count is taken after every free number has been filled with a destroyer.
    const std::size_t before = troopsOf(0).size();
    EXPECT_EQ(mergeTDunits(main_, static_cast<WORD>(key(carrier) | kNewCarriedUnitBit), key(formed)), 0);
    EXPECT_EQ(troopsOf(0).size(), before);
    // With the stock as the upper side, the call also returns 0 here.
    EXPECT_EQ(mergeTDunits(main_, kStock, key(formed)), 0);
}

TEST_F(MergeReplenishTest, TheChoiceListsStopAtTheirCapacity) {
    // One more than the lists hold besides the upper unit, so the last unit must be left out of
    // both lists.
    constexpr WORD kUnits = kMergeChoiceCapacity + 2; // the upper unit and 1,021 partners
    std::vector<WORD> list;
    for (WORD t = 0; t < kUnits; ++t) {
        // Country 1 troops 0 to kUnits - 1, each a US fighter holding 3 aircraft.
        qorv::test::placeTroop(1, t, unit::kUsFighter, kAboardCorps, 3);
        list.push_back(key(t, 1));
    }
    LRESULT upperRows = 0;
    std::size_t lowerChoices = 0;
    steps({pressing(kMergeUpperPick),
           [&](HWND d) {
               upperRows = SendDlgItemMessageA(d, kMergeUpperCombo, CB_GETCOUNT, 0, 0);
               lowerChoices = mergeReplenishState().lowerChoices.size();
               // The dropped list is closed again before the closing 取消 press.
               SendDlgItemMessageA(d, kMergeUpperCombo, CB_SHOWDROPDOWN, FALSE, 0);
           }},
          kMergeCancel);
    EXPECT_EQ(
        openTroopMergeDialog(main_, sj("部隊合流"), 100, 100, list.data(), static_cast<int>(list.size())), 0);
    EXPECT_EQ(upperRows, static_cast<LRESULT>(kMergeChoiceCapacity));
    EXPECT_EQ(lowerChoices, kMergeChoiceCapacity);
}

TEST_F(MergeReplenishTest, MergingBattleUnitsLeavesTheReceiverThePoorerFuelAndRounds) {
    const WORD a = airUnit(0, unit::kFighter, kHome, 10);
    const WORD b = airUnit(0, unit::kFighter, kHome, 10);
    // The receiving unit has more fuel (300 against 120) and more rounds in gun slot 0 (9 against
    // 5).
    setTDfuel(0, a, 120);
    setTDfuel(0, b, 300);
    compsetTDrestGun(0, a, 0, 5);
    compsetTDrestGun(0, b, 0, 9);
    const WORD list[] = {key(a), key(b)};
    // One aircraft from the upper unit down to the lower one.
    steps(join({picking(false, 0), {pressing(kMergeStepRight)}}));
    EXPECT_EQ(openTroopMergeDialog(main_, sj("部隊合流"), 100, 100, list, 2), 1);
    EXPECT_EQ(getTDnum(0, a), 9);
    EXPECT_EQ(getTDnum(0, b), 11);
    EXPECT_EQ(getTDfuel(0, b), 120);
    EXPECT_EQ(compgetTDrestGun(0, b, 0), 5);
    // b takes the smaller fuel and rounds, 120 and 5, while a keeps its own 120.
    EXPECT_EQ(getTDfuel(0, a), 120);
}

// ---- gallery ----

class MergeReplenishGallery : public MergeReplenishTest {
  protected:
    void SetUp() override {
        MergeReplenishTest::SetUp();
        // The arrow faces are the program's own resource, looked up by its instance.
        gInstance = reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000});
    }
    // A look's open must end by 取消 and return 0; each step compares what the open dialog shows
    // against it.
    struct Look {
        std::string name;
        std::function<int()> open;
        bool picks;               // the pick buttons show
        bool grades;              // the grade fields show
        std::string upper, lower; // the six digit characters each row shows, ones last
    };

    // Each shown digit button, grade field and pick button in its own window against the same face
    // drawn again there; hidden ones are not visible.
    static void checkControls(HWND d, const Look& look) {
        // Acquired once for all the pick-button checks and released at the end.
        HBITMAP faces = acquireSharedBitmap(kSmallButtonsBitmap);
        ASSERT_NE(faces, nullptr);
        for (int row = 0; row < 2; ++row) {
            const std::string& digits = row == 0 ? look.upper : look.lower;
            for (int i = 0; i < kMergeDigitButtons; ++i) {
                // Ids run from the ones digit upward, so i = 0 is the ones.
                const int id = (row == 0 ? kMergeUpperOnes : kMergeLowerOnes) + i;
                SCOPED_TRACE(id);
                HWND button = GetDlgItem(d, id);
                ASSERT_TRUE(IsWindowVisible(button));
                // Characters are taken from the string's right end: "    12" gives '2' for i = 0,
                // '1' for i = 1 and a space for every higher digit.
                const char one[2] = {digits[static_cast<std::size_t>(kMergeDigitButtons - 1 - i)], '\0'};
                const auto shown = qorv::test::windowPixels(button, 0, 0, 8, 20);
                const auto expected = qorv::test::referencePixels(button, 0, 0, 8, 20, [&] {
                    const bool step = id == kMergeUpperOnes; // the ones digit at opening
                    // At opening only the upper ones button is the step digit, drawn on the
                    // highlight with black; every other digit is drawn in white on the panel.
                    fillBox(0, 0, 8, 20, step ? 0x0233CCFF : kDialogPanel);
                    drawText(0, 2, one, step ? kPanelBlack : kPaletteWhite);
                });
                EXPECT_EQ(shown, expected);
            }
        }
        for (int id : {kMergeUpperGrade, kMergeLowerGrade})
            EXPECT_EQ(IsWindowVisible(GetDlgItem(d, id)) != 0, look.grades) << id;
        for (int id : {kMergeUpperPick, kMergeLowerPick}) {
            HWND pick = GetDlgItem(d, id);
            EXPECT_EQ(IsWindowVisible(pick) != 0, look.picks) << id;
            if (!look.picks) continue;
            const auto shown = qorv::test::windowPixels(pick, 0, 0, 18, 18);
            const auto expected = qorv::test::referencePixels(
                pick, 0, 0, 18, 18, [&] { blitBitmap(0, 0, faces, 36, 0, 18, 18); });
            EXPECT_EQ(shown, expected) << id;
        }
        releaseSharedBitmap(kSmallButtonsBitmap);
    }
};

TEST_F(MergeReplenishGallery, EachModeShowsItsDigitsGradesAndPickButtons) {
    if (!pictures()) QORV_MISSING("the build's data tree is not made");
    setPNnum(0, unit::kFighter, 120);
    setPNnum(0, searchUDkind144(0), 14);
    setBDtrans(kHome, 3);
    setBDcts(kHome, 2500);
    setCDcPoint(0, 34567);
    setCDreservist(0, 9000);
    const WORD fighter = airUnit(0, unit::kFighter, kHome, 12, 80);
    const WORD carrier = carrierShip(0, unit::kCarrier);
    const WORD aboardUnit = aboard(0, unit::kFighter, carrier, 9);
    const WORD infantry = division(0, kHome, 420);
    const Look kLooks[] = {
        {"merge_replenish_mode0", [&] { return replenishAirOrGarrison(main_, 100, 100, kHome, 0, fighter); },
         true, true, "    12", "      "},
        {"merge_replenish_mode1", [&] { return replenishAirOrGarrison(main_, 100, 100, kHome, 0, infantry); },
         true, true, "   420", "      "},
        {"merge_replenish_mode2", [&] { return replenishBaseTransports(main_, 100, 100, kHome); }, false,
         false, "     3", "    14"},
        {"merge_replenish_mode3", [&] { return replenishBaseStockpile(main_, 100, 100, kHome); }, false,
         false, "  2500", " 34567"},
        {"merge_replenish_mode7", [&] { return mergeTDunits(main_, key(aboardUnit), key(fighter)); }, false,
         true, "     9", "    12"},
    };
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        // The picture and the checks are taken while the dialog stands, after UpdateWindow has
        // painted it.
        steps({[&](HWND d) {
                  UpdateWindow(d);
                  picture(look.name);
                  checkControls(d, look);
              }},
              kMergeCancel);
        EXPECT_EQ(look.open(), 0);
    }
}

} // namespace
