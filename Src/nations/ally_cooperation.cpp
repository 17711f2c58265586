/*
 * Runs alliance cooperation on operations. A country asks an ally to join one of its planned
 * operations, the ally's answer is decided and shown, an ally can ask country 0 for help in turn,
 * and a running cooperation can be cancelled or punished as betrayal. The cooperation dialogs
 * paint CoopPicture pages into templates registered during static initialisation. CoopNotice turns
 * through pages with one bitmap button, CoopQuestion closes with the result tied to a text button,
 * and CoopConfirm turns its request button into a paid second step. The request is kept in the UD
 * cooperation record: openCoopRequest sets it, and answerCoopRequest and declareWarOnBetrayal
 * clear it.
 */
#include "nations/ally_cooperation.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Class/bitmap_ok_dialog.h"
#include "Class/buttonless_notice.h"
#include "Class/palette_dialog.h"
#include "Class/window_handles.h"
#include "Class/window_object.h"
#include "command/status_notices.h"
#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "nations/daily_planning.h"
#include "nations/operation_plans.h"
#include "platform/sys/cp932.h"
#include "platform/sys/system_info.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/hot_spots.h"
#include "shell/list_colours.h"
#include "shell/notices.h"
#include "shell/palette.h"
#include "shell/popup_menus.h"
#include "shell/window_placement.h"
#include "strategy/base_networks.h"
#include "strategy/event_messages.h"
#include "strategy/map_geometry.h"
#include "strategy/map_marks.h"
#include "strategy/unit_notices.h"

