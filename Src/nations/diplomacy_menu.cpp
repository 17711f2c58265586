/*
 * Runs the player's diplomacy screen. showDiplomacyMenu draws a relation table, then a dialog with
 * one flag button for each of countries 1..9. A button opens an act menu whose enabled items
 * follow the player's relation with that country. A chosen act's cost is taken from the player's
 * points at once and kept in that country's row. Cancelling gives every reservation back; deciding
 * hands the rows to runDiplomacyActions, which carries out each act. The menu callback reaches the
 * open row through gActMenu, which is set only while selectMenu runs.
 */
#include "nations/diplomacy_menu.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Class/palette_dialog.h"
#include "Class/window_object.h"
#include "command/status_notices.h"
#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "nations/diplomatic_acts.h"
#include "nations/national_affairs.h"
#include "nations/operation_plans.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/list_colours.h"
#include "shell/notices.h"
#include "shell/owner_draw_button.h"
#include "shell/palette.h"
#include "shell/popup_menus.h"
#include "shell/state_resets.h"
#include "shell/window_registry.h"
#include "strategy/map_marks.h"
#include "strategy/stay_troops.h"
#include "strategy/story_calls.h"
#include "strategy/strategic_map_view.h"

namespace {

constexpr COLORREF kAlliedColour = 0x000080FF; // orange
constexpr COLORREF kWarColour = kDialogTitle;
constexpr WORD kAdviserPortrait = 25;
// One past the last row, used as current_ when no row button is held down.
constexpr WORD kNoRow = kDiplomacyRows;

// The acts' menu labels and fixed costs (aid's comes from the budget dialog).
struct ActLook {
    const char* label;
    DWORD cost;
};
// Indexed by act kind, in the order the menu lists them; the last item clears the row and costs
// nothing.
constexpr ActLook kActs[kDiplomacyActCount] = {
    {"宣戦布告", 0}, {"  講和  ", 2000}, {"  同盟  ", 5000}, {"同盟破棄", 0},
    {"  援助  ", 0}, {"降伏勧告", 5000}, {"  降伏  ", 0},    {"取り消し", 0},
};

// The enable masks by the relation (bit 31 is the first act).
constexpr std::uint32_t bit(int kind) {
    // bit(0) is 0x80000000 and bit(7) is 0x01000000, so each act's enable bit counts down from the
    // top.
    return 0x80000000u >> kind;
}
constexpr std::uint32_t kAllyMask = bit(kActWar) | bit(kActCancelAlliance) | bit(kActAid) | bit(kActNone);
// Peace, demanding surrender and surrendering are open only at war, and cancelling an alliance
// only with an ally.
constexpr std::uint32_t kWarMask = bit(kActPeace) | bit(kActAlliance) | bit(kActAid) | bit(kActRecommend) |
                                   bit(kActSurrender) | bit(kActNone);
constexpr std::uint32_t kNeutralMask = bit(kActWar) | bit(kActAlliance) | bit(kActAid) | bit(kActNone);

// Country 1's joining event: its commander and a base the player must not hold.
constexpr int kJoiningCommanderRef = 5;
constexpr const char* kJoiningBase = "WST";
constexpr signed char kJoiningConfidence = 75;
// Country 6's pending act.
constexpr signed char kCountry6Confidence = 70;
constexpr signed char kCountry6ConfidenceEarly = 60;

bool countryInUse(WORD country) {
    return country < getSDnumCountry() && checkCDenter(country) == 1;
}

// Copies the first two bytes of the name and a terminator into out; a missing name gives an empty
// string.
const char* firstCharacter(WORD country, char (&out)[3]) {
    const BYTE* name = pgetCDnameCountry(country);
    out[0] = out[1] = out[2] = 0;
    if (name != nullptr) {
        out[0] = static_cast<char>(name[0]);
        out[1] = static_cast<char>(name[1]);
    }
    return out;
}

void plainNotice(HWND parent, const char* text) {
    NoticeDesc notice{-1, -1, 0, text, kDialogText, kDialogPanel, 1};
    showNotice(parent, &notice);
}

// ---- the screen behind the dialog ----

void drawQuestion() {
    fillBox(120, 64, 296, 16, kDialogPanel);
    drawText(120, 64, sj("どのような外交政策を取りますか？"), kDialogText);
}

void drawRelationCell(int x, int y, WORD a, WORD b, bool numbers) {
    // The diagonal, and any pair that includes a country not in use, shows a dash.
    const bool blank = a == b || !countryInUse(a) || !countryInUse(b);
    if (blank) {
        // Each text is drawn twice, first one pixel to the right in the shadow colour, for a drop
        // shadow.
        drawText(x + 1, y, sj(" － "), kPanelBlack);
        drawText(x, y, sj(" － "), kDialogText);
        return;
    }
    if (numbers) {
        const signed char conf = getCDconf(a, b);
        // With numbers on, confidence is shown in place of the relation, and negative values use
        // the shadow colour.
        drawNumber(x, y, static_cast<BYTE>(conf), conf < 0 ? kPanelBlack : kDialogText, 4, 0);
        return;
    }
    const BYTE relation = getCDdiplo(a, b);
    const char* word = relation == kRelationAlliance ? "同盟" : relation == kRelationWar ? "交戦" : "中立";
    const COLORREF colour = relation == kRelationAlliance ? kAlliedColour
                            : relation == kRelationWar    ? kWarColour
                                                          : kDialogText;
    drawText(x + 1, y, sj(word), kPanelBlack);
    drawText(x, y, sj(word), colour);
}

void paintDiplomacyScreen(bool numbers) {
    drawShadowText(16, 8, sj("外交"));
    fillBox(16, 48, 416, 112, kDialogPanel);
    drawBevelFrame(16, 48, 16 + 416 - 1, 48 + 112 - 1, kPanelLight, kPanelDark);
    drowADgraph(32, 64, kAdviserPortrait, 1);
    drawQuestion();
    // At most kDiplomacyRows countries fit the table. Each column is 40 pixels, so 5 countries
    // give a box 8 + 40×6 = 248 wide and 40 + 80 = 120 high.
    const WORD n = static_cast<WORD>(std::min<int>(getSDnumCountry(), kDiplomacyRows));
    fillBox(16, 180, 8 + 40 * (n + 1), 40 + 16 * n, kDialogPanel);
    drawText(24, 184, sj("現在の国家関係表"), kHighlight);
    char first[3];
    for (WORD c = 0; c < n; ++c)
        drowFlag(72 + 40 * c, 200, c);
    for (WORD r = 0; r < n; ++r) {
        const int y = 216 + 16 * r;
        drowFlag(24, y + 2, r);
        drawText(40, y, firstCharacter(r, first), kDialogText);
        for (WORD c = 0; c < n; ++c)
            drawRelationCell(64 + 40 * c, y, r, c, numbers);
    }
}

// ---- the act menu ----

// What the open act menu works on: the acting and target country and the row's reservation.
struct ActMenuState {
    WORD acting = 0;
    WORD target = 0;
    DiplomacyActionRow* row = nullptr;
    DWORD cost = 0;
    HWND screen = nullptr;
};
// Points at the state on chooseAct's stack only while selectMenu runs, because the onActPicked
// callback receives just the menu and the picked kind.
ActMenuState* gActMenu = nullptr;
const StateReset kStateReset(ResetStage::Values, [] { gActMenu = nullptr; });

void keepMenuOpen(HWND menu) {
    // Posting the layout message to the menu keeps it open after a refused confirmation or a
    // failed payment, so the player can pick again.
    PostMessageA(menu, kMenuLayoutMessage, 0, 0);
}

void onActPicked(HWND menu, int kind) {
    // An out-of-range kind, or no open state, ends the menu with 0.
    if (kind < 0 || kind >= kDiplomacyActCount || gActMenu == nullptr) {
        EndDialog(menu, 0);
        return;
    }
    ActMenuState& s = *gActMenu;
    const WORD a = s.acting;
    const WORD b = s.target;
    // Warring on or dropping an ally needs the player to accept the risk to stay troops, and a new
    // alliance needs confirmAllianceChange; a no leaves the menu open with nothing paid.
    if ((kind == kActWar || kind == kActCancelAlliance) && a == 0 && getCDdiplo(a, b) == kRelationAlliance &&
        confirmStayTroopRisk(menu, 0, b, 0) != 1)
        return keepMenuOpen(menu);
    if (kind == kActAlliance && a == 0 && confirmAllianceChange(menu, 0, b) != 1) return keepMenuOpen(menu);
    if (kind == kActSurrender) {
        YesNoDesc ask{-1, -1, 0, sj("本当に降伏しますか？"), kDialogText, kDialogPanel};
        if (confirmYesNo(menu, &ask) != 1) return keepMenuOpen(menu);
    }
    // The row's reservation comes back first; a choice that is not made takes it again.
    const DWORD returned = s.row->amount;
    setCDcPoint(a, getCDcPoint(a) + returned);
    // takeBack is capped at the current points, so the subtraction never goes below zero.
    const auto takeBack = [&] { setCDcPoint(a, getCDcPoint(a) - std::min(getCDcPoint(a), returned)); };
    // Example: with 2000 reserved for peace and 2500 points, the refund makes 4500; an alliance's
    // 5000 does not fit, so the notice reports 500 short and takeBack restores 2500. The last item
    // costs 0, so it keeps the refund and clears the row.
    DWORD cost = kActs[kind].cost;
    if (kind == kActAid) {
        // Aid's cost is the amount entered in the budget dialog; 0 means none was entered, so the
        // reservation is taken back and the menu stays open.
        cost = static_cast<DWORD>(openPolicyDialog(s.screen, a, kPolicyAid));
        // After the budget dialog, the question line is redrawn on the memory DC and the screen
        // repainted.
        getMemDC(0);
        drawQuestion();
        releaseMemDC(0);
        InvalidateRect(s.screen, nullptr, FALSE);
        if (cost == 0) {
            takeBack();
            return keepMenuOpen(menu);
        }
    }
    if (getCDcPoint(a) >= cost) {
        setCDcPoint(a, getCDcPoint(a) - cost);
        s.cost = cost;
        // The end code is kind + 1, which leaves 0 to the invalid case above; the paid cost stays
        // in s.cost for chooseAct to store.
        EndDialog(menu, kind + 1);
        return;
    }
    char text[64];
    // The notice gives the shortfall: the cost less the points held after the refund.
    std::snprintf(text, sizeof text, sj("国力Ｐが%d足りません"), static_cast<int>(cost - getCDcPoint(a)));
    plainNotice(menu, text);
    takeBack();
    keepMenuOpen(menu);
}

// ---- dialog 129 ----

constexpr int kDialogWidth = 144;
constexpr int kDialogHeight = 216;

class DiplomacyDialog : public PaletteDialog {
  public:
    DiplomacyDialog(HWND screen, std::array<DiplomacyActionRow, kDiplomacyRows>& rows)
        : screen_(screen), rows_(rows) {}

