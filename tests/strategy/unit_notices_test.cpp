// The player's notifications: the unit event and supply notices with their switch, filter, texts,
// layouts and timer; the national power line; the naming of new units.
#include "strategy/unit_notices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "command/deployment_frame.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/default_names.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_table.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "shell/cd_music.h"
#include "shell/input_dialogs.h"
#include "shell/notices.h"
#include "shell/popup_menus.h"
#include "shell/settings.h"
#include "shipyard/deployment_dialogs.h"
#include "strategy/map_commands.h"
#include "strategy/strategic_map_view.h"
#include "support/fresh_state.h"
#include "support/message_answers.h"
#include "support/notice_fixture.h"
#include "support/test_env.h"

namespace {

namespace unit = qorv::test::campaign_unit;

// What a notice showed, read while it was up.
struct Seen {
    std::string line1;
    std::string line2; // "-" for none
    int kind = -1;
    SIZE client{0, 0};
};

class UnitNoticesTest : public qorv::test::NoticeTest {
  protected:
    void SetUp() override {
        NoticeTest::SetUp();
        qorv::test::answerMessageDialogs();
        setStrMessPause(1);
        setTacMessPause(1);
        fleet_ = newFleetData(0);
        setFDsName(0, fleet_, sj("第一艦隊"));
        const DWORD at = 300 | static_cast<DWORD>(100) << 16;
        setFDposition(0, fleet_, &at);
        squadron_ = newCorpsData(0, fleet_);
        setCpDkind(0, squadron_, 4);
        destroyer_ = named(0, squadron_, unit::kDestroyer, "疾風");
        carrier_ = named(0, squadron_, unit::kCarrier, "翔鶴");
        fighter_ = named(0, squadron_, unit::kFighter, "烈風隊");
        setTDnoCorps(0, fighter_, 225);
        setTDtype(0, fighter_, 2);
        setTDnoCarrier(0, fighter_, carrier_ + 1);
        const WORD usSquadron = newCorpsData(1, kCorpsOutsideFleet);
        enemy_ = named(1, usSquadron, unit::kUsDestroyer, "ホーク");
    }

    static WORD named(WORD country, WORD corps, WORD type, const char* name) {
        const WORD troop = newTroopData(country, corps, type);
        std::string bytes = utf8ToCp932(name);
        bytes.resize(20, '\0');
        setTDsName(country, troop, reinterpret_cast<const BYTE*>(bytes.data()));
        return troop;
    }

    // Shows the notice and reads it when it is up; a click (at the point given, else its corner)
    // closes it.
    int show(int code, WORD country, WORD troop, Seen* seen = nullptr, POINT click = {10, 10},
             bool supply = false) {
        later(10, [=, this](HWND w) {
            if (w == main_ || w == nullptr) return;
            if (seen != nullptr) {
                const UnitEventShown& shown = getUnitEventShown();
                *seen = {cp932ToUtf8(shown.line1), shown.line2 ? cp932ToUtf8(shown.line2) : "-", shown.kind,
                         clientSize(w)};
            }
            clickClient(w, click.x, click.y);
        });
        const int result = supply ? showSupplyMessage(main_, 0, 0, country, troop, code)
                                  : showUnitEventMessage(main_, 0, 0, country, troop, code);
        headless().clearScheduled();
        return result;
    }
    static int noticesTraced() {
        const auto& log = headless().debugLog();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [](const std::string& line) {
            return line.rfind("unit event:", 0) == 0;
        }));
    }

    WORD fleet_ = 0;
    WORD squadron_ = 0;
    WORD destroyer_ = 0;
    WORD carrier_ = 0;
    WORD fighter_ = 0;
    WORD enemy_ = 0;
};

TEST_F(UnitNoticesTest, TheSwitchAtZeroAndCodesWithoutATextShowNothing) {
    setUnitEventEnabled(0);
    for (int code : {0, 8, 12, 35})
        EXPECT_EQ(show(code, 0, destroyer_), 0) << code;
    EXPECT_EQ(show(kSupplyEventCode, 0, destroyer_, nullptr, {10, 10}, true), 0);
    setUnitEventEnabled(1);
    // Codes 5 and 34 have no row, 39 and beyond lie past the table.
    for (int code : {5, 34, 39, 1000, -1})
        EXPECT_EQ(show(code, 0, destroyer_), 0) << code;
    EXPECT_EQ(noticesTraced(), 0);
    EXPECT_EQ(show(8, 0, destroyer_), 1);
    EXPECT_EQ(noticesTraced(), 1);
}