namespace {

constexpr int kNoticeWidth = 376;
constexpr int kNoticeHeight = 112;
constexpr WORD kAskPortrait = 25;
constexpr WORD kReplyPortrait = 26;
constexpr signed char kConsiderFrom = 50;
constexpr signed char kNoCapacityFrom = 10;
constexpr BYTE kMaxHops = 8;
constexpr int kLegScale = 224;
constexpr int kLegDivisor = 10;
constexpr int kConfidenceStep = 5;

// The index is checked against the country count before checkCDenter sees it, and only an entry
// flag of exactly 1 counts.
bool countryInUse(WORD country) {
    return country < getSDnumCountry() && checkCDenter(country) == 1;
}

// Both indexes are bounded before getCDdiplo is asked, and only the alliance relation as a sees b
// counts.
bool allied(WORD a, WORD b) {
    return a < getSDnumCountry() && b < getSDnumCountry() && getCDdiplo(a, b) == kRelationAlliance;
}

// The first n bytes of the country's name (whole characters, no trailing blanks).
std::string countryName(WORD country, std::size_t n) {
    const BYTE* name = pgetCDnameCountry(country);
    if (name == nullptr) return {};
    // The copy never takes more than 16 bytes, and resizing to strlen cuts at the first NUL. With
    // n = 2 a menu row shows just two bytes, and a name padded with spaces to 16 bytes is trimmed
    // by the loop below.
    std::string text(reinterpret_cast<const char*>(name), std::min<std::size_t>(n, 16));
    text.resize(std::strlen(text.c_str()));
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

const char* objectiveWord(BYTE kind) {
    // Any kind other than kPlanDestruction gets the occupation wording.
    return kind == kPlanDestruction ? sj("の破壊") : sj("の占領");
}

// The country's plan entry (kind, base); kind 0 for an entry out of range.
std::pair<BYTE, BYTE> planEntry(WORD country, WORD entry) {
    PlanEntries plan{};
    // The plan stores one byte pair per entry, with the kind at 2·entry and the base at 2·entry+1.
    // Countries from kMajorPowerCount upward have no plan.
    if (country >= kMajorPowerCount || entry >= kPlanEntryCount) return {0, 0};
    getCDplan(country, plan.data());
    return {plan[2 * entry], plan[2 * entry + 1]};
}

POINT basePoint(WORD base) {
    WORD at[2] = {};
    getBDposition(base, at);
    return {at[0], at[1]};
}

int legLength(WORD from, WORD to) {
    int code = 0;
    // The map distance is scaled by 224/10 in integer arithmetic, so a distance of 10 gives a leg
    // of 224.
    return getMapDistance(basePoint(from), basePoint(to), &code) * kLegScale / kLegDivisor;
}

// ---- the dialogs ----

// The picture shared by the cooperation dialogs: a portrait, the country's flag and its name
// followed by the first line, then the other lines below.
struct CoopPicture {
    WORD portrait = kAskPortrait;
    WORD country = 0;
    std::string name;
    std::vector<std::string> lines;

    // Each byte of the name takes 8 pixels, so the first line follows the name directly. For
    // example, a 6-byte name at x 120 puts the first line at x 168.
    void paint() const {
        fillBox(0, 0, kNoticeWidth, kNoticeHeight, kDialogPanel);
        drowADgraph(16, 16, portrait, 1);
        int x = 104;
        // Callers set country to getSDnumCountry() to draw no flag, and the text then starts at
        // 104.
        if (country < getSDnumCountry()) {
            drowFlag(104, 18, country);
            x = 120;
        }
        if (!name.empty()) {
            drawText(x, 16, name.c_str(), kHighlight);
            x += 8 * static_cast<int>(name.size());
        }
        for (std::size_t i = 0; i < lines.size(); ++i)
            drawText(i == 0 ? x : 104, 16 + 16 * static_cast<int>(i), lines[i].c_str(), kDialogText);
    }
};

// A notice with the one button of the shared bitmap; pages turn on a click, the last one closes.
class CoopNotice : public BitmapOkDialog {
  public:
    // pages must not be empty, because paint reads pages_[page_] from the first frame.
    CoopNotice(int button, std::vector<CoopPicture> pages)
        : BitmapOkDialog(button), button_(button), pages_(std::move(pages)) {}

    LONG onCommand(WindowMessage& msg) override {
        // Commands from other ids are swallowed without turning a page.
        if (LOWORD(msg.wParam) == button_) turn();
        return 1;
    }
    LONG onLButtonDown(WindowMessage&) override {
        turn();
        return 1;
    }

  protected:
    LONG initDialog(WindowMessage&) override {
        fitWindowToClient(*this, 0, 0, kNoticeWidth, kNoticeHeight, 0x8003003);
        // The rectangle matches the one bitmapButton puts into the template, so the bitmap lands
        // on the template's own button.
        const DlgItemRow ok{button_, 328, 82, 36, 18};
        layoutDlgItems(own, &ok, 1);
        takeButtonBitmap();
        return 1;
    }
    void paint() override { pages_[page_].paint(); }

  private:
    // With two pages, the first click shows the second page and the second click closes the dialog
    // with 1.
    void turn() {
        if (page_ + 1 >= pages_.size()) {
            closeWindow(*this, 1);
            return;
        }
        ++page_;
        InvalidateRect(own, nullptr, FALSE);
    }

    int button_;
    std::vector<CoopPicture> pages_;
    std::size_t page_ = 0;
};

// A question with buttons of text; each closes with its answer unless the dialog turns it into a
// next step.
class CoopQuestion : public PaletteDialog {
  public:
    struct Answer {
        int button;
        int result;
    };
    CoopQuestion(CoopPicture picture, std::vector<Answer> answers)
        : picture_(std::move(picture)), answers_(std::move(answers)) {}

    // A button answers only while it is visible, because templates carry buttons that share a
    // place and only one of them is shown. step gets the first chance, and only when it declines
    // does the dialog close with the button's result.
    LONG onCommand(WindowMessage& msg) override {
        const int id = LOWORD(msg.wParam);
        for (const Answer& a : answers_)
            if (a.button == id && IsWindowVisible(GetDlgItem(own, id))) {
                if (!step(id)) closeWindow(*this, a.result);
                return 1;
            }
        return 1;
    }
    LONG onClose(WindowMessage&) override { return 1; } // only the buttons answer
    // Hidden when the dialog opens.
    void hide(int id) { hidden_.push_back(id); }

  protected:
    // hide must be called before the dialog runs, because the hidden ids are applied only here.
    LONG initDialog(WindowMessage&) override {
        fitWindowToClient(*this, 0, 0, kNoticeWidth, kNoticeHeight, 0x8003003);
        for (int id : hidden_)
            ShowWindow(GetDlgItem(own, id), SW_HIDE);
        return 1;
    }
    void paint() override { picture_.paint(); }
    // A button that leads on instead of closing: true when it did.
    virtual bool step(int) { return false; }
    void show(int id, bool shown) { ShowWindow(GetDlgItem(own, id), shown ? SW_SHOW : SW_HIDE); }

    CoopPicture picture_;
    std::vector<Answer> answers_;
    std::vector<int> hidden_;
};

// Dialog 123: 要請する pays and tells when the answer comes, then 確認 closes with 1.
class CoopConfirm : public CoopQuestion {
  public:
    using CoopQuestion::CoopQuestion;

  protected:
    // Only the request button leads on. Withdraw closes with 0 before anything is paid, and the
    // confirm button shown afterwards closes with its own result. The points taken are country
    // 0's.
    bool step(int id) override {
        if (id != kCoopRequestButton) return false;
        // The charge is capped at the current balance, so a balance below the cost drops to zero
        // instead of wrapping the unsigned value.
        setCDcPoint(0, getCDcPoint(0) - std::min<DWORD>(getCDcPoint(0), kCoopRequestCost));
        showCDpowerLine(0);
        picture_.name.clear();
        // The picture loses the flag and the name, and only the reply-timing line is left.
        picture_.country = static_cast<WORD>(getSDnumCountry());
        picture_.lines = {sj("返答は２日後になります。")};
        show(kCoopRequestButton, false);
        show(kCoopWithdrawButton, false);
        show(kCoopConfirmButton, true);
        InvalidateRect(own, nullptr, FALSE);
        return true;
    }
};

// Every cooperation template shares one size and a modal popup style, which lets each initDialog
// fit the window to kNoticeWidth by kNoticeHeight.
DialogTemplate coopTemplate(int id, std::vector<DialogItemTemplate> items) {
    DialogTemplate t;
    t.id = id;
    t.style = WS_POPUP | WS_DLGFRAME | DS_MODALFRAME;
    t.width = kNoticeWidth;
    t.height = kNoticeHeight;
    t.items = std::move(items);
    return t;
}

DialogItemTemplate textButton(int id, const char* label, int x) {
    // Text buttons sit at y 80 with a size of 68×18. Each template puts its second and third
    // buttons at the same x 296, so callers hide one of the pair.
    return {"BUTTON", id, sj(label), BS_OWNERDRAW | WS_VISIBLE | WS_CHILD, 0, x, 80, 68, 18};
}
DialogItemTemplate bitmapButton(int id) {
    return {"BUTTON", id, "OK", BS_OWNERDRAW | WS_VISIBLE | WS_CHILD, 0, 328, 82, 36, 18};
}

// Registered during static initialisation. The cancel and confirm templates each hold two question
// buttons plus a follow-up button, and the others hold one bitmap button.
const DialogTemplateRegistration kCoopTemplates[] = {
    DialogTemplateRegistration{
        coopTemplate(kCoopCancelTemplate, {textButton(kCoopRefuseButton, "作戦中止", 216),
                                           textButton(kCoopContinueButton, "作戦続行", 296),
                                           textButton(kCoopStateButton, "確認", 296)})},
    DialogTemplateRegistration{coopTemplate(kCoopStateTemplate, {bitmapButton(kCoopConfirmButton)})},
    DialogTemplateRegistration{
        coopTemplate(kCoopConfirmTemplate, {textButton(kCoopRequestButton, "要請する", 216),
                                            textButton(kCoopWithdrawButton, "要請取消", 296),
                                            textButton(kCoopConfirmButton, "確認", 296)})},
    DialogTemplateRegistration{coopTemplate(kCoopAnswerTemplate, {bitmapButton(kCoopAnswerButton)})},
    DialogTemplateRegistration{coopTemplate(kCoopArrivalTemplate, {bitmapButton(kCoopArrivalButton)})},
    DialogTemplateRegistration{
        coopTemplate(kCoopAskTemplate, {textButton(kCoopAcceptButton, "受諾する", 216),
                                        textButton(kCoopRefuseButton, "拒否する", 296)})},
};

// A result of -1 aborts the game, and any other result is returned to the caller.
LONG runModal(WindowObject& dialog, HWND parent, int id) {
    const LONG result = runDialog(dialog, parent, id);
    if (result == -1) abortGameOnError();
    return result;
}

void showCoopNotice(HWND parent, int id, int button, std::vector<CoopPicture> pages) {
    CoopNotice dialog(button, std::move(pages));
    runModal(dialog, parent, id);
}

void plainNotice(HWND parent, const char* text) {
    NoticeDesc notice{-1, -1, 0, text, kDialogText, kDialogPanel, 1};
    showNotice(parent, &notice);
}

// ---- the request's menus ----

struct AllyMenu : LineMenuDesc {
    // The menu callbacks cast the descriptor back to this type to reach the list. The pointer
    // borrows the caller's vector, which must outlive selectLineMenu.
    const std::vector<WORD>* allies = nullptr;
};
struct ObjectiveMenu : LineMenuDesc {
    const std::vector<WORD>* entries = nullptr;
};

constexpr int kMenuRowsShown = 8;
constexpr HotSpot kAllyRow{0, 0, 143, 23, 3, 0, 0, 0, 0};
constexpr HotSpot kObjectiveRow{0, 0, 303, 15, 3, 0, 0, 0, 0};

void paintAllyMenu(LineMenuDesc* desc) {
    fillBox(0, 0, desc->width, desc->height, kDialogPanel);
    drawText(8, 4, sj("同盟国"), kHighlight);
}

// The row index is firstRow + r so the list can scroll. Slots past totalRows are still filled with
// the panel colour so that stale rows are cleared.
void drawAllyRows(LineMenuDesc* desc, int current) {
    const auto* menu = static_cast<AllyMenu*>(desc);
    for (int r = 0; r < desc->visibleRows; ++r) {
        const int row = desc->firstRow + r;
        const int y = desc->firstRowY + 24 * r;
        fillBox(desc->rowX, y, 144, 24, r == current ? kHighlight : kDialogPanel);
        if (row >= desc->totalRows) continue;
        const WORD ally = (*menu->allies)[static_cast<std::size_t>(row)];
        drowFlag(desc->rowX + 4, y + 6, ally);
        drawText(desc->rowX + 24, y + 4, countryName(ally, 2).c_str(), kDialogText);
    }
}

void paintObjectiveMenu(LineMenuDesc* desc) {
    fillBox(0, 0, desc->width, desc->height, kDialogPanel);
    drawText(8, 4, sj("協力要請する作戦を選択してください"), kHighlight);
}

void drawObjectiveRows(LineMenuDesc* desc, int current) {
    const auto* menu = static_cast<ObjectiveMenu*>(desc);
    // The label is indexed by the plan entry number rather than the row, so an entry keeps its own
    // ordinal when earlier entries are skipped.
    static const char* const kLabels[] = {"第１作戦目標", "第２作戦目標", "第３作戦目標"};
    for (int r = 0; r < desc->visibleRows; ++r) {
        const int row = desc->firstRow + r;
        const int y = desc->firstRowY + 16 * r;
        fillBox(desc->rowX, y, 304, 16, r == current ? kHighlight : kDialogPanel);
        if (row >= desc->totalRows) continue;
        const WORD entry = (*menu->entries)[static_cast<std::size_t>(row)];
        // The kind and base are read from country 0's plan.
        const auto [kind, base] = planEntry(0, entry);
        drawText(desc->rowX, y, sj(kLabels[entry]), kDialogText);
        drawLine(desc->rowX + 104, y + 15, desc->rowX + 303, y + 15, kRowRule);
        drawTextN(desc->rowX + 104, y, planBaseName(base).c_str(), kDialogText, kBaseNameBytes);
        drawText(desc->rowX + 232, y, objectiveWord(kind), kDialogText);
    }
}

int chooseAlly(HWND parent, const std::vector<WORD>& allies) {
    AllyMenu menu{};
    menu.x = menu.y = -1;
    menu.width = 160;
    // At most kMenuRowsShown rows are visible, and more allies scroll. With 3 allies, the height
    // is 44 + 24·3 = 116.
    menu.visibleRows = static_cast<std::uint16_t>(std::min<std::size_t>(allies.size(), kMenuRowsShown));
    menu.height = static_cast<std::int16_t>(44 + 24 * menu.visibleRows);
    menu.rowHeight = 24;
    menu.totalRows = static_cast<std::uint16_t>(allies.size());
    menu.paint = paintAllyMenu;
    menu.drawItems = drawAllyRows;
    menu.rowX = 8;
    menu.firstRowY = 24;
    menu.spotsPerRow = 1;
    menu.rowTemplate = &kAllyRow;
    menu.scrollX = -1;
    menu.allies = &allies;
    const int chosen = selectLineMenu(parent, &menu, nullptr);
    // A cancel, or any index outside the list, becomes -1.
    return chosen >= 0 && chosen < static_cast<int>(allies.size()) ? chosen : -1;
}

int chooseObjective(HWND parent, const std::vector<WORD>& entries) {
    ObjectiveMenu menu{};
    menu.x = menu.y = -1;
    menu.width = 320;
    // Every entry is shown without a cap. Two entries give a height of 32 + 16·2 = 64.
    menu.visibleRows = static_cast<std::uint16_t>(entries.size());
    menu.height = static_cast<std::int16_t>(32 + 16 * menu.visibleRows);
    menu.rowHeight = 16;
    menu.totalRows = static_cast<std::uint16_t>(entries.size());
    menu.paint = paintObjectiveMenu;
    menu.drawItems = drawObjectiveRows;
    menu.rowX = 8;
    menu.firstRowY = 24;
    menu.spotsPerRow = 1;
    menu.rowTemplate = &kObjectiveRow;
    menu.scrollX = -1;
    menu.entries = &entries;
    const int chosen = selectLineMenu(parent, &menu, nullptr);
    return chosen >= 0 && chosen < static_cast<int>(entries.size()) ? chosen : -1;
}

// The request's state: a request waiting for its answer, or a joint operation under way.
CoopPicture requestState(WORD country, WORD ally, WORD portrait) {
    CoopPicture p;
    p.portrait = portrait;
    p.country = ally;
    p.name = countryName(ally, 16);
    // A nonzero wait flag means the request still waits for its answer. Otherwise the operation is
    // described as joint and under way.
    p.lines = {getUDcoopRequestWait(country) != 0 ? sj("へ協力要請中です。") : sj("と共同作戦中です。")};
    return p;
}

// ---- the ally's help ----

// A fleet of the ally lying in port at a base within reach by sea of the target sails for it.
bool dispatchFleet(WORD ally, WORD target, WORD* arrivalDays) {
    // Only major powers have fleets. fleetAt maps each base to the first staying, movable fleet
    // there, and kFleetsPerCountry marks a base with no fleet.
    if (ally >= kMajorPowerCount) return false;
    std::array<WORD, kMaxBases> fleetAt{};
    fleetAt.fill(kFleetsPerCountry);
    for (WORD f = 0; f < kFleetsPerCountry; ++f) {
        if (checkFDexistence(ally, f) != 1 || checkFDstay(ally, f) != 1) continue;
        // A fleet that cannot move would never arrive: it is not sent.
        if (getFDcruiseSpeed(ally, f) == 0) continue;
        DWORD at = 0;
        getFDposition(ally, f, &at);
        // The base number is taken from the low 16 bits of the position.
        const WORD base = static_cast<WORD>(at & 0xFFFF);
        if (base < kMaxBases && fleetAt[base] == kFleetsPerCountry) fleetAt[base] = f;
    }
    std::array<NetworkEntry, kNetworkCapacity> reach{};
    // Each movement slot of the target names a neighbouring base, stored plus one so that 0 means
    // none. Only a neighbour owned by the ally is used as a starting point for its sea network.
    for (WORD slot = 0; slot < kMovSlots; ++slot) {
        const BYTE head = getMovHead(target, slot);
        if (head == 0) continue;
        const WORD start = static_cast<WORD>(head - 1);
        if (start >= getSDnumBase() || getBDnoCountry(start) != ally) continue;
        const int n = listBDseaNetwork(ally, start, reach);
        for (int i = 0; i < n; ++i) {
            const NetworkEntry& found = reach[static_cast<std::size_t>(i)];
            // Entries are tried in list order. The first one within kMaxHops that holds a fleet is
            // sent, and the search ends.
            if (found.depth > kMaxHops || fleetAt[found.base] == kFleetsPerCountry) continue;
            const WORD fleet = fleetAt[found.base];
            // The length is the leg from start to target plus each leg walked back through the
            // parent links from entry i. The walk stops at entry 0, so a fleet at entry 0 adds
            // nothing beyond the first leg.
            int length = legLength(start, target);
            for (int at = i; at != 0; at = reach[static_cast<std::size_t>(at)].parent)
                length += legLength(reach[static_cast<std::size_t>(at)].base,
                                    reach[reach[static_cast<std::size_t>(at)].parent].base);
            // The fleet's next stop is its parent's base, or the target itself when the fleet lies
            // at entry 0.
            const WORD next = i == 0 ? target : reach[found.parent].base;
            setFDcompTarget(ally, fleet, found.base, next, target);
            *arrivalDays = static_cast<WORD>(length / getFDcruiseSpeed(ally, fleet) + 1);
            return true;
        }
    }
    return false;
}

// Some air unit of the ally based within its strike radius of the target.
bool airSupportReaches(WORD ally, WORD target) {
    // For each base, reach keeps the largest strike radius of the ally's aircraft there. A reach
    // of 0 means no aircraft are based there.
    std::array<int, kMaxBases> reach{};
    const WORD max = getMaxTroop(ally);
    for (WORD t = 0; t < max; ++t) {
        if (checkTDexistence(ally, t) != 1 || getTDtype(ally, t) != kAtBaseType) continue;
        if ((getUDtype(getTDnoUnit(ally, t)) & kAircraftKindBit) == 0) continue;
        const WORD base = getTDnoCorps(ally, t);
        if (base < kMaxBases)
            reach[base] = std::max(reach[base], static_cast<int>(compStrikeRadius(getTDfuel(ally, t))));
    }
    for (WORD base = 0; base < getSDnumBase(); ++base)
        if (reach[base] > 0 && legLength(base, target) <= reach[base]) return true;
    return false;
}

} // namespace

// Returns 0 when only a notice was shown: an open request, or too few points. Otherwise it returns
// 1 once the plan screen opens, whether or not a request is made. The cost is only checked here,
// and the confirm dialog charges it.
int openCoopRequest(HWND parent, WORD country) {
    BYTE ally = 0;
    if (getUDcoopRequest(country, &ally, nullptr) == 1 && countryInUse(ally)) {
        showCoopNotice(parent, kCoopStateTemplate, kCoopConfirmButton,
                       {requestState(country, ally, kAskPortrait)});
        return 0;
    }
    if (getCDcPoint(country) < kCoopRequestCost) {
        CoopPicture p;
        p.portrait = kAskPortrait;
        p.country = static_cast<WORD>(getSDnumCountry());
        p.lines = {sj("要請費用として１０００国力Ｐ"), sj("必要ですが、不足しています。")};
        showCoopNotice(parent, kCoopStateTemplate, kCoopConfirmButton, {p});
        return 0;
    }
    openPlanScreen(parent, sj("協力要請"));
    // Each pass rebuilds the ally list. An empty objective list, a cancelled objective menu or a
    // withdrawn request goes back to choosing an ally.
    for (;;) {
        std::vector<WORD> allies;
        for (WORD c = 0; c < getSDnumCountry(); ++c)
            if (c != country && countryInUse(c) && allied(country, c)) allies.push_back(c);
        if (allies.empty()) {
            plainNotice(parent, sj("協力要請を打診できる国がありません"));
            return 1;
        }
        const int a = chooseAlly(parent, allies);
        if (a < 0) return 1;
        std::vector<WORD> entries;
        for (WORD e = 0; e < kPlanEntryCount; ++e) {
            const BYTE kind = planEntry(country, e).first;
            if (kind == kPlanOccupation || kind == kPlanDestruction) entries.push_back(e);
        }
        if (entries.empty()) {
            plainNotice(parent, sj("協力要請する作戦はありません"));
            continue;
        }
        const int o = chooseObjective(parent, entries);
        if (o < 0) continue;
        const WORD chosen = allies[static_cast<std::size_t>(a)];
        const WORD entry = entries[static_cast<std::size_t>(o)];
        const auto [kind, base] = planEntry(country, entry);
        CoopPicture p;
        p.portrait = kAskPortrait;
        p.country = chosen;
        p.name = countryName(chosen, 16);
        p.lines = {sj("に対して"), planBaseName(base) + objectiveWord(kind),
                   sj("作戦への協力を要請しますか？")};
        // Request and confirm both answer 1, and withdraw answers 0. Confirm stays hidden until
        // the request step shows it.
        CoopConfirm dialog(p, {{kCoopRequestButton, 1}, {kCoopWithdrawButton, 0}, {kCoopConfirmButton, 1}});
        dialog.hide(kCoopConfirmButton);
        if (runModal(dialog, parent, kCoopConfirmTemplate) != 1) continue;
        // The request is stored only after confirmation, which is after the points were taken.
        setUDcoopRequest(country, static_cast<BYTE>(chosen), static_cast<BYTE>(entry));
        notifyStrListCountry(country);
        return 1;
    }
}

// Trust is the ally's confidence toward country 0. A trust of 30 gives kCoopNoCapacity and 5 gives
// kCoopNoTrust. At 60, occupation depends on dispatchFleet, which also sets the fleet's course,
// and destruction depends on air reach. arrivalDays stays 0 unless a fleet is sent.
int decideCoopAnswer(WORD ally, WORD requester, WORD entry, WORD* arrivalDays) {
    *arrivalDays = 0;
    const signed char trust = getCDconf(ally, 0);
    if (trust < kConsiderFrom) return trust >= kNoCapacityFrom ? kCoopNoCapacity : kCoopNoTrust;
    const auto [kind, base] = planEntry(requester, entry);
    if (base >= getSDnumBase()) return kCoopUnable;
    if (kind == kPlanOccupation) return dispatchFleet(ally, base, arrivalDays) ? kCoopAccepted : kCoopUnable;
    if (kind == kPlanDestruction) return airSupportReaches(ally, base) ? kCoopAccepted : kCoopUnable;
    return kCoopUnable;
}

void answerCoopRequest(HWND window, WORD ally, WORD requester, WORD entry) {
    // Only a request from country 0 to an ally that is still in use and allied gets an answer. Any
    // other request is dropped without a notice.
    if (requester != 0 || !countryInUse(ally) || !allied(ally, requester)) {
        clearUDcoopRequest(requester);
        return;
    }
    WORD days = 0;
    const int mode = decideCoopAnswer(ally, requester, entry, &days);
    const auto [kind, base] = planEntry(requester, entry);
    CoopPicture news;
    news.portrait = kAskPortrait;
    news.country = ally;
    news.name = countryName(ally, 16);
    news.lines = {sj("に要請した"), planBaseName(base) + objectiveWord(kind),
                  sj("作戦協力への返答がきました")};
    // The row is chosen by the answer mode, so the mode constants index this table.
    static const char* const kReplies[4][2] = {
        {"『我が国は喜んで貴国の作戦に協力", "  しようではないか』"},
        {"『申し訳ないが現状では貴国の作戦", "  に協力することは不可能である』"},
        {"『日本の作戦に協力できる様な余裕", "  は現在の我が国にはない』"},
        {"『日本はあまり信用できる国では", "  ない。協力する必要などない』"},
    };
    CoopPicture reply = news;
    reply.lines = {"", sj(kReplies[mode][0]), sj(kReplies[mode][1]), sj("とのことです。")};
    OutputDebugStringA((std::string(sj("cooperation answer: ")) + sj(kReplies[mode][0])).c_str());
    // The news is shown first, and the ally's reply follows on the second page.
    showCoopNotice(window, kCoopAnswerTemplate, kCoopAnswerButton, {news, reply});
    // A refusal ends the request. An acceptance keeps it, and so the request becomes the joint
    // operation that requestState reports.
    if (mode != kCoopAccepted) {
        clearUDcoopRequest(requester);
        return;
    }
    // Destruction gets no arrival notice. For occupation, the fleet's days are added to today's
    // date with addDate.
    if (kind != kPlanOccupation) return;
    GameDate arrival{};
    getUDdate(&arrival);
    addDate(&arrival, DateSpan{0, 0, days});
    char when[32];
    std::snprintf(when, sizeof when, sj("%2d月%2d日"), arrival.month, arrival.day);
    CoopPicture p;
    p.portrait = kReplyPortrait;
    p.country = ally;
    p.name = countryName(ally, 16);
    p.lines = {"", sj("派遣艦隊の目標地点への"), sj("到着予定日は"),
               std::string(when) + sj("頃との事です。")};
    showCoopNotice(window, kCoopArrivalTemplate, kCoopArrivalButton, {p});
}

// Picks the first occupation or destruction entry of the ally's plan whose target base has a
// neighbour owned by country 0. The neighbour may come from getBDnode or getMovHead, where both
// are stored plus one and 0 means none. Returns -1 when no entry qualifies.
int pickCoopEntryFor(WORD ally) {
    if (ally >= kMajorPowerCount) return -1;
    for (WORD e = 0; e < kPlanEntryCount; ++e) {
        const auto [kind, base] = planEntry(ally, e);
        if ((kind != kPlanOccupation && kind != kPlanDestruction) || base >= getSDnumBase()) continue;
        for (WORD slot = 0; slot < kMovSlots; ++slot) {
            for (BYTE node : {getBDnode(base, slot), getMovHead(base, slot)}) {
                if (node == 0 || node - 1 >= getSDnumBase()) continue;
                if (getBDnoCountry(static_cast<WORD>(node - 1)) == 0) return e;
            }
        }
    }
    return -1;
}

// Returns 0 when the ally has nothing to ask, and 1 whenever the question was shown. The answer
// changes only trust and stores no request.
int askPlayerToCooperate(HWND window, WORD ally) {
    const int e = pickCoopEntryFor(ally);
    if (e < 0) return 0;
    const auto [kind, base] = planEntry(ally, static_cast<WORD>(e));
    CoopPicture p;
    p.portrait = kAskPortrait;
    p.country = ally;
    p.name = countryName(ally, 16);
    p.lines = {sj("から"), planBaseName(base) + objectiveWord(kind), sj("作戦への協力要請を受けますか？")};
    OutputDebugStringA((std::string(sj("cooperation asked: ")) + p.name + " " + p.lines[1]).c_str());
    CoopQuestion dialog(p, {{kCoopAcceptButton, 1}, {kCoopRefuseButton, 0}});
    const bool accepted = runModal(dialog, window, kCoopAskTemplate) == 1;
    // Accepting adds kConfidenceStep and refusing subtracts it, clamped to ±99, so 97 plus 5 stays
    // at 99.
    const int trust = getCDconf(ally, 0) + (accepted ? kConfidenceStep : -kConfidenceStep);
    setCDconf(ally, 0, static_cast<signed char>(std::clamp(trust, -99, 99)));
    if (accepted) {
        const BYTE head = getCDnoPresident(ally);
        // A head index outside the portrait range falls back to kAskPortrait.
        showPortraitMessage(window, head < kPortraitCount ? head : kAskPortrait,
                            sj("我が国は貴国の対応に感謝する。"));
    }
    return 1;
}

// With an open request, the state is shown with a warning and only the state button, and the
// function returns 0 without cancelling. Otherwise a yes/no question decides the cancellation.
int cancelCoopOperation(HWND parent, WORD country) {
    BYTE ally = 0;
    if (getUDcoopRequest(country, &ally, nullptr) == 1 && countryInUse(ally)) {
        CoopPicture p = requestState(country, ally, kReplyPortrait);
        p.lines.push_back(sj("理由もなく中断すると関係に"));
        p.lines.push_back(sj("問題を生じます。"));
        CoopQuestion dialog(p, {{kCoopStateButton, 0}});
        dialog.hide(kCoopRefuseButton);
        dialog.hide(kCoopContinueButton);
        runModal(dialog, parent, kCoopCancelTemplate);
        return 0;
    }
    static const WORD kProponentPortraits[kStaffCount] = {1, 34, 33};
    CoopPicture p;
    const BYTE staff = getCDproponent(country);
    // A staff index out of range uses kStaffVertra's portrait.
    p.portrait = kProponentPortraits[staff < kStaffCount ? staff : BYTE{kStaffVertra}];
    p.country = static_cast<WORD>(getSDnumCountry());
    p.lines = {sj("現在進行中の作戦を中止しますが"), sj("よろしいですか？")};
    // In this template the refuse button stands for stopping the operation, so it answers 1.
    CoopQuestion dialog(p, {{kCoopRefuseButton, 1}, {kCoopContinueButton, 0}});
    dialog.hide(kCoopStateButton);
    if (runModal(dialog, parent, kCoopCancelTemplate) != 1) return 0;
    const WORD morale = getCDmPoint(country);
    // Stopping costs one morale point, and zero stays at zero.
    setCDmPoint(country, morale > 0 ? static_cast<WORD>(morale - 1) : 0);
    return 1;
}

namespace {

constexpr std::size_t kHeadNameBytes = 20;
constexpr signed char kNoTrust = -99;
constexpr WORD kFullMorale = 99;

class BetrayalDialog : public ButtonlessNotice<PaletteDialog> {
  public:
    explicit BetrayalDialog(WORD ally) : ally_(ally) {}

