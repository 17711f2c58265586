// Where the battle of the battle-interface save ("game/uibattle.ktq") shows its windows, dialogs and
// buttons on the 1280 x 1024 desktop of a headless run, and the pixel counts its script tests compare
// shots by. The strategic map's window keeps the place the opening screen gave it: its client area's
// middle is at (448, 343), where the battle-occurred choice and the reports are centred; in the
// battle the main client is 624 x 364 from (128, 147).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "battleui/attack_settings.h"
#include "battleui/corps_member_list.h"
#include "battleui/tactical_hq_window.h"
#include "battleui/tactical_info_window.h"
#include "battleui/tactical_list_window.h"
#include "battleui/tactical_result_window.h"
#include "battleui/unit_order_dialog.h"
#include "platform/win/window.h"
#include "support/game_script.h"
#include "support/golden_pictures.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace qorv::test::ui_battle {

struct Box {
    int x, y, width, height;
};
constexpr int kCentreX = 448, kCentreY = 343;
// The choice with two countries: 390 x 105 with its caption and frame; its client area starts 4
// pixels in and 23 down, and 委任 and 戦闘 sit in its row of buttons.
constexpr Box kChoice{kCentreX - 195, kCentreY - 52, 390, 105};
constexpr int kChoiceClientX = kChoice.x + 4, kChoiceClientY = kChoice.y + 23;
constexpr const char* kDelegateClick = "click 481 382\n";
constexpr const char* kFightClick = "click 416 382\n";
// A click in the middle closes a result report, whatever its height.
constexpr const char* kReportClick = "click 448 343\n";
// The 確認 of the report of a fleet lost, below its picture.
constexpr const char* kLostClick = "click 497 446\n";
constexpr Box kLost{380, 395, 130, 40};
// Ships, divisions and aircraft: three pictures of 206 x 126, the second left of the first, with
// the report below the first.
constexpr Box kPictures[3] = {{345, 280, 206, 126}, {137, 280, 206, 126}, {553, 280, 206, 126}};
constexpr Box kOccurred{365, 422, 166, 92};
constexpr const char* kOccurredClick = "click 448 468\n";
// The update button floating over the command bar at the second wait for orders.
constexpr const char* kUpdateClick = "click 544 160\n";

inline std::uint32_t pixel(const ArgbPicture& p, int x, int y) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return 0;
    return p.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) +
                  static_cast<std::size_t>(x)] &
           0xFFFFFF;
}

// The pixels of the box that differ between two shots.
inline int differingPixels(const ArgbPicture& a, const ArgbPicture& b, const Box& box) {
    int count = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            if (pixel(a, x, y) != pixel(b, x, y)) ++count;
    return count;
}

// The pixels of the box that differ between two shots, the box placed at atA in the first and at
// atB in the second (a window that opened at two places).
inline int differingBetween(const ArgbPicture& a, POINT atA, const ArgbPicture& b, POINT atB,
                            const Box& box) {
    int count = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            if (pixel(a, atA.x + x, atA.y + y) != pixel(b, atB.x + x, atB.y + y)) ++count;
    return count;
}

inline int pixelsOf(const ArgbPicture& p, const Box& box, std::uint32_t rgb) {
    int count = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            if (pixel(p, x, y) == rgb) ++count;
    return count;
}

constexpr std::uint32_t kNavy = 0x000080, kWhite = 0xFFFFFF;

// Where the three windows stand (their outer top-left on the desktop), right of the main window.
constexpr POINT kHqAt{780, 20};
constexpr POINT kInfoAt{780, 340};
constexpr POINT kResultAt{780, 560};
constexpr const char* kResumeClick = "click 398 161\n";

// The client area's top-left on the desktop of a slot window standing at the point.
inline POINT clientAt(POINT at, int width, int height) {
    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, 0);
    return {at.x - outer.left, at.y - outer.top};
}

// Settings keys (section "WINDOW") that keep the fleet and squadron line-up dialogs at the main
// window's corner, where the scripts' clicks find them (a first opening would put them beside the
// main window's right edge).
inline std::string lineUpAtMainCorner() {
    const RECT main = gameMainWindowRect(SIZE{1, 1});
    return "MakeLineX=" + std::to_string(main.left) + "\r\nMakeLineY=" + std::to_string(main.top) + "\r\n";
}

