// The game executable run headless over a data folder whose regular game (scen002) carries the
// events of tests/tools/fixtures/events/scen002.evs: 正規ｹﾞｰﾑ from the game menu enters the map,
// whose entry script puts up the first event picture, a plain message of two pages, the
// commander's message and a titled one, each closed with the Enter key as a player closes it. And
// the regular game of the build's own data, whose story opens on 7 December, a week into the game.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "data/commander_table.h"
#include "platform/win/system_metrics.h"
#include "shell/bitmap_files.h"
#include "shell/data_files.h"
#include "shell/data_manifest.h"
#include "shell/reder_archive.h"
#include "shell/string_table.h"
#include "strategy/event_messages.h"
#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/golden_pictures.h"
#include "support/test_env.h"
#include "tables/event_assembler.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;

using qorv::test::ArgbPicture;

// The build's data tree with the regular game's event and text tables assembled from the fixture,
// and a manifest of its own: the build's lists the build's own tables.
bool makeDataFolder(const fs::path& src, const fs::path& built, int& speaker, std::string& error) {
    fs::create_directories(src);
    for (const auto& entry : fs::directory_iterator(built)) {
        if (entry.path().filename() == "game" || entry.path().filename() == kDataManifestName) continue;
        fs::create_symlink(entry.path(), src / entry.path().filename());
    }
    fs::create_directories(src / "game");
    for (const auto& entry : fs::directory_iterator(built / "game")) {
        const std::string name = entry.path().filename().string();
        if (name == "scen002.evt" || name == "scen002.msg") continue;
        fs::create_symlink(entry.path(), src / "game" / name);
    }
    const fs::path content = fs::path(QORV_SOURCE_DIR) / "content";
    const fs::path source = fs::path(QORV_SOURCE_DIR) / "tests/tools/fixtures/events/scen002.evs";
    evasm::Names names;
    std::vector<std::string> first;
    if (!evasm::loadNames(content, names, error) || !evasm::scenarioTexts(content, source, first, error))
        return false;
    const auto who = names.speakers.find("長官");
    if (who == names.speakers.end()) {
        error = "no speaker 長官";
        return false;
    }
    speaker = who->second;
    evasm::Output out;
    std::vector<std::string> errors;
    if (!evasm::assemble(source, evasm::diskReader(), names, first, out, errors)) {
        error = errors.empty() ? "no output" : errors.front();
        return false;
    }
    qorv::test::writeFileBytes(src / "game/scen002.evt", std::string(out.events.begin(), out.events.end()));
    qorv::test::writeFileBytes(src / "game/scen002.msg", std::string(out.texts.begin(), out.texts.end()));
    error = qorv::test::writeDataManifest(src);
    return error.empty();
}

ArgbPicture shot(const fs::path& path) {
    ArgbPicture picture;
    const std::string bytes = qorv::test::readFileBytes(path);
    EXPECT_TRUE(qorv::test::readPngPicture(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), picture))
        << path;
    return picture;
}

std::uint32_t at(const ArgbPicture& p, int x, int y) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return 0;
    return p.argb[static_cast<std::size_t>(y) * p.width + x];
}

std::vector<std::uint32_t> area(const ArgbPicture& p, int x, int y, int w, int h) {
    std::vector<std::uint32_t> out;
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            out.push_back(at(p, xx, yy));
    return out;
}

// A 256-colour BMP image as desktop pixels (0xFFRRGGBB), row by row from the top.
ArgbPicture fromDib(const PackedDIB& dib) {
    const BITMAPINFOHEADER& h = dib.header();
    ArgbPicture out;
    out.width = h.biWidth;
    out.height = std::abs(h.biHeight);
    const auto colours = dib.colours();
    const int stride = (out.width + 3) & ~3;
    for (int y = 0; y < out.height; ++y) {
        const int row = h.biHeight > 0 ? out.height - 1 - y : y;
        for (int x = 0; x < out.width; ++x) {
            const RGBQUAD c = colours[dib.bits()[row * stride + x]];
            out.argb.push_back(0xFF000000u | static_cast<std::uint32_t>(c.rgbRed) << 16 |
                               static_cast<std::uint32_t>(c.rgbGreen) << 8 | c.rgbBlue);
        }
    }
    return out;
}

