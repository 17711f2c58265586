#include "support/auto_player.h"

#include <cstdio>
#include <cstdlib>

#include "Class/window_handles.h"
#include "battleui/armament_dialog.h"
#include "battleui/attack_settings.h"
#include "battleui/battle_choice.h"
#include "battleui/battle_reports.h"
#include "battleui/facility_list.h"
#include "battleui/tactical_unit_picks.h"
#include "battleui/unit_order_dialog.h"
#include "command/embark_dialog.h"
#include "command/fleet_organize_dialog.h"
#include "command/line_up_dialogs.h"
#include "command/merge_replenish_dialog.h"
#include "command/strategic_hq_window.h"
#include "data/country_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "flow/national_power_setup.h"
#include "flow/ship_test_mode.h"
#include "flow/weapon_detail.h"
#include "flow/weapon_list_window.h"
#include "game/monthly_step.h"
#include "game/strategic_mode.h"
#include "nations/ally_cooperation.h"
#include "nations/diplomacy_events.h"
#include "nations/diplomatic_acts.h"
#include "nations/operation_plans.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/script_runner.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/menus.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "platform/win/window_system.h"
#include "shell/input_dialogs.h"
#include "shell/notices.h"
#include "shell/opening_movie.h"
#include "shell/popup_menus.h"
#include "shipyard/aircraft_improvement.h"
#include "shipyard/base_supply_dialog.h"
#include "shipyard/deployment_dialogs.h"
#include "shipyard/design_menu_window.h"
#include "shipyard/design_requests.h"
#include "shipyard/unit_repair.h"
#include "strategy/day_cycle.h"
#include "strategy/detection.h"
#include "strategy/event_messages.h"
#include "strategy/main_mode.h"
#include "strategy/storms.h"
#include "strategy/unit_notices.h"
#include "support/menu_clicks.h"
#include "tactics/battle_panels.h"

namespace qorv::test {

namespace {

// The game menus' templates: one per nesting level, ten of each kind.
constexpr int kFirstSelectMenu = 104;
constexpr int kFirstLineMenu = 181;
constexpr int kMenuKinds = 10;
// The floating button that mirrors the bar's 更新.
constexpr int kFloatButtonSlot = 11;
// The unit and supply events' confirm mark lies 56 pixels in from the right and 28 up from the
// bottom, 32 × 16.
constexpr int kEventConfirmRight = 56 - 16;
constexpr int kEventConfirmBottom = 28 - 8;
// The same answer on the same date more often than this is a player going round in circles.
constexpr int kMaxRepeats = 500;
// The player looks this often (virtual milliseconds).
constexpr std::uint64_t kPollMs = 250;
// A game that shows the same thing at this many looks in a row, with nothing answered, stands
// still: a wait the player does not know (two minutes of the virtual clock).
constexpr int kMaxStill = 480;

bool inRange(int id, int first) {
    return id >= first && id < first + kMenuKinds;
}

std::string utf8(const std::string& cp932) {
    return cp932ToUtf8(cp932);
}

// The class, caption and child texts of a window, for a failure's message.
std::string describe(HWND window) {
    auto& ws = platform::windowSystem();
    const platform::WindowRecord* w = ws.find(window);
    if (w == nullptr) return "(gone)";
    std::string out = "class \"" + (w->windowClass ? utf8(w->windowClass->name) : std::string()) +
                      "\" text \"" + utf8(w->text) + "\"";
    if (const int id = dialogTemplateId(window)) out += " dialog " + std::to_string(id);
    for (HWND child : w->children)
        if (const platform::WindowRecord* c = ws.find(child))
            out += " [" + std::to_string(c->id) + " \"" + utf8(c->text) + "\"]";
    return out;
}

HWND visibleTopWindow() {
    for (HWND top : platform::windowSystem().topLevels)
        if (IsWindowVisible(top)) return top;
    return nullptr;
}

} // namespace

bool AutoPlayer::play(const std::string& lines) {
    std::vector<platform::ScriptStep> steps;
    platform::ScriptError error;
    if (backend_ == nullptr || !platform::parseScript(lines, steps, error)) return false;
    runners_.push_back(std::make_unique<platform::ScriptRunner>());
    runners_.back()->schedule(steps, *backend_, ".");
    if (std::getenv("QORV_AUTO_PLAYER_TRACE"))
        std::fprintf(stderr, "play %zu steps at %llu\n", steps.size(),
                     static_cast<unsigned long long>(backend_->now()));
    return true;
}

bool AutoPlayer::useMainMenu(const std::string& lines) {
    HWND main = getWindowHandle(0);
    RECT r{};
    if (backend_ == nullptr || main == nullptr || !GetWindowRect(main, &r)) return false;
    // The caption's middle: the first point down the window's middle that lies on it.
    const int x = (r.left + r.right) / 2;
    for (int y = r.top; y < r.bottom; ++y) {
        if (platform::hitTest({x, y}).area != HTCAPTION) continue;
        return play("click " + std::to_string(x) + " " + std::to_string(y) + "\nwait 50\n" + lines);
    }
    return false;
}

AutoPlayer::~AutoPlayer() {
    stop();
}

void AutoPlayer::start(platform::headless::HeadlessBackend& backend) {
    backend_ = &backend;
    running_ = true;
    boxesSeen_ = backend.messageBoxLog().size();
    keepDrawnMenus();
    backend.scheduleAt(backend.now() + kPollMs, [this] { poll(); });
}

void AutoPlayer::stop() {
    if (backend_ == nullptr) return;
    running_ = false;
    resetMenuDrawProc();
    backend_ = nullptr;
}

void AutoPlayer::poll() {
    if (!running_) return;
    // Input still on its way (the player's own, or a script's) is waited for.
    if (!backend_->hasScheduled()) look();
    if (running_ && failure_.empty()) backend_->scheduleAt(backend_->now() + kPollMs, [this] { poll(); });
}

std::string AutoPlayer::dateText() {
    GameDate date{};
    getUDdate(&date);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year + 1925, date.month, date.day);
    return text;
}