TEST_F(UnitNoticesTest, TheTacticalModeFiltersByTheReportSetting) {
    struct Case {
        int report;
        int code;
        bool shown;
    };
    setUDmode(1);
    // A notice that shows closes itself (no pause), so no click scrolls the battle map.
    setTacMessPause(0);
    setTacMessSpeed(0);
    for (const Case c : {Case{1, 8, false}, Case{1, 12, true}, Case{2, 12, false}, Case{0, 8, true}}) {
        setReportMode(c.report);
        headless().clearDebugLog();
        EXPECT_EQ(showUnitEventMessage(main_, 0, 0, 0, destroyer_, c.code), 0);
        EXPECT_EQ(noticesTraced(), c.shown ? 1 : 0) << "report " << c.report << ", code " << c.code;
    }
    // The strategic mode shows everything whatever the setting.
    setUDmode(0);
    setReportMode(2);
    EXPECT_EQ(show(8, 0, destroyer_), 1);
}

TEST_F(UnitNoticesTest, MissionDoneWarnsOfLowFuelInTheLargerLayout) {
    Seen seen;
    setTDfuel(0, destroyer_, 150);
    EXPECT_EQ(show(10, 0, destroyer_, &seen), 1);
    EXPECT_EQ(seen.line1, "任務完了！帰還します");
    EXPECT_EQ(seen.line2, "燃料残りわずか");
    EXPECT_EQ(seen.kind, 0);
    EXPECT_EQ(seen.client.cx, 240);
    EXPECT_EQ(seen.client.cy, 108);

    setTDfuel(0, destroyer_, 500);
    EXPECT_EQ(show(10, 0, destroyer_, &seen), 1);
    EXPECT_EQ(seen.line2, "-");
    EXPECT_EQ(seen.kind, 1);
    EXPECT_EQ(seen.client.cx, 240);
    EXPECT_EQ(seen.client.cy, 92);
}

TEST_F(UnitNoticesTest, TextsFollowTheUnitsSideAndTheEventValues) {
    struct Case {
        int code;
        WORD country;
        const char* line1;
        const char* line2;
    };
    setUnitEventValues(4, 0);
    const WORD troops[] = {destroyer_, enemy_};
    for (const Case c : {Case{12, 0, "沈没！味方艦船", "-"}, Case{12, 1, "敵艦船撃沈！！", "-"},
                         Case{15, 1, "敵部隊全滅！！", "-"}, Case{21, 0, "着陸失敗！！", "4機損壊しました"},
                         Case{29, 0, "我、燃料物資欠乏ノ為", "航行不能。救援ヲ請ウ"}}) {
        Seen seen;
        EXPECT_EQ(show(c.code, c.country, troops[c.country], &seen), 1);
        EXPECT_EQ(seen.line1, c.line1) << c.code;
        EXPECT_EQ(seen.line2, c.line2) << c.code;
    }
}

TEST_F(UnitNoticesTest, EveryLayoutHasItsSize) {
    setUDselBase(0);
    setUnitEventValues(0, carrier_);
    struct Case {
        int code;
        WORD troop; // or corps, fleet, building, unit type as the layout reads it
        int kind;
        SIZE client;
    };
    const Case cases[] = {
        {0, destroyer_, 0, {240, 108}},        {8, destroyer_, 1, {240, 92}},
        {2, squadron_, 2, {208, 76}},          {16, 0, 3, {208, 76}},
        {26, unit::kBattleship, 4, {208, 72}}, {27, destroyer_, 5, {208, 72}},
        {30, fighter_, 6, {208, 128}},         {33, fleet_, 7, {208, 76}},
        {36, destroyer_, 8, {208, 76}},
    };
    for (const Case& c : cases) {
        Seen seen;
        EXPECT_EQ(show(c.code, 0, c.troop, &seen), 1) << c.code;
        EXPECT_EQ(seen.kind, c.kind) << c.code;
        EXPECT_EQ(seen.client.cx, c.client.cx) << c.code;
        EXPECT_EQ(seen.client.cy, c.client.cy) << c.code;
    }
}

// The battle base is stored as its number + 1: a lost building is placed on the battle's own base,
// not on the one after it, and a battle at sea (0) has no building to jump to.
TEST_F(UnitNoticesTest, ALostBuildingIsFoundOnTheBattlesOwnBase) {
    loadNavalBases();
    const BYTE own[2] = {5, 9};
    const BYTE next[2] = {40, 41};
    setBdDposition(1, 2, own);
    setBdDposition(2, 2, next);
    setUDselBase(2); // base 1
    EXPECT_EQ(show(16, 0, 2), 1);
    EXPECT_EQ(getUnitEventShown().position.x, 5 * 8);
    EXPECT_EQ(getUnitEventShown().position.y, 9 * 8);
    setUDselBase(0);
    EXPECT_EQ(show(16, 0, 2), 1);
    EXPECT_EQ(getUnitEventShown().position.x, 0);
    EXPECT_EQ(getUnitEventShown().position.y, 0);
}