ArgbPicture bmpPicture(std::span<const std::uint8_t> bytes) {
    PackedDIBPtr dib;
    EXPECT_EQ(readDIB(bytes, dib), DIBError::None);
    return dib ? fromDib(*dib) : ArgbPicture{};
}

// Where the shot shows the picture's rectangle pixel for pixel (its top left), if anywhere.
std::optional<POINT> findIn(const ArgbPicture& shot, const ArgbPicture& picture, int px, int py, int w,
                            int h) {
    const std::uint32_t first = at(picture, px, py);
    for (int y = 0; y + h <= shot.height; ++y)
        for (int x = 0; x + w <= shot.width; ++x) {
            if (at(shot, x, y) != first) continue;
            bool same = true;
            for (int yy = 0; yy < h && same; ++yy)
                for (int xx = 0; xx < w && same; ++xx)
                    same = at(shot, x + xx, y + yy) == at(picture, px + xx, py + yy);
            if (same) return POINT{x, y};
        }
    return std::nullopt;
}

constexpr int kPlainWidth = 376;
constexpr int kPlainHeight = 150;
constexpr int kPictureWidth = 240;
constexpr int kPictureHeight = 160;
constexpr int kArrow = 16;

// The day start's events come before the end of the empty opening operation, answered last.
const std::string kScript = qorv::test::kNewRegularGameMenuLines +
                            "shot page1.png\n"
                            "key Return\n"
                            "wait 300\n"
                            "shot page2.png\n"
                            "key Return\n"
                            "wait 300\n"
                            "shot portrait.png\n"
                            "key Return\n"
                            "wait 300\n"
                            "shot titled.png\n"
                            "key Return\n"
                            "wait 1500\n" +
                            qorv::test::kOperationEndLines +
                            "shot map.png\n"
                            "quit\n";