void AutoPlayer::answered(const std::string& what) {
    sameState_ = 0;
    const std::string line = dateText() + " " + what;
    if (std::getenv("QORV_AUTO_PLAYER_TRACE"))
        std::fprintf(stderr, "%llu %s\n", static_cast<unsigned long long>(backend_->now()), line.c_str());
    if (keepLog_) log_.push_back(line);
    repeats_ = line == lastAnswer_ ? repeats_ + 1 : 0;
    lastAnswer_ = line;
    if (repeats_ > kMaxRepeats)
        fail("the same wait came back " + std::to_string(repeats_) + " times: " + what);
}

void AutoPlayer::fail(const std::string& why) {
    if (failure_.empty()) failure_ = dateText() + " " + why;
    log_.push_back(dateText() + " cannot answer: " + why);
    PostQuitMessage(3);
}

void AutoPlayer::clickAt(int x, int y, int button) {
    using K = platform::InputEvent::Kind;
    const std::uint64_t t = backend_->now() + 1;
    backend_->injectAt(t, {K::MouseMove, x, y, 0, 0, {}});
    backend_->injectAt(t, {K::MouseDown, x, y, button, 0, {}});
    backend_->injectAt(t + 1, {K::MouseUp, x, y, button, 0, {}});
}

void AutoPlayer::clickClient(HWND window, int x, int y, int button) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    clickAt(p.x, p.y, button);
}

void AutoPlayer::press(int vk) {
    using K = platform::InputEvent::Kind;
    const std::uint64_t t = backend_->now() + 1;
    backend_->injectAt(t, {K::KeyDown, 0, 0, 0, vk, {}});
    backend_->injectAt(t, {K::KeyUp, 0, 0, 0, vk, {}});
}

// A click in the middle of the dialog's button; false when it has none of that id.
static bool centreOf(HWND dialog, int id, POINT& at) {
    HWND button = GetDlgItem(dialog, id);
    if (button == nullptr || !IsWindowVisible(button)) return false;
    RECT r{};
    GetWindowRect(button, &r);
    at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    return true;
}