TEST_F(UnitNoticesTest, WithoutPauseANoticeClosesItselfAfterTheMessageWait) {
    setStrMessPause(0);
    setStrMessSpeed(1); // "普通"
    const std::uint64_t before = headless().now();
    EXPECT_EQ(showUnitEventMessage(main_, 0, 0, 0, destroyer_, 8), 0);
    const std::uint64_t waited = headless().now() - before;
    EXPECT_GE(waited, 1500u);
    EXPECT_LT(waited, 1600u);
}

TEST_F(UnitNoticesTest, TheSupplyNoticeAnswersOnlyItsConfirmSpotOrTheRightButton) {
    Seen seen;
    // A click beside the spot does nothing; the right button then ends it with 0.
    later(10, [](HWND w) { clickClient(w, 20, 20); });
    later(20, [](HWND w) { clickClient(w, 20, 20, 1); });
    EXPECT_EQ(showSupplyMessage(main_, 0, 0, 0, destroyer_, kSupplyEventCode), 0);
    headless().clearScheduled();
    EXPECT_EQ(show(kSupplyEventCode, 0, destroyer_, &seen, {240 - 56 + 10, 92 - 28 + 8}, true), 1);
    EXPECT_EQ(seen.line1, "海中要塞より補給完了");
    EXPECT_EQ(seen.client.cx, 240);
    EXPECT_EQ(seen.client.cy, 92);
    // The click jumps to the fleet that carries the ship.
    EXPECT_EQ(getUnitEventShown().position.x, 300);
    EXPECT_EQ(getUnitEventShown().position.y, 100);
    // Another code is not a supply notice.
    EXPECT_EQ(showSupplyMessage(main_, 0, 0, 0, destroyer_, 11), 0);
}

TEST_F(UnitNoticesTest, ProductionDoneNamesAircraftByCountTransportsPlainlyAndShipsByName) {
    struct Case {
        WORD country;
        WORD unit;
        int count;
        std::string text;
    };
    const std::string shipKind = cp932ToUtf8(getUnitTypeName(0x87));
    // A default name is stored padded to its width: the message names the ship without it.
    const WORD padded = named(0, squadron_, unit::kDestroyer, "葦原　　　　");
    for (const Case& c : {Case{10, unit::kFighter, 3, "烈風改が3機完成しました。"},
                          Case{10, unit::kTransport, 1, "輸送船の生産を完了しました。"},
                          Case{0, destroyer_, 1, shipKind + "@0疾風が完成しました。"},
                          Case{0, padded, 1, shipKind + "@0葦原が完成しました。"}}) {
        headless().clearDebugLog();
        showProductionDone(main_, c.country, c.unit, c.count);
        ASSERT_EQ(headless().debugLog().size(), 1u);
        // The naval staff officer tells it.
        EXPECT_EQ(cp932ToUtf8(headless().debugLog()[0]), "message 海軍参謀: " + c.text);
    }
}

TEST_F(UnitNoticesTest, ThePowerLineShowsPointsAndIndustry) {
    setCDcPoint(1, 1234);
    setCDprofPoint(1, 20000);
    showCDpowerLine(1);
    EXPECT_EQ(cp932ToUtf8(getCursorLine(kCursorStatusLine)), "国力Ｐ    1234  工業力 50％");
    EXPECT_EQ(getCursorLineColor(), 0x02FFFFFFu);
    // The player's capacity is 6,000 before the war and 4,000 once it has begun (the fixture's
    // phase 1).
    setCDprofPoint(0, 2000);
    showCDpowerLine(0);
    EXPECT_NE(cp932ToUtf8(getCursorLine(kCursorStatusLine)).find("工業力 50％"), std::string::npos);
    setUDphase(0);
    ASSERT_EQ(getUDphase(), 0);
    showCDpowerLine(0);
    EXPECT_NE(cp932ToUtf8(getCursorLine(kCursorStatusLine)).find("工業力 33％"), std::string::npos);
    // A minor country has no capacity: reported, and the line stays.
    const std::string before = getCursorLine(kCursorStatusLine);
    const qorv::test::ExpectedErrorBoxes expected;
    showCDpowerLine(5);
    EXPECT_EQ(getCursorLine(kCursorStatusLine), before);
    EXPECT_EQ(expected.texts(), (std::vector<std::string>{"ERROR:国番号(showCDpowerLine)\n\n"}));
}