TEST(EventGameScript, TheMapEntryScriptShowsItsPictureAndItsThreeKindsOfMessage) {
    if (!fs::exists(fs::path(QORV_BIN_DIR) / "qorv")) QORV_MISSING("the game executable is not built");
    const char* data = std::getenv("QORV_SRCPATH");
    if (data == nullptr || !fs::exists(fs::path(data) / "game/scen002.scn"))
        QORV_MISSING("the build's data tree is not made");
    const fs::path dir = qorv::test::makeScratchDir("event_game_script");
    std::string error;
    int speaker = 0;
    ASSERT_TRUE(makeDataFolder(dir / "src", data, speaker, error)) << error;
    qorv::test::EnvGuard srcPath("QORV_SRCPATH", (dir / "src/").c_str());
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    fs::create_directories(dir / "dst");
    const auto run = qorv::test::runOwnGame(dir, kScript);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.log;
    const std::string& log = run.log;
    const auto plain = log.find("trace message: これは最初の頁です。");
    const auto spoken = log.find("trace message 長官: 長官の言葉です。");
    const auto titled = log.find("trace message 見出し: 見出しの下の本文です。");
    ASSERT_NE(plain, std::string::npos) << log;
    ASSERT_NE(spoken, std::string::npos) << log;
    ASSERT_NE(titled, std::string::npos) << log;
    EXPECT_LT(plain, spoken);
    EXPECT_LT(spoken, titled);
    EXPECT_EQ(log.find("message box"), std::string::npos) << log;

    // The shots are kept for a person to look at.
    const fs::path kept = qorv::test::testOutputDir() / "event_game_script";
    fs::create_directories(kept);
    for (const char* name : {"page1.png", "page2.png", "portrait.png", "titled.png", "map.png"})
        fs::copy_file(dir / name, kept / name, fs::copy_options::overwrite_existing);
    const ArgbPicture page1 = shot(dir / "page1.png");
    const ArgbPicture page2 = shot(dir / "page2.png");
    const ArgbPicture portrait = shot(dir / "portrait.png");
    const ArgbPicture titledShot = shot(dir / "titled.png");
    const ArgbPicture map = shot(dir / "map.png");
    ASSERT_FALSE(map.argb.empty());

    // The menu bar, just above the main window's client area, is grey under the plain message only.
    const int menuTop = qorv::test::kGameClientTop - GetSystemMetrics(SM_CYMENU);
    const auto menu = [&](const ArgbPicture& p) {
        return area(p, qorv::test::kGameClientLeft, menuTop, 300, 16);
    };
    EXPECT_NE(menu(page1), menu(map));
    EXPECT_EQ(menu(page2), menu(page1));
    EXPECT_EQ(menu(portrait), menu(map));
    EXPECT_EQ(menu(titledShot), menu(map));

    // The picture window shows entry 0 of the event pictures, above the message.
    ASSERT_EQ(readInstallPaths(), 1);
    RederEntry entry;
    initRederEntry(&entry);
    const char* pictures = loadResString(1314);
    ASSERT_NE(pictures, nullptr);
    const std::uint8_t* bytes = loadRederEntry(&entry, pictures, 0);
    ASSERT_NE(bytes, nullptr) << pictures;
    const ArgbPicture wanted = bmpPicture({bytes, entry.unpackedSize});
    freeRederEntry(&entry);
    const auto picture = findIn(page1, wanted, 0, 0, kPictureWidth, kPictureHeight);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(findIn(map, wanted, 0, 0, kPictureWidth, kPictureHeight), std::nullopt);

    // The commander's message shows the speaker's portrait from the portrait strip, at (16, 32) of
    // its client area; the titled message shows none.
    const std::string strip = findGameFile(loadResString(1313));
    ASSERT_FALSE(strip.empty());
    const std::string stripBytes = qorv::test::readFileBytes(strip);
    const ArgbPicture faces =
        bmpPicture(std::span(reinterpret_cast<const std::uint8_t*>(stripBytes.data()), stripBytes.size()));
    const int face = speaker * kPortraitSize;
    // The portrait's frame is drawn over its last column and row.
    constexpr int kFaceInside = kPortraitSize - 1;
    const auto portraitAt = findIn(portrait, faces, face, 0, kFaceInside, kFaceInside);
    ASSERT_TRUE(portraitAt.has_value());
    EXPECT_EQ(findIn(titledShot, faces, face, 0, kFaceInside, kFaceInside), std::nullopt);
    EXPECT_GT(portraitAt->y, picture->y + kPictureHeight);

    // The plain message is placed as the portrait one (both 376 wide, below the map's centre). Its
    // arrow cell under the text is drawn on the first page, which has more text, not on the last,
    // where the cell shows the panel as the cell two arrows to its left does.
    const POINT plainAt{portraitAt->x - 16, portraitAt->y - 32};
    const int arrowX = plainAt.x + (kPlainWidth - kArrow) / 2;
    const int arrowY = plainAt.y + kPlainHeight - 24;
    EXPECT_NE(area(page1, arrowX, arrowY, kArrow, kArrow), area(page2, arrowX, arrowY, kArrow, kArrow));
    EXPECT_NE(area(page1, arrowX, arrowY, kArrow, kArrow),
              area(page1, arrowX - 2 * kArrow, arrowY, kArrow, kArrow));
    EXPECT_EQ(area(page2, arrowX, arrowY, kArrow, kArrow),
              area(page2, arrowX - 2 * kArrow, arrowY, kArrow, kArrow));
}