bool AutoPlayer::answerWindow(HWND window) {
    const platform::WindowRecord* w = platform::windowSystem().find(window);
    if (w == nullptr || !w->windowClass) return false;
    if (w->windowClass->name == kPopupMenuClassName) {
        press(VK_ESCAPE);
        answered("close menu");
        return true;
    }
    const int id = dialogTemplateId(window);
    if (id == 0) return false;
    struct Button {
        int dialog;
        int button;
        const char* name;
    };
    static const Button kButtons[] = {
        {kNoticeTemplate, kNoticeOkId, "確認 notice"},
        {kYesNoTemplate, kYesId, "はい question"},
        {kTechNewsTemplate, kTechNewsOkId, "OK technology news"},
        {kConvoyReportTemplate, kConvoyReportOkId, "OK convoy report"},
        {kMessageTemplate, kMessageButtonId, "OK message"},
        // A battle is left to the automatic resolution; at the player's own base only 確認 is shown.
        {kBattleChoiceTemplate, kBattleDelegateId, "委任 battle choice"},
        {kBattleChoiceTemplate, kBattleConfirmId, "確認 battle choice"},
        {kBattleOccurredTemplate, kBattleOccurredOkId, "確認 battle occurred"},
        {kUnitLostTemplate, kUnitLostOkId, "確認 unit lost"},
        {kBattleResultTemplate, kBattleResultOkId, "確認 battle result"},
        {kActNoticeTemplate, kActNoticeOkId, "OK act notice"},
        // Merges and replenishments are left as they are.
        {kMergeReplenishTemplate, kMergeCancel, "取消 merge and replenishment"},
        // The battle's line-ups keep the ships' places.
        {kFleetLineTemplate, kFleetLineCancel, "取消 fleet line-up"},
        {kCorpsLineTemplate, kCorpsLineCancel, "取消 squadron line-up"},
        // A unit's attack settings stay as they are.
        {kAttackSettingsDialog, kAttackCancel, "取消 attack settings"},
        // No design is taken from or deleted in the reference-ship list.
        {kDesignMenuDialog, kDesignMenuCancel, "取消 reference ships"},
        // The operation runs on; cooperation is neither asked for nor given.
        {kOperationTargetTemplate, kPlanContinueButton, "続行 operation target"},
        {kCoopCancelTemplate, kCoopContinueButton, "作戦続行 abandon operation"},
        {kCoopCancelTemplate, kCoopStateButton, "確認 abandon operation"},
        {kCoopStateTemplate, kCoopConfirmButton, "確認 cooperation state"},
        {kCoopConfirmTemplate, kCoopWithdrawButton, "要請取消 cooperation request"},
        {kCoopConfirmTemplate, kCoopConfirmButton, "確認 cooperation request"},
        {kCoopAskTemplate, kCoopRefuseButton, "拒否する cooperation asked"},
        // No surrender, no promise of aid; gifts and news are taken note of.
        {kSurrenderDemandTemplate, kSurrenderRefuseButton, "拒否する surrender demand"},
        {kAircraftGiftTemplate, kAircraftGiftOkButton, "OK aircraft gift"},
        {kAidRequestTemplate, kAidRefuseButton, "断る aid request"},
        {kAidRequestTemplate, kAidCloseButton, "OK aid reminder"},
        {kRelationNewsTemplate, kRelationNewsOkButton, "OK relation news"},
    };
    if (gameAnswers_ && answerAsWholeGame(window, id)) return true;
    if (fightNext_ && id == kBattleChoiceTemplate) {
        POINT at{};
        if (centreOf(window, kBattleFightId, at)) {
            fightNext_ = false;
            clickAt(at.x, at.y, 0);
            answered("戦闘 battle choice");
            return true;
        }
    }
    if (countryRow_ >= 0 && inRange(id, kFirstLineMenu)) return answerCountryRow(window);
    for (const Button& b : kButtons) {
        POINT at{};
        if (b.dialog != id || !centreOf(window, b.button, at)) continue;
        clickAt(at.x, at.y, 0);
        answered(b.name);
        return true;
    }
    if (id == kOpeningMovieTemplate) {
        // The opening movie ends on a click anywhere on it, playing or standing at its last frame.
        RECT r{};
        GetClientRect(window, &r);
        clickClient(window, r.right / 2, r.bottom / 2, 0);
        answered("click opening movie");
        return true;
    }
    if (id == kCoopAnswerTemplate || id == kCoopArrivalTemplate) {
        // The answer's two pages and the arrival turn on clicks anywhere.
        RECT r{};
        GetClientRect(window, &r);
        clickClient(window, r.right / 3, r.bottom / 2, 0);
        answered(id == kCoopAnswerTemplate ? "click cooperation answer" : "click fleet arrival");
        return true;
    }
    if (id == kBetrayalTemplate) {
        // The ally's declaration of total war closes on a click anywhere.
        RECT r{};
        GetClientRect(window, &r);
        clickClient(window, r.right / 2, r.bottom / 2, 0);
        answered("click betrayal");
        return true;
    }
    // The national power setup of the extra game shares the report's template: 開始 takes the
    // figures as the scenario gave them.
    if (id == kStormReportTemplate && window == nationalPowerSetupWindow()) {
        POINT at{};
        if (centreOf(window, kSetupStartButton, at)) {
            clickAt(at.x, at.y, 0);
            answered("開始 national power setup");
            return true;
        }
    }
    if (id == kStormReportTemplate) {
        // A foreign power's design request shares the report's template: its requirement window,
        // beside the message or over it, carries the buttons, and the request is turned down.
        HWND requirement = GetDlgItem(window, kRequestSecondButtonId) != nullptr ? window : nullptr;
        for (HWND other : platform::windowSystem().topLevels)
            if (requirement == nullptr && IsWindowVisible(other) &&
                dialogTemplateId(other) == kStormReportTemplate &&
                GetDlgItem(other, kRequestSecondButtonId) != nullptr)
                requirement = other;
        POINT at{};
        if (requirement != nullptr && centreOf(requirement, kRequestSecondButtonId, at)) {
            clickAt(at.x, at.y, 0);
            answered("拒否 design request");
            return true;
        }
        // The storm report closes on a click anywhere; its button is hidden.
        RECT r{};
        GetClientRect(window, &r);
        clickClient(window, r.right / 2, r.bottom / 2, 0);
        answered("click storm report");
        return true;
    }
    if (id == kUnitEventTemplate || id == kSupplyEventTemplate) {
        RECT r{};
        GetClientRect(window, &r);
        clickClient(window, r.right - kEventConfirmRight, r.bottom - kEventConfirmBottom, 0);
        answered(id == kUnitEventTemplate ? "click unit event" : "確認 supply event");
        return true;
    }
    // The whole map's filter dialogs: the range dialog closes as its close box closes it, the base
    // filter on a right click anywhere.
    // A unit's order dialog and a building's information close as their close boxes close them.
    if (id == kTacOrderDialog || id == kBuildingInfoDialog) {
        PostMessageA(window, WM_CLOSE, 0, 0);
        answered(id == kTacOrderDialog ? "close unit order dialog" : "close building information");
        return true;
    }
    // A unit's armament is only looked at: it closes as its close box closes it.
    if (id == kArmamentDialog) {
        PostMessageA(window, WM_CLOSE, 0, 0);
        answered("close armament");
        return true;
    }
    if (id == kHqRangeDialog) {
        PostMessageA(window, WM_CLOSE, 0, 0);
        answered("close range dialog");
        return true;
    }
    if (id == kHqBaseFilterDialog) {
        clickClient(window, 30, 30, 1);
        answered("close base filter");
        return true;
    }
    // The aircraft improvement is left on its right click, which deletes the candidate; the weapon
    // list and the performance sheets are only looked at.
    if (id == kImproveDialog) {
        clickClient(window, 30, 30, 1);
        answered("取消 aircraft improvement");
        return true;
    }
    // Nothing is built or deployed: the deployment dialogs are closed, which undoes what they did.
    if (id == kDivisionDeployDialog || id == kAirDeployDialog || id == kShipDeployDialog) {
        PostMessageA(window, WM_CLOSE, 0, 0);
        answered("close deployment dialog");
        return true;
    }
    // Forces are not reorganised and nothing embarks: the organisation and embark dialogs are
    // closed, which puts back what they changed.
    if (id == kOrganizeTemplate || id == kEmbarkTemplate) {
        PostMessageA(window, WM_CLOSE, 0, 0);
        answered(id == kOrganizeTemplate ? "close organisation dialog" : "close embark dialog");
        return true;
    }
    if (id == kWeaponSheetDialog || id == kWeaponListDialog) {
        PostMessageA(window, WM_CLOSE, 0, 0);
        answered(id == kWeaponListDialog ? "close weapon list" : "close weapon sheet");
        return true;
    }
    // The fleet information window is only looked at: its close box.
    if (id == kInputNumberTemplate && w->text == sj("艦隊戦隊情報")) {
        PostMessageA(window, WM_CLOSE, 0, 0);
        answered("close fleet information");
        return true;
    }
    // The base's logistics windows change nothing: the supply dialog, the repair sections, the fuel
    // loading and a building's upper limit are closed.
    if (id == kSupplyDialogTemplate || id == kRepairSectionTemplate ||
        (id == kInputNumberTemplate && (w->text == sj("燃料搭載") || w->text == sj("耐久力上限")))) {
        PostMessageA(window, WM_CLOSE, 0, 0);
        answered("close base logistics window");
        return true;
    }
    // The ship test's question whose ship comes from where: a right click takes the player back.
    if (id == kShipSourceDialog) {
        clickClient(window, kShipSourceWidth / 2, 8, 1);
        answered("cancel ship source");
        return true;
    }
    // The air entry's direction picker: a right click calls the entry off.
    if (id == kAirDirDialog) {
        clickClient(window, kAirDirWidth / 2, 8, 1);
        answered("cancel air direction");
        return true;
    }
    if (inRange(id, kFirstSelectMenu)) {
        // The staffs' proposals cannot be turned down (a close asks again): the army's is taken.
        if (isOperationBusy() == 1 && picks_.empty()) {
            clickMenuItem(window, 0);
            answered("pick army proposal");
            return true;
        }
        if (!picks_.empty()) {
            const int item = picks_.front();
            picks_.pop_front();
            clickMenuItem(window, item);
            answered("pick menu item " + std::to_string(item));
        } else {
            RECT r{};
            GetClientRect(window, &r);
            clickClient(window, r.right / 2, r.bottom / 2, 1);
            answered("close menu");
        }
        return true;
    }
    if (inRange(id, kFirstLineMenu)) {
        RECT r{};
        GetClientRect(window, &r);
        clickClient(window, r.right / 2, r.bottom / 2, 1);
        answered("close line menu");
        return true;
    }
    return false;
}

