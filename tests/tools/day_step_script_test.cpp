// The game executable run headless with a script over a saved 正規ゲーム: the save stands on 31
// December 1941 with the player's technology points just short of the search radar; loaded
// through the file menu, the day runs into 1 January 1942, whose monthly step brings the
// technology news. The news waits (the message pause is on) until its button is clicked; the day
// then goes on to the player's orders, and the game saved there stands on the new date with the
// radar developed.
//
// The prepared "newtypes.ktq" stands on the same evening with one aircraft type and one ship type of
// the player's waiting for the radar's point: the day brings the radar's news and then both types'
// notices, each shown with the type's picture and its speaker.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/country_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/unit_types.h"
#include "game/monthly_step.h"
#include "game/save_file.h"
#include "game/startup_chain.h"
#include "shell/data_files.h"
#include "shell/reder_archive.h"
#include "shipyard/equipment_tables.h"
#include "strategy/command_bar.h"
#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/golden_pictures.h"
#include "support/test_env.h"
#include "tool_runner.h"
#include "tools/pictures.h"

namespace {

namespace fs = std::filesystem;

constexpr WORD kSearchRadar = 0x20;
constexpr WORD kSearchRadarThreshold = 400;
constexpr WORD kBaseRadar = 0x40;

// The prepared 正規ゲーム of the build's data tree, moved to the evening of 31 December 1941 at the
// second wait for orders, and saved in slot 1 of dst. The s-points stop one month's gain short of
// the search radar, whose news is then the month's only one.
bool makeSave(const fs::path& dst, WORD& before) {
    if (initModules() != 1) return false;
    const std::string game = std::string(getSrcPath()) + "game/scen002.ktq";
    bool ok = loadAllData(game.c_str()) == 1;
    const GameDate evening{16, 12, 31, 18, 0, 0};
    setUDdate(&evening);
    setUDmode(0);
    setUDdayStep(3);
    bsetCDstatus2(0, kBaseRadar);
    bresetCDstatus2(0, kSearchRadar);
    const BYTE gain = kTechGainTable[getUDphase()][static_cast<std::size_t>(getAllianceSituation())][0];
    before = static_cast<WORD>(kSearchRadarThreshold - gain);
    setCDsPoint(0, before);
    qorv::test::keepPlayerOperationRunning();
    ok = ok && saveAllData((dst / "USER01.KTQ").string().c_str()) == 1;
    exitModules();
    return ok;
}

// The items of ship design whose thresholds the rise from before to now passes.
int countNewEquipment(WORD before, WORD now) {
    const auto passed = [&](WORD threshold) { return before < threshold && threshold <= now; };
    int n = 0;
    for (int c = 0; c < kGunCalibres; ++c)
        for (int b = 0; b < kGunBarrels; ++b)
            n += passed(gunThreshold(c, b)) ? 1 : 0;
    for (const auto* table : {&kMachineGunRows, &kTorpedoRows})
        for (const TechRow& row : *table)
            n += passed(row.threshold) ? 1 : 0;
    for (const TechRow& row : kSingleItemRows)
        n += passed(row.threshold) ? 1 : 0;
    for (const auto& family : kEngineRows)
        for (const TechRow& row : family)
            n += passed(row.threshold) ? 1 : 0;
    return n;
}

TEST(DayStepScript, TheNewYearsTechnologyNewsWaitsForItsButtonAndTheDayGoesOn) {
    const fs::path built = fs::path(QORV_BIN_DIR) / "qorv";
    if (!fs::exists(built)) QORV_MISSING("the game executable is not built");
    const char* data = std::getenv("QORV_SRCPATH");
    if (data == nullptr || !fs::exists(fs::path(data) / "game/scen002.ktq"))
        QORV_MISSING("the build's data tree is not made");
    const fs::path dir = qorv::test::testOutputDir() / "day_step_script";
    fs::remove_all(dir);
    fs::create_directories(dir / "dst");
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    readInstallPaths();
    WORD before = 0;
    ASSERT_TRUE(makeSave(dir / "dst", before));
    // The month's new unit types come first, each notice closing on Escape; the presses left over
    // reach the map, which takes no Escape, or the equipment's notices, which answer only their OK.
    std::string developments;
    for (int n = 0; n < 40; ++n)
        developments += "key Escape\nwait 700\n";
    // Then the equipment the month's rise brings, each notice waiting for its OK as the income's
    // does.
    for (int n = countNewEquipment(before, kSearchRadarThreshold); n > 0; --n)
        developments += "click 605 388\nwait 1000\n";

    // The game's ini: the message pause on.
    qorv::test::writeFileBytes(qorv::test::ownIniPath(dir), "[Enviroment]\r\nStrMessPause=ON\r\n");

    // The main window opens centred on the 1280 x 1024 desktop; the map mode keeps it where the
    // opening screen put it. The places below are those of the loaded game's window: the update
    // button at the command bar's right end, the news's OK button, slot 2 of the save menu, its
    // question's yes and the notice's button.
    const std::string script = qorv::test::kLoadSlotOneLines + R"(wait 1000
# the second wait for orders of 31 December: the update button runs the day on
click 546 160
wait 2000
# the month's income, told by the commander, waits for its OK (the message pause is on)
click 605 388
wait 2000
shot news.png
click 545 421
wait 2000
)" + developments + R"(shot map.png
# saving into slot 2 through the file menu's third line
key Alt+F
wait 100
key Down
key Return
wait 300
click 499 339
wait 300
click 414 350
wait 300
click 513 335
wait 300
quit
)";
    // The computer powers fight by their draws, each battle standing under its notice; under this
    // seed none delays the news past the script's waits.
    const auto run = qorv::test::runOwnGame(dir, script, 1);
    const std::string& log = run.log;
    EXPECT_EQ(run.exitCode, 0) << run.out << log;
    EXPECT_EQ(log.find("message box"), std::string::npos) << log;
    for (const char* shot : {"news.png", "map.png"})
        EXPECT_EQ(qorv::test::readFileBytes(dir / shot).substr(1, 3), "PNG") << shot;
    // The news came once, and the game was saved after it.
    const auto news = log.find("trace technology news: 電波探信儀が開発されました");
    const auto saved = log.find("trace notice: セーブを完了しました");
    ASSERT_NE(news, std::string::npos) << log;
    EXPECT_EQ(log.find("technology news", news + std::string("trace technology news").size()),
              std::string::npos)
        << log;
    ASSERT_NE(saved, std::string::npos) << log;
    EXPECT_LT(news, saved);

