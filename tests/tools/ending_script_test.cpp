// The game executable run headless over the two prepared games of the war's end. The end-of-war
// save, loaded through the file menu, runs its last day with 更新: the war ends by date and its
// ending plays through its talking head, its full-screen picture and its staff roll to the opening
// screen. The lost-capital save, run one day, shows the restart card and goes on in the reloaded
// scenario of the next era.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/ending_stream.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "game/save_file.h"
#include "game/startup_chain.h"
#include "shell/data_files.h"
#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/golden_pictures.h"
#include "support/test_env.h"
#include "tool_runner.h"
#include "tools/pictures.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::ArgbPicture;

constexpr int kLeft = qorv::test::kGameClientLeft;
constexpr int kTop = qorv::test::kGameClientTop;
// The ending's places in its 640 × 400 client area.
constexpr int kFaceX = 160, kFaceY = 92, kFaceWidth = 312;
constexpr int kFaceRowsCompared = 40; // above every eye and mouth frame
constexpr int kRollX = 40, kRollY = 96, kRollWidth = 560, kRollHeight = 197;
constexpr std::uint32_t kWhite = 0xFFFFFF;

std::string dataDir() {
    const char* data = std::getenv("QORV_SRCPATH");
    return data != nullptr ? data : "";
}

bool haveGameAndSave(const char* save) {
    return fs::exists(fs::path(QORV_BIN_DIR) / "qorv") && !dataDir().empty() &&
           fs::exists(fs::path(dataDir()) / "game" / save) &&
           fs::exists(fs::path(dataDir()) / "game/ending.ktq");
}

std::uint32_t pixel(const ArgbPicture& p, int x, int y) {
    return p.argb[static_cast<std::size_t>((kTop + y) * p.width + kLeft + x)] & 0xFFFFFF;
}

ArgbPicture shot(const fs::path& file) {
    ArgbPicture picture;
    const std::string bytes = qorv::test::readFileBytes(file);
    EXPECT_TRUE(qorv::test::readPngPicture({bytes.begin(), bytes.end()}, picture)) << file;
    return picture;
}

qorv::test::Picture endingEntry(int n) {
    std::vector<std::uint8_t> container, entry;
    const std::string bytes = qorv::test::readFileBytes(fs::path(dataDir()) / "game/ending.ktq");
    container.assign(bytes.begin(), bytes.end());
    EXPECT_EQ(decodeRederEntry(container, n, entry), RederError::None) << n;
    return qorv::test::pictureOf(entry);
}

std::uint32_t rgbOf(const qorv::test::Picture& p, int x, int y) {
    const RGBQUAD& c = p.colours[static_cast<std::size_t>(p.at(x, y))];
    return static_cast<std::uint32_t>(c.rgbRed) << 16 | static_cast<std::uint32_t>(c.rgbGreen) << 8 |
           c.rgbBlue;
}

// The pixels of the face's top rows that differ from face n of the sheet (its black is see-through).
int faceMismatches(const ArgbPicture& screen, const qorv::test::Picture& sheet, int face) {
    const int sheetX = face == 0 ? 0 : 324;
    int wrong = 0;
    for (int y = 0; y < kFaceRowsCompared; ++y)
        for (int x = 0; x < kFaceWidth; ++x)
            if (sheet.at(sheetX + x, y) != 0 &&
                pixel(screen, kFaceX + x, kFaceY + y) != rgbOf(sheet, sheetX + x, y))
                ++wrong;
    return wrong;
}

// Whether the roll's white text of b is that of a moved up by some rows; the rows it moved.
int rollShift(const ArgbPicture& a, const ArgbPicture& b) {
    const auto white = [](const ArgbPicture& p, int x, int y) {
        return pixel(p, kRollX + x, kRollY + y) == kWhite;
    };
    for (int shift = 1; shift < kRollHeight; ++shift) {
        bool same = true;
        int text = 0;
        for (int y = 0; y + shift < kRollHeight && same; ++y)
            for (int x = 0; x < kRollWidth && same; ++x) {
                same = white(b, x, y) == white(a, x, y + shift);
                text += white(b, x, y) ? 1 : 0;
            }
        if (same && text > 0) return shift;
    }
    return 0;
}

// A fresh folder of the test output with the prepared save in slot 1 of its dst; empty when the
// save cannot be put there.
fs::path runFolder(const char* name, const char* save) {
    const fs::path dir = qorv::test::testOutputDir() / name;
    fs::remove_all(dir);
    fs::create_directories(dir / "dst");
    std::error_code ec;
    fs::copy_file(fs::path(dataDir()) / "game" / save, dir / "dst/USER01.KTQ", ec);
    EXPECT_FALSE(ec) << ec.message();
    return ec ? fs::path() : dir;
}

// The computer powers plan their attacks by their random draws; under this seed none of them starts
// a battle on the day the scripts run, so that no battle notice comes between the day's end and what
// the shots look for.
constexpr std::uint32_t kQuietSeed = 9;

