// A player for the headless game who answers every wait, and logs each answer with the game date.
// The game never waits in silence (its music keeps timers going), so the player looks in every
// quarter second of the virtual clock while no input is pending: a dialog or menu among the open
// windows, or the map stopped for orders, is answered as a person would answer it.
//
//   the day waiting for orders          a click on 更新 (the floating button over the command bar)
//   a notice, a report, news            a click on its 確認 or OK button, or on the dialog itself
//   a message (plain, spoken, titled)   a click on its OK button (each page)
//   a yes/no question                   はい
//   the battle-occurred choice          委任 (確認 where that is all it offers); 戦闘 when asked to
//                                       fight (fightNextBattle)
//   a battle waiting for orders         a click on 再開 (the floating button over the command bar)
//   the opening movie                   a click on it
//   Germany's request for a ship design  拒否 on its requirement window
//   the ship test's ship source          a right click (back a step)
//   a menu of the game or of the window a close (right button, or Escape)
//   the staffs' proposals (no close)     the army's proposal
//   the operation objective             続行
//   cooperation: asked by an ally       拒否する; abandoning 作戦続行 (確認 where that is all);
//                the player's request   要請取消 (確認 once sent); answers and arrivals a click
//   a deployment dialog                 a close (which undoes its changes)
//   the organisation, embark dialogs    a close (which undoes their changes)
//   the air entry's direction picker     a right click (the entry is called off)
//   a unit's order dialog, a building   a close
//   a unit's armament                  a close
//   a unit's attack settings           取消
//   the extra game's national power setup 開始
//   a message box                       (the backend answers it at once; the log keeps it)
//
// A wait it cannot answer (a window it does not know, or the game standing still with nothing to
// answer) is recorded as a failure that names the top window's class and text, and the game is
// asked to end.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/script_runner.h"
#include "platform/win/types.h"

namespace platform::headless {
class HeadlessBackend;
}

namespace qorv::test {

class AutoPlayer {
  public:
    // The order stop the game waits at: its day-cycle row (4 or 7) and the date's day number.
    struct Stop {
        int row = 0;
        int year = 0; // Gregorian
        int month = 0;
        int day = 0;
    };
    // Called at each order stop before the player answers it. It returns true when it has put its
    // own input on the timeline (the player then waits for that); false lets the player click 更新.
    using StopHook = std::function<bool(const Stop&)>;

    AutoPlayer() = default;
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;
    ~AutoPlayer();

    // Starts looking (and takes the game menus' painter, to know where their items lie) until
    // stop().
    void start(platform::headless::HeadlessBackend& backend);
    void stop();

    void onStop(StopHook hook) { stopHook_ = std::move(hook); }
    // Called at each order wait of a fought battle before the player answers it with 再開; true when
    // it has put its own input on the timeline.
    void onBattleStop(std::function<bool()> hook) { battleStopHook_ = std::move(hook); }
    // The next battle-occurred choice that offers 戦闘 is answered 戦闘 (the battle is fought on the
    // tactical map); the choices after it are delegated again.
    void fightNextBattle() { fightNext_ = true; }
    // Called at every look, before the player answers anything (the day may be running).
    void onLook(std::function<void()> hook) { lookHook_ = std::move(hook); }
    // A click on 更新 as the player gives it: at a stop it runs the day on, while the day runs it
    // asks for the next order phase to stop. False when the button is not offered.
    bool pressUpdate();
    // Puts script lines (as `qorv --script` takes them) on the timeline from now; false when they
    // do not parse.
    bool play(const std::string& lines);
    // The main window's menu as a player reaches it after a click elsewhere: a click on the main
    // window's caption (the window then takes the keyboard), then the lines; false when the caption
    // cannot be found or the lines do not parse.
    bool useMainMenu(const std::string& lines);
    // The next game menu that waits picks this item instead of being closed (in order, one a menu).
    void pickMenuItem(int item) { picks_.push_back(item); }
    // The next line menu that waits picks this row of a country menu (the flag rows of the
    // intelligence command's country picker) instead of being closed; -1 withdraws the pick.
    void pickCountryRow(int row) { countryRow_ = row; }

    // Each answer: "1942-01-15 更新 row 4", "1941-12-08 確認 notice", …
    const std::vector<std::string>& log() const { return log_; }
    // Empty while every wait was answered; else what was found waiting.
    const std::string& failure() const { return failure_; }
    // How many waits were answered.
    std::size_t answers() const { return log_.size(); }
    // When false the log keeps only failures (a benchmark's run).
    void keepLog(bool keep) { keepLog_ = keep; }
    // The answers of a player who plays a whole game through, in place of the cautious ones above
    // where they differ: an ally asking for aid is promised it while the player's national power
    // points allow (拒否 below kAidAffordablePoints), and an ally asking for the player's fleet gets
    // 受諾する. Everything else is answered as the table above says.
    void useGameAnswers(bool on) { gameAnswers_ = on; }
    static constexpr unsigned kAidAffordablePoints = 20000;

    // The game date as the log writes it.
    static std::string dateText();

  private:
    void poll();
    void look();
    bool answerWindow(HWND window);
    bool answerAsWholeGame(HWND window, int id);
    bool answerCountryRow(HWND window);
    void answered(const std::string& what);
    void fail(const std::string& why);
    void clickAt(int x, int y, int button);
    void clickClient(HWND window, int x, int y, int button);
    void press(int vk);

    platform::headless::HeadlessBackend* backend_ = nullptr;
    StopHook stopHook_;
    std::function<bool()> battleStopHook_;
    bool fightNext_ = false;
    std::function<void()> lookHook_;
    std::deque<int> picks_;
    // The runners of the lines played: their steps refer to them until they run.
    std::vector<std::unique_ptr<platform::ScriptRunner>> runners_;
    std::vector<std::string> log_;
    std::string failure_;
    bool keepLog_ = true;
    bool gameAnswers_ = false;
    int countryRow_ = -1;
    bool running_ = false;
    std::size_t boxesSeen_ = 0;
    // What the game showed at the last look, and how many looks in a row found it unchanged.
    std::string lastState_;
    int sameState_ = 0;
    // The last answer and how many times in a row it was given: the same answer at the same date
    // again and again is a player going round in circles.
    std::string lastAnswer_;
    int repeats_ = 0;
};

} // namespace qorv::test
