// Germany's design request as a player meets it, played through the game's executable from the
// design-request save (the evening before the day whose event asks): 更新, the staff's message,
// the request's message and requirement windows, 承諾, then a battleship laid out in the design
// mode bound to the requested class (its requirements shown again by a right click), finished,
// judged by Germany's head of state and rewarded; the game saved afterwards holds the new type
// under the requested class's name.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/design_requirements.h"
#include "data/game_state.h"
#include "data/improved_unit_types.h"
#include "data/unit_types.h"
#include "game/save_file.h"
#include "game/startup_chain.h"
#include "platform/sys/cp932.h"
#include "shell/data_files.h"
#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/golden_pictures.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::ArgbPicture;

std::vector<std::uint32_t> block(const ArgbPicture& p, int x, int y, int w, int h) {
    return qorv::test::pictureArea(p, x, y, w, h);
}

// The main window's client area where the opening screen put it; the message stands at its
// (0, 0), 504 x 104, and the requirement window at (0, 80), 320 x 160, its buttons on the bottom
// row (承諾 at (240, 145)).
constexpr int kLeft = qorv::test::kGameClientLeft;
constexpr int kTop = qorv::test::kGameClientTop;
std::vector<std::uint32_t> messageText(const ArgbPicture& p) {
    return block(p, kLeft + 96, kTop + 8, 400, 64);
}
// The requirement lines above the buttons.
std::vector<std::uint32_t> requirementLines(const ArgbPicture& p) {
    return block(p, kLeft, kTop + 80, 320, 130);
}
std::vector<std::uint32_t> requirementButtons(const ArgbPicture& p) {
    return block(p, kLeft + 180, kTop + 80 + 134, 140, 22);
}
// The portrait message boxes stand in the middle of the map.
std::vector<std::uint32_t> middle(const ArgbPicture& p) {
    return block(p, kLeft + 140, kTop + 120, 360, 140);
}

// 更新 at the second wait for orders; the staff's message on the next day's events and its OK.
constexpr const char* kNextDay =
    "wait 1500\nshot map.png\nclick 544 160\nwait 3000\nclick 604 480\nwait 1000\n"
    "shot request.png\n";
// 承諾; the trust's message and its OK; the remaining designs' notice and its 確認.
constexpr const char* kAccept = "click 368 372\nwait 500\nshot accepted.png\nclick 604 387\nwait 800\n"
                                "click 513 338\nwait 300\nshot hulls.png\n";
// 戦艦A; a boiler and a turbine as the design mode's own script places them; three quadruple
// 46.0cm turrets on the foredeck (twelve barrels); the aft bridge, the forward bridge and the
// searchlight; 配置終了 and its はい.
constexpr const char* kLayout =
    "click 202 221\nwait 800\n"
    "click 256 163\nwait 300\nclick 198 221\nwait 300\nclick 207 221\nwait 300\n"
    "move 428 339\nwait 100\nclick 428 339\nwait 300\n"
    "click 256 163\nwait 300\nclick 198 269\nwait 300\nclick 207 221\nwait 300\n"
    "move 380 339\nwait 100\nclick 380 339\nwait 300\n"
    "click 175 163\nwait 300\nclick 190 221\nwait 300\nclick 206 221\nwait 300\n"
    "click 190 221\nwait 300\nclick 190 221\nwait 300\nclick 190 221\nwait 300\n"
    "move 600 225\nwait 100\nclick 600 225\nwait 300\nmove 560 225\nwait 100\nclick 560 225\nwait 300\n"
    "move 640 225\nwait 100\nclick 640 225\nwait 300\n"
    "click 336 163\nwait 300\nclick 190 245\nwait 300\nmove 300 215\nwait 100\nclick 300 215\nwait 300\n"
    "click 336 163\nwait 300\nclick 190 221\nwait 300\nmove 470 215\nwait 100\nclick 470 215\nwait 300\n"
    "click 336 163\nwait 300\nclick 190 293\nwait 300\nmove 470 396\nwait 100\nclick 470 396\nwait 300\n"
    "move 640 215\nwait 100\nshot laid_out.png\nclick 720 163\nwait 300\nclick 415 352\nwait 300\n"
    "shot placed.png\n";
// A right click beside the views shows the requirements with 船体選択 and 確認; 確認 goes back.
constexpr const char* kRequirementsAgain = "rclick 700 480\nwait 300\nshot requirements.png\n"
                                           "click 420 372\nwait 300\nshot back_to_design.png\n";