    // Saved at the first wait for orders of the new year, the radar developed: the news was closed
    // and the day went on.
    ASSERT_EQ(initModules(), 1);
    ASSERT_EQ(loadAllData((dir / "dst/USER02.KTQ").string().c_str()), 1);
    GameDate date{};
    getUDdate(&date);
    EXPECT_EQ(date.year, 17);
    EXPECT_EQ(date.month, 1);
    EXPECT_EQ(date.day, 1);
    EXPECT_EQ(getUDdayStep(), 0);
    EXPECT_NE(getCDstatus2(0) & kSearchRadar, 0);
    EXPECT_EQ(getCDsPoint(0), kSearchRadarThreshold);
    exitModules();
}

// The places of a buildable notice the shot shows: the type's picture found where it stands whole,
// its frame, and the speaker's portrait under it.
struct NoticeShot {
    bool found = false;
    int x = 0, y = 0;    // the picture's top left on the desktop
    int frameMisses = 0; // frame pixels not white
    std::vector<std::uint32_t> portrait;
};

std::uint32_t rgb(const qorv::test::ArgbPicture& p, int x, int y) {
    return p.argb[static_cast<std::size_t>(y * p.width + x)] & 0xFFFFFF;
}

std::uint32_t rgbOf(const qorv::test::Picture& p, int x, int y) {
    const RGBQUAD& c = p.colours[static_cast<std::size_t>(p.at(x, y))];
    return static_cast<std::uint32_t>(c.rgbRed) << 16 | static_cast<std::uint32_t>(c.rgbGreen) << 8 |
           c.rgbBlue;
}

