// The spoken scenes of a battle: the secret weapons' first firings and the enemy's reactions, the
// disc aircraft's sighting, the leaders' reactions afterwards and a cut-down fleet's retreat call.
#include "tactics/battle_scenes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "flow/game_end.h"
#include "platform/backend/headless/headless_backend.h"
#include "shell/data_files.h"
#include "support/message_answers.h"
#include "support/progress_flag_text.h"
#include "support/scripted_random.h"
#include "support/tac_unit_fixture.h"
#include "tactics/secret_weapon_scenes.h"
#include "tactics/target_fire.h"

namespace qorv::test {
namespace {

// The scenes' flags lie from 240 (the first heavy calibre fired) to 256 (the disc's scene for the
// player); the tables below name them by these numbers, which a saved game keeps.
constexpr ProgressFlag sceneFlag(WORD number) {
    // Each scene number maps straight to its script flag, so the tables can list plain numbers.
    return scriptFlag(number);
}

// Guns of the super-heavy calibres after the fixture's own five.
constexpr WORD kGun460 = 5;
constexpr WORD kGun508 = 6;
constexpr WORD kGun560 = 7;
constexpr WORD kGun610 = 8;
constexpr WORD kGun800 = 9;
// kGun127 is the fixture's ordinary main gun, which must say nothing when fired.
constexpr WORD kGun127 = combat_gun::kMain;
// Unit types made into destroyers and a disc aircraft.
constexpr WORD kDestroyer = combat_unit::kDodger;
constexpr WORD kCruiser = combat_unit::kCatapultShip;
// kDisc is the kStrike41 type, given its kMark in SetUp.
constexpr WORD kDisc = combat_unit::kStrike41;

constexpr const char* kFirstGunLine = "「撃ち方始めっ！！」";
constexpr const char* kSecondGunLine = "「撃てーっ！！」";

class BattleScenesTest : public TacUnitTest {
  protected:
    void SetUp() override {
        TacUnitTest::SetUp();
        // Copies the fixture's combat.arm, which must be exactly kGunTableSize bytes. Each heavy
        // gun's record is then rewritten with kArmamentGun in byte 0 and its calibre little-endian
        // in bytes 2 and 3. For example, 800 is 0x0320, stored as 0x20 then 0x03.
        readInstallPaths();
        answerMessageDialogs();
        std::ifstream in(scratch("combat.arm"), std::ios::binary);
        std::vector<std::uint8_t> guns((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
        ASSERT_EQ(guns.size(), kGunTableSize);
        const std::pair<WORD, WORD> heavy[] = {
            {kGun460, 460}, {kGun508, 508}, {kGun560, 560}, {kGun610, 610}, {kGun800, 800}};
        for (const auto& [gun, calibre] : heavy) {
            std::uint8_t* at = guns.data() + gun * kGunRecordSize;
            at[0] = kArmamentGun;
            at[2] = static_cast<std::uint8_t>(calibre & 0xFF);
            at[3] = static_cast<std::uint8_t>(calibre >> 8);
        }
        writeBytes(scratch("heavy.arm"), guns);
        // Loading the patched file must report kGunTableSize, so every later firing reads the new
        // calibres.
        ASSERT_EQ(loadArmamentFile(scratch("heavy.arm").c_str()), kGunTableSize);
        pgetUDrecord(kDestroyer)[unit_field::kKind] = 135;
        pgetUDrecord(kDisc)[unit_field::kMark] = 35;
        // All scene flags and the scene slots start clear. seen_ skips messages shown during
        // setup.
        for (WORD flag = 240; flag <= 256; ++flag)
            resetUDfGlobal(sceneFlag(flag));
        resetSpecialScenes();
        seen_ = shownMessages().size();
    }

    // The messages shown since the last call ("HEADING: TEXT").
    std::vector<std::string> takeMessages() {
        // Returns only the messages after seen_ and moves seen_ to the end, so a call also
        // discards whatever is pending.
        const std::vector<std::string> all = shownMessages();
        std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
        seen_ = all.size();
        return fresh;
    }
    // The texts alone.
    std::vector<std::string> takeLines() {
        std::vector<std::string> lines;
        for (const std::string& m : takeMessages())
            lines.push_back(m.substr(m.find(": ") + 2));
        return lines;
    }

    // A ship of the country in the fleet's squadron (squadron number = fleet number) in battle.
    static void shipOf(WORD country, WORD troop, WORD unit, WORD fleet) {
        // The troop joins squadron fleet, and that squadron joins the fleet of the same number.
        // This is the chain countFleetStrength and getTDadmiral follow.
        enter(country, troop, unit, 1, 100, 100, 4);
        setTDnoCorps(country, troop, fleet);
        setCpDnoFleet(country, fleet, fleet);
    }

    std::size_t seen_ = 0;
};

// The set scene flags in ascending order, compared with the tables' flagsAfter.
std::vector<WORD> flagsSet() {
    std::vector<WORD> flags;
    for (WORD flag = 240; flag <= 256; ++flag)
        if (checkUDfGlobal(sceneFlag(flag)) != 0) flags.push_back(flag);
    return flags;
}

struct FiringCase {
    const char* name;
    std::vector<WORD> flagsBefore;
    std::vector<std::pair<WORD, WORD>> shots; // country, armament
    std::vector<std::string> lines;
    std::vector<WORD> flagsAfter;
};

// The guns speak by firing order, not by calibre. For example, 460 then 508 speaks both lines and
// sets 240, 241, 245 and 246, while 508 then 460 speaks only the first line. The 610 fired twice
// speaks once but sets 240 to 243 and 245. With the exercise's flags preset, the guns still set
// flags but speak nothing.
TEST_F(BattleScenesTest, OnlyTheFirstFiringsOfTheSecretWeaponsSpeak) {
    const std::vector<WORD> exercise = {240, 241, 245, 246, 251, 252};
    const std::vector<FiringCase> cases = {
        {"the first heavy gun", {}, {{0, kGun460}}, {kFirstGunLine}, {240, 245}},
        {"a bigger gun speaks second",
         {},
         {{0, kGun460}, {0, kGun508}},
         {kFirstGunLine, kSecondGunLine},
         {240, 241, 245, 246}},
        {"a smaller gun after a bigger one",
         {},
         {{0, kGun508}, {0, kGun460}},
         {kFirstGunLine},
         {240, 241, 245}},
        {"the same gun twice", {}, {{0, kGun610}, {0, kGun610}}, {kFirstGunLine}, {240, 241, 242, 243, 245}},
        {"a third gun has no line",
         {},
         {{0, kGun460}, {0, kGun508}, {0, kGun800}},
         {kFirstGunLine, kSecondGunLine},
         {240, 241, 242, 243, 244, 245, 246}},
        {"an ordinary gun", {}, {{0, kGun127}}, {}, {}},
        {"the exercise's guns",
         exercise,
         {{0, kGun460}, {0, kGun508}, {0, kGun560}, {0, kGun800}},
         {},
         {240, 241, 242, 243, 244, 245, 246, 251, 252}},
        {"the rocket once",
         {},
         {{0, combat_gun::kMissile}, {0, combat_gun::kMissile}},
         {"「この機会に噴進弾の実践テストを行うとしよう。」「発射用～意！！」"},
         {247}},
        {"the ray device",
         {},
         {{0, combat_gun::kRay}},
         {"「怪力線照射装置の性能を試すいい機会だ。」@0「これがあれば、いかなる敵も恐るるに足りん。」"},
         {248}},
        {"the enemy's heavy gun", {}, {{1, kGun460}, {2, combat_gun::kMissile}}, {}, {}},
        {"base fire", {}, {{kBuildingCountry, kBaseFireArmament}}, {}, {}},
    };
    // Each row starts from cleared flags plus its own preset ones. The three ships are entered
    // again, and old messages are dropped.
    for (const FiringCase& c : cases) {
        for (WORD flag = 240; flag <= 256; ++flag)
            resetUDfGlobal(sceneFlag(flag));
        for (WORD flag : c.flagsBefore)
            setUDfGlobal(sceneFlag(flag));
        enter(0, 1, combat_unit::kShip, 1, 100, 100, 4);
        enter(1, 1, combat_unit::kShip, 1, 100, 100, 4);
        enter(2, 1, combat_unit::kShip, 1, 100, 100, 4);
        takeMessages();
        // The debug log length is noted so the base fire row can show it added no entry.
        const std::size_t errors = platform::headless::backend().debugLog().size();
        for (const auto& [country, armament] : c.shots)
            showSpecialWeaponFiring(country, 1, armament);
        EXPECT_EQ(takeLines(), c.lines) << c.name;
        EXPECT_EQ(flagsSet(), c.flagsAfter) << c.name;
        // For base fire, the current special weapon must stay None.
        if (c.shots.front().first == kBuildingCountry) {
            EXPECT_EQ(getCurrentSpecialWeapon(), SpecialWeapon::None);
            EXPECT_EQ(platform::headless::backend().debugLog().size(), errors)
                << "base fire reads no armament";
        }
    }
}

// The weapon is fired first, and only then do the reactions have a weapon to react to.
TEST_F(BattleScenesTest, TheEnemyReactsToTheWeaponAndItsShockOnce) {
    enter(0, 1, combat_unit::kShip, 1, 100, 100, 4);
    shipOf(1, 2, combat_unit::kShip, 3); // country 1's ship in fleet 3, led by commander 7
    setFDnoAdmiral(1, 3, 8);
    enter(1, 4, combat_unit::kBomber, 1, 100, 100, 5); // an aircraft without a commander
    const std::string rocket = "「何だ？　あの飛行物体は？」@0「・・・！！」@0「ロケットかっ！？」";
    const std::string rocketShock =
        "「なぜ日本軍の科学力のほうが我々より勝っているのだ？」「・・　なぜ・・・」";

    // The rocket against a ship: the weapon line and the shock line, by the fleet's commander.
    showSpecialWeaponFiring(0, 1, combat_gun::kMissile);
    takeMessages();
    showEnemyWeaponReaction(1, 2);
    showEnemyShockReaction(1, 2, 1);
    std::vector<std::string> shown = takeMessages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].substr(shown[0].find(": ") + 2), rocket);
    // The first message must not carry the soldiers' heading that the aircraft rows below use.
    EXPECT_EQ(shown[0].rfind("アメリカ兵", 0), std::string::npos) << "the commander speaks: " << shown[0];
    EXPECT_EQ(shown[1].substr(shown[1].find(": ") + 2), rocketShock);
    // The struck country is recorded in the rocket's scene slot.
    EXPECT_EQ(getSceneCountry(SceneSlot::Rocket), 1);
    // The shock took the weapon: the next shot's reactions are silent.
    showEnemyWeaponReaction(1, 2);
    showEnemyShockReaction(1, 2, 1);
    EXPECT_TRUE(takeMessages().empty());

