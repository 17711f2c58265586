/*
 * Builds, adopts and closes out the player's operation plan. Each staff yields up to three {kind,
 * base} entries through Proposal: the ヴェルトラ会 from the dated kScript table or its own picks, the
 * army and navy from the plan_selection pickers. The proposal screen paints their panels, a menu
 * that refuses a cancel picks one, and adoptOperationProposal writes it with random per-slot
 * support flags. At day start finishPlayerOperation settles the plan, turns the outcome into
 * morale and event level, speaks through gCalls and asks for new proposals. The objective dialog
 * shows the running plan and hands its button's result to showOperationTarget.
 */
#include "nations/operation_plans.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "Class/palette_dialog.h"
#include "Class/window_handles.h"
#include "Class/window_object.h"
#include "command/status_notices.h"
#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "nations/ally_cooperation.h"
#include "nations/daily_planning.h"
#include "nations/plan_selection.h"
#include "platform/sys/cp932.h"
#include "platform/sys/system_info.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/list_colours.h"
#include "shell/notices.h"
#include "shell/palette.h"
#include "shell/popup_menus.h"
#include "shell/random.h"
#include "shell/screen_size.h"
#include "shell/settings.h"
#include "shell/state_resets.h"
#include "shell/string_table.h"
#include "shell/window_placement.h"
#include "strategy/base_networks.h"
#include "strategy/event_messages.h"
#include "strategy/map_commands.h"
#include "strategy/map_geometry.h"
#include "strategy/opening_screen.h"
#include "strategy/strategic_map_view.h"
#include "strategy/unit_notices.h"