// The notice: the first place from the top where every pixel of the type's picture stands as drawn.
NoticeShot findNotice(const qorv::test::ArgbPicture& shot, const qorv::test::Picture& picture) {
    NoticeShot n;
    const auto whole = [&](int x, int y) {
        for (int py = 0; py < picture.height; ++py)
            for (int px = 0; px < picture.width; ++px)
                if (rgb(shot, x + px, y + py) != rgbOf(picture, px, py)) return false;
        return true;
    };
    for (int y = 1; y + picture.height < shot.height && !n.found; ++y)
        for (int x = 1; x + picture.width < shot.width && !n.found; ++x)
            if (rgb(shot, x, y) == rgbOf(picture, 0, 0) && whole(x, y)) n = {true, x, y, 0, {}};
    if (!n.found) return n;
    for (int px = -1; px <= picture.width; ++px)
        for (const int py : {-1, picture.height})
            n.frameMisses += rgb(shot, n.x + px, n.y + py) != 0xFFFFFF ? 1 : 0;
    for (int py = 0; py < picture.height; ++py)
        for (const int px : {-1, picture.width})
            n.frameMisses += rgb(shot, n.x + px, n.y + py) != 0xFFFFFF ? 1 : 0;
    // The portrait's 80 x 80 pixels stand 16 pixels in from the client's left, 32 under the picture;
    // the client is the picture's width (at least the unit picture's) and 34 more, centred on it.
    const int clientLeft = n.x - (std::max(picture.width, 376) + 34 - picture.width) / 2;
    n.portrait = qorv::test::pictureArea(shot, clientLeft + 16, n.y + picture.height + 32, 80, 80);
    return n;
}