    // The ray device against an aircraft: its soldiers speak; the player's own troops and a base
    // never react.
    showSpecialWeaponFiring(0, 1, combat_gun::kRay);
    takeMessages();
    showEnemyWeaponReaction(0, 1);
    showEnemyWeaponReaction(kBuildingCountry, 0);
    // A troop number with bit 0x8000 set draws no reaction either.
    showEnemyWeaponReaction(1, 0x8000 | 4);
    EXPECT_TRUE(takeMessages().empty());
    showEnemyWeaponReaction(1, 4);
    showEnemyShockReaction(1, 4, 1);
    EXPECT_EQ(
        takeMessages(),
        (std::vector<std::string>{
            "アメリカ兵: 「何だ？　あの光は？」",
            "アメリカ兵: 「！！」@0「何だ！？　一体何が起こったのだ！？」@0「・・・日本軍の新兵器か！？」"}));
    EXPECT_EQ(getSceneCountry(SceneSlot::Ray), 1);
}

// Each row pairs a weapon with a hit value. The two guns each give their own line and record
// country 2 in their slot. The rocket against country 2's bomber speaks nothing and leaves its
// slot at kNoSceneCountry. After every shock reaction, the current weapon is back to None.
TEST_F(BattleScenesTest, TheGunShockLinesFollowTheHitAndTheRocketShakesOnlyShips) {
    enter(0, 1, combat_unit::kShip, 1, 100, 100, 4);
    enter(2, 3, combat_unit::kBomber, 1, 100, 100, 5);
    struct ShockCase {
        WORD armament;
        WORD hit;
        const char* line; // null: none
        SceneSlot slot;
    };
    const ShockCase cases[] = {
        {kGun460, 1, "「グワアァッ！！　なんて衝撃だっ！！この世の物とは思えんぞ！！」", SceneSlot::FirstGun},
        {kGun508, 0,
         "「畜生！！　ジャップがあんな戦艦持ってるなんて聞いちゃいねえぞ！情報部の奴等は何やってんだ！？」",
         SceneSlot::SecondGun},
        {combat_gun::kMissile, 1, nullptr, SceneSlot::Rocket},
    };
    for (const ShockCase& c : cases) {
        showSpecialWeaponFiring(0, 1, c.armament);
        takeMessages();
        showEnemyShockReaction(2, 3, c.hit);
        const std::vector<std::string> lines = takeLines();
        if (c.line == nullptr) {
            EXPECT_TRUE(lines.empty()) << c.armament;
            EXPECT_EQ(getSceneCountry(c.slot), kNoSceneCountry);
        } else {
            EXPECT_EQ(lines, std::vector<std::string>{c.line});
            EXPECT_EQ(getSceneCountry(c.slot), 2);
        }
        EXPECT_EQ(getCurrentSpecialWeapon(), SpecialWeapon::None);
    }
}

TEST_F(BattleScenesTest, FleetStrengthCountsTheShipsInBattleByFleetAndClass) {
    shipOf(0, 1, combat_unit::kShip, 2);
    shipOf(0, 2, kCruiser, 2);
    shipOf(0, 3, kDestroyer, 2);
    shipOf(0, 4, combat_unit::kTransport, 2);
    shipOf(0, 5, kDestroyer, 2);
    // Troop 5 has left the battle, but its status bit 0x10 keeps it counted. So fleet 2's total of
    // 5 is 1 battleship, 1 cruiser, 2 destroyers and 1 transport.
    resetTDenter(0, 5);        // left the battle
    bsetTDstatus2(0, 5, 0x10); // but still fights
    shipOf(0, 6, kDestroyer, 2);
    setTDnoCarrier(0, 6, 2); // carried: not counted
    enter(0, 7, combat_unit::kBomber, 1, 100, 100, 5);
    setTDnoCorps(0, 7, 2);       // an aircraft is no ship
    shipOf(1, 8, kDestroyer, 2); // another country's
    setFDnoAdmiral(0, 2, 12);
    // Squadrons outside every fleet carry fleet numbers of 16 or more: no row of theirs exists.
    shipOf(0, 9, kDestroyer, 20);
    shipOf(0, 10, kDestroyer, 21);
    setCpDnoFleet(0, 21, kCorpsOutsideFleet);

    FleetStrength rows{};
    // The preset 99 shows countFleetStrength clears every row and does not add to what it finds.
    rows[5].total = 99;
    countFleetStrength(0, rows);
    const FleetStrengthRow& row = rows[2];
    EXPECT_EQ(row.admiral, 12);
    EXPECT_EQ(row.total, 5);
    EXPECT_EQ(row.battleships, 1);
    EXPECT_EQ(row.cruisers, 1);
    EXPECT_EQ(row.destroyers, 2);
    EXPECT_EQ(row.transports, 1);
    EXPECT_EQ(row.carriers, 0);
    for (WORD f = 0; f < kFleetStrengthRows; ++f) {
        if (f == 2) continue;
        EXPECT_EQ(rows[f].total, 0) << "fleet " << f;
    }

    // A ship in fleet 2, whose row admiral is 12, gives 11.
    EXPECT_EQ(getTDadmiral(0, 1), 11);
    EXPECT_EQ(getTDadmiral(0, 7), kNoSceneSpeaker) << "an aircraft";
    EXPECT_EQ(getTDadmiral(0, 9), kNoSceneSpeaker) << "outside the fleets";
    // Country 1's fleet 2 never had setFDnoAdmiral called.
    EXPECT_EQ(getTDadmiral(1, 8), kNoSceneSpeaker) << "a fleet without a commander";
}

struct RetreatCase {
    const char* name;
    // Each of fleets 1 and 4 gets this many destroyers.
    int startShips;   // destroyers at the start, in fleets 1 and 4
    int left;         // destroyers left in battle
    bool keepCruiser; // a cruiser besides them, from the start
    bool commander;
    std::vector<std::string> lines;
};

// Only a fleet cut from ten to six with a commander calls, and only once over two calls. Nine
// ships, seven left, a cruiser kept, or no commander all stay silent.
TEST_F(BattleScenesTest, ACutDownFleetCallsTheRetreatOnceABattle) {
    const std::string third = "「だ、脱出しろっ！この海域からっ！早くっ！！」";
    const std::vector<RetreatCase> cases = {
        {"ten cut down to six", 10, 6, false, true, {third}},
        {"nine never retreat", 9, 1, false, true, {}},
        {"seven left", 10, 7, false, true, {}},
        {"a cruiser stays", 9, 5, true, true, {}},
        {"no commander", 10, 2, false, false, {}},
    };
    // Troop numbers run on from case to case. In the first case, fleet 1 takes troops 1 to 10 and
    // fleet 4 takes 11 to 20, and the next case starts at 21.
    WORD first = 1;
    for (const RetreatCase& c : cases) {
        // One draw is queued per case; the test does not check whether it is used.
        ScriptedRandom random({2});
        // Troops of their own in each case: the battle's table keeps the earlier ones.
        WORD troop = first;
        // Fleets 1 and 4 alike: only fleet 1 calls.
        for (WORD fleet : {WORD{1}, WORD{4}}) {
            for (int i = 0; i < c.startShips; ++i, ++troop)
                shipOf(0, troop, kDestroyer, fleet);
            if (c.keepCruiser) shipOf(0, troop++, kCruiser, fleet);
            setFDnoAdmiral(0, fleet, c.commander ? fleet + 10 : 0);
        }
        resetSpecialScenes();
        takeMessages();
        // The second fleet's block starts after the first's ships and its cruiser. The troops from
        // left up to startShips - 1 leave in each block, so the cruiser, last in its block, always
        // stays. For example, in ten cut to six, troops 7 to 10 and 17 to 20 leave.
        for (WORD fleetStart : {first, static_cast<WORD>(first + c.startShips + (c.keepCruiser ? 1 : 0))})
            for (int i = c.left; i < c.startShips; ++i)
                resetTDenter(0, static_cast<WORD>(fleetStart + i));
        showRetreatCall();
        showRetreatCall();
        EXPECT_EQ(takeLines(), c.lines) << c.name;
        // All of this case's troops leave the battle so the next case counts only its own.
        for (WORD t = first; t < troop; ++t)
            resetTDenter(0, t);
        first = troop;
    }
}

TEST_F(BattleScenesTest, TheDiscAircraftIsSightedOnceAtWar) {
    shipOf(0, 1, combat_unit::kShip, 2);
    setFDnoAdmiral(0, 2, 13);
    enter(3, 1, kDisc, 1, 100, 100, 6);
    const std::string line = "「な、何だ？　あの皿のような飛行物体は？　ものすごい速さで接近してくるぞ！」";

    // Diplomacy value 1 is not war, so the sighting must stay silent.
    setCDdiplo(0, 3, 1);
    checkDiscAircraftSighting();
    EXPECT_TRUE(takeLines().empty()) << "not at war";

    setCDdiplo(0, 3, kRelationWar);
    // At war the sighting speaks once over two calls, sets DiscSeenByPlayer and records country 0
    // in its slot.
    checkDiscAircraftSighting();
    checkDiscAircraftSighting();
    EXPECT_EQ(takeLines(), std::vector<std::string>{line});
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::DiscSeenByPlayer), 1);
    EXPECT_EQ(getSceneCountry(SceneSlot::DiscSeenByPlayer), 0);

