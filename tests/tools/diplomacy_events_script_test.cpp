// What the other powers do to a weak player, met in the game's executable from the
// diplomacy-events save (the evening of 13 December 1941, the player's morale at 5): 更新 runs the
// 14th, whose diplomacy phase brings Britain's demand for surrender (refused), Germany's gift of
// aircraft and the Soviet Union's request for aid (refused); 政策's 徴兵 then drafts morale × 25
// men at the morale of 5; the 15th brings the Netherlands' declaration of war. Each dialog is shot
// and answered with its own button, and the game saved after holds what they did.
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "data/country_table.h"
#include "data/game_state.h"
#include "game/save_file.h"
#include "game/startup_chain.h"
#include "shell/data_files.h"
#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;

// The run's draws: a seed that brings the gift and the aid request on the 14th (each a roll; the
// 15th brings another gift after the war), and no battle notice of the other powers' wars in those
// two days; the first from 1 up under which the run plays through.
constexpr std::uint32_t kSeed = 227;

// The window as the opening screen placed it: 更新 at (544, 160) (two a day: the day's second wait
// for orders, then the next day). The dialogs are centred on it: the wide ones (408 × 112) have
// 拒否する and 断る at (574, 362) and the bitmap OK at (622, 364), the news (376 × 112) its OK at
// (606, 364). 政策 at (256, 160) with its third line (徴兵) at (451, 340); the draft dialog (376 × 128)
// has 実行 at (534, 370) and then 確認 at (598, 370).
const std::string kScript = qorv::test::kLoadSlotOneLines +
                            "wait 1000\nshot map.png\nclick 544 160\nwait 3000\nshot surrender.png\n"
                            "click 574 362\nwait 1500\nshot gift.png\n"
                            "click 622 364\nwait 1500\nshot aid.png\n"
                            "click 574 362\nwait 3000\nshot after_14.png\n"
                            "click 256 160\nwait 500\nclick 451 340\nwait 800\nshot draft.png\n"
                            "click 534 370\nwait 500\nshot drafted.png\nclick 598 370\nwait 800\n"
                            "click 544 160\nwait 3000\nclick 544 160\nwait 3000\nshot war.png\n"
                            "click 606 364\nwait 2000\nshot gift_15.png\n"
                            "click 622 364\nwait 2000\nshot after_15.png\n" +
                            qorv::test::kSaveSlotTwoLines + "quit\n";

struct Relations {
    bool loaded = false;
    BYTE netherlands = 0;   // its relation to the player
    signed char soviet = 0; // its confidence in the player
    DWORD reservists = 0;   // the player's men left to draft
    WORD morale = 0;        // the player's morale
};

Relations relationsIn(const fs::path& save) {
    Relations r;
    readInstallPaths();
    if (initModules() == 1 && loadAllData(save.string().c_str()) == 1) {
        r.loaded = true;
        r.netherlands = getCDdiplo(5, 0);
        r.soviet = getCDconf(4, 0);
        r.reservists = getCDreservist(0);
        r.morale = getCDmPoint(0);
    }
    exitModules();
    return r;
}

TEST(DiplomacyEventsScript, AWeakPlayerIsAskedToSurrenderGivenAircraftAskedForAidAndWarredOn) {
    if (!fs::exists(fs::path(QORV_BIN_DIR) / "qorv")) QORV_MISSING("the game executable is not built");
    const fs::path save = fs::path(QORV_DATA_DIR) / "game/diplomacyevents.ktq";
    if (!fs::exists(save)) QORV_MISSING("the build's data tree is not made");
    const fs::path dir = qorv::test::makeScratchDir("diplomacy_events_script");
    ASSERT_EQ(qorv::test::putInSlotOne(save, dir / "dst"), "");
    const qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    qorv::test::writeFileBytes(qorv::test::ownIniPath(dir), "");
    const auto run = qorv::test::runOwnGame(dir, kScript, kSeed);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;
    // The four come in this order, each from its country.
    std::size_t at = 0;
    for (const char* line : {"surrender demand: イギリス", "aircraft gift: ドイツ", "aid request: ソ連",
                             "war declared: オランダ", "aircraft gift: ドイツ"}) {
        const std::size_t found = run.log.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << "\n" << run.log;
        if (found != std::string::npos) at = found + 1;
    }
    EXPECT_EQ(run.log.find("surrender demand:", run.log.find("surrender demand:") + 1), std::string::npos)
        << "one demand only";
    // The demand refused (the game went on to be saved), the Netherlands at war, the Soviet Union's
    // trust one lower for the refusal, and morale × 25 men drafted.
    const Relations before = relationsIn(dir / "dst/USER01.KTQ");
    const Relations after = relationsIn(dir / "dst/USER02.KTQ");
    ASSERT_TRUE(before.loaded);
    ASSERT_TRUE(after.loaded) << run.log;
    EXPECT_EQ(before.netherlands, kRelationNeutral);
    EXPECT_EQ(after.netherlands, kRelationWar);
    EXPECT_EQ(after.soviet, before.soviet - 1);
    EXPECT_EQ(after.reservists, before.reservists + before.morale * 25u);
    const auto shot = [&](const char* name) { return qorv::test::readFileBytes(dir / name); };
    const char* shots[] = {"map.png",   "surrender.png", "gift.png", "aid.png",     "after_14.png",
                           "draft.png", "drafted.png",   "war.png",  "gift_15.png", "after_15.png"};
    for (const char* name : shots) {
        SCOPED_TRACE(name);
        ASSERT_GT(shot(name).size(), 8u);
    }
    EXPECT_TRUE(shot("draft.png") != shot("drafted.png"));
    for (const char* name : shots)
        fs::copy_file(dir / name, qorv::test::testOutputDir() / (std::string("diplomacy_events_") + name),
                      fs::copy_options::overwrite_existing);
}

} // namespace