TEST_F(UnitNoticesTest, AShipNameAnotherUnitBearsIsAskedAgainUntilChangedOrCancelled) {
    auto typeAndAccept = [](const char* name) {
        return [name](HWND w) {
            SetDlgItemTextA(w, kNameEdit, sj(name));
            PostMessageA(w, WM_COMMAND, kNameAccept, 0);
        };
    };
    auto acknowledge = [](HWND w) { PostMessageA(w, WM_COMMAND, kNoticeOkId, 0); };
    std::string carrier = utf8ToCp932("翔鶴改造");
    carrier.resize(20, '\0');
    setTDsName(0, carrier_, reinterpret_cast<const BYTE*>(carrier.data()));
    char name[kUnitNameBufferSize];
    std::memset(name, 'x', sizeof name);
    // A longer taken name first: the shorter one typed next must not keep its tail and pass.
    later(10, typeAndAccept("翔鶴改造"));
    later(20, acknowledge);
    later(30, typeAndAccept("疾風"));
    later(40, acknowledge);
    later(50, typeAndAccept("朝凪"));
    EXPECT_EQ(inputShipName(main_, name), 1);
    EXPECT_EQ(cp932ToUtf8(name), "朝凪");
    const auto& log = headless().debugLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("notice: ") + sj("同一名称の部隊が存在します")),
              2);

    later(10, typeAndAccept("疾風"));
    later(20, acknowledge);
    later(30, [](HWND w) { PostMessageA(w, WM_COMMAND, kNameCancel, 0); });
    EXPECT_EQ(inputShipName(main_, name), 0);
}

TEST_F(UnitNoticesTest, ADefaultNameIsChosenOnceAndNoneLeftIsSaid) {
    if (!pictures()) QORV_MISSING("the build's data tree is not made");
    char name[kUnitNameBufferSize] = {};
    // A division has no default names.
    later(10, [](HWND w) { PostMessageA(w, WM_COMMAND, kNoticeOkId, 0); });
    EXPECT_EQ(inputUnitName(main_, 1, name), 0);
    const auto& log = headless().debugLog();
    EXPECT_NE(std::find(log.begin(), log.end(),
                        std::string("notice: ") + sj("使用できるデファルト名称がありません")),
              log.end());
    EXPECT_EQ(getDefaultNameCount(), 0);

    // A destroyer takes the first name offered; its flag keeps it from being offered again.
    ASSERT_EQ(loadDefaultNames(), 1);
    std::vector<WORD> offered(1000);
    offered.resize(static_cast<std::size_t>(listDefaultNames(0x87, offered)));
    ASSERT_FALSE(offered.empty());
    const std::string first(reinterpret_cast<const char*>(getDefaultName(offered[0])), kDefaultNameSize);
    freeDefaultNames();
    later(10, [](HWND w) { clickClient(w, 40, 12); });
    EXPECT_EQ(inputUnitName(main_, 0x87, name), 1);
    EXPECT_EQ(std::string(name, kDefaultNameSize), first);
    EXPECT_EQ(checkUDfGlobal(defaultNameFlag(offered[0])), 1);
    EXPECT_EQ(getDefaultNameCount(), 0);
    // A cancel gives 0 and an empty buffer.
    later(10, [](HWND w) { clickClient(w, 2, 2, 1); });
    EXPECT_EQ(inputUnitName(main_, 0x87, name), 0);
    EXPECT_EQ(name[0], '\0');
}

// Every layout, the supply notice among them, over the main window for a person to look at.
class UnitNoticeGallery : public UnitNoticesTest {};

TEST_F(UnitNoticeGallery, EveryLayoutIsShownAndPictured) {
    if (!pictures()) QORV_MISSING("the build's data tree is not made");
    setUDselBase(0);
    setUnitEventValues(0, carrier_);
    setTDfuel(0, destroyer_, 150);
    struct Case {
        int code;
        WORD troop;
        const char* name;
    };
    const Case cases[] = {
        {10, destroyer_, "unit_event_kind0"},        {8, destroyer_, "unit_event_kind1"},
        {2, squadron_, "unit_event_kind2"},          {16, 0, "unit_event_kind3"},
        {26, unit::kBattleship, "unit_event_kind4"}, {27, destroyer_, "unit_event_kind5"},
        {30, fighter_, "unit_event_kind6"},          {33, fleet_, "unit_event_kind7"},
        {36, destroyer_, "unit_event_kind8"},        {kSupplyEventCode, destroyer_, "unit_event_supply"},
    };
    for (const Case& c : cases) {
        bool pictured = false;
        later(5, [&](HWND) { pictured = picture(c.name); });
        const bool supply = c.code == kSupplyEventCode;
        const POINT click = supply ? POINT{240 - 56 + 10, 92 - 28 + 8} : POINT{10, 10};
        EXPECT_EQ(show(c.code, 0, c.troop, nullptr, click, supply), 1) << c.name;
        EXPECT_TRUE(pictured) << c.name;
    }
}

} // namespace
