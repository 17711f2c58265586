// The keys and the click at every question and every notice without buttons that waits for the
// player, run the way the game runs them, in a battle with the message pause on: each closes with
// the answer expected and the game goes on, or stays open where only its buttons answer it. Every
// class of the game derived from the notices' base (Class/buttonless_notice.h) has its row: one
// without fails the test, named.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>

#include "Class/window_object.h"
#include "data/base_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "game/day_step.h"
#include "game/game_modes.h"
#include "game/main_window.h"
#include "nations/ally_cooperation.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/notices.h"
#include "shell/settings.h"
#include "shipyard/design_rules.h"
#include "shipyard/equipment_news.h"
#include "strategy/main_mode.h"
#include "strategy/storms.h"
#include "strategy/strategic_result_log.h"
#include "strategy/unit_notices.h"
#include "support/message_answers.h"
#include "support/notice_fixture.h"
#include "support/tac_unit_fixture.h"
#include "tactics/damage_popup.h"
#include "tactics/delegated_battles.h"
#include "tactics/tactical_result_log.h"

namespace qorv::test {
namespace {

enum class Input { Escape, Return, Space, Click };
constexpr Input kInputs[] = {Input::Escape, Input::Return, Input::Space, Input::Click};
const char* nameOf(Input in) {
    switch (in) {
    case Input::Escape:
        return "Escape";
    case Input::Return:
        return "Return";
    case Input::Space:
        return "Space";
    case Input::Click:
        return "a click";
    }
    return "";
}

// The classes of the game derived from the notices' base, as their sources declare them.
std::set<std::string> noticeClassesInSources() {
    const std::regex comment("//[^\n]*");
    const std::regex head(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+ButtonlessNotice\s*<)");
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(QORV_SOURCE_DIR "/Src")) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".h" && extension != ".cpp") continue;
        std::ostringstream text;
        text << std::ifstream(entry.path()).rdbuf();
        if (text.str().find("ButtonlessNotice") == std::string::npos) continue;
        const std::string code = std::regex_replace(text.str(), comment, "");
        for (std::sregex_iterator m(code.begin(), code.end(), head), end; m != end; ++m)
            names.insert((*m)[1]);
    }
    return names;
}

// The class of a dialog of the window framework, without its namespaces; "" for any other window.
std::string classOf(HWND window) {
    const auto* object = static_cast<const WindowObject*>(GetPropA(window, "w+"));
    if (object == nullptr) return "";
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(*object).name(), nullptr, nullptr, &status), std::free);
    const std::string full = status == 0 ? name.get() : typeid(*object).name();
    return full.substr(full.rfind("::") == std::string::npos ? 0 : full.rfind("::") + 2);
}

// The window is left open by the input (only its buttons answer it).
constexpr int kStaysOpen = -100;
// What a notice that answers nothing gives back once closed.
constexpr int kClosed = 1;

class NoticeKeysTest : public TacUnitTest {
  protected:
    void SetUp() override {
        TacUnitTest::SetUp();
        window_.open();
        main_ = window_.main();
        answerMessageDialogs();
        // Every notice waits for the player, and those with a timer of their own wait long.
        setTacMessPause(1);
        setStrMessPause(1);
        setTacMessSpeed(2);
        setStrMessSpeed(2);
        setReportMode(0);
        ASSERT_EQ(allocStrResultLog(), 1);
        ASSERT_EQ(initTacResultLog(), 1);
    }
    void TearDown() override {
        NoticeWindow::headless().clearScheduled();
        setEnemyFightMode(0);
        freeStrResultLog();
        exitTacResultLog();
        window_.close();
        TacUnitTest::TearDown();
    }

    struct Row {
        const char* what;
        std::function<int()> show;         // shows it the game's way; its answer
        std::function<void(HWND)> clickOn; // the click on it
        int escape, enter, space, click;   // the answers expected, or kStaysOpen
    };

    // Shows the row's window and gives it the input once it is up; a window the input left open is
    // ended from outside after a while. The answer, or kStaysOpen.
    int answer(const Row& row, Input in) {
        auto& headless = NoticeWindow::headless();
        HWND shown = nullptr;
        NoticeWindow::later(10, [&](HWND w) {
            if (w == main_ || w == nullptr) return;
            shown = w;
            shownClasses_.insert(classOf(w));
            if (in == Input::Click) return row.clickOn(w);
            const int vk = in == Input::Escape ? VK_ESCAPE : in == Input::Return ? VK_RETURN : VK_SPACE;
            using K = platform::InputEvent::Kind;
            headless.injectAt(headless.now(), {K::KeyDown, 0, 0, 0, vk, {}});
            headless.injectAt(headless.now() + 1, {K::KeyUp, 0, 0, 0, vk, {}});
        });
        bool stayed = false;
        // Well before any notice's own timer (three seconds).
        NoticeWindow::later(500, [&](HWND) {
            if (shown == nullptr || !IsWindow(shown) || !IsWindowVisible(shown)) return;
            stayed = true;
            EndDialog(shown, 0);
            PostMessageA(shown, WM_NULL, 0, 0);
        });
        const int result = row.show();
        headless.clearScheduled();
        EXPECT_NE(shown, nullptr) << "nothing came up";
        EXPECT_FALSE(IsWindow(shown)) << "the window is still there";
        return stayed ? kStaysOpen : result;
    }