// The regular game of the build's own data, 更新 pressed day after day (Enter closing whatever the
// days bring) until its story opens on 7 December: the title scene under the staff-room picture,
// the commander's word and the council's message, each its own text; the map goes on after them.
TEST(EventGameScript, TheRegularGamesStoryOpensAWeekInWithItsPictureAndThreeMessages) {
    if (!fs::exists(fs::path(QORV_BIN_DIR) / "qorv")) QORV_MISSING("the game executable is not built");
    const char* data = std::getenv("QORV_SRCPATH");
    if (data == nullptr || !fs::exists(fs::path(data) / "game/scen002.scn"))
        QORV_MISSING("the build's data tree is not made");
    const fs::path dir = qorv::test::makeScratchDir("story_game_script");
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    fs::create_directories(dir / "dst");
    // 更新 on the floating button, each press running the day to its next stop; under this seed (the
    // first from 1 up under which the script plays through) the days before the opening bring no
    // battle of the player's, only the destroyer's completion on the 5th, closed with Enter (a
    // battle-occurred choice would be left to 委任 and its two reports closed with Enter). The last
    // day run, 7 December puts up the title scene.
    constexpr const char* kUpdate = "click 544 160\nwait 3000\n";
    constexpr const char* kDelegated =
        "click 481 382\nwait 3000\nkey Return\nwait 1500\nkey Return\nwait 2000\n";
    constexpr const char* kClose = "key Return\nwait 1000\n";
    // U a press of 更新, D a choice left to 委任, C a message closed.
    std::string days;
    for (const char step : std::string_view("UUUUUUUUCUUUU"))
        days += step == 'U' ? kUpdate : step == 'D' ? kDelegated : kClose;
    const std::string script = qorv::test::kNewRegularGameLines + days +
                               "shot first.png\nkey Return\nwait 600\n"
                               "shot second.png\nkey Return\nwait 600\n"
                               "shot third.png\nkey Return\nwait 1500\n"
                               "shot map.png\nquit\n";
    const auto run = qorv::test::runOwnGame(dir, script, 10);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.log;
    const std::string& log = run.log;
    const auto titled = log.find("trace message 正規ゲーム: @3照和十六年十二月七日。");
    const auto spoken = log.find("trace message 長官: 艦隊の準備は整っています。");
    const auto council = log.find("trace message: 大本営は採用された作戦の決行を命じた。");
    ASSERT_NE(titled, std::string::npos) << log;
    ASSERT_NE(spoken, std::string::npos) << log;
    ASSERT_NE(council, std::string::npos) << log;
    EXPECT_LT(titled, spoken);
    EXPECT_LT(spoken, council);
    EXPECT_EQ(log.find("message box"), std::string::npos) << log;

    const fs::path kept = qorv::test::testOutputDir() / "story_game_script";
    fs::create_directories(kept);
    std::vector<ArgbPicture> shots;
    for (const char* name : {"first.png", "second.png", "third.png", "map.png"}) {
        fs::copy_file(dir / name, kept / name, fs::copy_options::overwrite_existing);
        shots.push_back(shot(dir / name));
        ASSERT_FALSE(shots.back().argb.empty()) << name;
    }
    // The messages stand below the centre of the main window: their text areas differ from each
    // other, and from the map once the last is closed.
    const auto lower = [&](const ArgbPicture& p) {
        return area(p, qorv::test::kGameClientLeft + 130, qorv::test::kGameClientTop + 230, 380, 100);
    };
    EXPECT_NE(lower(shots[0]), lower(shots[1]));
    EXPECT_NE(lower(shots[1]), lower(shots[2]));
    EXPECT_NE(lower(shots[0]), lower(shots[2]));
    EXPECT_NE(lower(shots[2]), lower(shots[3]));

    // The title scene shows entry 3 of the event pictures, pixel for pixel; the map none once the
    // picture is closed.
    ASSERT_EQ(readInstallPaths(), 1);
    RederEntry entry;
    initRederEntry(&entry);
    const std::uint8_t* bytes = loadRederEntry(&entry, loadResString(1314), 3);
    ASSERT_NE(bytes, nullptr);
    const ArgbPicture wanted = bmpPicture({bytes, entry.unpackedSize});
    freeRederEntry(&entry);
    ASSERT_EQ(wanted.width, kPictureWidth);
    ASSERT_EQ(wanted.height, kPictureHeight);
    EXPECT_TRUE(findIn(shots[0], wanted, 0, 0, kPictureWidth, kPictureHeight).has_value());
    EXPECT_EQ(findIn(shots[3], wanted, 0, 0, kPictureWidth, kPictureHeight), std::nullopt);
}

} // namespace