namespace {

// Resource string ids: the plan room picture loaded by loadPlanPicture, and the ini keys under
// which the objective dialog stores its position when it closes.
constexpr UINT kPlanPictureName = 1316;
constexpr UINT kPlanPosXKeyId = 1396;
constexpr UINT kPlanPosYKeyId = 1397;

// The war opens on this day; an operation running then ends without a word.
constexpr BYTE kOpeningYear = 16;
constexpr BYTE kOpeningMonth = 12;
constexpr BYTE kOpeningDay = 1;
constexpr int kDateSame = 0;
constexpr int kDateSameOrEarlier = 5;

constexpr BYTE kMaxEventLevel = 100;

// Per-staff texts and values, looked up by PlanStaff; portrait is what drowADgraph draws on the
// staff's panel, and chance is a per-cent threshold against a draw from getRandomRange(0, 99).
struct StaffLook {
    const char* title;    // the panel's title
    const char* label;    // the objective dialog's proponent line
    const char* menuItem; // the choice menu's item
    WORD portrait;
    int chance; // of each plan slot's support on adoption
};
// The rows must stay in PlanStaff order (kStaffVertra 0, kStaffArmy 1, kStaffNavy 2), since every
// lookup is kStaffs[staff].
constexpr StaffLook kStaffs[kStaffCount] = {
    {"ヴェルトラ会", "ヴェルトラ会提案", " ヴェルトラ会提案", 1, 80},
    {"陸軍参謀", "陸軍提案", "陸軍参謀提案", 34, 70},
    {"海軍参謀", "海軍提案", "海軍参謀提案", 33, 50},
};
// Looked up by plan entry kind up to kPlanDefence (3); kindWord keeps the index in range.
constexpr const char* kKindWords[] = {"", "占領", "破壊", "防衛"};

void realProposals(HWND parent, WORD country, int mode) {
    makeOperationProposals(parent, country, mode);
}
void realRestoreMapView() {
    openStrMapView();
    resetStrMapView();
}
constexpr OperationPlanCalls kRealCalls = {
    .makeOperationProposals = realProposals,
    .showPortraitMessage = showPortraitMessage,
    .restoreMapView = realRestoreMapView,
};
// The hooks finishPlayerOperation calls; tests swap them through setOperationPlanCallsForTest.
OperationPlanCalls gCalls = kRealCalls;
bool gBusy = false;
// On a values reset the real hooks come back and the busy flag drops, so a test's hooks or an
// interrupted proposal screen do not outlive the game state.
const StateReset kStateReset(ResetStage::Values, [] {
    gCalls = kRealCalls;
    gBusy = false;
});

// True only on the opening day itself and only in phases 0 and 2; updateOperationPlan then answers
// 1 and finishPlayerOperation ends the operation without a message.
bool warOpensToday() {
    const BYTE phase = getUDphase();
    return (phase == 0 || phase == 2) &&
           checkGameDate(kDateSame, kOpeningYear, kOpeningMonth, kOpeningDay) == 1;
}

// The war has not opened yet: the ヴェルトラ会 keeps out of the planning.
bool beforeTheWar() {
    // kOpeningMonth - 1 with day 30 is the 30th of month 11 of year 16, the last day before the
    // opening.
    return checkGameDate(kDateSameOrEarlier, kOpeningYear, kOpeningMonth - 1, 30) == 1;
}

// A country index past the scenario's count is rejected before checkCDenter is asked.
bool countryInUse(WORD country) {
    return country < getSDnumCountry() && checkCDenter(country) == 1;
}

// Kinds above kPlanDefence give no word instead of reading past kKindWords.
const char* kindWord(BYTE kind) {
    return kind <= kPlanDefence ? sj(kKindWords[kind]) : "";
}

// ---- the staffs' proposals ----

struct Proposal {
    PlanEntries entries{};
    int count = 0;
    // Entries are stored flat, kind then base per slot; the third add fills slots 4 and 5, and a
    // fourth add or a base past getSDnumBase is refused with false, leaving the proposal
    // unchanged.
    bool add(BYTE kind, WORD base) {
        if (count == static_cast<int>(kPlanEntryCount) || base >= getSDnumBase()) return false;
        entries[2 * count] = kind;
        entries[2 * count + 1] = static_cast<BYTE>(base);
        ++count;
        return true;
    }
};

// An owner counts as hostile only when it is a country in play, not the proposer itself, and at
// war as seen from the proposer's side.
bool hostileTo(WORD country, BYTE owner) {
    return owner < getSDnumCountry() && owner != country && countryInUse(owner) &&
           getCDdiplo(country, owner) == kRelationWar;
}

bool firstBuildingStanding(WORD base) {
    return checkBdDbreak(base, 0) != 1;
}

// A standing, undamaged special works.
bool hasWorks(WORD base) {
    // Scans all kBuildingsPerBase slots; a works slot that is absent or broken does not count.
    for (WORD b = 0; b < kBuildingsPerBase; ++b)
        if (getBdDkind(base, b) == BuildingKind::SpecialWorks && checkBdDenter(base, b) == 1 &&
            checkBdDbreak(base, b) != 1)
            return true;
    return false;
}

enum class Extra : BYTE { None, HawaiiOwner, PanamaOpen, FirstBuilding };
struct ScriptTarget {
    const char* code;
    BYTE kind;
    Extra extra;
};
// A date range whose end days are both inside it, and up to three targets; a target with a null
// code is skipped.
struct ScriptWindow {
    GameDate from;
    GameDate to;
    ScriptTarget targets[3];
};
constexpr GameDate day(BYTE year, BYTE month, BYTE d) {
    return GameDate{year, month, d, 0, 0, 0};
}
constexpr BYTE O = kPlanOccupation;
constexpr BYTE D = kPlanDestruction;
// Windows are tried in order and do not all touch: a day in a gap, such as year 17 month 2 days 11
// to 20, matches none and falls through to the later-war branch of vertraScript.
constexpr ScriptWindow kScript[] = {
    {day(16, 12, 1),
     day(16, 12, 15),
     {{"HWI", O, Extra::HawaiiOwner}, {"MNL", O, Extra::None}, {"GUM", O, Extra::None}}},
    {day(16, 12, 16),
     day(17, 1, 20),
     {{"PNM", D, Extra::PanamaOpen}, {"MND", O, Extra::None}, {"WKE", O, Extra::None}}},
    {day(17, 1, 21), day(17, 2, 10), {{"SGP", O, Extra::None}, {"PBN", O, Extra::None}, {}}},
    {day(17, 2, 21),
     day(17, 3, 19),
     {{"RGN", O, Extra::None}, {"JRT", O, Extra::None}, {"SRB", O, Extra::None}}},
    {day(17, 3, 20), day(17, 4, 15), {{"DHB", D, Extra::FirstBuilding}, {}, {}}},
    {day(17, 8, 20), day(17, 9, 15), {{"SMA", O, Extra::None}, {}, {}}},
    {day(17, 9, 16), day(17, 10, 10), {{"CMS", O, Extra::None}, {}, {}}},
    {day(19, 9, 1), day(19, 9, 30), {{"FFG", O, Extra::None}, {"MJG", O, Extra::None}, {}}},
    {day(21, 1, 1), day(21, 1, 31), {{"SEZ", D, Extra::FirstBuilding}, {"WHH", D, Extra::FirstBuilding}, {}}},
};

bool extraHolds(Extra extra, WORD country, WORD base) {
    switch (extra) {
    case Extra::None:
        return true;
    case Extra::HawaiiOwner: {
        const BYTE owner = getBDnoCountry(base);
        // Proposed only when the base is not held by country 0 and its owner is outside the
        // country range or not allied with the proposer.
        return owner != 0 && (owner >= getSDnumCountry() || getCDdiplo(owner, country) != kRelationAlliance);
    }
    case Extra::PanamaOpen:
        return checkUDfGlobal(ProgressFlag::PanamaCut) != 1;
    case Extra::FirstBuilding:
        return firstBuildingStanding(base);
    }
    return false;
}

// Bases missing from the event reference table are dropped silently, as are targets not held by a
// hostile country or failing their extra condition; add may still refuse a fourth entry.
void addScripted(Proposal& p, WORD country, const char* code, BYTE kind, Extra extra) {
    const WORD base = getEventBaseRef(code);
    if (base == kNoBaseRef || base >= getSDnumBase()) return;
    if (!hostileTo(country, getBDnoCountry(base)) || !extraHolds(extra, country, base)) return;
    p.add(kind, base);
}

void vertraScript(Proposal& p, WORD country) {
    GameDate today{};
    getUDdate(&today);
    for (const ScriptWindow& w : kScript) {
        // A negative comparison means today is before the window's start and a positive one after
        // its end.
        if (compareGameDates(today, w.from) < 0 || compareGameDates(today, w.to) > 0) continue;
        for (const ScriptTarget& t : w.targets)
            if (t.code != nullptr) addScripted(p, country, t.code, t.kind, t.extra);
        // The first matching window decides the day even when none of its targets qualifies: the
        // later-war branch is not tried, and vertraProposal falls back to its own picks because
        // the proposal is empty.
        return;
    }
    // Outside every window: before LosAlamosFound the only scripted target is NBG's works, and
    // only after NurembergFound; once LosAlamosFound is set, LAM must still have standing works
    // before anything is proposed.
    if (checkUDfGlobal(ProgressFlag::LosAlamosFound) != 1) {
        if (checkUDfGlobal(ProgressFlag::NurembergFound) == 1) {
            const WORD nbg = getEventBaseRef("NBG");
            if (nbg < getSDnumBase() && hasWorks(nbg) && hostileTo(country, getBDnoCountry(nbg)))
                p.add(D, nbg);
        }
        return;
    }
    const WORD lam = getEventBaseRef("LAM");
    if (lam >= getSDnumBase() || !hasWorks(lam) || !hostileTo(country, getBDnoCountry(lam))) return;
    p.add(D, lam);
    // PNM and SDG follow only when LAM itself was proposed, each needing its first building
    // standing.
    addScripted(p, country, "PNM", D, Extra::FirstBuilding);
    addScripted(p, country, "SDG", D, Extra::FirstBuilding);
}

// With nothing else to do, a staff proposes to hold the first border base, or the capital.
void defendBorder(Proposal& p, WORD country, int graph) {
    std::array<BYTE, kMaxBases> border{};
    // graph goes to listBDborder: the ヴェルトラ会 asks with 1, the army and navy with 0. With an empty
    // list the capital is proposed, and add still refuses it when it is out of the base range.
    const int n = listBDborder(country, border, 0, graph);
    p.add(kPlanDefence, n > 0 ? border[0] : getCDnoCapital(country));
}

// The script wins outright; otherwise an occupation target (most harm, else best gain, both with
// wide 0 so protected bases are excluded) and a sea raid target are each added on a random draw,
// and a plan left empty becomes a border defence.
Proposal vertraProposal(WORD country) {
    Proposal p;
    vertraScript(p, country);
    if (p.count > 0) return p;
    WORD first = pickMostHarmTarget(country, 0, 1, 0);
    if (first == kNoPlanTarget) first = pickBestGainTarget(country, 0, 1, 0);
    // The occupation is added only when getRandomRange(0, 4) yields 0; the raid when
    // getRandomRange(0, 2) is below 2, and never on the occupation's base.
    if (first != kNoPlanTarget && getRandomRange(0, 4) == 0) p.add(kPlanOccupation, first);
    const WORD raid = pickSeaRaidTarget(country);
    if (raid != kNoPlanTarget && raid != first && getRandomRange(0, 2) < 2) p.add(kPlanDestruction, raid);
    if (p.count == 0) defendBorder(p, country, 1);
    return p;
}

// linkMode is 1 for the army and 0 for the navy; wide 1 lets protected bases in and widens the
// random spread. At most one occupation target, or a border defence when neither picker finds one.
Proposal staffProposal(WORD country, int linkMode) {
    Proposal p;
    WORD target = pickBestGainTarget(country, linkMode, 1, 1);
    if (target == kNoPlanTarget) target = pickMostHarmTarget(country, linkMode, 1, 1);
    if (target != kNoPlanTarget)
        p.add(kPlanOccupation, target);
    else
        defendBorder(p, country, 0);
    return p;
}

// ---- the proposal screen ----

constexpr int kPanelX = 32;
constexpr int kPanelWidth = 416;
constexpr int kPanelHeight = 128;

// A 416 × 128 panel at x 32: bevel frame, title at its top left, portrait below it, and the
// proposal's three objective lines from y + 64 at x 136.
void drawStaffPanel(int y, BYTE staff, const PlanEntries& entries) {
    const StaffLook& look = kStaffs[staff];
    fillBox(kPanelX, y, kPanelWidth, kPanelHeight, kDialogPanel);
    drawBevelFrame(kPanelX, y, kPanelX + kPanelWidth - 1, y + kPanelHeight - 1, kPanelLight, kPanelDark);
    drawText(kPanelX + 8, y + 8, sj(look.title), kHighlight);
    drowADgraph(kPanelX + 16, y + 32, look.portrait, 1);
    drawText(136, y + 32, sj("我々は以下の作戦を提案する。"), kDialogText);
    makeOperationText(136, y + 64, entries.data());
}

// The ヴェルトラ会 takes part from the opening day on and until CommanderDPromoted is set; both the
// panel layout and the menu mask follow this.
bool vertraShown() {
    return checkUDfGlobal(ProgressFlag::CommanderDPromoted) != 1 && !beforeTheWar();
}

// Panels are 128 high and stacked without gaps: three from y 8 (8, 136, 264) span rows 8 to 391;
// two start at 72 so that the pair, rows 72 to 327, keeps the same centre.
void drawProposalScreen(HWND parent, const std::array<PlanEntries, kStaffCount>& proposals) {
    openPlanScreen(parent, nullptr);
    getMemDC(0);
    if (vertraShown()) {
        drawStaffPanel(8, kStaffArmy, proposals[kStaffArmy]);
        drawStaffPanel(136, kStaffVertra, proposals[kStaffVertra]);
        drawStaffPanel(264, kStaffNavy, proposals[kStaffNavy]);
    } else {
        drawStaffPanel(72, kStaffArmy, proposals[kStaffArmy]);
        drawStaffPanel(200, kStaffNavy, proposals[kStaffNavy]);
    }
    releaseMemDC(0);
    InvalidateRect(parent, nullptr, FALSE);
    UpdateWindow(parent);
}

// A proposal must be adopted: a cancel asks again and leaves the menu up.
void onProposalPicked(HWND menu, int item) {
    // Any item ends the menu's dialog with its index plus one.
    if (item >= 0) {
        EndDialog(menu, item + 1);
        return;
    }
    NoticeDesc notice{-1, -1, 0, sj("いずれかの作戦を採用してください"), kDialogText, kDialogPanel, 1};
    showNotice(menu, &notice);
}

// The menu's items in screen order: army, ヴェルトラ会, navy.
constexpr BYTE kMenuStaffs[] = {kStaffArmy, kStaffVertra, kStaffNavy};

BYTE chooseProposal(HWND parent) {
    std::string items;
    // Each item text is followed by a NUL, in kMenuStaffs order, so the list matches desc.count 3
    // and the picked index maps back through kMenuStaffs.
    for (BYTE staff : kMenuStaffs) {
        items += sj(kStaffs[staff].menuItem);
        items += '\0';
    }
    SelectMenuDesc desc{};
    desc.x = 464;
    desc.y = 160;
    desc.count = 3;
    desc.itemWidth = 18;
    desc.items = items.c_str();
    // Bit 31 is the first item: the middle one only while the ヴェルトラ会 takes part.
    desc.mask = vertraShown() ? 0xE0000000u : 0xA0000000u;
    const int picked = selectMenu(parent, &desc, onProposalPicked);
    // Only ten menus deep already gives none: the army's proposal then, rather than no plan at all.
    return picked >= 0 && picked < 3 ? kMenuStaffs[picked] : BYTE{kStaffArmy};
}

// ---- the operation objective dialog ----

constexpr int kTargetWidth = 320;
constexpr int kTargetHeight = 135;
constexpr int kRowsLeft = 112;
constexpr int kRowsRight = 287;
constexpr int kRowsTop = 54;
constexpr int kRowHeight = 18;

// The player's (country 0) objective dialog: its buttons close it with 0 (cooperation), 1
// (continue, cancel or close) or 2 (abandon), and a click on an objective row centres the map on
// that row's base.
class OperationTargetDialog : public PaletteDialog {
  public:
    LONG onCommand(WindowMessage& msg) override {
        switch (LOWORD(msg.wParam)) {
        case kPlanCoopButton:
            closeWindow(*this, 0);
            break;
        case kPlanContinueButton:
        case IDCANCEL:
            closeWindow(*this, 1);
            break;
        case kPlanAbandonButton:
            closeWindow(*this, 2);
            break;
        default:
            break;
        }
        return 1;
    }
    LONG onClose(WindowMessage&) override {
        closeWindow(*this, 1);
        return 1;
    }
    LONG onLButtonDown(WindowMessage& msg) override {
        const int x = static_cast<short>(LOWORD(msg.lParam));
        const int y = static_cast<short>(HIWORD(msg.lParam));
        // Hit test over the objective rows: x 112 to 287, y 54 to 107. Example: a click at y 80
        // gives row (80 - 54) / 18 = 1, the second entry; an empty entry or an out-of-range base
        // does nothing.
        if (x < kRowsLeft || x > kRowsRight || y < kRowsTop || y >= kRowsTop + 3 * kRowHeight) return 1;
        const int row = (y - kRowsTop) / kRowHeight;
        PlanEntries plan{};
        // Read afresh on each click, so the rows follow the plan as it stands now.
        getCDplan(0, plan.data());
        const WORD base = plan[static_cast<std::size_t>(2 * row + 1)];
        if (plan[static_cast<std::size_t>(2 * row)] == 0 || base >= getSDnumBase()) return 1;
        WORD at[2] = {};
        getBDposition(base, at);
        centerStrategicView(POINT{at[0], at[1]}, 1);
        setInfoPanelCursor(at[0], at[1], 1);
        return 1;
    }