    LONG onCommand(WindowMessage& msg) override {
        // Row buttons stand for countries 1..9 in order, so id kDiplomacyFirstRowButton + 2 is
        // country 3.
        const int id = getCmdId(msg);
        if (id == kDiplomacyDecideButton) closeWindow(*this, 1);
        if (id == kDiplomacyCancelButton) cancel();
        if (id >= kDiplomacyFirstRowButton && id < kDiplomacyFirstRowButton + 9)
            chooseAct(static_cast<WORD>(id - kDiplomacyFirstRowButton + 1));
        return 1;
    }
    LONG onClose(WindowMessage&) override {
        cancel();
        return 1;
    }
    LONG onDrawItem(WindowMessage& msg) override {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(msg.lParam);
        const int id = item != nullptr ? static_cast<int>(item->CtlID) : 0;
        // Other owner-drawn buttons go to PaletteDialog's drawing.
        if (id < kDiplomacyFirstRowButton || id >= kDiplomacyFirstRowButton + 9)
            return PaletteDialog::onDrawItem(msg);
        const WORD country = static_cast<WORD>(id - kDiplomacyFirstRowButton + 1);
        ButtonDC scope(item->hDC);
        const RECT& r = item->rcItem;
        // A row looks pressed while its act menu is open (current_) or while it is held down; the
        // bevel colours swap for that look.
        const bool sunk = current_ == country || (item->itemState & ODS_SELECTED) != 0;
        fillBox(r.left, r.top, r.right - r.left, r.bottom - r.top, kPanelFill);
        if (countryInUse(country)) drowFlag(r.left + 4, r.top + 2, country);
        drawBevelFrame(r.left, r.top, r.right - 1, r.bottom - 1, sunk ? kPanelDark : kPanelLight,
                       sunk ? kPanelLight : kPanelDark);
        return 1;
    }