bool AutoPlayer::answerAsWholeGame(HWND window, int id) {
    POINT at{};
    if (id == kAidRequestTemplate && getCDcPoint(0) >= kAidAffordablePoints &&
        centreOf(window, kAidPromiseButton, at)) {
        clickAt(at.x, at.y, 0);
        answered("約束する aid request");
        return true;
    }
    if (id == kCoopAskTemplate && centreOf(window, kCoopAcceptButton, at)) {
        clickAt(at.x, at.y, 0);
        answered("受諾する cooperation asked");
        return true;
    }
    return false;
}

bool AutoPlayer::answerCountryRow(HWND window) {
    // A country menu's rows, the flag and the name, are 64 × 24 from (8, 14) of its client area.
    clickClient(window, 8 + 32, 14 + 24 * countryRow_ + 12, 0);
    answered("pick country row " + std::to_string(countryRow_));
    countryRow_ = -1;
    return true;
}

bool AutoPlayer::pressUpdate() {
    HWND button = getWindowHandle(kFloatButtonSlot);
    if (backend_ == nullptr || button == nullptr || !IsWindowVisible(button) || !IsWindowEnabled(button))
        return false;
    RECT r{};
    GetWindowRect(button, &r);
    clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2, 0);
    return true;
}

void AutoPlayer::look() {
    // The backend answered each message box with its first button, as Enter does; the log says so.
    const auto& boxes = backend_->messageBoxLog();
    for (; boxesSeen_ < boxes.size(); ++boxesSeen_)
        answered("Enter message box [" + utf8(boxes[boxesSeen_].caption) + "] " +
                 utf8(boxes[boxesSeen_].text));
    if (lookHook_) {
        lookHook_();
        if (backend_ == nullptr || backend_->hasScheduled()) return;
    }
    // The window that waits is the topmost one shown: a dialog, a menu, or else the main window.
    HWND top = visibleTopWindow();
    if (top != nullptr && top != getWindowHandle(0) && answerWindow(top)) return;
    // A modal one may lie a little lower (a floating panel over it).
    for (HWND window : platform::windowSystem().topLevels)
        if (window != top && IsWindowVisible(window) && IsWindowEnabled(window) &&
            dialogTemplateId(window) != 0 && answerWindow(window))
            return;
    if (gMainMode == 1 && getStrPauseFlag() == 1 && IsWindowEnabled(getWindowHandle(0))) {
        GameDate date{};
        getUDdate(&date);
        const Stop stop{getDayPhase(), date.year + 1925, date.month, date.day};
        sameState_ = 0;
        if (stopHook_ && stopHook_(stop)) return;
        if (!failure_.empty()) return;
        if (!pressUpdate()) {
            fail("the day waits but 更新 is not offered");
            return;
        }
        answered("更新 row " + std::to_string(stop.row));
        return;
    }
    // A fought battle waits for orders: 再開, the floating button's, lets its turns run on.
    if (gMainMode == 2 && gTacInputOpen == 1 && IsWindowEnabled(getWindowHandle(0))) {
        sameState_ = 0;
        if (battleStopHook_ && battleStopHook_()) return;
        if (!failure_.empty()) return;
        if (!pressUpdate()) {
            fail("the battle waits for orders but 再開 is not offered");
            return;
        }
        answered("再開 battle orders");
        return;
    }
    // Nothing to answer: the game is busy, unless it shows the same for too long.
    const std::string state = dateText() + " mode " + std::to_string(gMainMode) + " row " +
                              std::to_string(getDayPhase()) + " " + (top != nullptr ? describe(top) : "");
    sameState_ = state == lastState_ ? sameState_ + 1 : 0;
    lastState_ = state;
    if (sameState_ < kMaxStill) return;
    fail(top != nullptr ? "the game waits at " + describe(top)
                        : "the game waits with no window open (mode " + std::to_string(gMainMode) + ")");
}

} // namespace qorv::test