    static void middle(HWND w) {
        const SIZE s = NoticeWindow::clientSize(w);
        NoticeWindow::clickClient(w, s.cx / 2, s.cy / 2);
    }

    NoticeWindow window_;
    HWND main_ = nullptr;
    std::set<std::string> shownClasses_;
};

TEST_F(NoticeKeysTest, EveryQuestionAndButtonlessNoticeAnswersItsKeysAndTheClick) {
    // A ship of the player's and a destroyed building of the battle's base.
    enter(0, 1, combat_unit::kShip, 1, 100, 100, 1);
    enter(1, 2, combat_unit::kShip, 1, 120, 100, 1);
    setUDselBase(1);
    setUDbattleCountries(0x0003);
    setCDdiplo(0, 1, 3);
    setCDdiplo(1, 0, 3);
    // The main window's quit question needs the main window's procedure, but no mode handler.
    setGameModeHandlerForTest(0, [](HWND, UINT, WPARAM, LPARAM, int* handled) -> LRESULT {
        *handled = 0;
        return 0;
    });
    const auto yes = [](HWND w) { NoticeWindow::pressItem(w, kYesId); };
    const auto quit = [this] {
        mainWindowProc(main_, WM_CLOSE, 0, 0);
        MSG m{};
        return PeekMessageA(&m, main_, kMsgEndProgram, kMsgEndProgram, PM_REMOVE) ? 1 : 0;
    };
    const Row rows[] = {
        // Part of the game's questions: only their two buttons answer them, never a key.
        {"ﾌｧｲﾙ → 終了", quit, yes, kStaysOpen, kStaysOpen, kStaysOpen, 1},
        {"配置を終了します", [] { return designPrompts().yesNo(sj("配置を終了します")); }, yes, kStaysOpen,
         kStaysOpen, kStaysOpen, 1},
        // The battle's unit events: Return, Space and a click anywhere acknowledge (and show the
        // unit), Escape lets the notice go.
        {"沈没！味方艦船", [this] { return showUnitEventMessage(main_, 0, 0, 0, 1, 12); }, middle, 0, 1, 1,
         1},
        {"建物壊滅！！", [this] { return showUnitEventMessage(main_, 0, 0, 0, 0, 16); }, middle, 0, 1, 1, 1},
        {"海中要塞より補給完了", [this] { return showSupplyMessage(main_, 0, 0, 0, 1, 34); },
         [](HWND w) {
             const SIZE s = NoticeWindow::clientSize(w);
             NoticeWindow::clickClient(w, s.cx - 40, s.cy - 20); // on its 確認
         },
         0, 1, 1, 1},
        // The notices that answer nothing: every key closes them as the click does.
        {"…が建造可能になりました。",
         [this] {
             showBuildableNotice(main_, combat_unit::kShip);
             return kClosed;
         },
         middle, kClosed, kClosed, kClosed, kClosed},
        {"a storm's report",
         [this] {
             StormReportWindow report;
             report.country = 0;
             report.troop = 1;
             return static_cast<int>(runDialog(report, main_, stormReportTemplate()));
         },
         middle, kClosed, kClosed, kClosed, kClosed},
        {"the betrayed ally's total war",
         [this] {
             setUDcoopRequest(0, 1, 1);
             setUDfGlobal(ProgressFlag::BrokenPromise);
             declareWarOnBetrayal(main_);
             return kClosed;
         },
         middle, kClosed, kClosed, kClosed, kClosed},
        {"戦闘発生！！",
         [] {
             setEnemyFightMode(1);
             showBattleNotice();
             setEnemyFightMode(0);
             return kClosed;
         },
         middle, kClosed, kClosed, kClosed, kClosed},
        {"により占領！！",
         [this] {
             showOccupationNotice(main_);
             return kClosed;
         },
         middle, kClosed, kClosed, kClosed, kClosed},
        {"a damage report",
         [] {
             showDamagePopup(0, 1, 0, 1, 1000);
             return kClosed;
         },
         middle, kClosed, kClosed, kClosed, kClosed},
        // A notice with its one 確認: every key presses it.
        {"a notice's 確認",
         [this] {
             NoticeDesc notice{-1, -1, 0, sj("国力Ｐが足りません"), kPaletteWhite, kDialogPanel, 1};
             showNotice(main_, &notice);
             return kClosed;
         },
         [](HWND w) { NoticeWindow::pressItem(w, kNoticeOkId); }, kClosed, kClosed, kClosed, kClosed},
    };
    for (const Row& row : rows) {
        for (const Input in : kInputs) {
            SCOPED_TRACE(std::string(row.what) + ", " + nameOf(in));
            const int expected = in == Input::Escape   ? row.escape
                                 : in == Input::Return ? row.enter
                                 : in == Input::Space  ? row.space
                                                       : row.click;
            EXPECT_EQ(answer(row, in), expected);
            // The game goes on: no window of the game's is left waiting.
            EXPECT_EQ(GetActiveWindow(), main_);
        }
    }
    const std::set<std::string> notices = noticeClassesInSources();
    EXPECT_FALSE(notices.empty()) << "no notice class found under " QORV_SOURCE_DIR "/Src";
    for (const std::string& notice : notices)
        EXPECT_TRUE(shownClasses_.contains(notice)) << notice << " has no row in the table";
}

} // namespace
} // namespace qorv::test