  protected:
    LONG initDialog(WindowMessage&) override {
        // The dialog sits at (480, 48) in the parent's client area, converted to screen
        // coordinates.
        POINT at{480, 48};
        ClientToScreen(parent, &at);
        fitWindowToClient(*this, at.x, at.y, kDialogWidth, kDialogHeight, 0x3);
        // Buttons of countries not in use are disabled, so chooseAct never runs for them.
        for (WORD n = 1; n <= 9; ++n)
            EnableWindow(GetDlgItem(own, kDiplomacyFirstRowButton + n - 1), countryInUse(n) ? TRUE : FALSE);
        return 1;
    }
    void paint() override {
        fillBox(0, 0, kDialogWidth, kDialogHeight, kDialogPanel);
        drawText(64, 16, sj("政策内容"), kHighlight);
        char first[3];
        for (WORD n = 1; n <= 9; ++n) {
            const int y = 32 + 16 * (n - 1);
            // Each row shows the country's first character and, once an act is chosen, its label,
            // at y 32 + 16(n-1), level with its button.
            if (n < getSDnumCountry()) drawText(40, y, firstCharacter(n, first), kDialogText);
            const BYTE kind = rows_[n].kind;
            if (kind != kActNone && kind < kDiplomacyActCount)
                drawTextN(64, y, sj(kActs[kind].label), kHighlight, 8);
        }
    }