  protected:
    LONG initDialog(WindowMessage&) override {
        // Frame and caption round the client area, centred.
        fitWindowToClient(*this, 0, 0, kTargetWidth, kTargetHeight, 0x8003013);
        return 1;
    }
    // The window's screen position is written under the window section with the plan keys each
    // time the dialog closes.
    void destroyDialog() override {
        RECT r{};
        GetWindowRect(own, &r);
        const std::string section = loadResString(kWindowSectionId);
        const std::string keyX = loadResString(kPlanPosXKeyId);
        const std::string keyY = loadResString(kPlanPosYKeyId);
        rememberIniInt(section.c_str(), keyX.c_str(), r.left);
        rememberIniInt(section.c_str(), keyY.c_str(), r.top);
    }
    void paint() override {
        fillBox(0, 0, kTargetWidth, kTargetHeight, kDialogPanel);
        drawText(104, 1, sj("現在の作戦目標"), kHighlight);
        const BYTE staff = getCDproponent(0);
        if (staff < kStaffCount) drawText(0, 19, sj(kStaffs[staff].label), kDialogText);
        // The deadline counts today as the first remaining day: with 10 days left on the 5th,
        // addDate adds 9 and the 14th is shown; with none left, today's date is shown.
        const BYTE days = getCDelapsedDate(0);
        GameDate end{};
        getUDdate(&end);
        if (days > 0) addDate(&end, DateSpan{0, 0, days - 1});
        char line[64];
        std::snprintf(line, sizeof line, sj("期限  %s%2u年%2u月%2u日"), getEraName(), unsigned{end.year},
                      unsigned{end.month}, unsigned{end.day});
        drawText(144, 19, line, kDialogText);
        std::snprintf(line, sizeof line, sj("作戦残日数%u日"), unsigned{days});
        drawText(144, 37, line, kDialogText);
        const char* labels[] = {"第１作戦目標", "第２作戦目標", "第３作戦目標"};
        PlanEntries plan{};
        getCDplan(0, plan.data());
        for (WORD e = 0; e < kPlanEntryCount; ++e) {
            drawText(0, 55 + kRowHeight * e, sj(labels[e]), kDialogText);
            const BYTE kind = plan[2 * e];
            if (kind == 0) continue;
            const std::string text = planBaseName(plan[2 * e + 1]) + sj("の") + kindWord(kind);
            drawText(kRowsLeft, kRowsTop + kRowHeight * e, text.c_str(), kDialogText);
        }
    }
};

DialogTemplate operationTargetTemplate() {
    DialogTemplate t;
    t.id = kOperationTargetTemplate;
    t.caption = sj("作戦目標");
    t.width = kTargetWidth;
    t.height = kTargetHeight;
    const DWORD button = BS_OWNERDRAW | WS_VISIBLE | WS_CHILD;
    t.items.push_back({"BUTTON", kPlanCoopButton, sj("協力要請"), button, 0, 52, 112, 68, 18});
    t.items.push_back({"BUTTON", kPlanContinueButton, sj("続行"), button, 0, 126, 112, 68, 18});
    t.items.push_back({"BUTTON", kPlanAbandonButton, sj("作戦中止"), button, 0, 202, 112, 68, 18});
    return t;
}

const DialogTemplateRegistration gOperationTargetTemplate{operationTargetTemplate()};

} // namespace