TEST(DayStepScript, TheMonthsNewAircraftAndShipTypesComeWithTheirPicturesAfterTheNews) {
    const fs::path built = fs::path(QORV_BIN_DIR) / "qorv";
    if (!fs::exists(built)) QORV_MISSING("the game executable is not built");
    const char* data = std::getenv("QORV_SRCPATH");
    if (data == nullptr || !fs::exists(fs::path(data) / "game/newtypes.ktq"))
        QORV_MISSING("the build's data tree is not made");
    const fs::path dir = qorv::test::testOutputDir() / "new_types_script";
    fs::remove_all(dir);
    fs::create_directories(dir / "dst");
    fs::copy_file(fs::path(data) / "game/newtypes.ktq", dir / "dst/USER01.KTQ");
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    readInstallPaths();
    ASSERT_EQ(qorv::test::keepPlayerOperationRunningIn(dir / "dst/USER01.KTQ"), "");

    // What the save holds: the player's points before the month and the types already buildable.
    ASSERT_EQ(initModules(), 1);
    ASSERT_EQ(loadAllData((dir / "dst/USER01.KTQ").string().c_str()), 1);
    const WORD before = getCDsPoint(0);
    std::vector<bool> buildable(kUnitTypeCount);
    for (WORD type = 0; type < kUnitTypeCount; ++type)
        buildable[type] = checkUDfUseableUnit(type) == 1;
    exitModules();
    ASSERT_LT(before, kSearchRadarThreshold);

    std::string equipment;
    for (int n = countNewEquipment(before, kSearchRadarThreshold); n > 0; --n)
        equipment += "click 605 388\nwait 1000\n";
    qorv::test::writeFileBytes(qorv::test::ownIniPath(dir), "[Enviroment]\r\nStrMessPause=ON\r\n");
    // 更新 at the second wait for orders; the income's OK; the news and its OK; the two type notices
    // over the map below its command bar, closed by Return and by Space; the equipment's OKs; then
    // the game saved into slot 2.
    const std::string script = qorv::test::kLoadSlotOneLines +
                               "wait 1000\nclick 546 160\nwait 2000\n"
                               "click 605 388\nwait 2000\nshot news.png\n"
                               "click 545 421\nwait 2000\nshot first.png\n"
                               "key Return\nwait 700\nshot second.png\n"
                               "key Space\nwait 700\n" +
                               equipment + "shot map.png\n" + qorv::test::kSaveSlotTwoLines + "quit\n";
    // Under this seed no computer power's battle puts its notice before the month's, nor asks the
    // player's choice for a battle at one of the player's garrisons.
    const auto run = qorv::test::runOwnGame(dir, script, 9);
    const std::string& log = run.log;
    ASSERT_EQ(run.exitCode, 0) << run.out << log;
    EXPECT_EQ(log.find("message box"), std::string::npos) << log;
    const auto news = log.find("trace technology news: 電波探信儀が開発されました");
    const auto saved = log.find("trace notice: セーブを完了しました");
    ASSERT_NE(news, std::string::npos) << log;
    ASSERT_NE(saved, std::string::npos) << log;

    // Saved after the month: the player's types it let in are one aircraft type and one ship type,
    // noticed in the order of their numbers.
    ASSERT_EQ(initModules(), 1);
    ASSERT_EQ(loadAllData((dir / "dst/USER02.KTQ").string().c_str()), 1);
    EXPECT_EQ(getCDsPoint(0), kSearchRadarThreshold);
    EXPECT_NE(getCDstatus2(0) & kSearchRadar, 0);
    std::vector<WORD> noticed;
    for (WORD type = 0; type < kUnitTypeCount; ++type)
        if (!buildable[type] && checkUDfUseableUnit(type) == 1 && getUDfCountry(type) == 0)
            noticed.push_back(type);
    ASSERT_EQ(noticed.size(), 2u);
    EXPECT_NE(isAircraftKind(getUDtype(noticed[0])), isAircraftKind(getUDtype(noticed[1])));
    EXPECT_TRUE(isShipKind(getUDtype(noticed[0])) || isShipKind(getUDtype(noticed[1])));
    std::vector<WORD> entries;
    for (const WORD type : noticed)
        entries.push_back(getUDsNameUser(type));
    exitModules();

    // Each notice shows its type's picture whole in its white frame, and a portrait under it; the
    // aircraft's and the ship's have different speakers.
    const std::string sheet = qorv::test::readFileBytes(fs::path(data) / "game/unitgrap.ktq");
    const std::vector<std::uint8_t> container(sheet.begin(), sheet.end());
    std::vector<std::vector<std::uint32_t>> portraits;
    for (std::size_t i = 0; i < 2; ++i) {
        const char* file = i == 0 ? "first.png" : "second.png";
        SCOPED_TRACE(file);
        std::vector<std::uint8_t> entry;
        ASSERT_EQ(decodeRederEntry(container, entries[i], entry), RederError::None);
        const qorv::test::Picture picture = qorv::test::pictureOf(entry);
        const NoticeShot notice = findNotice(qorv::test::readPngFile(dir / file), picture);
        ASSERT_TRUE(notice.found);
        EXPECT_EQ(notice.frameMisses, 0);
        // Below the main window's command bar, clear of its bars.
        EXPECT_GE(notice.y, qorv::test::kGameClientTop + kCommandBarHeight);
        EXPECT_GT(std::set<std::uint32_t>(notice.portrait.begin(), notice.portrait.end()).size(), 4u);
        portraits.push_back(notice.portrait);
    }
    EXPECT_NE(portraits[0], portraits[1]);
    EXPECT_NE(entries[0], entries[1]);

    // The news stood over the map: its shot differs from the map's after the month.
    const qorv::test::ArgbPicture newsShot = qorv::test::readPngFile(dir / "news.png");
    const qorv::test::ArgbPicture mapShot = qorv::test::readPngFile(dir / "map.png");
    int changed = 0;
    for (int y = 200; y < 450; ++y)
        for (int x = 320; x < 580; ++x)
            changed += rgb(newsShot, x, y) != rgb(mapShot, x, y) ? 1 : 0;
    EXPECT_GT(changed, 20000);
}

} // namespace