  private:
    void chooseAct(WORD country) {
        current_ = country;
        // The held row is repainted at once, so it shows pressed while the menu is open.
        InvalidateRect(GetDlgItem(own, kDiplomacyFirstRowButton + country - 1), nullptr, FALSE);
        // The labels are joined into one string, with a zero byte after each.
        std::string items;
        for (const ActLook& act : kActs) {
            items += sj(act.label);
            items += '\0';
        }
        const BYTE relation = getCDdiplo(0, country);
        std::uint32_t mask = relation == kRelationAlliance ? kAllyMask
                             : relation == kRelationWar    ? kWarMask
                                                           : kNeutralMask;
        // While checkGameDate with these bounds returns 1, war cannot be chosen whatever the
        // relation.
        if (checkGameDate(5, 16, 11, 30) == 1) mask &= ~bit(kActWar);
        SelectMenuDesc desc{};
        desc.x = 360;
        // The menu opens level with the country's row, 16 pixels per country.
        desc.y = static_cast<std::int16_t>(64 + 16 * (country - 1));
        desc.count = kDiplomacyActCount;
        desc.itemWidth = 10;
        desc.items = items.c_str();
        desc.mask = mask;
        // The acting country is always the player, 0.
        ActMenuState state{0, country, &rows_[country], 0, screen_};
        // std::exchange keeps any earlier pointer and restores it after the menu, so gActMenu
        // never points at this frame once chooseAct returns.
        ActMenuState* previous = std::exchange(gActMenu, &state);
        const int picked = selectMenu(screen_, &desc, onActPicked);
        gActMenu = previous;
        // A picked act replaces the row; the last item stores amount 0, since onActPicked has
        // already made its refund. A value outside 0..count-1 leaves the row as it was.
        if (picked >= 0 && picked < kDiplomacyActCount)
            rows_[country] = {static_cast<BYTE>(picked), picked == kActNone ? DWORD{0} : state.cost};
        current_ = kNoRow;
        InvalidateRect(own, nullptr, FALSE);
        InvalidateRect(GetDlgItem(own, kDiplomacyFirstRowButton + country - 1), nullptr, FALSE);
    }
    // Every reservation goes back to the player's points.
    void cancel() {
        DWORD back = 0;
        for (DiplomacyActionRow& row : rows_) {
            back += row.amount;
            row = {kActNone, 0};
        }
        // For example, rows holding 2000 and 5000 give 7000 back before the dialog closes with 0.
        setCDcPoint(0, getCDcPoint(0) + back);
        closeWindow(*this, 0);
    }