    // Any click closes the dialog with 1, the same as acknowledge.
    LONG onLButtonDown(WindowMessage&) override {
        closeWindow(*this, 1);
        return 1;
    }

  protected:
    void acknowledge() override { closeWindow(*this, 1); }
    LONG initDialog(WindowMessage&) override {
        fitWindowToClient(*this, 0, 0, 352, 72, 0x8003003);
        return 1;
    }
    void paint() override {
        RECT r{};
        GetClientRect(own, &r);
        fillBox(0, 0, r.right - r.left, r.bottom - r.top, kDialogPanel);
        const BYTE head = getCDnoPresident(ally_);
        if (const BYTE* name = head < kCommanderCount ? pgetADname(head) : nullptr) {
            // The buffer has one byte more than is copied, so the text always ends in a NUL even
            // for a 20-byte name.
            char text[kHeadNameBytes + 1] = {};
            std::memcpy(text, name, kHeadNameBytes);
            drawText(8, 12, text, kDialogText);
        }
        drawText(24, 32, sj("裏切りは許されざる行為である。我が国は"), kDialogText);
        drawText(24, 48, sj("日本に対し全面戦争を行う事を決意する！！"), kDialogText);
    }

  private:
    WORD ally_;
};

DialogTemplate betrayalTemplate() {
    DialogTemplate t;
    t.id = kBetrayalTemplate;
    t.style = WS_POPUP | WS_DLGFRAME | DS_MODALFRAME;
    t.width = 352;
    t.height = 72;
    return t;
}

// Registered during static initialisation, alongside the cooperation templates.
const DialogTemplateRegistration gBetrayalTemplate{betrayalTemplate()};

} // namespace

// The BrokenPromise flag is reset on both paths. With a request open, the dialog comes first, then
// trust drops to kNoTrust, war is set from both sides, the ally's morale is set to full and the
// request is cleared.
void declareWarOnBetrayal(HWND window) {
    BYTE ally = 0;
    // Without an open request there is nobody to betray: the flag alone is spent.
    if (getUDcoopRequest(0, &ally, nullptr) != 1 || ally >= getSDnumCountry()) {
        resetUDfGlobal(ProgressFlag::BrokenPromise);
        return;
    }
    OutputDebugStringA(sj("betrayal: 裏切りは許されざる行為である。"));
    BetrayalDialog dialog(ally);
    if (runDialog(dialog, window, kBetrayalTemplate) == -1) abortGameOnError();
    setCDconf(ally, 0, kNoTrust);
    setCDdiplo(ally, 0, kRelationWar);
    setCDdiplo(0, ally, kRelationWar);
    setCDmPoint(ally, kFullMorale);
    resetUDfGlobal(ProgressFlag::BrokenPromise);
    clearUDcoopRequest(0);
}