TEST(EndingScript, TheLastDayOfTheWarPlaysItsEndingThroughToTheOpeningScreen) {
    if (!haveGameAndSave("endgame.ktq"))
        QORV_MISSING("the game executable or the build's data tree is not made");
    const fs::path dir = runFolder("ending_script", "endgame.ktq");
    ASSERT_FALSE(dir.empty());
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    // 更新 at the loaded game's second wait for orders; then the ending on the virtual clock: its
    // picture with the narration, the talking head, two moments of the roll 2 seconds apart, and
    // the opening screen it goes back to.
    const std::string script = qorv::test::kOpeningLines + "shot start.png\n" +
                               qorv::test::kOpeningScreenLoadSlotOneLines +
                               "wait 1000\nclick 546 160\n"
                               "wait 6000\nshot picture.png\n"
                               "wait 6000\nshot talk.png\n"
                               "wait 6000\nshot roll1.png\n"
                               "wait 2000\nshot roll2.png\n"
                               "wait 12000\nshot opening.png\nquit\n";
    const auto run = qorv::test::runOwnGame(dir, script, kQuietSeed);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;
    // The war ended by date: country 3 fights beside the player in the regular game, ending 4.
    for (const char* line : {"trace ending 4: command 11 at 0", "trace ending 4: command 0 ",
                             "trace ending 4: command 9 ", "trace ending 4: command 8 "})
        EXPECT_NE(run.log.find(line), std::string::npos) << line << "\n" << run.log;

    // The picture: the rows above the narration are the entry's own.
    const ArgbPicture picture = shot(dir / "picture.png");
    const qorv::test::Picture fleet = endingEntry(7);
    int wrong = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 640; ++x)
            wrong += pixel(picture, x, y) != rgbOf(fleet, x, y) ? 1 : 0;
    EXPECT_EQ(wrong, 0);

    // The talking head: the second speaker's face (face 0) stands as on the sheet.
    const qorv::test::Picture sheet = endingEntry(kEndingFaceSheetEntry);
    EXPECT_EQ(faceMismatches(shot(dir / "talk.png"), sheet, 0), 0);

    // The roll moved its lines up between the two moments, by about the 120 ticks of 2 seconds.
    const ArgbPicture roll1 = shot(dir / "roll1.png");
    const ArgbPicture roll2 = shot(dir / "roll2.png");
    const int shift = rollShift(roll1, roll2);
    EXPECT_GE(shift, 110);
    EXPECT_LE(shift, 130);

    // Back at the opening screen, as the game showed it before the load.
    const ArgbPicture start = shot(dir / "start.png");
    const ArgbPicture opening = shot(dir / "opening.png");
    int changed = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x)
            changed += pixel(start, x, y) != pixel(opening, x, y) ? 1 : 0;
    EXPECT_EQ(changed, 0);
}

TEST(EndingScript, TheCapitalLostShowsTheRestartCardAndTheGameGoesOnInTheNextEra) {
    if (!haveGameAndSave("lostcapital.ktq"))
        QORV_MISSING("the game executable or the build's data tree is not made");
    const fs::path dir = runFolder("restart_script", "lostcapital.ktq");
    ASSERT_FALSE(dir.empty());
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    const std::string script =
        qorv::test::kLoadSlotOneLines + "wait 1000\nclick 546 160\nwait 500\nshot card.png\nwait 4000\n" +
        // Entering the map again, the story tells the restarted era.
        "shot era.png\nkey Return\nwait 1500\n" +
        // The next era's first day ends the empty operation the restart leaves.
        qorv::test::kOperationEndLines + "shot map.png\n" + qorv::test::kSaveSlotTwoLines + "quit\n";
    const auto run = qorv::test::runOwnGame(dir, script, kQuietSeed);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("trace message 長官: 歴史は再び動き出しました。"), std::string::npos) << run.log;

    // The card: its text in the middle of the cleared client area, black everywhere else.
    const ArgbPicture card = shot(dir / "card.png");
    int text = 0, stray = 0;
    for (int y = 0; y < 380; ++y)
        for (int x = 0; x < 620; ++x) {
            const bool lit = pixel(card, x, y) != 0;
            const bool band = y >= 170 && y < 210 && x >= 200 && x < 440;
            (band ? text : stray) += lit ? 1 : 0;
        }
    EXPECT_GT(text, 100);
    EXPECT_EQ(stray, 0);

    // The game saved after the card stands in the reloaded scenario, in the first restarted era.
    readInstallPaths();
    ASSERT_EQ(initModules(), 1);
    ASSERT_EQ(loadAllData((dir / "dst/USER02.KTQ").string().c_str()), 1);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::FirstRestart), 1);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::SecondRestart), 0);
    GameDate date{};
    getUDdate(&date);
    EXPECT_EQ(date.year, 16);
    EXPECT_EQ(date.month, 12);
    exitModules();
}

} // namespace