    HWND screen_;
    std::array<DiplomacyActionRow, kDiplomacyRows>& rows_;
    WORD current_ = kNoRow;
};

// Row n gets id kDiplomacyFirstRowButton + n - 1 and sits 16 pixels below row n-1, matching the
// text rows of paint.
DialogItemTemplate rowButton(int n) {
    return {"BUTTON",
            kDiplomacyFirstRowButton + n - 1,
            "",
            BS_OWNERDRAW | WS_VISIBLE | WS_CHILD,
            0,
            12,
            static_cast<short>(34 + 16 * (n - 1)),
            24,
            16};
}

DialogTemplate diplomacyTemplate() {
    DialogTemplate t;
    t.id = kDiplomacyTemplate;
    t.style = WS_POPUP | WS_DLGFRAME | DS_MODALFRAME;
    t.width = kDialogWidth;
    t.height = kDialogHeight;
    for (int n = 1; n <= 9; ++n)
        t.items.push_back(rowButton(n));
    t.items.push_back({"BUTTON", kDiplomacyDecideButton, sj("決定"), BS_OWNERDRAW | WS_VISIBLE | WS_CHILD, 0,
                       48, 184, 36, 18});
    t.items.push_back({"BUTTON", kDiplomacyCancelButton, sj("取消"), BS_OWNERDRAW | WS_VISIBLE | WS_CHILD, 0,
                       96, 184, 36, 18});
    return t;
}
// Registering the template as a static object lets runDialog build dialog kDiplomacyTemplate from
// its id.
const DialogTemplateRegistration kDiplomacyRegistration{diplomacyTemplate()};

// Country 1 joins the player's side instead of the act, under the story's conditions.
bool country1Joins(WORD a, WORD b, const DiplomacyActionRow& row) {
    // Every condition must hold: the player and country 1 at war, a peace or alliance act, the
    // joining flag set, the referenced commander not lost, the referenced base not held by the
    // player, and country 1's confidence in the player at 75 or more. A missing commander or base
    // reference does not block the join.
    if (a != 0 || b != 1 || getCDdiplo(0, 1) != kRelationWar) return false;
    if (row.kind != kActPeace && row.kind != kActAlliance) return false;
    if (checkUDfGlobal(ProgressFlag::AmericaJoiningAllowed) != 1) return false;
    const BYTE commander = getCommanderRef(kJoiningCommanderRef);
    if (commander != kNoCommanderRef && getADstatus(commander) == kCommanderLost) return false;
    const WORD base = getEventBaseRef(kJoiningBase);
    if (base != kNoBaseRef && getBDnoCountry(base) == 0) return false;
    return getCDconf(1, 0) >= kJoiningConfidence;
}

} // namespace