// The window menu's line (0 the whole map, 1 情報, 2 戦歴) from the main window, whose caption is
// clicked first: a window just opened has the focus.
inline std::string windowMenu(int line) {
    std::string out = "click 500 118\nwait 100\nkey Alt+W\nwait 100\n";
    for (int i = 0; i < line; ++i)
        out += "key Down\n";
    return out + "key Return\nwait 300\n";
}

inline std::string at(const char* what, POINT client, int x, int y) {
    return std::string(what) + " " + std::to_string(client.x + x) + " " + std::to_string(client.y + y) + "\n";
}

constexpr POINT kListAt{20, 540};
constexpr POINT kMembersAt{20, 830};
constexpr std::uint32_t kHighlight = 0xFFCC33;
// The selector's first two country buttons (the battle's two sides) stand here in the strip.
constexpr int kFirstButton = 104, kSecondButton = 136;

// The main window's client area on the desktop, and the order dialog's client for a click there.
// The client is 624 x 364 in the battle.
constexpr POINT kMainClient{128, 147};
constexpr int kMainClientWidth = 624, kMainClientHeight = 364;
// A dialog's client on the desktop when it stands at (x, y) of the main client, w x h kept inside.
inline POINT battleDialogClient(int x, int y, int width, int height) {
    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, FALSE, 0);
    x = std::clamp(x, 0, kMainClientWidth - width);
    y = std::clamp(y, 0, kMainClientHeight - height);
    return {kMainClient.x + x - outer.left, kMainClient.y + y - outer.top};
}
inline POINT orderDialogClient(int clickX, int clickY) {
    return battleDialogClient(clickX - kMainClient.x, (clickY - kMainClient.y) & ~1, kTacOrderWidth,
                              kTacOrderHeight);
}
// Where the order dialog's client stands in the main client.
inline POINT inMain(POINT dialogClient) {
    RECT outer{0, 0, kTacOrderWidth, kTacOrderHeight};
    AdjustWindowRectEx(&outer, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, FALSE, 0);
    return {dialogClient.x + outer.left - kMainClient.x, dialogClient.y + outer.top - kMainClient.y};
}
// A button of the order dialog opened by a click at the point.
inline std::string orderButton(POINT dialog, int x, int y) {
    return at("click", dialog, x + 10, y + 9);
}

// ---- Runs over the save ----

struct ScriptRun {
    std::filesystem::path dir;
    int exitCode = -1;
    std::string out;
    std::string log;
};

// True when the game executable or the build's data tree with the save is missing.
inline bool skipWithoutGame() {
    const char* data = std::getenv("QORV_SRCPATH");
    return !std::filesystem::exists(std::filesystem::path(QORV_BIN_DIR) / "qorv") || data == nullptr ||
           !std::filesystem::exists(std::filesystem::path(data) / "game/uibattle.ktq");
}

// The game run over the whole script in test-output/<name> (made afresh), with the save as slot 1
// of the saves folder dst/ there and a settings file holding the environment section with the
// settings given (the sections after it may follow in them). The seed draws the run's chances.
inline ScriptRun runFromUiBattleSave(const std::string& name, const std::string& script,
                                     const std::string& settings, std::uint32_t seed) {
    namespace fs = std::filesystem;
    ScriptRun run;
    run.dir = testOutputDir() / name;
    fs::remove_all(run.dir);
    fs::create_directories(run.dir / "dst");
    std::error_code ec;
    fs::copy_file(fs::path(std::getenv("QORV_SRCPATH")) / "game/uibattle.ktq", run.dir / "dst/USER01.KTQ",
                  ec);
    EXPECT_FALSE(ec) << ec.message();
    writeFileBytes(ownIniPath(run.dir), "[Enviroment]\r\n" + settings);
    const std::string dst = (run.dir / "dst/").string();
    setenv("QORV_DSTPATH", dst.c_str(), 1);
    const auto result = runOwnGame(run.dir, script, seed);
    unsetenv("QORV_DSTPATH");
    run.exitCode = result.exitCode;
    run.out = result.out;
    run.log = result.log;
    return run;
}

} // namespace qorv::test::ui_battle