// Copies the fixed kBaseNameBytes field, cuts it at the first NUL and drops trailing spaces; an
// out-of-range base or a null name gives an empty string.
std::string planBaseName(WORD base) {
    const BYTE* name = base < getSDnumBase() ? pgetBDnameBase(base) : nullptr;
    if (name == nullptr) return {};
    std::string text(reinterpret_cast<const char*>(name), kBaseNameBytes);
    text.resize(std::strlen(text.c_str()));
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

void setOperationPlanCallsForTest(const OperationPlanCalls* calls) {
    gCalls = calls != nullptr ? *calls : kRealCalls;
}

int isOperationRunning(WORD country) {
    return getCDelapsedDate(country) != 0 ? 1 : 0;
}

void setOperationBusy(bool busy) {
    gBusy = busy;
}

int isOperationBusy() {
    return gBusy ? 1 : 0;
}

void loadPlanPicture() {
    drawBackBitmap(loadResString(kPlanPictureName));
}

// Takes the strategic map view down before resizing and painting; the caller must bring it back,
// as finishPlayerOperation does through restoreMapView.
void openPlanScreen(HWND parent, const char* caption) {
    closeStrMapView();
    resizeClientArea(parent, kScreenWidth, kScreenHeight);
    showCDpowerLine(0);
    getMemDC(0);
    fillBox(0, 0, kScreenWidth, kScreenHeight, kPanelBlack);
    loadPlanPicture();
    if (caption != nullptr) drawShadowText(2, 8, caption);
    releaseMemDC(0);
    InvalidateRect(parent, nullptr, FALSE);
    UpdateWindow(parent);
}

// Each row gets its label, rule lines under the base name (x + 104 to x + 231) and the kind word
// (x + 264 to x + 295), and the の at x + 240; these are drawn for empty entries too, whose name
// and kind stay blank.
void makeOperationText(int x, int y, const BYTE* entries) {
    const char* labels[] = {"第１作戦目標", "第２作戦目標", "第３作戦目標"};
    for (WORD e = 0; e < kPlanEntryCount; ++e) {
        const int top = y + 16 * e;
        drawText(x, top, sj(labels[e]), kDialogText);
        drawLine(x + 104, top + 15, x + 231, top + 15, kRowRule);
        drawLine(x + 264, top + 15, x + 295, top + 15, kRowRule);
        drawText(x + 240, top, sj("の"), kDialogText);
        // The top bit of the kind byte is masked off, so a kind stored with it set still shows its
        // word.
        const BYTE kind = entries[2 * e] & 0x7F;
        if (kind == 0) continue;
        drawTextN(x + 104, top, planBaseName(entries[2 * e + 1]).c_str(), kDialogText, kBaseNameBytes);
        drawText(x + 264, top, kindWord(kind), kDialogText);
    }
}

// Each call draws fresh random numbers, so the three proposals can differ from one call to the
// next.
std::array<PlanEntries, kStaffCount> makeStaffProposals(WORD country) {
    std::array<PlanEntries, kStaffCount> out{};
    out[kStaffVertra] = vertraProposal(country).entries;
    out[kStaffArmy] = staffProposal(country, 1).entries;
    out[kStaffNavy] = staffProposal(country, 0).entries;
    return out;
}

// Order matters: every slot's support flag is cleared before setCDplan stores the entries with the
// staff as proponent, and only then are the slots drawn anew.
void adoptOperationProposal(WORD country, BYTE staff, const PlanEntries& entries) {
    setUDfGlobal(ProgressFlag::OperationAdopted);
    clearUDcoopRequest(country);
    for (WORD slot = 0; slot < kPlanEntryCount; ++slot)
        resetUDfGlobal(planSupportFlag(slot));
    setCDplan(country, entries.data(), staff);
    // Support per slot: the ヴェルトラ会 80 per cent in phase 2 and none otherwise, the army 70, the
    // navy 50; an unknown staff uses the army's. With 70, only draws below 70 set the flag.
    const int chance = staff == kStaffVertra ? (getUDphase() == 2 ? kStaffs[staff].chance : 0)
                                             : kStaffs[staff < kStaffCount ? staff : BYTE{kStaffArmy}].chance;
    for (WORD slot = 0; slot < kPlanEntryCount; ++slot)
        if (getRandomRange(0, 99) < chance) setUDfGlobal(planSupportFlag(slot));
    notifyStrListCountry(country);
    notifyStrHq();
}

// gBusy stays true from the drawing of the proposals until the adoption, so isOperationBusy
// answers 1 throughout.
void makeOperationProposals(HWND parent, WORD country, int) {
    gBusy = true;
    const std::array<PlanEntries, kStaffCount> proposals = makeStaffProposals(country);
    drawProposalScreen(parent, proposals);
    const BYTE staff = chooseProposal(parent);
    OutputDebugStringA((std::string(sj("operation adopted: ")) + sj(kStaffs[staff].label)).c_str());
    adoptOperationProposal(country, staff, proposals[staff]);
    gBusy = false;
}

bool settleOperationPlan(WORD country) {
    PlanEntries plan{};
    getCDplan(country, plan.data());
    const bool running = isOperationRunning(country) == 1;
    bool settled = true;
    for (WORD e = 0; e < kPlanEntryCount; ++e) {
        const BYTE kind = plan[2 * e];
        const BYTE base = plan[2 * e + 1];
        if (kind == 0) continue;
        // A base at or past kMaxBases counts as unowned (kNoOwner).
        const BYTE owner = base < kMaxBases ? getBDnoCountry(base) : kNoOwner;
        // Once the operation is over, a defence entry whose base the country still holds is marked
        // through setCDproponent; while it runs, defence entries are left alone.
        if (kind == kPlanDefence && !running && owner == country) setCDproponent(country, e);
        // An occupation or destruction target now held by an ally is cleared and no longer holds
        // up the result; one held by the country itself stays and is judged by checkCDproponent.
        if ((kind == kPlanOccupation || kind == kPlanDestruction) && owner < kNoOwner && owner != country &&
            getCDdiplo(country, owner) == kRelationAlliance) {
            clearCDplan(country, e);
            continue;
        }
        // Empty and cleared entries are skipped, so a plan with no entries left counts as settled.
        if (checkCDproponent(country, e) != 1) settled = false;
    }
    return settled;
}

// Settles on every call, even when the answer is already 1 for another reason.
int updateOperationPlan() {
    const bool settled = settleOperationPlan(0);
    return settled || isOperationRunning(0) == 0 || warOpensToday() ? 1 : 0;
}

// Unsettled and still running means no verdict yet, and it returns at once. Otherwise the plan is
// judged, the staffs speak unless the day is silent, and new proposals are asked for either way.
void finishPlayerOperation() {
    if (!countryInUse(0)) return;
    const bool silent = warOpensToday();
    // On the opening day the remaining days are zeroed, so the running check below lets the
    // operation end whatever its state.
    if (silent) setCDelapsedDate(0, 0);
    PlanEntries plan{};
    // Read before settling: entries that settleOperationPlan clears still count in the tallies
    // below.
    getCDplan(0, plan.data());
    const bool succeeded = settleOperationPlan(0);
    if (!succeeded && isOperationRunning(0) == 1) return;
    int occupations = 0, destructions = 0, defences = 0;
    for (WORD e = 0; e < kPlanEntryCount; ++e) {
        const BYTE kind = plan[2 * e];
        occupations += kind == kPlanOccupation;
        destructions += kind == kPlanDestruction;
        defences += kind == kPlanDefence;
    }
    // A plan that names no base at all is a game whose first operation is still to be chosen (a new
    // game, or the start again after a lost war): nothing ran, so nothing is judged aloud. An
    // objective emptied by its target's destruction keeps its base.
    const bool ran = std::any_of(plan.begin(), plan.end(), [](BYTE b) { return b != 0; });
    const int morale = getCDmPoint(0);
    const int level = getUDeventLevel();
    HWND main = getWindowHandle(0);
    if (succeeded) {
        // Morale rises by 1, capped at kMaxMorale, only for plans with an occupation or
        // destruction; the event level falls by 5 per occupation, 3 per destruction and 2 per
        // defence, not below 0. Example: two occupations and a defence at level 20 give 20 - 10 -
        // 2 = 8.
        if (occupations + destructions > 0)
            setCDmPoint(0, static_cast<WORD>(std::min<int>(morale + 1, kMaxMorale)));
        setUDeventLevel(
            static_cast<BYTE>(std::max(0, level - 5 * occupations - 3 * destructions - 2 * defences)));
        if (!silent && ran)
            gCalls.showPortraitMessage(
                main, 0, sj("　今回の働き、ご苦労様でした。おかげで作戦も無事成功を納めました"));
    } else {
        // A plan of only defences costs 5 morale on failure, any other 1, not below 0; the event
        // level rises by 5 per occupation and 3 per destruction, at most kMaxEventLevel. Example:
        // one of each at level 95 gives min(100, 103) = 100.
        const int loss = occupations + destructions == 0 && defences > 0 ? 5 : 1;
        setCDmPoint(0, static_cast<WORD>(std::max(0, morale - loss)));
        setUDeventLevel(
            static_cast<BYTE>(std::min<int>(kMaxEventLevel, level + 5 * occupations + 3 * destructions)));
        if (!silent)
            gCalls.showPortraitMessage(main, 0,
                                       sj("　今回の作戦は残念でした。しかし、これに挫けることなく、次の作戦"
                                          "ではがんばってください"));
    }
    // The map view is brought back only after the proposal screen returns.
    gCalls.makeOperationProposals(main, 0, 0);
    gCalls.restoreMapView();
}

// runDialog's -1 is treated as fatal; 0 (cooperation) returns openCoopRequest's answer; 2
// (abandon) starts new proposals only when cancelCoopOperation returns 1, and then reports the map
// as needing a rebuild; anything else gives 0.
int showOperationTarget(HWND parent) {
    OperationTargetDialog dialog;
    const LONG result = runDialog(dialog, parent, kOperationTargetTemplate);
    if (result == -1) abortGameOnError();
    if (result == 0) return openCoopRequest(parent, 0);
    if (result == 2 && cancelCoopOperation(parent, 0) == 1) {
        makeOperationProposals(parent, 0, 0);
        return 1;
    }
    return 0;
}
