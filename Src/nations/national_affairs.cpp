/*
 * Runs a country's national commands and their screens. showNationalPolicyMenu offers public
 * investment, technology development and conscription, each once a day unless the override key is
 * held. The first two go through PolicyDialog, which trades national points for steps on a
 * ten-cell bar; conscription goes through DraftDialog. doIntelligence spends points either to
 * bring a hidden base to light or to spy on a country picked with the flag menu.
 * showCommanderAppointment loops over the free commanders, appointing or dismissing fleet
 * commanders. The dialogs run modally through runModal, and BusyScope holds the staffs' busy flag
 * while a screen is open.
 */
#include "nations/national_affairs.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Class/palette_dialog.h"
#include "Class/window_object.h"
#include "command/list_page_drawing.h"
#include "command/status_notices.h"
#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "nations/commander_card.h"
#include "nations/daily_planning.h"
#include "nations/operation_plans.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/column_text.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/list_colours.h"
#include "shell/notices.h"
#include "shell/palette.h"
#include "shell/popup_menus.h"
#include "shell/random.h"
#include "shell/window_registry.h"
#include "strategy/event_messages.h"
#include "strategy/map_marks.h"
#include "strategy/story_calls.h"

namespace {

// The portrait shown beside the policy and draft questions and the investment refusal.
constexpr WORD kAdviserPortrait = 26;

// The cap on the technology points that the technology mode can raise.
constexpr WORD kMaxTechnology = 3000;

void plainNotice(HWND parent, const char* text) {
    NoticeDesc notice{-1, -1, 0, text, kDialogText, kDialogPanel, 1};
    showNotice(parent, &notice);
}

// The daily limit of a command: the notice, and the parent told to lay its menu out again.
void refuseForToday(HWND parent, const char* text) {
    plainNotice(parent, text);
    // The message is posted rather than sent, so the parent handles the new layout from its queue
    // after this returns.
    PostMessageA(parent, kMenuLayoutMessage, 0, 0);
}

// Keeps the staffs' busy flag up while a national screen runs.
class BusyScope {
  public:
    // Raising in the constructor and lowering in the destructor clears the flag on every return
    // path; copying is deleted so that no second destructor can clear it early.
    BusyScope() { setOperationBusy(true); }
    ~BusyScope() { setOperationBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

// The question panel of the national screens: the portrait and the question beside it.
void drawQuestionPanel(WORD portrait) {
    fillBox(16, 48, 416, 112, kDialogPanel);
    // Frame corners are inclusive, hence the -1: the frame spans exactly the 416 by 112 box filled
    // above.
    drawBevelFrame(16, 48, 16 + 416 - 1, 48 + 112 - 1, kPanelLight, kPanelDark);
    drowADgraph(32, 64, portrait, 1);
}

// A number in light blue over a red rule, as the national dialogs show figures.
void drawFigure(int x, int y, DWORD value, int digits) {
    drawNumber(x, y, value, kHighlight, digits, 0);
    // The rule sits 15 pixels below the figure and is 8 pixels per digit wide, so 48 pixels for a
    // six-digit figure.
    drawLine(x, y + 15, x + 8 * digits - 1, y + 15, kRowRule);
}

// Places a dialog's client area at (x, y) of the parent's client area.
void placeClient(WindowObject& dialog, int x, int y, int width, int height) {
    POINT at{x, y};
    // The target is given in the parent's client coordinates and turned into screen coordinates
    // before the dialog is fitted.
    ClientToScreen(dialog.parent, &at);
    fitWindowToClient(dialog, at.x, at.y, width, height, 0x3);
}

// A result of -1 from runDialog ends the game; any other result is the value the dialog closed
// with.
LONG runModal(WindowObject& dialog, HWND parent, int id) {
    const LONG result = runDialog(dialog, parent, id);
    if (result == -1) abortGameOnError();
    return result;
}

// ---- the policy dialog ----

constexpr int kPolicyWidth = 280;
// The spending bar is ten cells of 16 pixels starting at (16, 56); cell i covers x from 16 + 16i
// to 31 + 16i.
constexpr int kPolicyHeight = 112;
constexpr int kBarLeft = 16;
constexpr int kBarTop = 56;
constexpr int kCellWidth = 16;
constexpr int kCells = 10;

struct PolicyLook {
    const char* name;
    DWORD costPerStep;
    const char* gainLabel; // null: the mode shows no gain
};
// Indexed by mode: investment costs 2000 points a step, technology and aid 1000. Aid has no gain
// line.
constexpr PolicyLook kPolicyModes[] = {
    {"公共投資", 2000, "国民意識 ＋"},
    {"技術開発", 1000, "技術力Ｐ ＋"},
    {"外交援助", 1000, nullptr},
};

class PolicyDialog : public PaletteDialog {
  public:
    // left_ is a working copy of the country's points; nothing is written back before decide.
    PolicyDialog(WORD country, int mode) : country_(country), mode_(mode), left_(getCDcPoint(country)) {}

    LONG onCommand(WindowMessage& msg) override {
        const int id = getCmdId(msg);
        // The result of decide becomes the dialog's result: steps, or for aid the points amount.
        // Cancel closes with 0.
        if (id == kPolicyDecideButton) closeWindow(*this, decide());
        if (id == kPolicyCancelButton) closeWindow(*this, 0);
        return 1;
    }
    LONG onMouse(WindowMessage& msg) override {
        const bool press = msg.message == WM_LBUTTONDOWN;
        const bool drag = msg.message == WM_MOUSEMOVE && (msg.wParam & MK_LBUTTON) != 0;
        // Reacts to a left press, and to moves while the left button is held, so the bar can be
        // dragged.
        if (!press && !drag) return 0;
        const int x = getMsgX(msg);
        const int y = getMsgY(msg);
        // The hit area starts at x 8, half a cell before the bar, so x 8 to 15 gives 0 steps and
        // clears it; x 160 to 175 gives the full 10.
        if (x >= 8 && x < kBarLeft + kCells * kCellWidth && y >= kBarTop && y < kBarTop + kCellWidth)
            setSteps(x / kCellWidth);
        // Only presses are reported as handled; moves return 0.
        return press ? 1 : 0;
    }

  protected:
    LONG initDialog(WindowMessage&) override {
        placeClient(*this, 136, 192, kPolicyWidth, kPolicyHeight);
        return 1;
    }
    void paint() override {
        const PolicyLook& mode = kPolicyModes[mode_];
        fillBox(0, 0, kPolicyWidth, kPolicyHeight, kDialogPanel);
        drawText(16, 16, sj("国力Ｐ残"), kDialogText);
        drawFigure(96, 16, left_, 6);
        drawText(144, 16, sj("Ｐ"), kDialogText);
        drawText(16, 40, sj(mode.name), kDialogText);
        drawText(80, 40, sj("費"), kDialogText);
        drawFrame(kBarLeft, kBarTop, kBarLeft + kCells * kCellWidth + 1, kBarTop + kCellWidth + 1,
                  kDialogText);
        // Cells below steps_ are highlighted and the rest are black, with one pixel left between
        // cells.
        for (int cell = 0; cell < kCells; ++cell)
            fillBox(kBarLeft + cell * kCellWidth + 1, kBarTop + 1, kCellWidth - 1, kCellWidth - 1,
                    cell < steps_ ? kHighlight : kPanelBlack);
        // The cost shown is steps times the mode's cost, for example 3 investment steps make 6000.
        drawFigure(184, 56, static_cast<DWORD>(steps_) * mode.costPerStep, 5);
        drawText(224, 56, sj("Ｐ"), kDialogText);
        // The gain shown is steps_ itself, one point per step, matching what decide adds.
        if (mode.gainLabel != nullptr) {
            drawText(16, 80, sj(mode.gainLabel), kDialogText);
            drawFigure(104, 80, static_cast<DWORD>(steps_), 2);
        }
    }

  private:
    // Raising takes the extra cost from what is left, when it fits; lowering gives it back.
    void setSteps(int steps) {
        // When the extra cost exceeds the points left, the raise is refused whole, not cut to what
        // fits. With 5000 points left in investment mode, 0 to 3 steps (6000) is refused; 0 to 2
        // takes 4000 and leaves 1000.
        steps = std::clamp(steps, 0, kCells);
        if (steps == steps_) return;
        const DWORD cost = kPolicyModes[mode_].costPerStep;
        if (steps > steps_) {
            const DWORD extra = static_cast<DWORD>(steps - steps_) * cost;
            if (extra > left_) return;
            left_ -= extra;
        } else {
            left_ += static_cast<DWORD>(steps_ - steps) * cost;
        }
        steps_ = steps;
        InvalidateRect(own, nullptr, FALSE);
    }
    LONG decide() {
        // Aid writes nothing here and returns steps times 1000 as the amount; the caller decides
        // what to do with the points.
        if (mode_ == kPolicyAid) return steps_ * 1000;
        if (mode_ == kPolicyInvestment)
            setCDmPoint(country_,
                        static_cast<WORD>(std::min<int>(getCDmPoint(country_) + steps_, kMaxMorale)));
        else
            setCDsPoint(country_,
                        static_cast<WORD>(std::min<int>(getCDsPoint(country_) + steps_, kMaxTechnology)));
        setCDcPoint(country_, left_);
        // 0 steps returns 0, which callers read the same as a cancel.
        return steps_;
    }

    WORD country_;
    int mode_;
    DWORD left_;
    int steps_ = 0;
};

// ---- conscription ----

constexpr int kDraftWidth = 376;
// Drafting calls up 25 men per morale point and then takes 10 morale, never below 0. Morale 40
// gives 1000 men and leaves 30; morale 7 gives 175 and leaves 0.
constexpr int kDraftHeight = 128;
constexpr WORD kMenPerMorale = 25;
constexpr WORD kDraftMoraleCost = 10;

class DraftDialog : public PaletteDialog {
  public:
    explicit DraftDialog(WORD country) : country_(country) {}

    LONG onCommand(WindowMessage& msg) override {
        const int id = getCmdId(msg);
        // A button acts only while visible. Confirm shares cancel's place, so this check tells
        // them apart.
        if (id == kDraftCancelButton && shown(id)) closeWindow(*this, 0);
        if (id == kDraftConfirmButton && shown(id)) closeWindow(*this, 1);
        if (id == kDraftRunButton && shown(id)) draft();
        return 1;
    }
    LONG onClose(WindowMessage&) override { return 1; } // only the buttons answer

  protected:
    LONG initDialog(WindowMessage&) override {
        // The confirm button starts hidden and appears only after drafting, making 確認 the one way
        // to close with 1.
        fitWindowToClient(*this, 0, 0, kDraftWidth, kDraftHeight, 0x8003003);
        ShowWindow(GetDlgItem(own, kDraftConfirmButton), SW_HIDE);
        return 1;
    }
    void paint() override {
        fillBox(0, 0, kDraftWidth, kDraftHeight, kDialogPanel);
        drawText(16, 8, sj("長官"), kHighlight);
        drowADgraph(16, 32, kAdviserPortrait, 1);
        // drafted_ below 0 means 実行 has not been pressed yet, so the question is shown instead of
        // the count.
        if (drafted_ < 0) {
            drawText(104, 32, sj("徴兵を行いますと国民意識が低下"), kDialogText);
            drawText(104, 48, sj("しますがよろしいですか？"), kDialogText);
            return;
        }
        drawFigure(104, 32, static_cast<DWORD>(drafted_), 4);
        drawText(136, 32, sj("人徴兵しました。"), kDialogText);
    }

  private:
    bool shown(int id) const { return IsWindowVisible(GetDlgItem(own, id)) != 0; }
    void draft() {
        const WORD morale = getCDmPoint(country_);
        // The count uses morale before it is lowered. The reservists are capped at kMaxReservists,
        // so men past the cap are shown but not added.
        drafted_ = morale * kMenPerMorale;
        setCDreservist(country_, std::min<DWORD>(getCDreservist(country_) + static_cast<DWORD>(drafted_),
                                                 kMaxReservists));
        setCDmPoint(country_, static_cast<WORD>(morale > kDraftMoraleCost ? morale - kDraftMoraleCost : 0));
        // Once drafted, cancel is hidden, so the dialog can end only through confirm.
        ShowWindow(GetDlgItem(own, kDraftRunButton), SW_HIDE);
        ShowWindow(GetDlgItem(own, kDraftCancelButton), SW_HIDE);
        ShowWindow(GetDlgItem(own, kDraftConfirmButton), SW_SHOW);
        InvalidateRect(own, nullptr, FALSE);
    }

    WORD country_;
    int drafted_ = -1; // the men called up, once 実行 was pressed
};

// ---- the templates ----

DialogTemplate nationalTemplate(int id, int width, int height, std::vector<DialogItemTemplate> items) {
    DialogTemplate t;
    t.id = id;
    t.style = WS_POPUP | WS_DLGFRAME | DS_MODALFRAME;
    t.width = static_cast<short>(width);
    t.height = static_cast<short>(height);
    t.items = std::move(items);
    return t;
}

DialogItemTemplate textButton(int id, const char* label, int x, int y, int width) {
    // An owner-drawn, visible child button 18 pixels high, its label passed through sj.
    return {"BUTTON", id, sj(label), BS_OWNERDRAW | WS_VISIBLE | WS_CHILD, 0, x, y, width, 18};
}

// These templates are registered under the ids that runModal is later given; the draft template
// carries confirm and cancel at the same spot.
const DialogTemplateRegistration kNationalTemplates[] = {
    DialogTemplateRegistration{nationalTemplate(kPolicyTemplate, kPolicyWidth, kPolicyHeight,
                                                {textButton(kPolicyDecideButton, "決定", 184, 80, 36),
                                                 textButton(kPolicyCancelButton, "取消", 232, 80, 36)})},
    DialogTemplateRegistration{nationalTemplate(kDraftTemplate, kDraftWidth, kDraftHeight,
                                                {textButton(kDraftRunButton, "実行", 248, 96, 52),
                                                 textButton(kDraftCancelButton, "取消", 312, 96, 52),
                                                 textButton(kDraftConfirmButton, "確認", 312, 96, 52)})},
};

} // namespace

int openPolicyDialog(HWND parent, WORD country, int mode) {
    // A mode outside 0 to 2 returns 0 without a dialog.
    if (mode < 0 || mode > 2) return 0;
    const PolicyLook& look = kPolicyModes[mode];
    // Investment and technology open their own plan screen and question panel. Aid draws into the
    // screen already shown.
    if (mode != 2) {
        openPlanScreen(parent, sj(look.name));
        getMemDC(0);
        drawQuestionPanel(kAdviserPortrait);
    } else {
        // Over the diplomacy screen's panel: its own question is cleared first, not overprinted.
        getMemDC(0);
        fillBox(120, 64, 296, 16, kDialogPanel);
    }
    drawText(120, 64, sj(look.name), kDialogText);
    drawText(184, 64, sj("にいくら使いますか？"), kDialogText);
    // Drawing goes to the memory surface between getMemDC and releaseMemDC; invalidating and
    // updating puts the question on screen before the modal loop starts.
    releaseMemDC(0);
    InvalidateRect(parent, nullptr, FALSE);
    UpdateWindow(parent);
    PolicyDialog dialog(country, mode);
    // Returns the steps taken, the aid amount, or 0 on cancel.
    return runModal(dialog, parent, kPolicyTemplate);
}

int doConscription(HWND parent, WORD country) {
    // At the reservist cap no dialog opens.
    if (getCDreservist(country) >= kMaxReservists) {
        plainNotice(parent, sj("これ以上徴兵できません"));
        return 0;
    }
    openPlanScreen(parent, sj("徴兵"));
    DraftDialog dialog(country);
    // 1 only when the dialog closed through confirm, that is after men were drafted.
    return runModal(dialog, parent, kDraftTemplate) == 1 ? 1 : 0;
}

int showNationalPolicyMenu(HWND parent, int country) {
    const WORD who = static_cast<WORD>(country);
    std::string items;
    // Eight-character labels: the short one padded with two blanks on each side.
    for (const char* label : {"公共投資", "技術開発", "  徴兵  "}) {
        items += sj(label);
        items += '\0';
    }
    SelectMenuDesc desc{};
    desc.x = 256;
    desc.y = 96;
    desc.count = 3;
    desc.itemWidth = 12;
    desc.items = items.c_str();
    desc.flags = static_cast<std::int16_t>(kMenuOwnMargin | 2);
    const int picked = selectMenu(parent, &desc, nullptr);
    // A pick outside the three items, such as a cancelled menu, ends with 0 and uses nothing.
    if (picked < 0 || picked > 2) return 0;
    constexpr ProgressFlag kDailyFlags[] = {ProgressFlag::InvestedToday, ProgressFlag::DevelopedToday,
                                            ProgressFlag::ConscriptedToday};
    // kDailyFlags is indexed by the pick. The override key skips the once-a-day check.
    if (checkOverrideKey() != 1 && checkUDfGlobal(kDailyFlags[picked]) == 1) {
        refuseForToday(parent, sj("１日に１度しか行えません"));
        return 0;
    }
    BusyScope busy;
    if (picked == 0) {
        // At full morale the adviser refuses and 0 is returned, without the dialog or the day's
        // flag.
        if (getCDmPoint(who) >= kMaxMorale) {
            showPortraitMessage(parent, kAdviserPortrait,
                                sj("公共投資は充実しております。@0これ以上おこなうことはないでしょう。"));
            return 0;
        }
        // The day is used only when the dialog returns non-zero; a cancelled dialog still returns
        // 1, because a screen was opened.
        if (openPolicyDialog(parent, who, 0) != 0) {
            setUDfGlobal(ProgressFlag::InvestedToday);
            notifyStrListCountry(who);
        }
        return 1;
    }
    if (picked == 1) {
        if (openPolicyDialog(parent, who, 1) != 0) setUDfGlobal(ProgressFlag::DevelopedToday);
        return 1;
    }
    if (doConscription(parent, who) == 1) setUDfGlobal(ProgressFlag::ConscriptedToday);
    return 1;
}

namespace {

// ---- intelligence ----

constexpr WORD kIntelSpeaker = 29;
// Cleared from a base's status when the base is discovered.
constexpr BYTE kHiddenBaseBit = 0x08;

// Requires an index below the scenario's country count and an entered country.
bool countryInUse(WORD country) {
    return country < getSDnumCountry() && checkCDenter(country) == 1;
}

// A base the story keeps hidden comes to light on its date: status bits cleared (and set), the
// flag, and the events that follow the discovery.
struct Discovery {
    ProgressFlag flag;
    WORD country;
    const char* base;
    BYTE clearBits;
    BYTE setBits;
};

// A discovery can come by date alone or earlier by the use's roll. For LosAlamosFound in year 18,
// December always counts, and dates after 14 September count with a roll below 25. NurembergFound
// in year 19 counts from September, and in July or August with a roll below 25, or below 60 once
// NurembergRumoured is set. Any other flag counts from May of year 21, or in March or April with a
// roll below 25; every later year counts outright.
bool discoveryDue(const Discovery& d, const GameDate& date, int roll) {
    const auto after = [&](int month, int day) {
        return date.month > month || (date.month == month && date.day > day);
    };
    switch (d.flag) {
    case ProgressFlag::LosAlamosFound:
        return date.year > 18 || (date.year == 18 && (date.month == 12 || (after(9, 14) && roll < 25)));
    case ProgressFlag::NurembergFound:
        return date.year > 19 ||
               (date.year == 19 &&
                (date.month >= 9 ||
                 ((date.month == 7 || date.month == 8) &&
                  (roll < 25 || (checkUDfGlobal(ProgressFlag::NurembergRumoured) == 1 && roll < 60)))));
    default:
        return date.year > 21 ||
               (date.year == 21 && (date.month >= 5 || ((date.month == 3 || date.month == 4) && roll < 25)));
    }
}

// Checked in this order, and at most one discovery is made per use. The third entry also clears
// bit 0x02 and sets bit 0x01.
constexpr Discovery kDiscoveries[] = {
    {ProgressFlag::LosAlamosFound, 1, "LAM", kHiddenBaseBit, 0},
    {ProgressFlag::NurembergFound, 3, "NBG", kHiddenBaseBit, 0},
    {ProgressFlag::ArkhangelskFound, 1, "AHG", kHiddenBaseBit | 0x02, 0x01},
};

// The first discovery due today, made: true when one was.
bool makeDiscovery(const GameDate& date, int roll) {
    for (const Discovery& d : kDiscoveries) {
        // Skipped once already found, or when its country is not in the game.
        if (checkUDfGlobal(d.flag) == 1 || !countryInUse(d.country)) continue;
        // This discovery waits for LosAlamosFound.
        if (d.flag == ProgressFlag::ArkhangelskFound && checkUDfGlobal(ProgressFlag::LosAlamosFound) != 1)
            continue;
        if (!discoveryDue(d, date, roll)) continue;
        const WORD base = getEventBaseRef(d.base);
        // When the base reference is not a valid base, the status is left alone, but the flag is
        // still set and the events still run.
        if (base < getSDnumBase())
            setBDstatus(base, static_cast<BYTE>((getBDstatus(base) & ~d.clearBits) | d.setBits));
        setUDfGlobal(d.flag);
        runEventsByTrigger(EventTrigger::Diplomacy);
        return true;
    }
    return false;
}

// The uses left today after this one.
int usesLeftToday() {
    int left = 0;
    // The day's uses are counted in the first four flags of kIntelligenceUseFlags, one a use.
    for (std::size_t i = 4; i-- > 0;) {
        if (checkUDfGlobal(kIntelligenceUseFlags[i]) == 1) return left;
        ++left;
    }
    return left;
}

std::string unitTypeName(WORD type) {
    const BYTE* name = pgetUDsName(type);
    if (name == nullptr) return {};
    // The name is a fixed 20-byte field: it is copied whole and cut at its first zero byte, so a
    // name filling all 20 bytes stays 20 characters.
    std::string text(reinterpret_cast<const char*>(name), 20);
    text.resize(std::strlen(text.c_str()));
    return text;
}

// What the spies bring back about the target; empty when nothing.
std::string spyOn(WORD target) {
    GameDate today{};
    getUDdate(&today);
    // Kinds 0 to 2 reveal national power, 3 and 4 the operation plan, and higher kinds one unit
    // type.
    const int kind = getRandomRange(0, 9);
    if (kind <= 2) {
        setIntelPower(target);
        setAddIntelDate(target, &today);
        notifyStrListCountry(target);
        return std::string(sj("現在の国力情報をつかみました！")) + "@0@0";
    }
    if (kind <= 4) {
        BYTE plan[6] = {};
        getCDplan(target, plan);
        // When bytes 0, 2 and 4 of the plan are all zero there is nothing to report, and the use
        // finds nothing.
        if (plan[0] == 0 && plan[2] == 0 && plan[4] == 0) return {};
        setIntelPlan(target);
        setAddIntelPlanDate(target, &today);
        return std::string(sj("現在の作戦目標をつかみました！")) + "@0@0";
    }
    // The search starts at a random type and wraps around once over every type. It takes the first
    // usable, not yet known type of the target that is not a division, and marks it known.
    const int start = getRandomRange(0, kUnitTypeCount - 1);
    for (int i = 0; i < kUnitTypeCount; ++i) {
        const WORD type = static_cast<WORD>((start + i) % kUnitTypeCount);
        if (checkUDfUseableUnit(type) != 1 || checkUDfInfoUnit(type) == 1 || getUDfCountry(type) != target ||
            getUDtype(type) == kDivisionKind)
            continue;
        setUDfInfoUnit(type);
        return std::string(getUnitTypeName(getUDtype(type))) + "@0" + unitTypeName(type) +
               sj("@0に関しての情報をつかみました！");
    }
    return {};
}

} // namespace

int doIntelligence(HWND parent) {
    // The limit is the fifth use flag; only the check is made here.
    if (checkOverrideKey() != 1 && checkUDfGlobal(ProgressFlag::IntelligenceUse5) == 1) {
        refuseForToday(parent, sj("１日に５度しか行えません"));
        return 0;
    }
    if (getCDcPoint(0) < kIntelligenceCost) {
        plainNotice(parent, sj("国力ポイント(20P)が足りません"));
        return 0;
    }
    // One roll serves both the discovery dates and the spy success, so a low roll helps both.
    const int roll = getRandomRange(0, 99);
    GameDate today{};
    getUDdate(&today);
    // A discovery ends the use before any country is picked or any points are taken.
    if (makeDiscovery(today, roll)) return 1;
    const int target = selectCountryAtWarOrNeutral(parent);
    // Cancelling the picker costs nothing.
    if (target < 0) return 0;
    setCDcPoint(0, getCDcPoint(0) - kIntelligenceCost);
    char left[40];
    std::snprintf(left, sizeof left, sj("本日の残り諜報活動 %d回"), usesLeftToday());
    // Success needs a roll below 75 in phase 0, and below 50 otherwise; a success that finds
    // nothing reads as a failure.
    const bool success = roll < (getUDphase() == 0 ? 75 : 50);
    std::string text = success ? spyOn(static_cast<WORD>(target)) : std::string();
    if (text.empty()) text = std::string(sj("情報を得られませんでした。")) + "@0@0@0";
    text += left;
    showPortraitMessageAt(parent, 128, 96, kIntelSpeaker, text.c_str(), 0);
    notifyStrListAll();
    return 1;
}

namespace {

// ---- the country pickers ----

struct CountryMenu : LineMenuDesc {
    // Set by chooseCountry to a list that outlives the menu's run.
    const std::vector<WORD>* countries = nullptr;
};

constexpr HotSpot kFlagRow{0, 0, 63, 23, 3, 0, 0, 0, 0};

void paintCountryMenu(LineMenuDesc* desc) {
    fillBox(0, 0, desc->width, desc->height, kDialogPanel);
}

void drawFlagRows(LineMenuDesc* desc, int current) {
    const auto* menu = static_cast<CountryMenu*>(desc);
    for (int r = 0; r < desc->visibleRows; ++r) {
        const int row = desc->firstRow + r;
        const int y = desc->firstRowY + 24 * r;
        fillBox(desc->rowX, y, 64, 24, r == current ? kHighlight : kDialogPanel);
        // Rows past the list are only blanked.
        if (row >= desc->totalRows) continue;
        const WORD country = (*menu->countries)[static_cast<std::size_t>(row)];
        drawBevelFrame(desc->rowX, y, desc->rowX + 63, y + 23, kPanelLight, kPanelDark);
        drowFlag(desc->rowX + 8, y + 6, country);
        drawTextN(desc->rowX + 32, y + 4, reinterpret_cast<const char*>(pgetCDnameCountry(country)),
                  kDialogText, 2);
    }
}

int chooseCountry(HWND parent, CountryMenu& menu, const std::vector<WORD>& countries) {
    // The caller sets the size and look; this adds the list and returns the chosen country's
    // number, not its row, or -1.
    menu.totalRows = static_cast<std::uint16_t>(countries.size());
    menu.countries = &countries;
    menu.paint = paintCountryMenu;
    menu.spotsPerRow = 1;
    // -1 leaves the menu without a scroll bar.
    menu.scrollX = -1;
    const int chosen = selectLineMenu(parent, &menu, nullptr);
    return chosen >= 0 && chosen < static_cast<int>(countries.size())
               ? countries[static_cast<std::size_t>(chosen)]
               : -1;
}

} // namespace

int selectCountryAtWarOrNeutral(HWND parent) {
    std::vector<WORD> countries;
    // Only countries 1 to kMajorPowerCount - 1 are offered, those in use and not allied with
    // country 0.
    for (WORD c = 1; c < kMajorPowerCount; ++c)
        if (countryInUse(c) && getCDdiplo(0, c) != kRelationAlliance) countries.push_back(c);
    if (countries.empty()) {
        plainNotice(parent, sj("交戦国・中立国はいません"));
        return -1;
    }
    return selectCountryByFlag(parent, countries);
}

int selectCountryByFlag(HWND parent, const std::vector<WORD>& countries) {
    if (countries.empty()) return -1;
    CountryMenu menu{};
    menu.x = menu.y = -1;
    menu.width = 80;
    menu.visibleRows = static_cast<std::uint16_t>(countries.size());
    // Every country gets a row, so the menu grows by 24 pixels a row: three countries make it 100
    // high.
    menu.height = static_cast<std::int16_t>(28 + 24 * menu.visibleRows);
    menu.rowHeight = 24;
    menu.drawItems = drawFlagRows;
    menu.rowX = 8;
    menu.firstRowY = 14;
    menu.rowTemplate = &kFlagRow;
    return chooseCountry(parent, menu, countries);
}

namespace {

// ---- commander appointment ----

constexpr int kMaxFreeCommanders = 23;
// The commander list's row, and where its post (the fleet led) begins; the fleet list's row.
constexpr int kCommanderRowWidth = 208;
// Names take the first 96 pixels of a commander row, the fleet led the remaining 112.
constexpr int kPostColumn = 96;
constexpr int kFleetRowWidth = 128;
constexpr POINT kCardAt{128, 272};

struct CommanderMenu : LineMenuDesc {
    WORD country = 0;
    const std::vector<BYTE>* commanders = nullptr;
    const std::vector<WORD>* fleets = nullptr;
};

constexpr HotSpot kCommanderRow{0, 0, 207, 15, 3, 0, 0, 0, 0};
constexpr HotSpot kFleetRow{0, 0, 127, 15, 3, 0, 0, 0, 0};

// The fleet the commander leads, or kNoFleet.
WORD fleetLedBy(BYTE commander) {
    return searchADnoFleet(commander);
}

void paintCommanderList(LineMenuDesc* desc) {
    fillBox(0, 0, desc->width, desc->height, kDialogPanel);
    drawText(desc->rowX, 4, sj("人名"), kHighlight);
    drawText(desc->rowX + kPostColumn, 4, sj("配置"), kHighlight);
}

void drawCommanderRows(LineMenuDesc* desc, int current) {
    const auto* menu = static_cast<CommanderMenu*>(desc);
    for (int r = 0; r < desc->visibleRows; ++r) {
        const int row = desc->firstRow + r;
        const int y = desc->firstRowY + 16 * r;
        fillBox(desc->rowX, y, kCommanderRowWidth, 16, kDialogPanel);
        if (row >= desc->totalRows) continue;
        const BYTE commander = (*menu->commanders)[static_cast<std::size_t>(row)];
        const COLORREF colour = r == current ? kHighlight : kDialogText;
        drawColumnText(desc->rowX, y, pageName(pgetADname(commander), kCommanderNameBytes), colour,
                       kPostColumn);
        const WORD fleet = fleetLedBy(commander);
        if (fleet < kNoFleet)
            drawColumnText(desc->rowX + kPostColumn, y,
                           pageName(pgetFDsName(menu->country, fleet), static_cast<int>(kFleetNameBytes)),
                           colour, kCommanderRowWidth - kPostColumn);
    }
}

void paintFleetList(LineMenuDesc* desc) {
    fillBox(0, 0, desc->width, desc->height, kDialogPanel);
}

void drawFleetRows(LineMenuDesc* desc, int current) {
    const auto* menu = static_cast<CommanderMenu*>(desc);
    for (int r = 0; r < desc->visibleRows; ++r) {
        const int row = desc->firstRow + r;
        const int y = desc->firstRowY + 16 * r;
        fillBox(desc->rowX, y, kFleetRowWidth, 16, kDialogPanel);
        if (row >= desc->totalRows) continue;
        const WORD fleet = (*menu->fleets)[static_cast<std::size_t>(row)];
        drawColumnText(desc->rowX, y,
                       pageName(pgetFDsName(menu->country, fleet), static_cast<int>(kFleetNameBytes)),
                       r == current ? kHighlight : kDialogText, kFleetRowWidth);
    }
}

int chooseCommander(HWND parent, WORD country, const std::vector<BYTE>& commanders) {
    CommanderMenu menu{};
    menu.x = 16;
    menu.y = 40;
    menu.width = 232;
    // Up to seven commanders are all shown in a 192-pixel menu; more get nine visible rows, a
    // 224-pixel menu and a scroll bar at x 216.
    const bool scrolls = commanders.size() > 7;
    menu.visibleRows = static_cast<std::uint16_t>(scrolls ? 9 : commanders.size());
    menu.height = static_cast<std::int16_t>(scrolls ? 224 : 192);
    menu.rowHeight = 16;
    menu.totalRows = static_cast<std::uint16_t>(commanders.size());
    menu.paint = paintCommanderList;
    menu.drawItems = drawCommanderRows;
    menu.rowX = 8;
    menu.firstRowY = 24;
    menu.spotsPerRow = 1;
    menu.rowTemplate = &kCommanderRow;
    menu.scrollX = scrolls ? std::int16_t{216} : std::int16_t{-1};
    menu.scrollY = 24;
    menu.country = country;
    menu.commanders = &commanders;
    const int chosen = selectLineMenu(parent, &menu, nullptr);
    // Returns the index in commanders, not a commander number, or -1.
    return chosen >= 0 && chosen < static_cast<int>(commanders.size()) ? chosen : -1;
}

int chooseFleet(HWND parent, WORD country, const std::vector<WORD>& fleets) {
    CommanderMenu menu{};
    menu.x = 272;
    menu.y = 40;
    menu.width = 144;
    menu.visibleRows = static_cast<std::uint16_t>(fleets.size());
    // Grows 16 pixels a fleet, so two fleets make it 48 high.
    menu.height = static_cast<std::int16_t>(16 + 16 * fleets.size());
    menu.rowHeight = 16;
    menu.totalRows = static_cast<std::uint16_t>(fleets.size());
    menu.paint = paintFleetList;
    menu.drawItems = drawFleetRows;
    menu.rowX = 8;
    menu.firstRowY = 8;
    menu.spotsPerRow = 1;
    menu.rowTemplate = &kFleetRow;
    menu.scrollX = -1;
    menu.country = country;
    menu.fleets = &fleets;
    const int chosen = selectLineMenu(parent, &menu, nullptr);
    return chosen >= 0 && chosen < static_cast<int>(fleets.size()) ? fleets[static_cast<std::size_t>(chosen)]
                                                                   : -1;
}

// The chosen commander leaves his fleet, or takes one without a commander.
void appointOrDismiss(HWND parent, WORD country, BYTE commander) {
    const WORD led = fleetLedBy(commander);
    // Any value at or past kNoFleet counts as leading no fleet.
    if (led < kNoFleet) {
        YesNoDesc ask{-1, -1, 0, sj("艦隊司令官から解任してよろしいですか？"), kDialogText, kDialogPanel};
        // 0 as the admiral means no commander, which is also what the fleet list below looks for.
        if (confirmYesNo(parent, &ask) == 1) setFDnoAdmiral(country, led, 0);
        return;
    }
    std::vector<WORD> fleets;
    for (WORD f = 0; f < kFleetsPerCountry; ++f)
        if (checkFDexistence(country, f) == 1 && getFDnoAdmiral(country, f) == 0) fleets.push_back(f);
    if (fleets.empty()) {
        plainNotice(parent, sj("任命できる艦隊が存在しません"));
        return;
    }
    const int fleet = chooseFleet(parent, country, fleets);
    // Commanders are stored plus one, so commander 0 is stored as 1 and 0 stays free for no
    // commander.
    if (fleet >= 0) setFDnoAdmiral(country, static_cast<WORD>(fleet), static_cast<WORD>(commander + 1));
}

} // namespace

void showCommanderAppointment(HWND parent, int country) {
    const WORD who = static_cast<WORD>(country);
    BusyScope busy;
    openPlanScreen(parent, nullptr);
    getMemDC(0);
    drawShadowText(16, 8, sj("司令官任命／解任"));
    releaseMemDC(0);
    InvalidateRect(parent, nullptr, FALSE);
    UpdateWindow(parent);
    std::array<BYTE, 256> list{};
    for (;;) {
        // The list is read again every round so that posts changed in the last round show. At most
        // kMaxFreeCommanders are offered, and a negative count is treated as none.
        const int n = std::min(getADlistFree(who, list), kMaxFreeCommanders);
        const std::vector<BYTE> commanders(list.begin(), list.begin() + std::max(n, 0));
        // The screen ends when no commander is left or the chooser is cancelled.
        if (commanders.empty()) return;
        const int chosen = chooseCommander(parent, who, commanders);
        if (chosen < 0) return;
        const BYTE commander = commanders[static_cast<std::size_t>(chosen)];
        // The chosen commander's card stays open through the appointment and the fleet list
        // refresh, and closes before the next round.
        HWND card = openCommanderCard(kCardAt.x, kCardAt.y, commander);
        appointOrDismiss(parent, who, commander);
        notifyStrListFleet(who, kNoFleet, 96);
        closeCommanderCard(card);
    }
}