    // The player's disc seen by country 1's soldiers, once; country 3's is not seen after it.
    showDiscAircraftSighting(0, 1, kNoSceneSpeaker);
    showDiscAircraftSighting(0, 1, kNoSceneSpeaker);
    EXPECT_EQ(takeMessages(),
              std::vector<std::string>{"アメリカ兵: 「な、何だ？　あの皿のような飛行物体は？」"});
    EXPECT_EQ(getSceneCountry(SceneSlot::DiscSeenByEnemy), 1);
}

TEST_F(BattleScenesTest, TheLeadersReactOnceAndOnlyAStruckCountryLearns) {
    // Every country starts at 10 points. Country 1, struck by the first gun, ends at 60, and
    // country 2, struck by the ray, ends at 110. Countries 0 and 3 and the unstruck second gun
    // change nothing.
    for (WORD c = 0; c < getSDnumCountry(); ++c)
        setCDsPoint(c, 10);
    setUDfGlobal(ProgressFlag::FirstGunScene); // the first gun fired and struck country 1
    setSceneCountry(SceneSlot::FirstGun, 1);
    setUDfGlobal(ProgressFlag::SecondGunScene); // the second fired but struck nothing
    setUDfGlobal(ProgressFlag::RayScene);       // the ray struck country 2
    setSceneCountry(SceneSlot::Ray, 2);
    takeMessages();
    showEnemyLeaderReaction();
    EXPECT_EQ(getCDsPoint(1), 60);
    EXPECT_EQ(getCDsPoint(2), 110);
    for (WORD c : {WORD{0}, WORD{3}})
        EXPECT_EQ(getCDsPoint(c), 10) << c;
    EXPECT_EQ(takeLines().size(), 3u) << "the ray's three lines";
    EXPECT_EQ(flagsSet(), (std::vector<WORD>{245, 246, 248, 251, 252, 254}));

    // A second call neither changes points nor speaks, so the reaction runs once.
    showEnemyLeaderReaction();
    EXPECT_EQ(getCDsPoint(1), 60);
    EXPECT_TRUE(takeLines().empty());

    // With both disc flags set, the reaction speaks eight lines and ends on a fixed reply.
    setUDfGlobal(ProgressFlag::DiscSeenByEnemy);
    setUDfGlobal(ProgressFlag::DiscSeenByPlayer);
    showEnemyLeaderReaction();
    const std::vector<std::string> lines = takeLines();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines.back(), "「解りました。」");
}

} // namespace
} // namespace qorv::test