void runDiplomacyActions(HWND window, WORD a, const DiplomacyActionRow* rows) {
    const WORD countries = static_cast<WORD>(std::min<int>(getSDnumCountry(), kDiplomacyRows));
    // Rows are indexed by target country, and the acting country's own row is skipped.
    for (WORD b = 0; b < countries; ++b) {
        if (b == a) continue;
        const DiplomacyActionRow& row = rows[b];
        if (country1Joins(a, b, row)) {
            // The join replaces the act: the flag is set, diplomacy events run and the map view is
            // reset, while the points reserved for the row stay spent.
            setUDfGlobal(ProgressFlag::AmericaJoined);
            runEventsByTrigger(EventTrigger::Diplomacy);
            resetStrMapView();
            continue;
        }
        // A peace or alliance act toward kCountry6 while at war marks its act pending. The peace
        // flag needs confidence of 60 in phase 0 or 70 later, and a commander who is unreferenced
        // or leads no fleet. The act itself still runs below.
        if (a == 0 && b == kCountry6 && getCDdiplo(0, kCountry6) == kRelationWar &&
            (row.kind == kActPeace || row.kind == kActAlliance)) {
            setCountry6ActPending(true);
            const signed char needed = getUDphase() == 0 ? kCountry6ConfidenceEarly : kCountry6Confidence;
            const BYTE commander = getCommanderRef(kCountry6Commander);
            const bool free = commander == kNoCommanderRef || searchADnoFleet(commander) == kNoFleetLed;
            if (getCDconf(kCountry6, 0) >= needed && free) setUDfGlobal(ProgressFlag::Country6Peace);
        }
        // Each act tells its own outcome (its notice, a head of state's reply, or for aid refused by
        // a betrayed Britain nothing at all), and the points reserved for it stay spent either way:
        // a failed act leaves nothing to undo.
        switch (row.kind) {
        case kActWar:
            declareWar(window, a, b);
            break;
        case kActPeace:
            (void)makePeace(window, a, b);
            break;
        case kActAlliance:
            (void)makeAlliance(window, a, b);
            break;
        case kActCancelAlliance:
            cancelAlliance(window, a, b);
            break;
        case kActAid:
            (void)giveAid(window, a, b, row.amount);
            break;
        case kActRecommend:
            (void)recommendSurrender(window, a, b);
            break;
        case kActSurrender:
            setGameResult(kSurrenderResult);
            break;
        default:
            break;
        }
    }
}

int showDiplomacyMenu(HWND parent) {
    // When DiplomacyUsedToday is set, only a notice shows, and 0 is returned.
    if (checkUDfGlobal(ProgressFlag::DiplomacyUsedToday) == 1) {
        plainNotice(parent, sj("１日に１度しか行えません"));
        PostMessageA(parent, kMenuLayoutMessage, 0, 0);
        return 0;
    }
    std::array<DiplomacyActionRow, kDiplomacyRows> rows{};
    // Rows start empty with nothing reserved, one per country index; the dialog never uses row 0.
    rows.fill({kActNone, 0});
    // Holding the override key shows confidence numbers in the table in place of relation words.
    const bool numbers = checkOverrideKey() == 1;
    openPlanScreen(parent, nullptr);
    // The table is drawn on memory DC 0, then shown by invalidating and updating the parent before
    // the modal dialog takes over.
    getMemDC(0);
    paintDiplomacyScreen(numbers);
    releaseMemDC(0);
    InvalidateRect(parent, nullptr, FALSE);
    UpdateWindow(parent);
    DiplomacyDialog dialog(parent, rows);
    const LONG result = runDialog(dialog, parent, kDiplomacyTemplate);
    if (result == -1) abortGameOnError();
    // The strategic map is restored whatever the dialog's result.
    openStrMapView();
    resetStrMapView();
    const bool any =
        std::any_of(rows.begin(), rows.end(), [](const DiplomacyActionRow& r) { return r.kind != kActNone; });
    // Acts run only when the dialog closed with decide (1) and at least one row holds an act,
    // since cancel has already refunded everything; the game-end check and a list refresh follow,
    // and 1 is returned.
    if (result != 1 || !any) return 0;
    runDiplomacyActions(parent, 0, rows.data());
    judgeGameEnd();
    notifyStrListAll();
    return 1;
}