// 設計終了: はい, then いいえ to the details; the judgement and the reward, each with its OK.
constexpr const char* kFinish = "click 720 163\nwait 300\nclick 415 352\nwait 500\nclick 478 352\nwait 1000\n"
                                "shot judged.png\nclick 605 387\nwait 500\nshot reward.png\nclick 605 387\n"
                                "wait 500\nshot map_again.png\n";

TEST(DesignRequestScript, TheRequestTakenUpLeadsToADesignThatEarnsTheReward) {
    if (!fs::exists(fs::path(QORV_BIN_DIR) / "qorv")) QORV_MISSING("the game executable is not built");
    const char* data = std::getenv("QORV_SRCPATH");
    if (data == nullptr || !fs::exists(fs::path(data) / "game/designrequest.ktq"))
        QORV_MISSING("the build's data tree is not made");
    // The shots stay in the test output for a person to look at.
    const fs::path dir = qorv::test::testOutputDir() / "design_request_script";
    fs::remove_all(dir);
    ASSERT_EQ(qorv::test::putInSlotOne(fs::path(data) / "game/designrequest.ktq", dir / "dst"), "");
    const qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    qorv::test::writeFileBytes(qorv::test::ownIniPath(dir), "");

    const std::string script = qorv::test::kLoadSlotOneLines + kNextDay + kAccept + kLayout +
                               kRequirementsAgain + kFinish + qorv::test::kSaveSlotTwoLines + "quit\n";
    const auto run = qorv::test::runOwnGame(dir, script, 1);
    const std::string& log = run.log;
    ASSERT_EQ(run.exitCode, 0) << run.out << log;
    EXPECT_EQ(log.find("message box"), std::string::npos) << log;
    EXPECT_EQ(log.find("艦型名がつけられていません"), std::string::npos)
        << "the design carries the class's name";
    const char* const steps[] = {
        "trace message 早瀬　晃: 「ドイツの我が国に対する信頼が上がったもようです。」",
        "trace notice: 残り64隻設計可能です",
        "trace question: 設計を終了します",
        "trace message ルートヴィヒ・ヴァイスバッハ: 「よくぞ予の望み通りの艦を設計してくれた。",
        "trace message 早瀬　晃: ドイツから特別報酬を@05000Ｐ受け取りました",
        "trace notice: セーブを完了しました",
    };
    std::size_t at = 0;
    for (const char* step : steps) {
        const std::size_t found = log.find(step, at);
        ASSERT_NE(found, std::string::npos) << step << "\n" << log;
        at = found;
    }

    const std::vector<ArgbPicture> shots = qorv::test::readDesktopShots(
        dir, {"map.png", "request.png", "accepted.png", "hulls.png", "placed.png", "requirements.png",
              "back_to_design.png", "judged.png", "reward.png", "map_again.png", "laid_out.png"});
    ASSERT_FALSE(HasFailure());
    const ArgbPicture& map = shots[0];
    const ArgbPicture& request = shots[1];
    const ArgbPicture& accepted = shots[2];
    const ArgbPicture& placed = shots[4];
    const ArgbPicture& requirements = shots[5];
    const ArgbPicture& backToDesign = shots[6];
    const ArgbPicture& judged = shots[7];
    const ArgbPicture& reward = shots[8];

    EXPECT_NE(messageText(request), messageText(map)) << "the request's message";
    EXPECT_NE(requirementLines(request), requirementLines(map)) << "the requirement window";
    EXPECT_NE(requirementLines(accepted), requirementLines(request)) << "承諾 closed both windows";
    EXPECT_NE(messageText(accepted), messageText(request));
    // From the design mode the same requirements stand in the same place, with the other buttons.
    EXPECT_EQ(requirementLines(requirements), requirementLines(request)) << "the drawn items again";
    EXPECT_NE(requirementButtons(requirements), requirementButtons(request)) << "船体選択 and 確認";
    EXPECT_NE(requirementLines(requirements), requirementLines(placed)) << "shown over the design";
    EXPECT_EQ(requirementLines(backToDesign), requirementLines(placed)) << "確認 closed it";
    EXPECT_NE(middle(judged), middle(shots[9])) << "the judgement over the map";
    EXPECT_NE(middle(reward), middle(judged)) << "the reward";

    // The saved game: the type made under the requested class's name, the series going on.
    readInstallPaths();
    ASSERT_EQ(initModules(), 1);
    ASSERT_EQ(loadAllData((dir / "dst/USER02.KTQ").string().c_str()), 1);
    EXPECT_EQ(checkUDexistence(kFirstUserType), 1);
    const BYTE* name = pgetUDsName(kFirstUserType);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(cp932ToUtf8(reinterpret_cast<const char*>(name)), "ザクセン級");
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::RequestsEnded), 0);
    exitModules();
}

} // namespace
